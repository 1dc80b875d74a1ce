#include "app/ops/cpm_ops.h"

#include "app/ops/guard.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/pc_file_texts.h"
#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_file.h"
#include "core/formats/pc_file.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix::ops {
namespace {

MessageBox Error(const std::string& text, Icon icon = Icon::kExclamation) {
  return ErrorBox(text, icon);
}

MessageBox NotFound(const CpmRow& row) {
  const std::string key = row.Key();
  return RefusalBox(kCpmNotFoundCaption,
                    Cp1252ToUtf8(key.substr(0, 8) + key.substr(9, 3)));
}

}  // namespace

std::string CpmRow::Line() const { return CpmListLine(static_cast<int>(number), group); }

std::string CpmRow::Key() const { return group.Key(); }

std::string CpmRow::DisplayName() const { return CpmDisplayName(group.Key()); }

bool CpmRow::marked() const { return group.marked(); }

std::optional<CpmFileGroup> CpmRow::FindIn(const CpmDirectory& dir) const {
  return FindCpmGroup(dir, group.Key(), group.marked(), number);
}

std::vector<CpmRow> CpmListed::Rows() const {
  std::vector<CpmRow> rows;
  rows.reserve(groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    rows.push_back({static_cast<uint32_t>(i + 1), groups[i]});
  }
  return rows;
}

CpmListed ListCpmDrive(Session& session, MessageLog& log, int drive) {
  CpmListed listed;
  listed.drive = drive;
  CpmVolume volume = session.Cpm(drive);
  listed.layout = volume.layout();
  listed.read_ok = volume.Read();
  // What was not read stays zero and lists as an empty drive; the image is
  // never written back (the volume refuses it).
  if (!listed.read_ok) log.Log(CpmDirectoryUnreadableLine(listed.layout.letter));
  listed.groups = volume.Groups();
  listed.summary = volume.Summary();
  listed.directory = volume.directory();
  session.set_cpm_summary(drive, listed.summary);
  return listed;
}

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
  std::optional<CpmFileGroup> group = row.FindIn(volume->directory());
  if (!group) {
    confirm.Confirm(NotFound(row));
    return std::nullopt;
  }
  return CpmFound{std::move(*volume), std::move(*group)};
}

CpmWriteOutcome WriteCpmDrive(Session& session, const Talk& talk, CpmVolume& volume) {
  CpmWriteOutcome out;
  const int drive = volume.layout().index;
  if (!session.open() || !volume.read_ok()) return out;
  if (RefuseUnlessRecognized(session, talk.confirm)) {
    out.relisted = ListCpmDrive(session, talk.log, drive);  // the image as on the medium
    return out;
  }
  const CpmWrite write = volume.Write();
  if (write.status == CpmWriteStatus::kRefused) {
    ShowWriteRefusal(talk.confirm, write.refusal);
    out.relisted = ListCpmDrive(session, talk.log, drive);
    return out;
  }
  out.relisted = ListCpmDrive(session, talk.log, drive);
  out.written = write.written();
  if (!out.written) {
    talk.Ask(FailureBox(CpmDirectoryNotWritten(volume.layout().letter), Icon::kStop));
  }
  return out;
}

bool RefuseCpmChange(Session& session, Confirmation& confirm, int drive) {
  return RefuseIfReadOnly(session, confirm) ||
         RefuseOverlappingArea(session, confirm, CpmDriveArea(drive));
}

CpmChangeOutcome MarkCpmFile(Session& session, const Talk& talk, int drive,
                             const CpmRow& row, bool set) {
  CpmChangeOutcome out;
  if (RefuseCpmChange(session, talk.confirm, drive)) return out;
  if (talk.Ask(QuestionBox(set ? kSetMarkCaption : kRemoveMarkCaption,
                           Cp1252ToUtf8(row.DisplayName()), Buttons::kYesNo, Icon::kNone,
                           Answer::kNo, Question::kGuardsMedium)) != Answer::kYes) {
    return out;
  }
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return out;
  std::optional<CpmFound> found = FindCpmFile(session, talk.confirm, drive, row);
  if (!found) return out;
  CpmDirectory& dir = found->volume.directory();
  const CpmActionResult result =
      set ? MarkCpmGroup(dir, found->group) : UnmarkCpmGroup(dir, found->group);
  if (result.status != CpmActionStatus::kDone) {
    talk.Ask(Error(CpmActionText(result.status)));
    return out;
  }
  CpmWriteOutcome written = WriteCpmDrive(session, talk, found->volume);
  out.done = written.written;
  out.relisted = std::move(written.relisted);
  return out;
}

CpmChangeOutcome RenameCpmFile(Session& session, const Talk& talk, int drive,
                               const CpmRow& row, const AskCpmName& ask_name) {
  CpmChangeOutcome out;
  if (RefuseCpmChange(session, talk.confirm, drive)) return out;
  std::optional<CpmVolume> volume = ReloadCpmDrive(session, talk.confirm, drive);
  if (!volume) return out;
  const std::string name11 = ask_name(volume->directory(), row.Key(), 0);
  // The file and the new name are judged in the directory as it is now: it
  // may have changed while the name dialog was open.
  if (!name11.empty()) {
    if (RefuseWithoutWriteAccess(session, talk.confirm)) return out;
    volume = ReloadCpmDrive(session, talk.confirm, drive);
    if (!volume) return out;
  }
  std::optional<CpmFileGroup> group = row.FindIn(volume->directory());
  if (!group) {
    talk.Ask(NotFound(row));
    return out;
  }
  if (name11.empty()) return out;
  const CpmActionResult result = RenameCpmGroup(volume->directory(), *group, name11);
  if (result.status != CpmActionStatus::kDone) {
    talk.Ask(Error(CpmActionText(result.status)));
    return out;
  }
  CpmWriteOutcome written = WriteCpmDrive(session, talk, *volume);
  out.done = written.written;
  out.relisted = std::move(written.relisted);
  return out;
}

bool RefuseCpmAdd(Session& session, Confirmation& confirm, const CpmListed& listed) {
  if (RefuseCpmChange(session, confirm, listed.drive)) return true;
  if (!listed.read_ok) {
    confirm.Confirm(Error(CpmDirectoryUnreadableRefusal(listed.layout.letter)));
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

CpmAddOutcome AddCpmFile(Session& session, const Talk& talk, const CpmListed& listed,
                         const std::string& path, const AskCpmName& ask_name,
                         bool always_ask_name) {
  CpmAddOutcome out;
  const int drive = listed.drive;
  std::optional<std::vector<uint8_t>> data = ReadAddFile(path, talk);
  if (!data) return out;
  const std::string key =
      ChooseAddName(listed.directory, path, talk, ask_name, always_ask_name);
  if (key.empty()) return out;
  const std::string name11 = key.substr(0, 8) + key.substr(9, 3);
  if (talk.Ask(QuestionBox(kRequestCaption, CpmAddQuestion(name11, listed.layout.letter),
                           Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                           Question::kGuardsMedium)) != Answer::kYes) {
    return out;
  }
  // The plan is made from the directory as it is now, read after the
  // question: another writer may have added files since the list was made.
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return out;
  std::optional<CpmVolume> now = ReloadCpmDrive(session, talk.confirm, drive);
  if (!now) return out;
  if (CpmLiveNameExists(now->directory(), key)) {
    talk.Ask(Error(kCpmNameExistsText));
    return out;
  }
  const CpmAddPlan plan =
      PlanCpmAdd(now->directory(), now->layout(), data->size(), name11);
  if (plan.status != CpmAddStatus::kOk) {
    talk.Ask(Error(CpmAddText(plan.status)));
    return out;
  }
  if (RefuseUnlessRecognized(session, talk.confirm)) return out;
  const CpmAddWrite write = now->Add(plan, *data);
  if (write.guard == CpmWriteStatus::kRefused) {
    ShowWriteRefusal(talk.confirm, write.refusal);
    return out;
  }
  out.relisted = ListCpmDrive(session, talk.log, drive);
  switch (write.outcome.status) {
    case CpmAddWriteStatus::kOk:
      out.added = true;
      break;
    case CpmAddWriteStatus::kBadPlan:
      talk.Ask(Error(kCpmAddNothingWritten));
      break;
    case CpmAddWriteStatus::kDataWriteFailed:
      talk.Ask(FailureBox(kCpmAddDataNotWritten, Icon::kStop));
      break;
    case CpmAddWriteStatus::kDirectoryWriteFailed:
      talk.Ask(FailureBox(kCpmAddDirectoryNotWritten, Icon::kStop));
      break;
  }
  return out;
}

CpmSaveOutcome SaveCpmFile(Session& session, const Talk& talk, int drive,
                           const CpmRow& row, const ChooseFolder& choose_folder) {
  CpmSaveOutcome out;
  const std::string file_name = Cp1252ToUtf8(CpmPcFileName(row.DisplayName()));
  for (;;) {
    std::optional<std::string> folder = choose_folder();
    if (!folder || TrimInPlace(std::string_view(*folder)).empty()) return out;
    out.path = JoinPcPath(*folder, file_name);
    // Anything under the name (a link too, also a dangling one) counts.
    if (!PcPathExists(out.path)) break;
    const Answer answer = talk.Ask(
        QuestionBox(kErrorCaption, ReplaceFileQuestion(out.path), Buttons::kYesNoCancel,
                    Icon::kStop, Answer::kYes, Question::kReplacesFile));
    if (answer == Answer::kYes) break;
    if (answer != Answer::kNo) return out;
  }
  if (talk.Ask(QuestionBox(kSaveAsCaption, out.path, Buttons::kYesNo, Icon::kQuestion,
                           Answer::kYes, Question::kConfirmsNewFile)) != Answer::kYes) {
    out.closes = false;  // the dialog stays open for another choice
    return out;
  }
  // The file's data are read before the PC file is created, so that a file
  // that cannot be read leaves no PC file behind.
  std::optional<CpmFound> found = FindCpmFile(session, talk.confirm, drive, row);
  if (!found) return out;
  const CpmFileData file = found->volume.ReadFile(found->group);
  if (file.status != CpmReadStatus::kOk) {
    talk.Ask(Error(CpmReadText(file.status)));
    return out;
  }
  int error = 0;
  const WriteResult result =
      WritePcFile(out.path, file.bytes.data(), file.bytes.size(), &error);
  if (result == WriteResult::kOk) {
    talk.Ask(
        NoticeBox(Cp1252ToUtf8(row.DisplayName()), BytesWrittenText(file.bytes.size())));
    out.written = true;
  } else {
    // Nothing was written (a file of that name is as it was): no report of
    // bytes written, but the cause.
    talk.Ask(FailureBox(PcWriteFailureText(out.path, result, error), Icon::kStop));
  }
  return out;
}

std::optional<std::vector<std::string>> ViewCpmFile(Session& session, const Talk& talk,
                                                    int drive, const CpmRow& row) {
  std::optional<CpmFound> found = FindCpmFile(session, talk.confirm, drive, row);
  if (!found) return std::nullopt;
  const CpmFileData file = found->volume.ReadFile(found->group);
  if (file.status != CpmReadStatus::kOk) {
    talk.Ask(Error(CpmReadText(file.status)));
    return std::nullopt;
  }
  // Sixteen bytes a line, addresses from 0 (their low 16 bits shown).
  std::vector<std::string> lines;
  lines.reserve(file.bytes.size() / 16);
  for (size_t i = 0; i + 16 <= file.bytes.size(); i += 16) {
    lines.push_back(DumpLine(file.bytes.data() + i, static_cast<uint32_t>(i)));
  }
  return lines;
}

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
    for (const std::string& text : SplitLines(PcWriteFailureText(path, result, error))) {
      talk.Log(text);
    }
    return "";
  }
  return path;
}

}  // namespace sektorix::ops
