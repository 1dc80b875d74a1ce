#include "app/ops/cpm_ops.h"

#include "app/ops/guard.h"
#include "app/ops/medium_ops.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/pc_file_texts.h"
#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_file.h"
#include "core/formats/pc_file.h"
#include "core/util/text.h"

namespace sektorix::ops {
namespace {

// Refusals keep the default exclamation icon; a write that was tried and failed passes kStop.
MessageBox Error(const std::string& text, Icon icon = Icon::kExclamation) {
  return ErrorBox(text, icon);
}

MessageBox NotFound(const CpmRow& row) {
  const std::string key = row.Key();
  return RefusalBox(kCpmNotFoundCaption,
                    Cp1252ToUtf8(key.substr(0, 8) + key.substr(9, 3)));
}

}  // namespace

CpmListed ListedOf(const CpmVolume& volume) {
  CpmListed listed;
  listed.layout = volume.layout();
  listed.drive = listed.layout.index;
  listed.read_ok = volume.read_ok();
  listed.unformatted = volume.Unformatted();
  listed.groups = volume.Groups();
  listed.summary = volume.Summary();
  listed.directory = volume.directory();
  return listed;
}

CpmListed ListCpmDrive(Session& session, MessageLog& log, int drive,
                       const CpmDirectory* read_now) {
  CpmVolume volume = session.Cpm(drive);
  if (read_now != nullptr) {
    volume.Adopt(*read_now);
  } else if (!volume.Read()) {
    // What was not read stays zero and lists as an empty drive; nothing is
    // ever written from such an image (the volume refuses it).
    log.Log(CpmDirectoryUnreadableLine(volume.layout().letter));
  }
  // Writes of a drive stay inside its area (the volume's guard): what the
  // opening found is still so.
  session.note_changes_read();
  return ListedOf(volume);
}

CpmListed ListChangedCpmDrive(Session& session, MessageLog& log,
                              const CpmVolume& volume) {
  if (!volume.read_ok()) return ListCpmDrive(session, log, volume.layout().index);
  session.note_changes_read();
  return ListedOf(volume);
}

// Unlike ListCpmDrive this yields no volume at all after a failed read, so that no caller changes
// or writes an incomplete directory. A closed session gives nullopt without a box, a failed read
// gives nullopt after one.
std::optional<CpmVolume> ReloadCpmDrive(Session& session, Confirmation& confirm,
                                        int drive) {
  if (!session.open()) return std::nullopt;
  CpmVolume volume = session.Cpm(drive);
  if (!volume.Read()) {
    confirm.Confirm(Error(CpmDirectoryUnreadableRefusal(volume.layout().letter)));
    return std::nullopt;
  }
  return volume;
}

std::optional<CpmFound> FindCpmFile(Session& session, Confirmation& confirm, int drive,
                                    const CpmRow& row) {
  std::optional<CpmVolume> volume = ReloadCpmDrive(session, confirm, drive);
  if (!volume) return std::nullopt;
  std::optional<CpmFileGroup> group = FindCpmFileIn(*volume, confirm, row);
  if (!group) return std::nullopt;
  return CpmFound{std::move(*volume), std::move(*group)};
}

std::optional<CpmFileGroup> FindCpmFileIn(const CpmVolume& volume, Confirmation& confirm,
                                          const CpmRow& row) {
  std::optional<CpmFileGroup> group = row.FindIn(volume.directory());
  if (!group) confirm.Confirm(NotFound(row));
  return group;
}

// True means refused, with the caller expected to stop. The overlap is tested only when the
// read-only test has passed.
bool RefuseCpmChange(Session& session, Confirmation& confirm, int drive) {
  return RefuseIfReadOnly(session, confirm) ||
         RefuseOverlappingArea(session, confirm, CpmDriveArea(drive));
}

void ReportCpmChange(const Talk& talk, const CpmChange& change, char drive_letter,
                     const CpmRow* row) {
  switch (change.status) {
    case CpmChangeStatus::kDone:
      if (!change.kept.empty() && row != nullptr) {
        talk.Log(CpmKeptMarkedLine(Cp1252ToUtf8(row->DisplayName()),
                                   change.changed.size(), change.kept.size()));
      }
      return;
    case CpmChangeStatus::kUnreadable:
      talk.Ask(Error(CpmDirectoryUnreadableRefusal(drive_letter)));
      return;
    case CpmChangeStatus::kNotFound:
      if (row != nullptr) {
        talk.Ask(NotFound(*row));
      } else {
        talk.Ask(Error(CpmActionText(CpmActionStatus::kGroupChanged)));
      }
      return;
    case CpmChangeStatus::kRefused:
      talk.Ask(Error(change.action != CpmActionStatus::kDone
                         ? CpmActionText(change.action)
                         : CpmAddText(change.add)));
      return;
    case CpmChangeStatus::kGuardRefused:
      ShowWriteRefusal(talk.confirm, change.refusal);
      return;
    case CpmChangeStatus::kDataNotWritten:
      talk.Ask(FailureBox(kCpmAddDataNotWritten, Icon::kStop));
      return;
    case CpmChangeStatus::kNotWritten: {
      const std::optional<OwnedWrite>& failed = change.commit.failed;
      // A write the guard or the fresh read refused has its own box.
      if (failed && failed->status != OwnedWriteStatus::kWriteFailed) {
        ReportOwnedWrite(*failed, talk);
        return;
      }
      if (failed) ReportOwnedWrite(*failed, talk);
      talk.Ask(FailureBox(row != nullptr ? CpmDirectoryNotWritten(drive_letter)
                                         : std::string(kCpmAddDirectoryNotWritten),
                          Icon::kStop));
      return;
    }
  }
}

namespace {

// Whether a change may have reached the medium, so that the drive is listed
// again: done, or a write that failed on the way.
bool Attempted(const CpmChange& change) {
  return change.status == CpmChangeStatus::kDone ||
         change.status == CpmChangeStatus::kNotWritten ||
         change.status == CpmChangeStatus::kDataNotWritten;
}

}  // namespace

bool AskCpmMark(const Talk& talk, const CpmRow& row, bool set) {
  return talk.Ask(QuestionBox(set ? kSetMarkCaption : kRemoveMarkCaption,
                              Cp1252ToUtf8(row.DisplayName()), Buttons::kYesNo,
                              Icon::kNone, Answer::kNo, Question::kGuardsMedium)) ==
         Answer::kYes;
}

CpmChangeOutcome MarkCpmFile(Session& session, const Talk& talk, int drive,
                             const CpmRow& row, bool set) {
  CpmChangeOutcome out;
  if (RefuseCpmChange(session, talk.confirm, drive)) return out;
  if (!AskCpmMark(talk, row, set)) return out;
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return out;
  if (RefuseUnlessRecognized(session, talk.confirm)) return out;
  CpmVolume volume = session.Cpm(drive);
  const CpmChange change = set ? volume.Mark(row) : volume.Unmark(row);
  ReportCpmChange(talk, change, volume.layout().letter, &row);
  if (Attempted(change)) out.relisted = ListChangedCpmDrive(session, talk.log, volume);
  out.done = change.done();
  return out;
}

CpmChangeOutcome RenameCpmFile(Session& session, const Talk& talk, int drive,
                               const CpmRow& row, const AskCpmName& ask_name) {
  CpmChangeOutcome out;
  if (RefuseCpmChange(session, talk.confirm, drive)) return out;
  std::optional<CpmVolume> volume = ReloadCpmDrive(session, talk.confirm, drive);
  if (!volume) return out;
  const std::string name11 = ask_name(volume->directory(), row.Key(), 0);
  if (name11.empty()) {
    if (!row.FindIn(volume->directory())) talk.Ask(NotFound(row));
    return out;
  }
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return out;
  if (RefuseUnlessRecognized(session, talk.confirm)) return out;
  // The file and the new name are judged in the directory as it is now: it
  // may have changed while the name dialog was open.
  const CpmChange change = volume->Rename(row, name11);
  ReportCpmChange(talk, change, volume->layout().letter, &row);
  if (Attempted(change)) out.relisted = ListChangedCpmDrive(session, talk.log, *volume);
  out.done = change.done();
  return out;
}

bool RefuseCpmAdd(Session& session, Confirmation& confirm, const CpmListed& listed) {
  if (RefuseCpmChange(session, confirm, listed.drive)) return true;
  if (!listed.read_ok) {
    confirm.Confirm(Error(CpmDirectoryUnreadableRefusal(listed.layout.letter)));
    return true;
  }
  if (listed.unformatted) {
    confirm.Confirm(Error(CpmUnformattedRefusal(listed.layout.letter)));
    return true;
  }
  if (listed.groups.size() >= listed.layout.dir_entries) {
    confirm.Confirm(Error(kCpmDirectoryFull));
    return true;
  }
  return false;
}

namespace {

// The PC file read whole before anything is asked or written, so that the
// data written are the data checked; nullopt (and the box) when refused.
std::optional<std::vector<uint8_t>> ReadAddFile(const std::string& path,
                                                const Talk& talk) {
  const std::string too_long = CpmAddText(CpmAddStatus::kTooLong);
  const std::string empty = CpmAddText(CpmAddStatus::kEmpty);
  // A file whose size cannot be found is not too long: the read below says
  // why it cannot be read.
  const std::optional<uint64_t> size = PcFileSize(path);
  if (size && *size > kCpmMaxAddSize) {
    talk.Ask(Error(too_long));
    return std::nullopt;
  }
  if (size && *size == 0) {
    talk.Ask(Error(empty));
    return std::nullopt;
  }
  PcFileRead file = ReadPcFile(path, kCpmMaxAddSize);
  if (file.error == ReadError::kTooLong) {
    talk.Ask(Error(too_long));
    return std::nullopt;
  }
  if (file.error != ReadError::kOk) {
    talk.Ask(FailureBox(CpmPcFileUnreadable(path, file.os_error), Icon::kExclamation));
    return std::nullopt;
  }
  if (file.data.empty()) {
    talk.Ask(Error(empty));
    return std::nullopt;
  }
  return std::move(file.data);
}

// The CP/M name of the new file as its key ("" when the name dialog was
// cancelled or the name is refused).
std::string ChooseAddName(const CpmDirectory& dir, const std::string& path,
                          const Talk& talk, const AskCpmName& ask_name,
                          bool always_ask_name) {
  const std::string pc_name = Utf8ToCp1252(FileNameOfPath(path));
  bool name_exists = false;
  for (;;) {
    CpmNameProposal proposal = ProposeCpmName(pc_name, name_exists);
    if (always_ask_name) proposal.needs_dialog = true;
    std::string key = proposal.key;
    if (proposal.needs_dialog) {
      const std::string name11 = ask_name(dir, proposal.key, proposal.message_state);
      if (name11.empty()) return "";
      key = CpmKeyOfName11(name11);
    }
    if (FindCpmEntry(dir, key).status == CpmFindStatus::kBadKeyLength) {
      talk.Ask(ErrorBox(CpmBadKeyText()));
      return "";
    }
    // A name that a file without the mark carries (anywhere in the
    // directory) goes to the name dialog; the dialog only returns free names.
    if (!CpmLiveNameExists(dir, key) || name_exists) return key;
    name_exists = true;
  }
}

}  // namespace

std::optional<CpmAddItem> PrepareCpmAdd(const Talk& talk, const CpmDirectory& dir,
                                        char drive_letter, const std::string& path,
                                        const AskCpmName& ask_name,
                                        bool always_ask_name) {
  std::optional<std::vector<uint8_t>> data = ReadAddFile(path, talk);
  if (!data) return std::nullopt;
  const std::string key = ChooseAddName(dir, path, talk, ask_name, always_ask_name);
  if (key.empty()) return std::nullopt;
  CpmAddItem item{std::move(*data), key.substr(0, 8) + key.substr(9, 3)};
  if (talk.Ask(QuestionBox(kRequestCaption, CpmAddQuestion(item.name11, drive_letter),
                           Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                           Question::kGuardsMedium)) != Answer::kYes) {
    return std::nullopt;
  }
  return item;
}

CpmAddOutcome AddCpmFile(Session& session, const Talk& talk, const CpmListed& listed,
                         const std::string& path, const AskCpmName& ask_name,
                         bool always_ask_name) {
  CpmAddOutcome out;
  const std::optional<CpmAddItem> item = PrepareCpmAdd(
      talk, listed.directory, listed.layout.letter, path, ask_name, always_ask_name);
  if (!item) return out;
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return out;
  if (RefuseUnlessRecognized(session, talk.confirm)) return out;
  // The plan is made from the directory as it is now, read after the
  // question: another writer may have added files since the list was made.
  CpmVolume volume = session.Cpm(listed.drive);
  const CpmChange change = volume.Add(item->name11, item->data);
  ReportCpmChange(talk, change, volume.layout().letter, nullptr);
  if (Attempted(change)) out.relisted = ListChangedCpmDrive(session, talk.log, volume);
  out.added = change.done();
  return out;
}

namespace {

// The folder chosen (again after No to replacing a file there) and
// "Speichern unter" answered Yes: true with out.path set; false with the
// outcome as it stands.
bool AskSavePath(const Talk& talk, const CpmRow& row, const ChooseFolder& choose_folder,
                 CpmSaveOutcome& out) {
  const std::string file_name = Cp1252ToUtf8(CpmPcFileName(row.DisplayName()));
  for (;;) {
    std::optional<std::string> folder = choose_folder();
    if (!folder || TrimInPlace(std::string_view(*folder)).empty()) return false;
    out.path = JoinPcPath(*folder, file_name);
    if (RefusePcTargetIsMedium(talk.confirm, out.path)) return false;
    // Anything under the name (a link too, also a dangling one) counts.
    if (!PcPathExists(out.path)) break;
    const Answer answer = talk.Ask(
        QuestionBox(kErrorCaption, ReplaceFileQuestion(out.path), Buttons::kYesNoCancel,
                    Icon::kStop, Answer::kYes, Question::kReplacesFile));
    if (answer == Answer::kYes) break;
    if (answer != Answer::kNo) return false;
  }
  if (talk.Ask(QuestionBox(kSaveAsCaption, out.path, Buttons::kYesNo, Icon::kQuestion,
                           Answer::kYes, Question::kConfirmsNewFile)) != Answer::kYes) {
    out.closes = false;  // the dialog stays open for another choice
    return false;
  }
  return true;
}

// The file's data read (before the PC file is created, so that a file that
// cannot be read leaves no PC file behind), then the PC file.
void SaveRead(const Talk& talk, const CpmRow& row, const CpmFileData& file,
              CpmSaveOutcome& out, PcFileBatch* batch = nullptr) {
  if (file.status != CpmReadStatus::kOk) {
    talk.Ask(Error(CpmReadText(file.status)));
    return;
  }
  int error = 0;
  const WriteResult result =
      WritePcFile(out.path, file.bytes.data(), file.bytes.size(), &error, batch);
  if (result == WriteResult::kOk) {
    talk.Ask(
        NoticeBox(Cp1252ToUtf8(row.DisplayName()), BytesWrittenText(file.bytes.size())));
    out.written = true;
  } else {
    // Nothing was written (a file of that name is as it was): no report of
    // bytes written, but the cause.
    talk.Ask(FailureBox(PcWriteFailureText(out.path, result, error), Icon::kStop));
  }
}

}  // namespace

CpmSaveOutcome SaveCpmFile(Session& session, const Talk& talk, int drive,
                           const CpmRow& row, const ChooseFolder& choose_folder) {
  CpmSaveOutcome out;
  if (!AskSavePath(talk, row, choose_folder, out)) return out;
  std::optional<CpmFound> found = FindCpmFile(session, talk.confirm, drive, row);
  if (!found) return out;
  SaveRead(talk, row, found->volume.ReadFile(found->group), out);
  return out;
}

CpmSaveOutcome SaveCpmFileFrom(const CpmVolume& volume, const Talk& talk,
                               const CpmRow& row, const ChooseFolder& choose_folder,
                               PcFileBatch* batch) {
  CpmSaveOutcome out;
  if (!AskSavePath(talk, row, choose_folder, out)) return out;
  const std::optional<CpmFileGroup> group = FindCpmFileIn(volume, talk.confirm, row);
  if (!group) return out;
  SaveRead(talk, row, volume.ReadFile(*group), out, batch);
  return out;
}

// Saves without asking anything and returns the path written, or "" on failure. Reasons go to the
// log, except that an unreadable directory is reported by ReloadCpmDrive in a box.
std::string SaveCpmFileTo(Session& session, const Talk& talk, int drive,
                          const CpmRow& row, const std::string& folder) {
  std::optional<CpmVolume> volume = ReloadCpmDrive(session, talk.confirm, drive);
  if (!volume) return "";
  const std::optional<CpmFileGroup> group = row.FindIn(volume->directory());
  if (!group) {
    talk.Log(kCpmNotFoundCaption);
    return "";
  }
  const CpmFileData file = volume->ReadFile(*group);
  if (file.status != CpmReadStatus::kOk) {
    talk.Log(CpmReadText(file.status));
    return "";
  }
  // File names on the PC are UTF-8; the name from the medium is Windows-1252.
  const std::string path =
      JoinPcPath(folder, Cp1252ToUtf8(CpmPcFileName(row.DisplayName())));
  int error = 0;
  const WriteResult result =
      WritePcFile(path, file.bytes.data(), file.bytes.size(), &error);
  if (result != WriteResult::kOk) {
    // The failure text can span several lines; each becomes a log entry of its own.
    for (const std::string& text : SplitLines(PcWriteFailureText(path, result, error))) {
      talk.Log(text);
    }
    return "";
  }
  return path;
}

}  // namespace sektorix::ops
