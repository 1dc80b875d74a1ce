/*
 * Carries the operations on one file over to many: adding, extracting, saving views and marking,
 * in the DVHD area and on the CP/M drives. Each batch gives RunBatch a lambda for one file, which
 * talks through an ItemTalk; that passes boxes and log lines on and remembers them, so that Finish
 * can turn a plain false into a status and a reason. DVHD changes go to the medium file by file,
 * while CP/M changes gather in one CpmVolume image whose directory is written at the end.
 * Extracted files are staged in a PcFileBatch and get their names at the end. Such a late step can
 * still turn a done item into a refused one.
 */
#include "app/ops/batch_ops.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

#include "app/ops/file_actions.h"
#include "app/ops/guard.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/pc_file_texts.h"
#include "app/texts/text_lines.h"
#include "core/cpm/cpm_pattern.h"
#include "core/device/pc_files.h"
#include "core/dvhd/listing.h"
#include "core/formats/pc_file.h"
#include "core/util/text.h"

namespace sektorix::ops {
namespace {

// A box text on one line.
std::string OneLine(const std::string& text) {
  std::string line;
  for (const std::string& part : SplitLines(text)) {
    // Empty parts are dropped so that a blank line in the box leaves one blank and not two: "A",
    // "", "B" becomes "A B".
    if (part.empty()) continue;
    if (!line.empty()) line += " ";
    line += part;
  }
  return line;
}

// What one file's use case said on the way: its first refusal box, the first
// question answered other than Yes, its last log line. Everything is passed
// on to the batch's own Talk.
class ItemTalk : public Confirmation, public MessageLog {
 public:
  // Only a reference is kept, so the outer Talk must outlive this object.
  explicit ItemTalk(const Talk& outer) : outer_(outer) {}
  // Both halves of the returned Talk are this object itself, so it must not be used after the
  // ItemTalk is gone.
  Talk talk() { return {*this, *this}; }

  Answer Confirm(const MessageBox& box) override {
    const Answer answer = outer_.confirm.Confirm(box);
    // A box with only an OK button asks nothing, so its answer says nothing about declining; it
    // counts as a refusal only when NotDone() says so. Later boxes do not replace the first.
    if (box.buttons == Buttons::kOk) {
      if (refusal_.empty() && box.NotDone()) refusal_ = OneLine(box.text);
    } else if (answer != Answer::kYes && !declined_) {
      declined_ = true;
      declined_kind_ = box.question;
    }
    return answer;
  }
  void Log(const std::string& line) override {
    outer_.log.Log(line);
    // An empty line is passed on but not remembered, otherwise it would wipe out the line Finish
    // may need as the reason.
    if (!line.empty()) last_log_ = line;
  }
  // Advice is not remembered, so it cannot become the reason a file was not done.
  void Advise(const std::string& line) override { outer_.log.Advise(line); }
  void Clear() override { outer_.log.Clear(); }
  // The first refusal box's text on one line; "" when none came.
  const std::string& refusal() const { return refusal_; }

  // The item as it ended: done, or why not.
  void Finish(BatchItem& item, bool done) const {
    // The causes are tried in a fixed order: a status or reason the use case set itself, then the
    // first refusal box, then a question not answered Yes, then the last log line. A file that met
    // both a refusal box and a No is therefore refused with the box's text.
    if (done) {
      item.status = BatchStatus::kDone;
      item.reason.clear();
    } else if (item.status == BatchStatus::kDeclined) {
      // declined by the use case's own choice (a dialog cancelled)
    } else if (!item.reason.empty()) {
      item.status = BatchStatus::kRefused;
    } else if (!refusal_.empty()) {
      item.status = BatchStatus::kRefused;
      item.reason = refusal_;
    } else if (declined_) {
      item.status = BatchStatus::kDeclined;
      item.declined = declined_kind_;
    } else {
      item.status = BatchStatus::kRefused;
      // Reached when the file failed without a box or question, as when a DVHD entry is not found
      // and only the log says so. The fixed text serves when the log got nothing either.
      item.reason = last_log_.empty() ? std::string(kBatchNotDoneText) : last_log_;
    }
  }

 private:
  const Talk& outer_;
  std::string refusal_;
  std::string last_log_;
  bool declined_ = false;
  Question declined_kind_ = Question::kNone;
};

// Runs the items in turn: `one(index, item, talk, out)` does the file and
// returns whether it was done. With a `commit`, the items become done only
// through it (a CP/M batch's directory write): it runs after the last item
// and may refuse items that were done; every item_done event waits for it.
template <typename One>
BatchOutcome RunBatch(BatchKind kind, size_t count, const Talk& talk,
                      const BatchEvents& events,
                      const std::function<std::string(size_t)>& name_of,
                      uint64_t bytes_total, One one,
                      const std::function<void(BatchOutcome&)>& commit = nullptr) {
  BatchOutcome out;
  out.kind = kind;
  BatchProgress progress;
  progress.files_total = count;
  progress.bytes_total = bytes_total;
  auto report = [&](const BatchItem& item) {
    // Every item counts as a file dealt with, but only done ones add bytes. With files of 100 and
    // 200 bytes and the first refused, the last event shows 2 of 2 files and 200 of 300 bytes.
    ++progress.files_done;
    progress.bytes_done += item.status == BatchStatus::kDone ? item.bytes : 0;
    if (events.item_done) events.item_done(item, progress);
  };
  for (size_t i = 0; i < count; ++i) {
    BatchItem item;
    item.name = name_of(i);
    if (events.item_started) events.item_started(i, item.name);
    // A fresh listener for each file, so that the refusal or log line of one cannot become the
    // reason of the next.
    ItemTalk item_talk(talk);
    const bool done = one(i, item, item_talk.talk(), out);
    item_talk.Finish(item, done);
    // CommitBatch adds up item.bytes without looking at the status, so a file that was not done
    // must hold 0 here.
    if (!done) item.bytes = 0;
    // One item is stored for every index, done or not. The CP/M commit relies on this when it
    // pairs out.items[i] with positions[i].
    out.items.push_back(std::move(item));
    if (!commit) report(out.items.back());
  }
  if (commit) {
    commit(out);
    // The items are reported only now because the commit may have changed their status, reason,
    // bytes and line.
    for (const BatchItem& item : out.items) report(item);
  }
  return out;
}

// The files a batch wrote go under their names together (PcFileBatch); a
// file that does not make it is refused after all, with the cause, and its
// line is told again.
void CommitBatch(PcFileBatch& batch, BatchOutcome& out, const BatchEvents& events) {
  const std::vector<PcFileBatch::Result> results = batch.Commit();
  BatchProgress progress;
  // RunBatch's progress is gone by now, so it is rebuilt with all files counted; an event from
  // here tells a file again and must not raise files_done. With 100 and 50 bytes staged and the
  // second file failing, the event shows 2 of 2 files and 100 of 150 bytes.
  progress.files_done = progress.files_total = out.items.size();
  for (const BatchItem& item : out.items) progress.bytes_done += item.bytes;
  progress.bytes_total = progress.bytes_done;
  for (const PcFileBatch::Result& result : results) {
    if (result.status.ok()) continue;
    for (BatchItem& item : out.items) {
      // The status must be tested as well as the path: an item refused because its name was
      // already written in this batch carries the same path as the one that wrote it.
      if (item.status != BatchStatus::kDone || item.path != result.final_path) continue;
      // The cause is looked at before the step, so a protected folder is named as such even when
      // the renaming is where it showed. Other failures are told apart by whether the renaming
      // failed or something before it.
      const WriteResult failure =
          result.status.cause == PcFileCause::kIsMedium ? WriteResult::kTargetIsMedium
          : result.status.cause == PcFileCause::kProtectedFolder
              ? WriteResult::kProtectedFolder
          : result.status.step == PcFileStep::kRename ? WriteResult::kCannotCreate
                                                      : WriteResult::kShortWrite;
      item.status = BatchStatus::kRefused;
      item.reason = OneLine(PcWriteFailureText(item.path, failure, result.status.error));
      // The bytes must be taken off the progress before the item's own figure is cleared.
      progress.bytes_done -= item.bytes;
      item.bytes = 0;
      if (events.item_done) events.item_done(item, progress);
    }
  }
}

std::string FileNumber(const DvhdRow& row) {
  // Twelve characters hold the ten digits of the largest 32-bit number and the terminator; smaller
  // numbers are padded to three digits, 7 giving "007".
  char text[12];
  std::snprintf(text, sizeof text, "%03u", row.number);
  return text;
}

// The lines (UTF-8) of a drive listed after a batch, by the directory
// positions of their files' entries.
std::map<size_t, std::string> LinesByPosition(const CpmListed& listed) {
  std::map<size_t, std::string> lines;
  for (const CpmRow& row : listed.Rows()) {
    const std::string line = Cp1252ToUtf8(CpmListLine(row));
    // A file with several directory entries is entered under each of their positions, so any one
    // of them finds its line.
    for (size_t pos : row.group.entries) lines.emplace(pos, line);
  }
  return lines;
}

// The refusal of a whole CP/M batch before its first file: the text of the
// box `refuse` showed, or "" when it let the batch pass.
std::string BatchRefusal(const Talk& talk,
                         const std::function<bool(Confirmation&)>& refuse) {
  // The box appears once, through this listener, and its text then serves as the reason for each
  // file it concerns. A `refuse` that returns true must have shown a refusal box, because an empty
  // text means the batch may go on.
  ItemTalk first(talk);
  Talk t = first.talk();
  return refuse(t.confirm) ? first.refusal() : std::string();
}

// The end of a CP/M batch that changed its volume's image: the directory
// sectors written once; a file whose entries were not all written is not
// done (the failure's box once, its text as the reason); the drive listed
// again. `positions[i]`: the directory positions item i changed.
void CommitCpmBatch(Session& session, const Talk& talk, CpmVolume& volume,
                    const std::vector<std::vector<size_t>>& positions,
                    BatchOutcome& out) {
  // Nothing was staged, so there is nothing to write, and out.relisted stays unset; callers have
  // to test it.
  if (!volume.pending()) return;
  ItemTalk access(talk);
  // The lambda of MarkCpmFiles changes only the image and does not ask for write access itself, so
  // it has to be asked for here, before the directory is written.
  if (RefuseWithoutWriteAccess(session, access.talk().confirm)) {
    // Nothing of the directory is written: no file is done.
    for (BatchItem& item : out.items) {
      if (item.status != BatchStatus::kDone) continue;
      item.status = BatchStatus::kRefused;
      item.reason = access.refusal();
      item.bytes = 0;
    }
    // The drive is not listed again on this path, so out.relisted stays unset here too.
    return;
  }
  const CpmChange change = volume.Commit(CpmChange{});
  if (!change.done()) {
    ItemTalk failure(talk);
    const CpmRow none;
    ReportCpmChange(failure.talk(), change, volume.layout().letter, &none);
    const std::string reason = failure.refusal().empty()
                                   ? CpmDirectoryNotWritten(volume.layout().letter)
                                   : failure.refusal();
    const std::set<uint32_t> written(change.commit.sectors.begin(),
                                     change.commit.sectors.end());
    // When a flush failed, even the sectors reported as written do not count, and each item that
    // was done is refused below.
    const bool flushed = change.commit.flush_error == 0 && change.commit.data_flush.ok();
    for (size_t i = 0; i < out.items.size() && i < positions.size(); ++i) {
      BatchItem& item = out.items[i];
      if (item.status != BatchStatus::kDone) continue;
      bool all = flushed;
      for (size_t pos : positions[i]) {
        // A position counts 32-byte directory entries. With 512-byte sectors there are 16 to a
        // sector, so position 20 lies at byte 640 and thus in first_sector + 1.
        all = all && written.count(volume.layout().first_sector +
                                   static_cast<uint32_t>(pos * 32 / kSectorSize)) != 0;
      }
      // All the file's directory sectors were written, so it stays done although the commit as a
      // whole failed.
      if (all) continue;
      item.status = BatchStatus::kRefused;
      item.reason = reason;
      item.bytes = 0;
    }
  }
  // This also runs after a partly failed write, so that the list is built from the drive and not
  // from what the batch meant to write.
  out.relisted = ListCpmDrive(session, talk.log, volume.layout().index);
}

}  // namespace

// Counted from the items at each call, so the figure stays right after a commit step or
// MergeRefusals has changed them.
size_t BatchOutcome::done() const {
  return static_cast<size_t>(std::count_if(items.begin(), items.end(), [](const auto& i) {
    return i.status == BatchStatus::kDone;
  }));
}
// Refused and declined items together.
size_t BatchOutcome::not_done() const { return items.size() - done(); }
uint64_t BatchOutcome::bytes() const {
  uint64_t sum = 0;
  for (const BatchItem& item : items) {
    if (item.status == BatchStatus::kDone) sum += item.bytes;
  }
  return sum;
}

BatchOutcome AddDvhdFiles(Session& session, const Talk& talk, const Reopen& reopen,
                          const std::vector<std::string>& paths, const EditDvhdAdd& edit,
                          const BatchEvents& events, Dither dither) {
  return RunBatch(
      BatchKind::kAddDvhd, paths.size(), talk, events, [&](size_t i) { return paths[i]; },
      0,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome& out) {
        // As the add dialog opens: the area listed again, the refusals.
        const DvhdListed listed = ListDvhdArea(session, t.log);
        // This has to follow a listing made for this very file: the files added before it have
        // taken up space, and the free kByte handed to AnalyseDvhdAdd come from the session's last
        // listing.
        if (RefuseDvhdAdd(session, t.confirm, listed)) return false;
        const DvhdAddProposal proposal =
            AnalyseDvhdAdd(paths[i], session.listed_free_kbyte(), t, dither);
        if (!proposal.accepted) return false;
        const std::optional<DvhdAddFields> fields = edit(paths[i], proposal);
        if (!fields) {  // the dialog cancelled
          // Set here because a cancelled dialog need not leave a question answered No; without it
          // Finish would report a refusal.
          item.status = BatchStatus::kDeclined;
          return false;
        }
        const DvhdAddOutcome done = AddDvhdFile(session, t, reopen, *fields);
        // Taken over before success is tested, so that the caller gets the latest state of the
        // medium even when this file failed.
        if (done.reopened) out.reopened = done.reopened->opened;
        if (!done.attempted || !done.added) return false;
        item.bytes = fields->data.size();
        if (done.reopened && done.reopened->opened.recognized) {
          const OpenOutcome& now = done.reopened->opened;
          const std::vector<std::string> lines =
              DvhdListLines(now.dvhd.status, now.dvhd.rows);
          // The last line of the fresh list is taken as the new file's line, which relies on an
          // added file being listed last.
          if (!lines.empty()) item.line = Cp1252ToUtf8(lines.back());
        }
        return true;
      });
}

CpmVolume CpmBatchVolume(Session& session, MessageLog& log, int drive,
                         const CpmListed* listed) {
  CpmVolume volume = session.Cpm(drive);
  // A listing is reused in place of another read only if it belongs to this drive and its
  // directory was read wholly. Otherwise the volume reads for itself, and it is returned even if
  // that fails, so its users must look at read_ok().
  if (listed != nullptr && listed->drive == drive && listed->read_ok) {
    volume.Adopt(listed->directory);
  } else if (!volume.Read()) {
    log.Log(CpmDirectoryUnreadableLine(volume.layout().letter));
  }
  return volume;
}

BatchOutcome AddCpmFiles(Session& session, const Talk& talk, CpmVolume& volume,
                         const std::vector<std::string>& paths,
                         const AskCpmName& ask_name, bool always_ask_name,
                         const BatchEvents& events) {
  const char letter = volume.layout().letter;
  // Checked once for the whole batch. The files are still run through one by one, so that each
  // gets its own item with this reason.
  const std::string refused = BatchRefusal(talk, [&](Confirmation& confirm) {
    return RefuseCpmAdd(session, confirm, ListedOf(volume)) ||
           RefuseUnlessRecognized(session, confirm);
  });
  // Sized up front so that the commit can look up any item; a file that staged nothing keeps an
  // empty list.
  std::vector<std::vector<size_t>> positions(paths.size());
  return RunBatch(
      BatchKind::kAddCpm, paths.size(), talk, events, [&](size_t i) { return paths[i]; },
      0,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome&) {
        if (!refused.empty()) {
          item.reason = refused;
          return false;
        }
        // A name the dialog was needed for and did not give: the dialog's
        // message is the reason (a cancelled dialog asked for every file is
        // declined).
        const AskCpmName asked = [&](const CpmDirectory& dir, const std::string& key_text,
                                     int message_state) {
          std::string name11 = ask_name(dir, key_text, message_state);
          if (name11.empty() && !always_ask_name) {
            const std::string message = CpmNameMessageText(message_state);
            item.reason = message.empty() ? std::string(kNoCpmNameFromFileText) : message;
          }
          return name11;
        };
        // The name is prepared against the image, which already holds the files staged earlier in
        // this batch though their directory entries are not on the medium yet.
        const std::optional<CpmAddItem> ready = PrepareCpmAdd(
            t, volume.directory(), letter, paths[i], asked, always_ask_name);
        if (!ready) return false;
        // An earlier question for the name may have left a reason although a later one gave a
        // name. Finish prefers item.reason, so a stale one would hide the real cause if a step
        // below fails.
        item.reason.clear();
        // Its data are written now: write access from the first file on.
        if (RefuseWithoutWriteAccess(session, t.confirm)) return false;
        const CpmChange change = volume.StageAdd(ready->name11, ready->data);
        if (!change.done()) {
          ReportCpmChange(t, change, letter, nullptr);
          return false;
        }
        // The commit needs these positions to tell whether this file's directory sectors were
        // written.
        positions[i] = change.changed;
        item.bytes = ready->data.size();
        return true;
      },
      [&](BatchOutcome& out) {
        CommitCpmBatch(session, talk, volume, positions, out);
        if (!out.relisted) return;
        const std::map<size_t, std::string> lines = LinesByPosition(*out.relisted);
        for (size_t i = 0; i < out.items.size(); ++i) {
          // The test for an empty list protects the front() below. One position is enough, because
          // LinesByPosition enters a line under all entries of its file.
          if (out.items[i].status != BatchStatus::kDone || positions[i].empty()) continue;
          const auto it = lines.find(positions[i].front());
          if (it != lines.end()) out.items[i].line = it->second;
        }
      });
}

BatchOutcome ExtractDvhdFiles(Session& session, const Talk& talk,
                              const std::vector<DvhdRow>& rows, const std::string& folder,
                              std::optional<int> format_index,
                              const BatchEvents& events) {
  std::set<std::string> written;  // PcNameKey: as the folder's file system compares
  uint64_t total = 0;
  for (const DvhdRow& row : rows) {
    // The total is worked out from the directory entries before anything is read, so that the
    // progress has its full size from the first file on.
    total += ExtractDataLength(FileInfoOf(row.entry, session.geometry()));
  }
  PcFileBatch batch;
  BatchOutcome out = RunBatch(
      BatchKind::kExtractDvhd, rows.size(), talk, events,
      [&](size_t i) { return FileNumber(rows[i]); }, total,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome&) {
        const FileInfo info = FileInfoOf(rows[i].entry, session.geometry());
        const DvhdExportProposal proposal = ProposeDvhdExport(info);
        // A format given by the caller applies to all files; without one, each file gets the
        // format proposed for it.
        const int format = format_index.value_or(proposal.format_index);
        item.format_index = format;
        // The range must be checked before the cast to ExportFormat. Nothing has been said to the
        // user at this point, so the reason becomes kBatchNotDoneText.
        if (format < 0 || format >= kExportFormats) return false;
        item.path =
            ExportPath(folder, static_cast<ExportFormat>(format), proposal.name, info);
        // The path is worked out before the file is read, so a name already used in this batch is
        // refused without touching the medium.
        if (written.count(PcNameKey(item.path)) > 0) {
          item.reason = kAlreadyWrittenInBatch;
          return false;
        }
        const std::optional<std::vector<uint8_t>> data = ReadDvhdFile(session, t, info);
        if (!data) return false;
        // Passing the batch only stages the file; it gets its final name in CommitBatch, after the
        // last one.
        const DvhdExportOutcome done =
            WriteDvhdExport(t, folder, format, proposal.name, info, *data, &batch);
        if (!done.written) return false;
        item.path = done.path;
        // Entered only after success, so a file that failed does not block a later one with the
        // same name.
        written.insert(PcNameKey(done.path));
        item.bytes = batch.StagedBytes(done.path);
        return true;
      });
  // RunBatch ran without a commit, so each item has been reported already; from here only files
  // that fail to get their name are reported a second time.
  CommitBatch(batch, out, events);
  return out;
}

namespace {

// One file's view into `folder`; the name refused when this batch wrote it
// (PcNameKey: as the folder's file system compares names).
bool SaveView(const std::optional<ViewedFile>& file, const std::string& folder,
              ViewFileKind kind, const Talk& t, BatchItem& item,
              std::set<std::string>& written) {
  // The reading failed; what it said through the item's Talk becomes the reason.
  if (!file) return false;
  item.path = JoinPcPath(folder, ViewFileName(*file, kind));
  if (written.count(PcNameKey(item.path)) > 0) {
    item.reason = kAlreadyWrittenInBatch;
    return false;
  }
  const std::vector<uint8_t> bytes = ViewFileBytes(*file, kind);
  // Views are written at once, without a PcFileBatch, so the item's result is final and no commit
  // follows.
  if (!SaveViewFile(t, item.path, bytes)) return false;
  written.insert(PcNameKey(item.path));
  item.bytes = bytes.size();
  return true;
}

}  // namespace

BatchOutcome SaveDvhdViews(Session& session, const Talk& talk,
                           const std::vector<DvhdRow>& rows, const std::string& folder,
                           ViewFileKind kind, const BatchEvents& events) {
  std::set<std::string> written;
  // The total is given as 0 because a view's size is known only after its file has been read and
  // converted.
  return RunBatch(
      BatchKind::kSaveView, rows.size(), talk, events,
      [&](size_t i) { return FileNumber(rows[i]); }, 0,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome&) {
        return SaveView(ReadDvhdForView(session, t.log, rows[i]), folder, kind, t, item,
                        written);
      });
}

BatchOutcome SaveCpmViews(Session& session, const Talk& talk, int drive,
                          const std::vector<CpmRow>& rows, const std::string& folder,
                          ViewFileKind kind, const BatchEvents& events) {
  std::set<std::string> written;
  // The directory is read with the first file and serves them all; a read
  // that fails refuses its file and is tried again with the next.
  std::optional<CpmVolume> volume;
  return RunBatch(
      BatchKind::kSaveView, rows.size(), talk, events,
      [&](size_t i) { return Cp1252ToUtf8(rows[i].DisplayName()); }, 0,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome&) {
        // The reload gets this file's Confirmation, so a box about an unreadable directory becomes
        // the reason of the file that was being saved.
        if (!volume) volume = ReloadCpmDrive(session, t.confirm, drive);
        if (!volume) return false;
        return SaveView(ReadCpmForView(*volume, t, rows[i], session.machine_type()),
                        folder, kind, t, item, written);
      });
}

BatchOutcome SaveCpmFiles(const CpmVolume& volume, const Talk& talk,
                          const std::vector<CpmRow>& rows, const std::string& folder,
                          const BatchEvents& events) {
  std::set<std::string> written;  // PcNameKey: as the folder's file system compares
  uint64_t total = 0;
  for (const CpmRow& row : rows) total += row.group.size();
  const char letter = volume.layout().letter;
  PcFileBatch batch;
  BatchOutcome out = RunBatch(
      BatchKind::kSaveCpm, rows.size(), talk, events,
      [&](size_t i) { return Cp1252ToUtf8(rows[i].DisplayName()); }, total,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome&) {
        // The caller read the volume beforehand, and it is not read again here; after a failed
        // read every file is refused with the same text.
        if (!volume.read_ok()) {
          item.reason = CpmDirectoryUnreadableRefusal(letter);
          return false;
        }
        item.path =
            JoinPcPath(folder, Cp1252ToUtf8(CpmPcFileName(rows[i].DisplayName())));
        if (written.count(PcNameKey(item.path)) > 0) {
          item.reason = kAlreadyWrittenInBatch;
          return false;
        }
        bool chosen = false;
        const CpmSaveOutcome done = SaveCpmFileFrom(
            volume, t, rows[i],
            [&]() -> std::optional<std::string> {
              // The folder is fixed, so offering it a second time could change nothing; no value
              // ends this file instead. The flag belongs to one file, and the next is given the
              // folder afresh.
              if (chosen) return std::nullopt;  // the folder is chosen once
              chosen = true;
              return folder;
            },
            &batch);
        if (!done.written) return false;
        item.path = done.path;
        written.insert(PcNameKey(done.path));
        item.bytes = batch.StagedBytes(done.path);
        return true;
      });
  CommitBatch(batch, out, events);
  return out;
}

BatchOutcome MarkDvhdFiles(Session& session, const Talk& talk, const Reopen& reopen,
                           const std::vector<DvhdRow>& rows, bool set,
                           const BatchEvents& events) {
  return RunBatch(
      set ? BatchKind::kMark : BatchKind::kUnmark, rows.size(), talk, events,
      [&](size_t i) { return FileNumber(rows[i]); }, 0,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome& out) {
        // The entry is looked up again on the medium, so its present state decides and not that of
        // the row, which was listed before the batch began.
        const DvhdFound found = FindDvhdFile(session, t.log, rows[i]);
        if (!found.at) return false;  // "nicht gefunden" in the log
        // OfferMarks expects whether the file is marked, hence the negation of live. Setting is
        // offered for an unmarked file and removing for a marked one.
        if (!OfferMarks(!found.live).Offers(set)) {
          item.reason = MarkNotOfferedText(set);
          return false;
        }
        const DvhdChangeOutcome done = set ? MarkDvhdFile(session, t, reopen, rows[i])
                                           : UnmarkDvhdFile(session, t, reopen, rows[i]);
        if (done.reopened) out.reopened = done.reopened->opened;
        return done.written;
      });
}

BatchOutcome MarkCpmFiles(Session& session, const Talk& talk, CpmVolume& volume,
                          const std::vector<CpmRow>& rows, bool set,
                          const BatchEvents& events) {
  const char letter = volume.layout().letter;
  const int drive = volume.layout().index;
  const std::string refused = BatchRefusal(talk, [&](Confirmation& confirm) {
    if (RefuseCpmChange(session, confirm, drive) ||
        RefuseUnlessRecognized(session, confirm)) {
      return true;
    }
    // Asked last, so that an area that may not be changed at all is reported ahead of an
    // unreadable directory.
    if (volume.read_ok()) return false;
    confirm.Confirm(ErrorBox(CpmDirectoryUnreadableRefusal(letter), Icon::kExclamation));
    return true;
  });
  std::vector<std::vector<size_t>> positions(rows.size());
  return RunBatch(
      set ? BatchKind::kMark : BatchKind::kUnmark, rows.size(), talk, events,
      [&](size_t i) { return Cp1252ToUtf8(rows[i].DisplayName()); }, 0,
      [&](size_t i, BatchItem& item, const Talk& t, BatchOutcome&) {
        // Tested before the refusal of the whole batch, so a file already in the wanted state is
        // told so even on a drive that cannot be changed.
        if (!OfferMarks(rows[i].marked()).Offers(set)) {
          item.reason = MarkNotOfferedText(set);
          return false;
        }
        if (!refused.empty()) {
          item.reason = refused;
          return false;
        }
        // A No is caught by the ItemTalk, so the item ends as declined and not as refused.
        if (!AskCpmMark(t, rows[i], set)) return false;
        // Only the image changes here. An item that returns true is done for now, and
        // CommitCpmBatch may still refuse it.
        const CpmChange change =
            set ? volume.StageMark(rows[i]) : volume.StageUnmark(rows[i]);
        ReportCpmChange(t, change, letter, &rows[i]);
        if (!change.done()) return false;
        positions[i] = change.changed;
        return true;
      },
      [&](BatchOutcome& out) { CommitCpmBatch(session, talk, volume, positions, out); });
}

CpmSelection SelectCpmFiles(const CpmListed& listed,
                            const std::vector<std::string>& patterns, CpmPick pick) {
  CpmSelection selection;
  const std::vector<CpmRow> rows = listed.Rows();
  // Indexed like both `rows` and listed.groups, which must therefore run in the same order. It
  // keeps a file hit by several patterns from being selected twice.
  std::vector<bool> chosen(rows.size(), false);
  auto refuse = [&](const std::string& pattern, std::string reason) {
    Refusal refusal;
    refusal.item.name = pattern;
    refusal.item.status = BatchStatus::kRefused;
    refusal.item.reason = std::move(reason);
    // The number of files selected so far tells MergeRefusals where the refused pattern belongs
    // among the items.
    refusal.before = selection.rows.size();
    selection.refused.push_back(std::move(refusal));
  };
  for (const std::string& typed : patterns) {
    const std::string text = Utf8ToCp1252(typed);
    const CpmPatternParse parse = ParseCpmPattern(text);
    if (parse.error != CpmPatternError::kOk) {
      refuse(typed, CpmPatternText(parse.error, text));
      continue;
    }
    const std::vector<size_t> hits = CpmGroupsMatching(listed.groups, parse.pattern);
    std::vector<size_t> live, marked;
    for (size_t i : hits) (rows[i].marked() ? marked : live).push_back(i);
    std::vector<size_t> picked;
    if (pick == CpmPick::kUnmark) {
      picked = marked;
    } else {
      picked = live;
      // One file named: the one-file commands' choice.
      if (pick == CpmPick::kSave && picked.empty() && !parse.pattern.HasWildcard() &&
          !marked.empty()) {
        // When only marked files bear the exact name, saving takes the first of them. A pattern
        // with wildcards does not fall back like this and selects live files only.
        picked.push_back(marked.front());
      }
    }
    if (picked.empty()) {
      // `other` says that files matched but are in the wrong state. For an exact name the reason
      // is then that the action is not offered; a wildcard pattern is told that it found no file.
      const bool other = pick == CpmPick::kUnmark ? !live.empty() : !marked.empty();
      if (other && !parse.pattern.HasWildcard()) {
        refuse(typed, MarkNotOfferedText(pick != CpmPick::kUnmark));
      } else {
        refuse(typed, NoCpmFileText(typed, listed.layout.letter));
      }
      continue;
    }
    for (size_t i : picked) {
      // A pattern whose files were all selected earlier adds nothing, but it is not refused
      // either.
      if (!chosen[i]) selection.rows.push_back(rows[i]);
      chosen[i] = true;
    }
  }
  return selection;
}

void MergeRefusals(BatchOutcome& outcome, const std::vector<Refusal>& refused) {
  std::vector<BatchItem> items;
  items.reserve(outcome.items.size() + refused.size());
  size_t next = 0;
  // Runs one step past the last item so that refusals at the end find their place. With items A,
  // B, C and a pattern X refused with before = 2, the result is A, B, X, C. The refusals must come
  // in ascending order of `before`, as SelectCpmFiles makes them.
  for (size_t i = 0; i <= outcome.items.size(); ++i) {
    for (; next < refused.size() &&
           (refused[next].before <= i || i == outcome.items.size());
         ++next) {
      items.push_back(refused[next].item);
    }
    if (i < outcome.items.size()) items.push_back(std::move(outcome.items[i]));
  }
  outcome.items = std::move(items);
}

std::string ItemLine(BatchKind kind, const BatchItem& item) {
  switch (item.status) {
    case BatchStatus::kDone:
      // Only the two kinds that write the files themselves to the PC show where each one went; the
      // others pass an empty path.
      return BatchDoneLine(kind, item.name,
                           kind == BatchKind::kExtractDvhd || kind == BatchKind::kSaveCpm
                               ? item.path
                               : std::string());
    case BatchStatus::kRefused:
      return BatchRefusedLine(item.name, item.reason);
    case BatchStatus::kDeclined:
      return BatchDeclinedLine(item.name);
  }
  return "";
}

std::string SummaryText(const BatchOutcome& outcome) {
  // Refusals merged in with MergeRefusals count as not done, so they have to be merged before the
  // summary is made.
  return BatchSummaryText(outcome.kind, outcome.done(), outcome.not_done());
}

}  // namespace sektorix::ops
