// The CP/M page's flows in the window: the detection shown, listings, the
// page's buttons and adding a PC file. The action dialog and the name dialog
// are in app/window/cpm_dialogs.cc.
#include "app/window/cpm_area.h"

#include <limits>
#include <string>
#include <vector>

#include "app/texts/common_texts.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/medium_texts.h"
#include "app/window/app.h"
#include "app/window/cpm_dialogs.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// ShowChoice switches these together, by whether a drive is chosen. The drive buttons are left
// out: disabled with the rest, they could not be used to choose a drive.
constexpr ButtonId kCommandButtons[] = {button::kAddFile,    button::kSectorDir,
                                        button::kSectorInfo, button::kPrevSector,
                                        button::kNextSector, button::kGotoSector};
// Indexed by drive number, so the order must stay C, D, E with one entry per drive.
constexpr MenuId kBackupMenus[] = {menu::kBackupC, menu::kBackupD, menu::kBackupE};

// Needs the three summary fields to be consecutive in Field, in drive order: drive 2 gives kCpmC +
// 2.
Field SummaryField(int drive) {
  return static_cast<Field>(static_cast<int>(Field::kCpmC) + drive);
}

}  // namespace

// --- Detection and listing ----------------------------------------------------

void CpmArea::ShowDetection(const ops::CpmDetection& detection) {
  // Everything is switched off first and back on only for drives that were found, so nothing of an
  // earlier detection stays enabled.
  app_.SetMenuEnabled(menu::kEraseCpm, false);
  for (MenuId id : kBackupMenus) app_.SetMenuEnabled(id, false);
  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    app_.SetField(SummaryField(drive), "---");
  }
  // The drive has to be chosen again; a listing of before would name files
  // of a directory that may have changed.
  ForgetDrive();
  app_.ClearList(Page::kCpm);
  app_.AppendListLine(Page::kCpm, Utf8ToCp1252(kChooseDriveFirst));
  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    // The summary of a drive is dereferenced only when the drive is marked as found, so a
    // detection has to fill both together.
    if (!detection.found[drive]) continue;
    app_.SetMenuEnabled(kBackupMenus[drive], true);
    app_.SetField(SummaryField(drive), CpmSummaryText(*detection.summaries[drive]));
  }
  if (detection.count > 0) app_.SetMenuEnabled(menu::kEraseCpm, true);
}

// Shows a listing that has already been read. The list lines and rows_ are replaced together
// because a line's index is also the index of its row; with count_only both stay as they are and
// just the summary field changes.
void CpmArea::ShowListing(const ops::CpmListed& listed, bool count_only) {
  if (!count_only) {
    PageState& page = app_.ui().page(Page::kCpm);
    rows_ = listed.Rows();
    page.lines = CpmListLines(listed.groups);
    page.selected = 0;
    page.selection.clear();
    if (listed.unformatted) {
      // Nothing can be added before the CP/M erase formats it: the line
      // names the menu item, which is offered for it.
      rows_.clear();
      page.lines = {CpmUnformattedListLine(listed.layout.letter)};
      page.selected = -1;
      app_.SetMenuEnabled(menu::kEraseCpm, true);
    } else if (page.lines.empty()) {
      // A text in place of files, with no row behind it; selected is -1 so that it does not appear
      // as a chosen file.
      page.lines.push_back(kCpmEmptyListText);
      page.selected = -1;
    }
    app_.view().Update(UiPart::kCpmPage);
  }
  app_.SetField(SummaryField(listed.drive), CpmSummaryText(listed.summary));
}

// Returns a copy, so the caller's row survives a later listing that replaces rows_. An index of
// -1, or a line that only carries a message, gives nullopt.
std::optional<CpmRow> CpmArea::RowAt(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= rows_.size()) return std::nullopt;
  return rows_[static_cast<size_t>(index)];
}

// --- The page's buttons ---------------------------------------------------------

void CpmArea::ShowChoice() {
  UiState& ui = app_.ui();
  // The order is C, D, E. With selected_ at -1 all three come out false and no button is pushed.
  ui.cpm_drive_checked = {selected_ == kCpmDriveC, selected_ == kCpmDriveD,
                          selected_ == kCpmDriveE};
  for (ButtonId id : kCommandButtons)
    ui.page(Page::kCpm).button_enabled[id] = drive_chosen();
  app_.view().Update(UiPart::kCpmPage);
}

// view_sector_ keeps its value here; the previous, next and go-to buttons check selected_ before
// they use it.
void CpmArea::ForgetDrive() {
  selected_ = -1;
  ShowChoice();
}

// Sets the page up for the drive in selected_, which must be set before the call. It moves both
// the current sector and view_sector_ to the drive's first sector and empties the list, so callers
// that want another sector or a listing have to set it afterwards.
void CpmArea::SelectCpmDrive() {
  app_.SetHeader(Page::kCpm, Cp1252ToUtf8(CpmListHeader()));
  const CpmDriveLayout layout = CpmLayoutFor(app_.geometry(), selected_);
  app_.sectors().set_current(layout.first_sector);
  view_sector_ = layout.first_sector;
  app_.ClearList(Page::kCpm);
  ShowChoice();
  app_.SetStatus(StatusPart::kHint, kCpmPageHint);
}

// With force_ok the ok flag is set between reading and dumping, so the dump finds it set whatever
// the read left there.
void CpmArea::ShowViewSector(bool force_ok) {
  SectorViewer& sectors = app_.sectors();
  sectors.Read(view_sector_);
  if (force_ok) sectors.set_ok(true);
  sectors.Dump(Page::kCpm);
}

void CpmArea::PressButton(ButtonId id) {
  switch (id) {
    case ButtonId::kDriveC:
    case ButtonId::kDriveD:
    case ButtonId::kDriveE: {
      // Must come before SelectCpmDrive, which takes the layout and the pushed button from
      // selected_.
      selected_ = CpmDriveOfButton(id);
      SelectCpmDrive();
      app_.sectors().ShowInStatus(app_.current_sector());
      // Comes last because SelectCpmDrive has just emptied the list.
      ShowListing(ops::ListCpmDrive(app_.session(), app_, selected_),
                  /*count_only=*/false);
      break;
    }
    case ButtonId::kSectorDir:
      SelectCpmDrive();
      ShowViewSector(/*force_ok=*/true);
      break;
    case ButtonId::kSectorInfo: {
      SelectCpmDrive();
      const CpmDriveLayout layout = CpmLayoutFor(app_.geometry(), selected_);
      // Set after SelectCpmDrive, which would put view_sector_ back to the first sector. A drive
      // starting at sector 1000 with a data offset of 16 shows sector 1016.
      view_sector_ = static_cast<uint32_t>(layout.first_sector + layout.data_offset);
      ShowViewSector(/*force_ok=*/true);
      break;
    }
    case ButtonId::kPrevSector:
      // view_sector_ is unsigned: counting down from 0 would wrap to 4294967295.
      if (selected_ < 0 || view_sector_ == 0) return;  // nothing at all at sector 0
      --view_sector_;
      ShowViewSector(/*force_ok=*/false);
      break;
    case ButtonId::kNextSector:
      if (selected_ < 0) return;
      // At the largest value the number stays put instead of wrapping to 0, and the same sector is
      // read again.
      if (view_sector_ < std::numeric_limits<uint32_t>::max()) ++view_sector_;
      ShowViewSector(/*force_ok=*/false);
      break;
    case ButtonId::kGotoSector: {
      if (selected_ < 0) return;
      const std::string answer =
          app_.view().InputBox(kGotoSectorCaption, kGotoSectorPrompt);
      if (answer.empty()) return;
      // The number is taken as typed, on the same scale as layout.first_sector and not counted
      // from the start of the chosen drive.
      view_sector_ = ParseDecimal(Utf8ToCp1252(answer));
      ShowViewSector(/*force_ok=*/false);
      break;
    }
    case ButtonId::kAddFile:
      AddFile();
      break;
    case ButtonId::kShowFiles:
      break;
  }
}

void CpmArea::OpenActionDialog(int index) {
  const std::optional<CpmRow> row = RowAt(index);
  // A double-click on a message line ends here, since it has no row. The dialog gets its own copy
  // of the row, because its actions may relist the drive and so replace rows_.
  if (selected_ < 0 || !app_.drive_open() || !row) return;
  CpmActionDialog dialog(app_, selected_, *row);
  app_.view().RunDialog(dialog);
}

// --- Adding a PC file -------------------------------------------------------------

ops::AskCpmName CpmArea::NameDialog() {
  // The function holds this, so it must not outlive the CpmArea. RunDialog has to return only when
  // the dialog is closed, as the result is read right after it; an empty result means cancelled.
  return [this](const CpmDirectory& dir, const std::string& key_text, int message_state) {
    CpmNameDialog names(dir, key_text, message_state);
    app_.view().RunDialog(names);
    return names.result();
  };
}

void CpmArea::AddFile() {
  // Reset before the first return, so that a refused or cancelled attempt is not reported with the
  // success of an earlier one.
  last_add_ok_ = false;
  if (selected_ < 0) return;
  app_.SetHeader(Page::kCpm, Cp1252ToUtf8(CpmListHeader()));
  // The drive is read anew, and this one listing serves the display, the refusal check and the
  // adding. It is shown even if no file is added in the end.
  const ops::CpmListed listed = ops::ListCpmDrive(app_.session(), app_, selected_);
  ShowListing(listed, /*count_only=*/false);
  if (ops::RefuseCpmAdd(app_.session(), app_, listed)) return;
  // A dropped file takes the place of the chooser; from here on both go the same way.
  std::optional<std::string> path =
      !preset_path_.empty() ? std::optional<std::string>(preset_path_)
                            : app_.view().ChooseOpenFile(kCpmChooseFileTitle,
                                                         {{kAllFilesFilterText, "*.*"}});
  if (!path) return;
  const ops::CpmAddOutcome added =
      ops::AddCpmFile(app_.session(), app_.talk(), listed, *path, NameDialog(), false);
  if (added.relisted) {
    ShowListing(*added.relisted, /*count_only=*/false);
    app_.Repaint();
  }
  last_add_ok_ = added.added;
}

// The path is set just for this one press and cleared after it, otherwise the next press of the
// button would add the same file without asking. An empty path opens the chooser.
void CpmArea::DropFile(const std::string& path) {
  preset_path_ = path;
  PressButton(button::kAddFile);
  preset_path_.clear();
}

// Saves by the row behind the line, so a message line, a closed drive or a missing choice gives ""
// before anything is read.
std::string CpmArea::SaveLineTo(int index, const std::string& folder) {
  const std::optional<CpmRow> row = RowAt(index);
  if (selected_ < 0 || !app_.drive_open() || !row) return "";
  return ops::SaveCpmFileTo(app_.session(), app_.talk(), selected_, *row, folder);
}

}  // namespace sektorix
