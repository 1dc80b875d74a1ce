/*
 * Carries out the window's menu commands, button presses, drive choices and double clicks on a
 * medium session, and keeps what the window shows in ui_. RefreshDriveList() fills media_ and the
 * selection; OpenSelectedDrive() opens the selected path and hands the outcome to ShowOpening(),
 * which branches into the recognized or unrecognized display. Work on the CP/M page goes to cpm_,
 * image backup and restore to images_, and the sector position and contents to sectors_. The small
 * setters at the end change ui_ first and then tell the view which part to redraw. The drive list
 * must be read before ApplyMachineType(), because that opens a medium only when it is the sole
 * one.
 */
#include "app/window/app.h"

#include <algorithm>
#include <chrono>
#include <string_view>
#include <utility>

#include "app/ops/check_ops.h"
#include "app/ops/image_ops.h"
#include "app/ops/info_fields.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/image_texts.h"
#include "app/texts/medium_texts.h"
#include "app/window/check_dialog.h"
#include "app/window/cpm_area.h"
#include "app/window/image_commands.h"
#include "core/device/open_medium.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// Menu items that need a recognized medium; grayed whenever the drive list is
// read again.
constexpr MenuId kMediumMenuItems[] = {
    menu::kRenameDisk,  menu::kEraseDvhd, menu::kEraseCpm, menu::kBackupDvhd,
    menu::kBackupC,     menu::kBackupD,   menu::kBackupE,  menu::kBackupFull,
    menu::kRestoreDvhd, menu::kRestoreC,  menu::kRestoreD, menu::kRestoreE,
    menu::kRestoreFull};
// Enabled by a recognizing opening.
constexpr MenuId kRecognizedMenuItems[] = {
    menu::kRenameDisk, menu::kEraseDvhd, menu::kBackupFull, menu::kRestoreDvhd,
    menu::kRestoreC,   menu::kRestoreD,  menu::kRestoreE,   menu::kRestoreFull};

// Buttons of the CP/M page that need a chosen drive, as ButtonEnabled() tests. The drive buttons
// themselves are left out, otherwise no drive could ever be chosen.
constexpr ButtonId kCpmPageCommandButtons[] = {button::kAddFile,    button::kSectorDir,
                                               button::kSectorInfo, button::kPrevSector,
                                               button::kNextSector, button::kGotoSector};

// Whether `text` is well-formed UTF-8 (no check for overlong three- and
// four-byte forms: this tells a PC path's UTF-8 from Windows-1252 bytes).
bool IsUtf8(std::string_view text) {
  // The loop header has no increment: i advances by the length of each whole sequence.
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    // Length 0 marks a byte that cannot start a sequence: continuation bytes 0x80 to 0xBF, 0xC0
    // and 0xC1 (only overlong forms), and 0xF5 upwards (beyond the Unicode range).
    const size_t length = lead < 0x80                   ? 1
                          : lead >= 0xC2 && lead < 0xE0 ? 2
                          : lead >= 0xE0 && lead < 0xF0 ? 3
                          : lead >= 0xF0 && lead < 0xF5 ? 4
                                                        : 0;
    // Testing the length first keeps text[i + k] below inside the text when a sequence is cut off
    // at its end.
    if (length == 0 || i + length > text.size()) return false;
    for (size_t k = 1; k < length; ++k) {
      // Continuation bytes have the form 10xxxxxx. "är" in Windows-1252 is E4 72: E4 announces
      // three bytes, so with only two left the line above refuses it; in "ärm" it is 72 that fails
      // here, as 72 & C0 is 40.
      if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  // An empty text also ends here and counts as UTF-8.
  return true;
}

UiPart PagePart(Page page) {
  return page == Page::kDvhd ? UiPart::kDvhdPage : UiPart::kCpmPage;
}

}  // namespace

Field FieldOf(ops::InfoField field) {
  switch (field) {
    case ops::InfoField::kType:
      return Field::kType;
    case ops::InfoField::kChs:
      return Field::kChs;
    case ops::InfoField::kBytesPerSector:
      return Field::kBytesPerSector;
    case ops::InfoField::kCapacity:
      return Field::kCapacity;
    case ops::InfoField::kKennung:
      return Field::kKennung;
    case ops::InfoField::kDiskName:
      return Field::kDiskName;
    case ops::InfoField::kStartTrack:
      return Field::kStartTrack;
    case ops::InfoField::kFiles:
      return Field::kFiles;
    case ops::InfoField::kDeleted:
      return Field::kDeleted;
    case ops::InfoField::kFree:
      return Field::kFree;
    case ops::InfoField::kCpmC:
      return Field::kCpmC;
    case ops::InfoField::kCpmD:
      return Field::kCpmD;
    case ops::InfoField::kCpmE:
      return Field::kCpmE;
  }
  // Reached only by a value that no case names.
  return Field::kType;
}

// Plain ASCII names pass the UTF-8 test and stay unchanged; only a name that fails it is converted
// from Windows-1252.
std::string MediumNameOfPath(const std::string& path) {
  const std::string name = FileNameOfPath(path);
  return IsUtf8(name) ? name : Cp1252ToUtf8(name);
}

// CpmArea and ImageCommands receive a reference to an App still under construction, so their
// constructors must not rely on members that are initialized after them.
App::App(View& view, DeviceOpener opener, DriveLister lister)
    : view_(view),
      lister_(std::move(lister)),
      session_(std::move(opener)),
      cpm_(std::make_unique<CpmArea>(*this)),
      images_(std::make_unique<ImageCommands>(*this)) {
  // These two loops give every Field an entry. UiState::FieldText() reads with at(), which throws
  // for a missing key, so a new Field needs its initial mark here too.
  for (Field f : {Field::kType, Field::kChs, Field::kBytesPerSector, Field::kCapacity,
                  Field::kKennung, Field::kDiskName, Field::kStartTrack, Field::kFiles,
                  Field::kDeleted, Field::kFree}) {
    ui_.fields[f] = "-";
  }
  for (Field f : {Field::kCpmC, Field::kCpmD, Field::kCpmE}) ui_.fields[f] = "---";
  // A flow that writes waits a few seconds for another program's reading
  // (a Windows drive longer, for its busy volumes).
  LockWait wait;
  // The timeout is copied into the callback because wait itself is moved into the session below.
  // The path, in contrast, is asked for when the callback runs, so it is that of the medium open
  // at that time.
  wait.on_wait = [this, timeout = wait.timeout] {
    LockWait asked;
    asked.timeout = timeout;
    // The cast drops fractions: a wait of 2500 ms is reported as 2 seconds.
    const auto seconds =
        static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(
                             WriteAccessWait(session_.path(), asked))
                             .count());
    LogLine(WriteAccessWaitLine(seconds));
    Repaint();
  };
  session_.set_write_wait(std::move(wait));
}

// Also runs after Close() has already closed the medium. The destructor is defined here because
// destroying cpm_ and images_ needs their complete types.
App::~App() { CloseDrive(); }

// --- Entry points ---------------------------------------------------------

void App::Start() {
  SetStatus(StatusPart::kActivity, kReady);
  for (StatusPart part : {StatusPart::kDiskId, StatusPart::kSector, StatusPart::kHint}) {
    SetStatus(part, " ");
  }
  SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
  SetHeader(Page::kCpm, Cp1252ToUtf8(CpmListHeader()));
  cpm_->ShowChoice();
  // page_ and ui_.current_page hold the same page and must change together, as in SwitchTab().
  page_ = Page::kDvhd;
  ui_.current_page = page_;
  view_.Update(UiPart::kCurrentPage);
  // Paints the window before the drives are listed and one is perhaps opened.
  Repaint();
  RefreshDriveList();
  ApplyMachineType();
  FinishWrites();
}

void App::Command(MenuId id) {
  switch (id) {
    case MenuId::kAc1:
    case MenuId::kLlc2:
      SetMachineType(id == MenuId::kAc1 ? MachineType::kAc1 : MachineType::kLlc2);
      ApplyMachineType();
      break;
    case MenuId::kReread:
      // The old medium is closed before the drives are listed again; ApplyMachineType() then opens
      // the medium anew if it is the only one.
      CloseDrive();
      RefreshDriveList();
      ClearList(Page::kDvhd);
      ApplyMachineType();
      break;
    case MenuId::kOpenImage:
      OpenImageFile();
      break;
    case MenuId::kRenameDisk:
      RenameDisk();
      break;
    case MenuId::kEraseDvhd:
      EraseDvhdArea();
      break;
    case MenuId::kEraseCpm:
      EraseCpmArea();
      break;
    case MenuId::kEraseAll:
      EraseWholeMedium();
      break;
    case MenuId::kCheck:
      RunCheck();
      break;
    case MenuId::kBackupDvhd:
      // A true result means the backup was refused, so the command ends without starting it.
      if (!ops::RefuseEmptyDvhdBackup(session_, *this))
        images_->BackupArea(ImageTarget::kDvhd);
      break;
    case MenuId::kBackupC:
    case MenuId::kBackupD:
    case MenuId::kBackupE:
    case MenuId::kBackupFull:
      images_->BackupArea(ImageTargetOfMenu(id));
      break;
    case MenuId::kRestoreDvhd:
    case MenuId::kRestoreC:
    case MenuId::kRestoreD:
    case MenuId::kRestoreE:
    case MenuId::kRestoreFull:
      images_->RestoreImage(ImageTargetOfMenu(id));
      break;
    case MenuId::kHelp:
      view_.ShowHelp();
      break;
    case MenuId::kAbout:
      view_.ShowAbout();
      break;
    case MenuId::kReportProblem:
      ReportProblem();
      break;
    // Needs no step of its own, but still passes through FinishWrites() below.
    case MenuId::kQuit:
      break;
  }
  FinishWrites();
}

void App::SelectDrive(int index) {
  ClearLog();
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  // Has to be set before the opening, which takes its path from the selection. The index is not
  // checked here: SelectedDevicePath() turns one outside the list into an empty path.
  selected_medium_ = index;
  ShowDrives();
  OpenSelectedDrive();
  FinishWrites();
}

void App::SwitchTab(Page page) {
  // Without this return, choosing the current tab again would reset the hint and make sectors_
  // switch from a page to itself.
  if (page == page_) return;
  const Page from = page_;
  page_ = page;
  ui_.current_page = page;
  view_.Update(UiPart::kCurrentPage);
  SetStatus(StatusPart::kHint, page == Page::kDvhd ? kDvhdListHint : kCpmChooseDriveHint);
  sectors_.SwitchPage(from, page);
}

void App::PressButton(Page page, ButtonId id) {
  // Enforces the graying for callers that do not look at it; a refused press changes nothing.
  if (!ButtonEnabled(page, id)) return;
  if (page == Page::kCpm) {
    cpm_->PressButton(id);
  } else if (id == ButtonId::kAddFile) {
    AddDvhdFile();
  } else if (id == ButtonId::kShowFiles) {
    SetStatus(StatusPart::kHint, kDvhdOpenHint);
    // Must precede the listing: ClearList() also drops dvhd_rows_, which DoubleClickLine() needs
    // for the lines shown afterwards.
    ClearList(Page::kDvhd);
    ListDirectory();
    SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
  } else {
    NavigateDvhd(id);
  }
  FinishWrites();
}

// The cases only choose the sector; reading and dumping it are shared after the switch. Each early
// return leaves position, hint and list as they were.
void App::NavigateDvhd(ButtonId id) {
  const uint32_t current = sectors_.current();
  switch (id) {
    case ButtonId::kSectorDir:
      // The directory ends right before the disk ID sector, so its first sector is the ID sector's
      // number less the directory's length.
      sectors_.set_current(session_.disk_id_sector() - kDvhdDirectorySectors);
      break;
    case ButtonId::kSectorInfo:
      sectors_.set_current(session_.disk_id_sector());
      break;
    case ButtonId::kPrevSector:
      // The number is unsigned, so 0 - 1 would wrap to 4294967295.
      if (current == 0) return;  // nothing at all happens at sector 0
      sectors_.set_current(current - 1);
      break;
    case ButtonId::kNextSector:
      sectors_.set_current(current + 1);
      break;
    case ButtonId::kGotoSector: {
      std::string answer = view_.InputBox(kGotoSectorCaption, kGotoSectorPrompt);
      // The input box gives "" when cancelled, so an empty entry and a cancel both keep the
      // current sector.
      if (answer.empty()) return;
      sectors_.set_current(ParseDecimal(Utf8ToCp1252(answer)));
      break;
    }
    default:
      return;
  }
  SetStatus(StatusPart::kHint, " ");
  // Read comes before Dump, which is given no sector number and depends on what sectors_ holds.
  sectors_.Read(sectors_.current());
  sectors_.Dump(Page::kDvhd);
}

void App::DoubleClickLine(Page page, int index) {
  const PageState& state = ui_.page(page);
  if (state.lines.empty() || index < 0 || index >= static_cast<int>(state.lines.size())) {
    return;
  }
  ui_.page(page).selected = index;
  if (page == Page::kDvhd) {
    // The row the line was made from; the file is found again by its key.
    const auto at = static_cast<size_t>(index);
    // Lines and rows are filled separately, so the list can hold lines with no file behind them.
    // With 16 lines and no rows, a double click on any line opens nothing.
    if (at >= dvhd_rows_.size()) return;
    OpenDvhdActionDialog(dvhd_rows_[at]);
  } else {
    cpm_->OpenActionDialog(index);
  }
  FinishWrites();
}

void App::Close() { CloseDrive(); }

// --- Drive list and machine type -------------------------------------------

void App::RefreshDriveList() {
  ClearLog();
  media_.clear();
  selected_medium_ = -1;
  // They stay gray until an opening enables them again, so no command of the previous medium
  // remains on offer.
  for (MenuId id : kMediumMenuItems) SetMenuEnabled(id, false);
  restore_offered_ = false;
  // Extra media come first and shift the drives: with one extra path and two drives, the extra one
  // has index 0 and the drives have 1 and 2.
  for (const std::string& path : extra_media_) {
    media_.push_back({MediumNameOfPath(path), path});
  }
  if (lister_) {
    for (DriveEntry& entry : lister_()) {
      // A drive discovery left out says why, before the count.
      if (!entry.left_out.empty()) {
        // The entry is skipped after its reason is logged, so it neither counts nor takes an
        // index.
        ui_.log.push_back(std::move(entry.left_out));
        continue;
      }
      media_.push_back(std::move(entry));
    }
  }
  const int count = drive_count();
  for (std::string& line : DriveListLines(count)) ui_.log.push_back(std::move(line));
  // A sole medium is selected at once; with two or more the selection stays -1 until
  // SelectDrive().
  if (count == 1) selected_medium_ = 0;
  if (count == 0) SetStatus(StatusPart::kHint, kNoMediumHint);
  ShowDrives();
  // Selects the last line: 3 lines give index 2, an empty log gives -1, which means no selection.
  // The lines above went straight into ui_.log, so the view needs this one update for them.
  ui_.log_selected = static_cast<int>(ui_.log.size()) - 1;
  view_.Update(UiPart::kLog);
}

void App::ApplyMachineType() {
  const MachineType type = session_.machine_type();
  const bool ac1 = type == MachineType::kAc1;
  ui_.picture = type;
  view_.Update(UiPart::kPicture);
  SetMenuChecked(menu::kAc1, ac1);
  SetMenuChecked(menu::kLlc2, !ac1);
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  // List lines are kept as Windows-1252 bytes, hence the conversion from the UTF-8 text.
  AppendListLine(Page::kCpm, Utf8ToCp1252(kChooseDriveFirst));
  Repaint();
  cpm_->ForgetDrive();
  // With several media nothing is opened here; that waits for SelectDrive().
  if (drive_count() == 1) {
    OpenSelectedDrive();
    // ShowRecognized() sets this mark. Without a recognized medium there is no disk ID sector to
    // count back from.
    if (sectors_.ok()) {
      const uint32_t first = session_.disk_id_sector() - kDvhdDirectorySectors;
      sectors_.set_current(first);
      // Gives the CP/M page the same starting position as the DVHD page, for the first switch to
      // it.
      sectors_.set_saved(Page::kCpm, first);
      // The disk ID sector is what gets read, while the status names the directory's first sector.
      sectors_.Read(session_.disk_id_sector());
      sectors_.ShowInStatus(first);
    }
  } else if (drive_count() == 0) {
    LogLine(ConnectMediumLine(type));
    SetTabVisible(false);
  }
}

// --- Opening sequence ------------------------------------------------------

std::string App::SelectedDevicePath() const {
  // The negative case is tested before the cast to size_t, which would turn -1 into a huge index.
  if (selected_medium_ < 0 || selected_medium_ >= drive_count()) return "";
  return media_[static_cast<size_t>(selected_medium_)].path;
}

void App::ShowDrives() {
  // The view sees only this copy, so call this after each change of media_ or selected_medium_.
  ui_.drives = media_;
  ui_.drive_selected = selected_medium_;
  view_.Update(UiPart::kDrives);
}

bool App::ButtonEnabled(Page page, ButtonId id) const {
  if (page == Page::kDvhd) {
    // Only the two file buttons depend on a recognized medium; sector navigation on this page is
    // not blocked.
    return dvhd_offered_ || (id != ButtonId::kShowFiles && id != ButtonId::kAddFile);
  }
  const bool command =
      std::find(std::begin(kCpmPageCommandButtons), std::end(kCpmPageCommandButtons),
                id) != std::end(kCpmPageCommandButtons);
  return !command || cpm_->drive_chosen();
}

// ButtonEnabled() asks dvhd_offered_, while the view grays by the button map; setting both here
// keeps them in agreement.
void App::OfferDvhdPage(bool offered) {
  dvhd_offered_ = offered;
  SetButtonEnabled(Page::kDvhd, button::kShowFiles, offered);
  SetButtonEnabled(Page::kDvhd, button::kAddFile, offered);
}

// Bundles the selected path with callbacks that show the progress of an opening. They capture this
// App, so the result must not outlive it.
ops::Reopen App::ReopenHere() {
  ops::Reopen reopen;
  reopen.path = SelectedDevicePath();
  reopen.events.search_started = [this] {
    // The bar moves one step for each sector examined; CreateProgressBar() limits its maximum.
    CreateProgressBar(static_cast<int>(kSearchLastSector), 1);
  };
  reopen.events.examined = [this](uint32_t sector) {
    sectors_.ShowInStatus(sector);
    StepProgressBar();
  };
  reopen.events.chunk_done = [this] { Repaint(); };
  reopen.events.search_ended = [this] { DestroyProgressBar(); };
  reopen.events.sector_read = [this](const ops::SectorView& read) {
    sectors_.Take(read);
  };
  reopen.events.not_recognized = [this](const DriveGeometry& drive,
                                        std::optional<uint64_t> length) {
    ShowUnrecognized(drive, length);
  };
  return reopen;
}

void App::OpenSelectedDrive() {
  sectors_.Forget();
  if (drive_count() == 0) {
    SetTabVisible(false);
    return;
  }
  const ops::Reopen here = ReopenHere();
  const ops::OpenOutcome opened = ops::OpenMedium(session_, here.path, talk(),
                                                  here.events, here.offer_initialization);
  ShowOpening(opened);
  // Comes after ShowOpening(), so the window already shows the failed opening when the restart is
  // offered.
  if (!opened.opening.opened)
    OfferRestartAsAdministrator(here.path, opened.opening.error);
}

void App::ShowOpening(const ops::OpenOutcome& opened) {
  // Repeated here because ShowInitialized() calls this method directly, without passing through
  // OpenSelectedDrive().
  sectors_.Forget();
  // ShowOpenedDrive() dereferences the drive, so both conditions must hold. The tab is shown again
  // even when the opening failed.
  if (opened.opening.opened && opened.drive) ShowOpenedDrive(opened);
  SetTabVisible(true);
}

void App::ShowDriveFields(const DriveGeometry& drive, std::optional<uint64_t> length) {
  SetField(Field::kType, MediaTypeText(drive.media_type));
  SetField(Field::kChs, DriveChsText(drive));
  SetField(Field::kBytesPerSector, FormatUnsigned(drive.bytes_per_sector));
  SetField(Field::kCapacity, CapacityText(length));
  SetStatus(StatusPart::kHint, " ");
  SetStatus(StatusPart::kDiskId, " ");
}

void App::ShowUnrecognized(const DriveGeometry& drive, std::optional<uint64_t> length) {
  // Nothing of a medium shown before stays up while the offer to set this
  // one up is asked.
  ShowDriveFields(drive, length);
  ResetInfoFields(InfoGroups::kBoth);
  OfferDvhdPage(false);
  Repaint();
}

void App::ShowOpenedDrive(const ops::OpenOutcome& opened) {
  ShowDriveFields(*opened.drive, opened.length);
  if (opened.recognized) {
    ShowRecognized(opened);
  } else {
    // After an accepted initialization this leads through ShowInitialized() and ShowOpening() back
    // into this method with the new outcome. Filling the fields from the older outcome afterwards
    // would overwrite the new ones.
    ShowNotRecognized(opened);
  }
  // The fields as the command line's info shows them: one function for both.
  // An initialization accepted on the way has shown its own opening.
  if (opened.offer == ops::InitOffer::kAccepted) return;
  // Writes the texts directly instead of through SetField(), so the view is told once and not for
  // each field.
  for (const ops::InfoFieldText& f : ops::InfoFields(session_, opened)) {
    ui_.fields[FieldOf(f.field)] = f.text;
  }
  view_.Update(UiPart::kFields);
}

void App::ShowRecognized(const ops::OpenOutcome& opened) {
  sectors_.set_bytes(opened.disk_id);
  sectors_.set_current(session_.disk_id_sector() - kDvhdDirectorySectors);
  SetStatus(StatusPart::kDiskId, DiskIdSectorStatus(session_.disk_id_sector()));
  // Stands apart from kRecognizedMenuItems. That list also omits erasing the CP/M area and backing
  // up C: to E:, so recognition alone does not enable them here.
  SetMenuEnabled(menu::kBackupDvhd, true);
  cpm_->ShowDetection(opened.cpm);
  // ApplyMachineType() tests this after the opening before it computes sector positions.
  sectors_.set_ok(true);
  ShowDvhdListing(opened.dvhd);
  for (MenuId id : kRecognizedMenuItems) SetMenuEnabled(id, true);
  restore_offered_ = true;
  OfferDvhdPage(true);
}

void App::ShowNotRecognized(const ops::OpenOutcome& opened) {
  ResetInfoFields(InfoGroups::kBoth);
  OfferDvhdPage(false);
  switch (opened.offer) {
    case ops::InitOffer::kNotMade:
      break;
    case ops::InitOffer::kDeclined:
      SetMenuEnabled(menu::kRenameDisk, false);
      SetMenuEnabled(menu::kEraseDvhd, false);
      SetStatus(StatusPart::kDiskId, " ");
      SetStatus(StatusPart::kSector, " ");
      SetStatus(StatusPart::kHint, kNothingToSeeHint);
      break;
    // Unlike the first refusal, this one leaves the status texts as they are.
    case ops::InitOffer::kDeclinedSecond:
      SetMenuEnabled(menu::kRenameDisk, false);
      SetMenuEnabled(menu::kEraseDvhd, false);
      break;
    case ops::InitOffer::kAccepted:
      // The outcome must carry init whenever the offer was accepted, as it is dereferenced
      // unchecked.
      ShowInitialized(*opened.init);
      // ShowInitialized() leaves the position at the disk ID sector; this moves it back to the
      // start of the directory.
      sectors_.set_current(session_.disk_id_sector() - kDvhdDirectorySectors);
      sectors_.ShowInStatus(sectors_.current());
      OfferDvhdPage(true);
      break;
  }
}

void App::ShowInitialized(const ops::InitOutcome& init) {
  // A refused initialization leaves the display untouched.
  if (init.refused()) return;
  // The ID bytes are composed from the written layout instead of read back; any status other than
  // kWritten gives a default sector.
  sectors_.set_bytes(init.written.status == InitializeStatus::kWritten
                         ? ComposeDiskId(session_.machine_type(), init.written.layout)
                         : SectorBytes{});
  sectors_.ShowInStatus(init.written.last_sector);
  ClearList(Page::kDvhd);
  ShowOpening(init.reopened);
  sectors_.set_current(session_.disk_id_sector());
}

// Closes only the session; lists, fields and menu keep their state until a caller changes them.
void App::CloseDrive() { session_.Close(); }

void App::FinishWrites() { ops::FinishWrites(session_, *this); }

void App::RunCheck() {
  std::optional<std::vector<CheckFinding>> findings =
      ops::CheckOpenMedium(session_, talk());
  // Only a missing result ends here; an empty list of findings still opens the dialog.
  if (!findings) return;
  CheckDialog dialog(*findings);
  view_.RunDialog(dialog);
}

// --- Reporting ---------------------------------------------------------------

void App::LogLine(const std::string& text) {
  ui_.log.push_back(text);
  ui_.log_selected = static_cast<int>(ui_.log.size()) - 1;
  view_.Update(UiPart::kLog);
}

void App::ClearLog() {
  ui_.log.clear();
  ui_.log_selected = -1;
  view_.Update(UiPart::kLog);
}

void App::SetStatus(StatusPart part, const std::string& text) {
  // The part serves as an index, so its value must stay within the four entries of ui_.status.
  ui_.status[static_cast<size_t>(part)] = text;
  view_.Update(UiPart::kStatus);
}

void App::CreateProgressBar(int maximum, int step) {
  // A maximum of 100000 becomes 65535; with step 1 the bar is then full after 65535 steps and
  // StepProgressBar() holds it there.
  ui_.progress = {true, std::min(maximum, 65535), step, 0};
  view_.Update(UiPart::kProgress);
}

void App::StepProgressBar() {
  // Steps reported while no bar is shown are ignored.
  if (!ui_.progress.visible) return;
  ui_.progress.value =
      std::min(ui_.progress.value + ui_.progress.step, ui_.progress.maximum);
  view_.Update(UiPart::kProgress);
}

void App::DestroyProgressBar() {
  ui_.progress = ProgressState{};
  view_.Update(UiPart::kProgress);
}

void App::ResetInfoFields(InfoGroups groups) {
  // Any other value resets the CP/M fields alone. Type, C/H/S, sector size and capacity are never
  // reset here, since they describe the drive and not its contents.
  if (groups == InfoGroups::kBoth) {
    for (Field f : {Field::kKennung, Field::kDiskName, Field::kStartTrack, Field::kFiles,
                    Field::kDeleted, Field::kFree}) {
      ui_.fields[f] = "-";
    }
  }
  for (Field f : {Field::kCpmC, Field::kCpmD, Field::kCpmE}) ui_.fields[f] = "---";
  view_.Update(UiPart::kFields);
}

void App::SetField(Field field, const std::string& text) {
  ui_.fields[field] = text;
  view_.Update(UiPart::kFields);
}

void App::SetMenuEnabled(MenuId id, bool enabled) {
  // A missing entry counts as enabled, so graying an item needs an explicit false.
  ui_.menu_enabled[id] = enabled;
  view_.Update(UiPart::kMenu);
}

void App::SetMenuChecked(MenuId id, bool checked) {
  ui_.menu_checked[id] = checked;
  view_.Update(UiPart::kMenu);
}

// Changes only what the view shows; PressButton() decides by ButtonEnabled(), which does not read
// this map.
void App::SetButtonEnabled(Page page, ButtonId id, bool enabled) {
  ui_.page(page).button_enabled[id] = enabled;
  view_.Update(PagePart(page));
}

// Rows go together with their lines, otherwise a double click on a new line could reach a file of
// the old listing.
void App::ClearList(Page page) {
  if (page == Page::kDvhd) dvhd_rows_.clear();
  if (page == Page::kCpm) cpm_->ForgetRows();
  ui_.page(page).lines.clear();
  ui_.page(page).selected = -1;
  ui_.page(page).selection.clear();
  view_.Update(PagePart(page));
}

void App::AppendListLine(Page page, std::string line) {
  ui_.page(page).lines.push_back(std::move(line));
  view_.Update(PagePart(page));
}

// Selection and rows stay as they are; a caller that replaces a listing by something else has to
// call ClearList() first.
void App::SetListLines(Page page, std::vector<std::string> lines) {
  ui_.page(page).lines = std::move(lines);
  view_.Update(PagePart(page));
}

void App::SetHeader(Page page, const std::string& text) {
  // Headers are UTF-8, unlike the list lines, so callers convert Windows-1252 headings beforehand.
  ui_.page(page).header = text;
  view_.Update(PagePart(page));
}

void App::SetTabVisible(bool visible) {
  ui_.tab_visible = visible;
  view_.Update(UiPart::kTabVisible);
}

}  // namespace sektorix
