// The CP/M page's flows: detection, listing, the page's buttons and adding a
// PC file. The action dialog and the name dialog are in app/cpm_dialogs.cc.
#include "app/cpm_area.h"

#include <limits>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/cpm_dialogs.h"
#include "app/pc_file_text.h"
#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_file.h"
#include "core/formats/pc_file.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

constexpr int kCommandButtons[] = {button::kAddFile,    button::kSectorDir,
                                   button::kSectorInfo, button::kPrevSector,
                                   button::kNextSector, button::kGotoSector};
// Indexed by drive number in DetectCpmDrives, so the order has to stay C, D, E.
constexpr int kBackupMenus[] = {menu::kBackupC, menu::kBackupD, menu::kBackupE};
constexpr const char* kChooseDriveText = "Zuerst ein Laufwerk auswählen!";

// Relies on the three summary fields following each other in Field: drive 2 gives kCpmC + 2.
Field SummaryField(int drive) {
  return static_cast<Field>(static_cast<int>(Field::kCpmC) + drive);
}

std::string DriveName(const CpmDriveLayout& layout) {
  return std::string(1, layout.letter) + ":";
}

MessageBox Error(const std::string& utf8, Icon icon = Icon::kExclamation) {
  return {"Fehler", utf8, Buttons::kOk, icon, Answer::kOk};
}

}  // namespace

// --- Detection and listing ----------------------------------------------------

void CpmArea::DetectCpmDrives() {
  // The whole page is reset before drive_open() is tested, so a closed drive leaves disabled
  // commands, "---" summaries and the hint line instead of the state of an earlier medium.
  for (int id : kCommandButtons) app_.SetButtonEnabled(Page::kCpm, id, false);
  app_.SetMenuEnabled(menu::kEraseCpm, false);
  for (int id : kBackupMenus) app_.SetMenuEnabled(id, false);
  for (int drive = 0; drive < kCpmDriveCount; ++drive)
    app_.SetField(SummaryField(drive), "---");
  found_ = 0;
  // The drive has to be chosen again; a listing of before would name files
  // of a directory that may have changed.
  selected_ = -1;
  app_.ui().cpm_drive_checked = {false, false, false};
  app_.ClearList(Page::kCpm);
  app_.AppendListLine(Page::kCpm, Utf8ToCp1252(kChooseDriveText));
  if (!app_.drive_open()) return;
  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    const CpmDriveLayout layout = CpmLayoutFor(app_.geometry(), drive);
    app_.set_current_sector(layout.first_sector);
    app_.ReadSector(layout.first_sector);
    // ReadSector leaves its result in sector_io_ok() and sector_buffer(), so both are judged
    // before anything else is read. A drive that fails either test keeps its "---" and its
    // disabled backup item, and the search goes on with the next drive.
    if (!app_.sector_io_ok() || !IsCpmDrive(app_.sector_buffer())) continue;
    ++found_;
    app_.SetMenuEnabled(kBackupMenus[drive], true);
    // Counting only writes the summary and leaves the hint line in the list. It also replaces
    // volume_, which after detection holds the last drive found although selected_ is still -1;
    // this is why the other methods test selected_ before they use volume_.
    ListCpmDirectory(drive, /*count_only=*/true);
  }
  // Erasing needs CP/M data on at least one drive, whereas each backup item was enabled above for
  // its own drive.
  if (found_ > 0) {
    app_.LogLine("CP/M-Daten gefunden");
    app_.SetMenuEnabled(menu::kEraseCpm, true);
  }
}

int CpmArea::ListCpmDirectory(int drive, bool count_only) {
  // Replaces the image that volume_ held, including changes not yet written. Groups and plans made
  // from the earlier image must not be used after this call.
  volume_ = app_.CpmDrive(drive);
  if (!volume_.Read()) {
    // What was not read stays zero and lists as an empty drive; the image is
    // never written back (the volume refuses it).
    app_.LogLine("Inhaltsverzeichnis von Laufwerk " + DriveName(volume_.layout()) +
                 " nicht lesbar");
  }
  const std::vector<CpmFileGroup> groups = volume_.Groups();
  if (!count_only) {
    PageState& page = app_.ui().page(Page::kCpm);
    page.lines = CpmListLines(groups);
    page.selected = 0;
    // The placeholder is put only into the page's lines. The return value comes from groups, so an
    // empty drive still counts as 0 files, and selected = -1 keeps the placeholder from being the
    // selected entry.
    if (page.lines.empty()) {
      page.lines.push_back(kCpmEmptyListText);
      page.selected = -1;
    }
    app_.view().Update(UiPart::kCpmPage);
  }
  summaries_[volume_.layout().index] = volume_.Summary();
  app_.SetField(SummaryField(volume_.layout().index),
                CpmSummaryLine(volume_.layout(), volume_.directory()));
  return static_cast<int>(groups.size());
}

// Brings the image up to date without touching the list, the summary or the page. The actions call
// it directly before they look up a file, because the list on screen may be older than the
// directory.
bool CpmArea::ReloadDirectory() {
  if (selected_ < 0 || !app_.device()) return false;
  volume_ = app_.CpmDrive(selected_);
  if (!volume_.Read()) {
    app_.Ask(Error("Das Inhaltsverzeichnis von Laufwerk " + DriveName(volume_.layout()) +
                   " kann nicht gelesen werden; es wird nichts geschrieben."));
  }
  return volume_.read_ok();
}

bool CpmArea::WriteCpmDirectory() {
  // An image that was not read wholly has zeros in place of real entries, and writing it would
  // erase them on the medium. This return shows no box; ReloadDirectory has reported the failed
  // read when it happened.
  if (selected_ < 0 || !app_.device() || !volume_.read_ok()) return false;
  if (app_.RefuseUnlessRecognized()) {
    ListCpmDirectory(selected_, /*count_only=*/false);  // the image as on the medium
    return false;
  }
  const CpmWrite write = volume_.Write();
  if (write.status == CpmWriteStatus::kRefused) {
    app_.ShowWriteRefusal(write.refusal);
    ListCpmDirectory(selected_, /*count_only=*/false);  // the image as on the medium
    return false;
  }
  // Copied before ListCpmDirectory replaces volume_, so the error text below names the drive that
  // was written.
  const CpmDriveLayout layout = volume_.layout();
  // Lists again after success and failure alike, and before the box appears. After a failed write
  // the changed image is dropped and the page shows what can be read from the medium.
  ListCpmDirectory(selected_, /*count_only=*/false);
  if (!write.written()) {
    app_.Ask(Error("Das Inhaltsverzeichnis von Laufwerk " + DriveName(layout) +
                       " konnte nicht geschrieben werden.",
                   Icon::kStop));
  }
  return write.written();
}

// --- The page's buttons ---------------------------------------------------------

void CpmArea::SelectCpmDrive() {
  app_.SetHeader(Page::kCpm, Cp1252ToUtf8(CpmListHeader()));
  const auto& checked = app_.ui().cpm_drive_checked;
  // The first checked button wins, and E is what remains when neither C nor D is checked. Callers
  // therefore set cpm_drive_checked first or are reachable only once a drive was chosen.
  selected_ = checked[0] ? kCpmDriveC : checked[1] ? kCpmDriveD : kCpmDriveE;
  const CpmDriveLayout layout = CpmLayoutFor(app_.geometry(), selected_);
  app_.set_current_sector(layout.first_sector);
  view_sector_ = layout.first_sector;
  app_.ClearList(Page::kCpm);
  for (int id : kCommandButtons) app_.SetButtonEnabled(Page::kCpm, id, true);
  app_.SetStatus(3, "Laufwerk wählen oder Doppelklick auf Eintrag für Aktionen...");
}

// With force_ok the read counts as good when ShowSectorDump runs, whatever ReadSector reported.
// Paging and the jump to a sector keep the real result.
void CpmArea::ShowViewSector(bool force_ok) {
  app_.ReadSector(view_sector_);
  if (force_ok) app_.set_sector_io_ok(true);
  app_.ShowSectorDump(Page::kCpm);
}

void CpmArea::PressButton(int button_id) {
  switch (button_id) {
    case button::kDriveC:
    case button::kDriveD:
    case button::kDriveE: {
      // The ids of the drive buttons are consecutive, so the difference is the drive number: 3034
      // - 3033 = 1 checks only the second button, D.
      const int drive = button_id - button::kDriveC;
      app_.ui().cpm_drive_checked = {drive == 0, drive == 1, drive == 2};
      app_.view().Update(UiPart::kCpmPage);
      // Reads the flags set just above, so it cannot come earlier. It also empties the list, which
      // is why ListCpmDirectory fills it last.
      SelectCpmDrive();
      app_.ShowCurrentSector(app_.current_sector());
      ListCpmDirectory(selected_, /*count_only=*/false);
      break;
    }
    case button::kSectorDir:
      SelectCpmDrive();
      ShowViewSector(/*force_ok=*/true);
      break;
    case button::kSectorInfo: {
      SelectCpmDrive();
      const CpmDriveLayout layout = CpmLayoutFor(app_.geometry(), selected_);
      // data_offset counts from the drive's first sector. The assignment has to follow
      // SelectCpmDrive, which sets view_sector_ back to that first sector.
      view_sector_ = static_cast<uint32_t>(layout.first_sector + layout.data_offset);
      ShowViewSector(/*force_ok=*/true);
      break;
    }
    case button::kPrevSector:
      if (selected_ < 0 || view_sector_ == 0) return;  // nothing at all at sector 0
      --view_sector_;
      ShowViewSector(/*force_ok=*/false);
      break;
    case button::kNextSector:
      if (selected_ < 0) return;
      // At the largest 32-bit value the number stays where it is instead of wrapping round to
      // sector 0; the sector is then simply read and shown again.
      if (view_sector_ < std::numeric_limits<uint32_t>::max()) ++view_sector_;
      ShowViewSector(/*force_ok=*/false);
      break;
    case button::kGotoSector: {
      if (selected_ < 0) return;
      const std::string answer =
          app_.view().InputBox("gehe zu Sektor:", "logische Sektornummer:");
      if (answer.empty()) return;
      view_sector_ = ParseDecimal(Utf8ToCp1252(answer));
      ShowViewSector(/*force_ok=*/false);
      break;
    }
    case button::kAddFile: {
      // Cleared before the first early return, so that last_add_ok() reports false for each way
      // out that adds nothing, not the result of an earlier press.
      last_add_ok_ = false;
      if (selected_ < 0) return;
      app_.SetHeader(Page::kCpm, Cp1252ToUtf8(CpmListHeader()));
      // Listing first gives the number of files and also a fresh volume_ whose read_ok() is tested
      // below.
      const int listed = ListCpmDirectory(selected_, /*count_only=*/false);
      if (app_.RefuseIfReadOnly() ||
          app_.RefuseOverlappingArea(CpmDriveArea(selected_))) {
        return;
      }
      // Has to come before the limit test: a directory that cannot be read lists as empty, so
      // listed would be 0 and the drive would seem to have room.
      if (!volume_.read_ok()) {
        app_.Ask(Error("Das Inhaltsverzeichnis von Laufwerk " +
                       DriveName(volume_.layout()) +
                       " kann nicht gelesen werden; es wird nichts geschrieben."));
        return;
      }
      // A first test by the number of listed files, before a file is chosen. PlanCpmAdd judges the
      // directory again later and can still refuse.
      if (static_cast<uint32_t>(listed) >= volume_.layout().dir_entries) {
        app_.Ask(
            Error("Hinzufügen weiterer Dateien nicht möglich,\n\rdas "
                  "Inhaltsverzeichnis hat die maximale Anzahl von Einträgen erreicht!"));
        return;
      }
      last_add_ok_ = AddCpmFile();
      break;
    }
    default:
      break;
  }
}

void CpmArea::OpenActionDialog(const std::string& line) {
  // Lines that do not parse as a file line open no dialog.
  if (selected_ < 0 || !app_.drive_open() || !ParseCpmListLine(line)) return;
  CpmActionDialog dialog(app_, line);
  app_.view().RunDialog(dialog);
}

// --- Adding a PC file -------------------------------------------------------------

void CpmArea::DropFile(const std::string& path) {
  // The path is valid for this one press only. It is cleared after PressButton even when that
  // returned early, because a path left behind would replace the chooser at the next press.
  preset_path_ = path;
  PressButton(button::kAddFile);
  preset_path_.clear();
}

std::string CpmArea::SaveLineTo(const std::string& line, const std::string& folder) {
  if (selected_ < 0 || !app_.drive_open() || !ReloadDirectory()) return "";
  const std::optional<CpmListLineInfo> info = ParseCpmListLine(line);
  const std::optional<CpmFileGroup> group =
      FindCpmGroupForLine(volume_.directory(), line);
  if (!info || !group) {
    app_.LogLine("Eintrag nicht gefunden");
    return "";
  }
  // Read before WritePcFile creates anything, so an entry that cannot be read leaves no PC file
  // behind.
  const CpmFileData file = volume_.ReadFile(*group);
  if (file.status != CpmReadStatus::kOk) {
    app_.LogLine(CpmReadText(file.status));
    return "";
  }
  // File names on the PC are UTF-8; the name from the medium is Windows-1252.
  const std::string path =
      JoinPcPath(folder, Cp1252ToUtf8(CpmPcFileName(info->display_name)));
  int error = 0;
  const WriteResult result =
      WritePcFile(path, file.bytes.data(), file.bytes.size(), &error);
  if (result != WriteResult::kOk) {
    for (const std::string& text : SplitLines(PcWriteFailureText(path, result, error))) {
      app_.LogLine(text);
    }
    return "";
  }
  return path;
}

bool CpmArea::AddCpmFile() {
  std::optional<std::string> path =
      !preset_path_.empty() ? std::optional<std::string>(preset_path_)
                            : app_.view().ChooseOpenFile("CP/M-Datei auswählen:",
                                                         {{"Alle Dateien (*.*)", "*.*"}});
  if (!path) return false;
  const std::string too_long = CpmAddText(CpmAddStatus::kTooLong);
  const std::string empty = CpmAddText(CpmAddStatus::kEmpty);
  const std::optional<uint64_t> size = PcFileSize(*path);
  // The size is tested first so that a file over the limit is not read at all. The limit is given
  // to ReadPcFile again, and the data are tested for emptiness again, because the file can change
  // between the two calls.
  if (!size || *size > kCpmMaxAddSize) {
    app_.Ask(Error(too_long));
    return false;
  }
  if (*size == 0) {
    app_.Ask(Error(empty));
    return false;
  }
  // The whole file is read before anything is asked or written, so that the
  // data written are the data checked.
  const PcFileRead file = ReadPcFile(*path, kCpmMaxAddSize);
  if (file.error == ReadError::kTooLong) {
    app_.Ask(Error(too_long));
    return false;
  }
  if (file.error != ReadError::kOk) {
    app_.Ask(Error("Die Datei kann nicht gelesen werden: " + *path));
    return false;
  }
  if (file.data.empty()) {
    app_.Ask(Error(empty));
    return false;
  }

  const std::string pc_name = Utf8ToCp1252(FileNameOfPath(*path));
  bool name_exists = false;
  std::string key;
  // Runs twice at most. If the first key belongs to a live file, name_exists becomes true and the
  // second round asks for a proposal with that knowledge; the break then follows whatever the name
  // test says. The binding test is the one after the directory has been read again.
  for (;;) {
    CpmNameProposal proposal = ProposeCpmName(pc_name, name_exists);
    if (always_ask_name_) proposal.needs_dialog = true;
    if (proposal.needs_dialog) {
      CpmNameDialog names(volume_.directory(), proposal.key, proposal.message_state);
      app_.view().RunDialog(names);
      // An empty result means that the name dialog ended without an accepted name; the add stops
      // here without a message.
      if (names.result().empty()) return false;
      key = CpmKeyOfName11(names.result());
    } else {
      key = proposal.key;
    }
    if (FindCpmEntry(volume_.directory(), key).status == CpmFindStatus::kBadKeyLength) {
      app_.Ask({"Fehler", CpmBadKeyText(), Buttons::kOk, Icon::kNone, Answer::kOk});
      return false;
    }
    // A name that a file without the mark carries (anywhere in the
    // directory) goes to the name dialog; the dialog only returns free names.
    if (!CpmLiveNameExists(volume_.directory(), key) || name_exists) break;
    name_exists = true;
  }
  // Takes indexes 0 to 7 and 9 to 11 and leaves out index 8, so a key of 12 characters becomes the
  // 11 of a directory name. Keys of a wrong length were turned away in the loop, before substr(9,
  // 3) could throw on a short one.
  const std::string name11 = key.substr(0, 8) + key.substr(9, 3);
  if (app_.Ask({"Anfrage",
                Cp1252ToUtf8(name11) + "\r\n\r\nablegen auf Laufwerk " +
                    DriveName(volume_.layout()) + "?",
                Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                Question::kGuardsMedium}) != Answer::kYes) {
    return false;
  }
  // The plan is made from the directory as it is now, read after the
  // question: another writer may have added files since the list was made.
  if (!ReloadDirectory()) return false;
  // The test in the loop used the older image, so it is repeated on the fresh one. Without it a
  // file added in the meantime could end up with a twin of the same name.
  if (CpmLiveNameExists(volume_.directory(), key)) {
    app_.Ask(Error(kCpmNameExistsText));
    return false;
  }
  // Planned with the size of the very buffer that Add receives. The plan fits only the image just
  // read, so nothing may reload or list the drive between here and Add.
  const CpmAddPlan plan =
      PlanCpmAdd(volume_.directory(), volume_.layout(), file.data.size(), name11);
  if (plan.status != CpmAddStatus::kOk) {
    app_.Ask(Error(CpmAddText(plan.status)));
    return false;
  }
  if (app_.RefuseUnlessRecognized()) return false;
  const CpmAddWrite write = volume_.Add(plan, file.data);
  // The guard is tested before the outcome is looked at: a refusal has its own text and needs no
  // new listing.
  if (write.guard == CpmWriteStatus::kRefused) {
    app_.ShowWriteRefusal(write.refusal);
    return false;
  }
  // Refers into the local write, not into volume_, and so stays valid while ListCpmDirectory
  // replaces the volume.
  const CpmAddOutcome& outcome = write.outcome;
  // Done for every outcome, so that the page shows the directory as it can be read now before a
  // failure box appears.
  ListCpmDirectory(selected_, /*count_only=*/false);
  app_.Repaint();
  switch (outcome.status) {
    case CpmAddWriteStatus::kOk:
      return true;
    case CpmAddWriteStatus::kBadPlan:
      app_.Ask(
          Error("Die Datei kann nicht hinzugefügt werden; es wurde nichts geschrieben."));
      break;
    case CpmAddWriteStatus::kDataWriteFailed:
      app_.Ask(
          Error("Die Daten konnten nicht geschrieben werden; der Eintrag wurde nicht "
                "angelegt.",
                Icon::kStop));
      break;
    case CpmAddWriteStatus::kDirectoryWriteFailed:
      app_.Ask(
          Error("Das Inhaltsverzeichnis konnte nicht geschrieben werden; die Datei "
                "wurde nicht angelegt.",
                Icon::kStop));
      break;
  }
  return false;
}

}  // namespace sektorix
