/*
 * Runs the main window's operations: menu commands, drive choice, page buttons and double-clicks
 * change the shared UiState and announce each changed part through View::Update. A medium goes
 * from the drive list through OpenSelectedDrive, which obtains the device and its geometry, to
 * RecognizeMedium, which finds the DiskID sector and fills the fields and the DVHD list. Sector
 * reads and writes share one buffer, one current sector and the flag sector_io_ok_, so a read must
 * come before the dump that shows it. Writes only mark the device dirty; FinishWrites flushes them
 * when an operation ends, and CloseDrive does so before it gives up the handle.
 */
#include "app/app.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

#include "app/check.h"
#include "app/cpm_area.h"
#include "app/image_commands.h"
#include "app/system_error.h"
#include "app/texts/area_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/sector_texts.h"
#include "core/medium/initialize.h"
#include "core/medium/recognize.h"
#include "core/medium/sector_io.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

constexpr const char* kDvhdHeader =
    "Nr.   Dateiname        von  bis  Start CRC  Typ         Blöcke+Lage";
constexpr const char* kCpmHeader =
    "Nr.   Filename Typ   Größe            Lage           Records a 128 Byte";

// Menu items that need a recognized medium; grayed whenever the drive list is
// read again.
constexpr int kMediumMenuItems[] = {
    menu::kRenameDisk,  menu::kEraseDvhd, menu::kEraseCpm, menu::kBackupDvhd,
    menu::kBackupC,     menu::kBackupD,   menu::kBackupE,  menu::kBackupFull,
    menu::kRestoreDvhd, menu::kRestoreC,  menu::kRestoreD, menu::kRestoreE,
    menu::kRestoreFull};

// Start disables these buttons on the CP/M page. PressButton ignores a disabled button, so none of
// them reaches CpmArea until something enables it.
constexpr int kCpmPageCommandButtons[] = {button::kAddFile,    button::kSectorDir,
                                          button::kSectorInfo, button::kPrevSector,
                                          button::kNextSector, button::kGotoSector};

std::string FormatU32(uint32_t value) { return FormatUnsigned(value); }

// The media type is the index into the table: 12 gives "Festplatte/SSD/CF". The table has 26
// entries, so 26 is the first value to fall through and reads "Unbekannt (26)". The entries must
// stay in this order.
std::string MediaTypeText(uint32_t media_type) {
  static constexpr const char* kTexts[] = {
      "Unbekannt",         "F5_1,2_512",   "F3_1,44_512",  "F3_2,88_512",
      "F3_20,8_512",       "F3_720_512",   "F5_360_512",   "F5_320_512",
      "F5_320_1024",       "F5_180_512",   "F5_160_512",   "Wechseldatenträger",
      "Festplatte/SSD/CF", "F3_120M_512",  "F3_640_512",   "F5_640_512",
      "F5_720_512",        "F3_1,2_512",   "F3_1,23_1024", "F5_1,23_1024",
      "F3_128Mb_512",      "F3_230Mb_512", "F8_256_128",   "F3_200Mb_512",
      "F3_240M_512",       "F3_32M_512"};
  // Image files carry a media type of their own, which is tested before the table lookup.
  if (media_type == kMediaImageFile) return "Imagedatei";
  if (media_type < std::size(kTexts)) return kTexts[media_type];
  return "Unbekannt (" + FormatU32(media_type) + ")";
}

}  // namespace

// The memory comes from calloc, so it has to go back through free; the default delete[] of
// unique_ptr would be undefined behavior here.
void App::FreeBuffer::operator()(uint8_t* p) const { std::free(p); }

// Turns a null result of calloc into bad_alloc, so that callers never hold an empty buffer after a
// successful return.
App::Buffer App::AllocateZeroed(size_t size) {
  auto* p = static_cast<uint8_t*>(std::calloc(size, 1));
  if (p == nullptr) throw std::bad_alloc();
  return Buffer(p);
}

// The two helpers receive a reference to an App still under construction. They are declared last
// in the class, so the other members exist by then and outlive them, but both work buffers are
// still null until the body runs: the helpers' constructors must not use them.
App::App(View& view, DeviceOpener opener, DriveLister lister)
    : view_(view),
      opener_(std::move(opener)),
      lister_(std::move(lister)),
      cpm_(std::make_unique<CpmArea>(*this)),
      images_(std::make_unique<ImageCommands>(*this)) {
  cpm_buffer_ = AllocateZeroed(kCpmBufferSize);
  bulk_buffer_ = AllocateZeroed(kBulkBufferSize);
  // Written straight into the state without telling the view; the Repaint in Start comes later.
  for (Field f : {Field::kType, Field::kChs, Field::kBytesPerSector, Field::kCapacity,
                  Field::kKennung, Field::kDiskName, Field::kStartTrack, Field::kFiles,
                  Field::kDeleted, Field::kFree}) {
    ui_.fields[f] = "-";
  }
  for (Field f : {Field::kCpmC, Field::kCpmD, Field::kCpmE}) ui_.fields[f] = "---";
}

// A failed flush is logged through view_ even here, so the View has to outlive the App.
App::~App() { CloseDrive(); }

// --- Entry points ---------------------------------------------------------

void App::Start() {
  SetStatus(0, "Bereit");
  for (int part = 1; part <= 3; ++part) SetStatus(part, " ");
  SetHeader(Page::kDvhd, kDvhdHeader);
  SetHeader(Page::kCpm, kCpmHeader);
  for (int id : kCpmPageCommandButtons) SetButtonEnabled(Page::kCpm, id, false);
  ui_.current_page = Page::kDvhd;
  view_.Update(UiPart::kCurrentPage);
  Repaint();
  // The order matters: ApplyMachineType looks at the number of drives found here and opens the
  // drive when there is exactly one.
  RefreshDriveList();
  ApplyMachineType();
  FinishWrites();
}

// Unknown ids fall through to the default and change nothing. Whatever ran, the flush at the end
// covers the sectors it wrote.
void App::Command(int menu_id) {
  switch (menu_id) {
    case menu::kAc1:
      machine_type_ = MachineType::kAc1;
      ApplyMachineType();
      break;
    case menu::kLlc2:
      machine_type_ = MachineType::kLlc2;
      ApplyMachineType();
      break;
    case menu::kReread:
      // Closing first forces a real reopen. With the device still open under the same path,
      // OpenSelectedDrive would go on using the old handle.
      CloseDrive();
      RefreshDriveList();
      ClearList(Page::kDvhd);
      ApplyMachineType();
      break;
    case menu::kOpenImage:
      OpenImageFile();
      break;
    case menu::kRenameDisk:
      RenameDisk();
      break;
    case menu::kEraseDvhd:
      EraseDvhdArea();
      break;
    case menu::kEraseCpm:
      EraseCpmArea();
      break;
    case menu::kEraseAll:
      EraseWholeMedium();
      break;
    case menu::kCheck:
      RunCheck(*this);
      break;
    case menu::kBackupDvhd: {
      // The file count is taken from the text shown in the field, not from the medium, and only
      // its first four characters count. Outside 1 to 112 the backup is replaced by a message box.
      std::string text = ui_.FieldText(Field::kFiles).substr(0, 4);
      TrimInPlace(text);
      uint32_t files = ParseDecimal(text);
      if (files < 1 || files > 112) {
        Ask({"Fehler", "Nichts zum sichern da...", Buttons::kOk, Icon::kNone,
             Answer::kOk});
      } else {
        images_->BackupArea(2, 9);
      }
      break;
    }
    case menu::kBackupC:
      images_->BackupArea(11, 74);
      break;
    case menu::kBackupD:
      images_->BackupArea(150, 213);
      break;
    case menu::kBackupE:
      images_->BackupArea(300, 427);
      break;
    case menu::kBackupFull:
      images_->BackupArea(0, 0);
      break;
    case menu::kRestoreDvhd:
      images_->RestoreImage(0);
      break;
    case menu::kRestoreFull:
      images_->RestoreImage(1);
      break;
    case menu::kRestoreC:
      images_->RestoreImage(2);
      break;
    case menu::kRestoreD:
      images_->RestoreImage(3);
      break;
    case menu::kRestoreE:
      images_->RestoreImage(4);
      break;
    case menu::kHelp:
      view_.ShowHelp();
      break;
    case menu::kAbout:
      view_.ShowAbout();
      break;
    default:
      break;
  }
  FinishWrites();
}

// The index is stored unchecked. SelectedDevicePath turns one outside the list into an empty path,
// and OpenSelectedDrive then reports that the medium cannot be opened.
void App::SelectDrive(int index) {
  ClearLog();
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  ui_.drive_selected = index;
  view_.Update(UiPart::kDrives);
  OpenSelectedDrive();
  FinishWrites();
}

void App::SwitchTab(Page page) {
  // A repeated report of the same page must stop here: going on would save this page's sector into
  // the other page's slot.
  if (page == ui_.current_page) return;
  ui_.current_page = page;
  view_.Update(UiPart::kCurrentPage);
  if (page == Page::kDvhd) {
    SetStatus(3, "Doppelklick auf Eintrag für Aktionen oder 'neue Datei hinzufügen'...");
    // Each page keeps its own position, slot 0 for DVHD and slot 1 for CP/M. With DVHD at sector
    // 40 and 500 stored for CP/M, switching to CP/M saves 40 and shows 500; switching back saves
    // 500 and returns to 40. Only the number changes, no sector is read.
    saved_tab_sector_[1] = current_sector_;
    current_sector_ = saved_tab_sector_[0];
  } else {
    SetStatus(3, "Laufwerk auswählen...");
    saved_tab_sector_[0] = current_sector_;
    current_sector_ = saved_tab_sector_[1];
  }
  ShowCurrentSector(current_sector_);
}

void App::PressButton(Page page, int button_id) {
  // Checked here as well as in the window, so a call for a grayed button has no effect.
  if (!ui_.page(page).ButtonEnabled(button_id)) return;
  if (page == Page::kDvhd) {
    switch (button_id) {
      case button::kAddFile:
        AddDvhdFile();
        break;
      case button::kShowFiles:
        SetStatus(3, "Doppelklick auf Eintrag öffnet diesen für Aktionen...");
        ClearList(Page::kDvhd);
        ListDirectory();
        // A sector dump replaces the column header of the page, so the file header is put back
        // along with the file list.
        SetHeader(Page::kDvhd, kDvhdHeader);
        break;
      case button::kSectorDir:
      case button::kSectorInfo:
      case button::kPrevSector:
      case button::kNextSector:
      case button::kGotoSector:
        NavigateDvhd(button_id);
        break;
      default:
        break;
    }
  } else {
    cpm_->PressButton(button_id);
  }
  FinishWrites();
}

// Each case only moves current_sector_; the shared end then reads that sector and dumps it. Cases
// that return early leave list, buffer and position as they were.
void App::NavigateDvhd(int button_id) {
  switch (button_id) {
    case button::kSectorDir:
      SetStatus(3, " ");
      // The directory button goes seven sectors before the DiskID sector, for example to 93 when
      // that is 100. RecognizeMedium sets the same starting position.
      current_sector_ = disk_id_sector_ - 7;
      break;
    case button::kSectorInfo:
      SetStatus(3, " ");
      current_sector_ = disk_id_sector_;
      break;
    case button::kPrevSector:
      if (current_sector_ == 0) return;  // nothing at all happens at sector 0
      SetStatus(3, " ");
      // The sector number is unsigned, so without the check above a step back from 0 would wrap to
      // 4294967295.
      --current_sector_;
      break;
    case button::kNextSector:
      SetStatus(3, " ");
      ++current_sector_;
      break;
    case button::kGotoSector: {
      std::string answer = view_.InputBox("gehe zu Sektor:", "logische Sektornummer:");
      if (answer.empty()) return;
      SetStatus(3, " ");
      current_sector_ = ParseDecimal(Utf8ToCp1252(answer));
      break;
    }
    default:
      return;
  }
  // ReadSector has to run first: it fills the buffer and sets sector_io_ok_, which decides whether
  // the dump shows data or "Disk zuende.".
  ReadSector(current_sector_);
  ShowSectorDump(Page::kDvhd);
}

void App::DoubleClickLine(Page page, int index) {
  const PageState& state = ui_.page(page);
  if (state.lines.empty() || index < 0 || index >= static_cast<int>(state.lines.size())) {
    return;
  }
  selected_line_ = state.lines[index];
  ui_.page(page).selected = index;
  // A file line has a space as its fourth character. Messages in the same list fail this test:
  // "Disk zuende." has a k there, and "Zuerst ein Laufwerk auswählen!" an r.
  if (selected_line_.size() < 4 || selected_line_[3] != ' ') return;
  if (page == Page::kDvhd) {
    // The row the line was made from; the file is found again by its key.
    const auto at = static_cast<size_t>(index);
    // Lines and rows can differ, for instance while a sector dump fills the list and dvhd_rows_ is
    // empty. Comparing the text makes sure the dialog opens for the file that was clicked.
    if (at >= dvhd_rows_.size() || DvhdListLine(dvhd_rows_[at]) != selected_line_) {
      return;
    }
    OpenDvhdActionDialog(dvhd_rows_[at]);
  } else {
    cpm_->OpenActionDialog(selected_line_);
  }
  FinishWrites();
}

// From here on cpm_buffer() and bulk_buffer() return null, so no operation that needs them may
// follow. The CloseDrive in the destructor then finds no device and does nothing harmful.
void App::Close() {
  bulk_buffer_.reset();
  cpm_buffer_.reset();
  CloseDrive();
}

// --- Drive list and machine type -------------------------------------------

void App::RefreshDriveList() {
  ClearLog();
  ui_.drives.clear();
  ui_.drive_selected = -1;
  for (int id : kMediumMenuItems) SetMenuEnabled(id, false);
  ClearLog();
  for (const std::string& path : extra_media_) {
    ui_.drives.push_back({Cp1252ToUtf8(FileNameOfPath(path)), path});
  }
  if (lister_) {
    for (DriveEntry& entry : lister_()) ui_.drives.push_back(std::move(entry));
  }
  // Media from the command line count too, so a single image file with no removable drive attached
  // is also selected automatically.
  const int count = drive_count();
  ui_.log.push_back("Gültige Laufwerke (128MB-512MB): " + FormatDecimal(count));
  // This only marks the entry as selected. The device is opened by the ApplyMachineType that Start
  // and the reread command call afterwards.
  if (count == 1) {
    ui_.drive_selected = 0;
    ui_.log.push_back("LW wurde automatisch ausgewählt");
  } else if (count >= 2) {
    ui_.log.push_back("zutreffendes LW manuell auswählen");
  } else {
    SetStatus(3, "Kein gültiges Medium im Zugriff.");
  }
  view_.Update(UiPart::kDrives);
  ui_.log_selected = static_cast<int>(ui_.log.size()) - 1;
  view_.Update(UiPart::kLog);
}

void App::ApplyMachineType() {
  const bool ac1 = machine_type_ == MachineType::kAc1;
  ui_.picture = machine_type_;
  view_.Update(UiPart::kPicture);
  SetMenuChecked(menu::kAc1, ac1);
  SetMenuChecked(menu::kLlc2, !ac1);
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  AppendListLine(Page::kCpm, Utf8ToCp1252("Zuerst ein Laufwerk auswählen!"));
  Repaint();
  ui_.cpm_drive_checked = {false, false, false};
  view_.Update(UiPart::kCpmPage);
  // With two or more drives nothing is opened here; the user has to pick one, which leads to
  // SelectDrive.
  if (drive_count() == 1) {
    OpenSelectedDrive();
    if (sector_io_ok_) {
      current_sector_ = disk_id_sector_ - 7;
      saved_tab_sector_[1] = current_sector_;
      // Leaves the DiskID sector in the buffer. ReadSector also puts its own number into the
      // status bar, so the current sector is shown again afterwards.
      ReadSector(disk_id_sector_);
      ShowCurrentSector(current_sector_);
    }
  } else if (drive_count() == 0) {
    LogLine(ac1 ? "AC1-Medium anschließen!" : "LLC2-Medium anschließen!");
    SetTabVisible(false);
  }
}

// --- Opening sequence ------------------------------------------------------

std::string App::SelectedDevicePath() const {
  // An empty path stands for no selection as well as for an index outside the list.
  if (ui_.drive_selected < 0 || ui_.drive_selected >= drive_count()) return "";
  return ui_.drives[ui_.drive_selected].path;
}

void App::OpenSelectedDrive() {
  // Both flags are dropped first, so that each way out before a successful recognition leaves them
  // false.
  sector_io_ok_ = false;
  recognized_ = false;
  if (drive_count() == 0) {
    SetTabVisible(false);
    return;
  }
  const std::string path = SelectedDevicePath();
  OpenedDevice opened;
  if (device_ && !path.empty() && path == open_path_) {
    // The medium stays open from its selection on: an image file keeps its
    // lock and a block device its exclusive open, so that no other program
    // writes in between. Everything is read again through the same handle.
    FinishWrites();
    // The open handle and its flags travel through the same struct the opener fills, so the code
    // below treats a kept device and a fresh one alike.
    opened.device = std::move(device_);
    opened.read_only = read_only_;
    opened.write_refused = write_refused_;
    opened.lci_backup = lci_backup_;
  } else {
    CloseDrive();
    if (!path.empty()) {
      opened = opener_(path);
    } else {
      opened.error = ENOENT;
    }
  }
  if (!opened.device) {
    std::string line = "Kann " + (path.empty() ? std::string("Datenträger") : path) +
                       " nicht öffnen: " + SystemErrorText(opened.error);
    if (opened.error == EACCES || opened.error == EPERM) {
      line += " (root oder Gruppe 'disk' nötig)";
    }
    LogLine(line);
    LogLine("Programm neu starten!");
  } else {
    device_ = std::move(opened.device);
    open_path_ = path;
    write_refused_ = opened.write_refused;
    lci_backup_ = opened.lci_backup;
    // Either source is enough: the opener may have fallen back to reading, or the device itself
    // may refuse writes.
    read_only_ = opened.read_only || device_->ReadOnly();
    LogLine("Laufwerk erkannt");
    if (opened.lci_backup) {
      LogLine("Komplett-Image (LCI): nur zum Lesen geöffnet.");
    } else if (opened.write_refused) {
      LogLine("Datenträger ist schreibgeschützt und nur zum Lesen geöffnet.");
    }
    std::optional<DriveGeometry> geometry = device_->Geometry();
    if (!geometry) {
      LogLine("kein Datenträger vorhanden");
    } else {
      LogLine("Geometrie erkannt");
      SetField(Field::kType, MediaTypeText(geometry->media_type));
      SetField(Field::kChs, std::to_string(geometry->cylinders) + "/" +
                                FormatU32(geometry->tracks_per_cylinder) + "/" +
                                FormatU32(geometry->sectors_per_track) + " (log.)");
      SetField(Field::kBytesPerSector, FormatU32(geometry->bytes_per_sector));
      std::optional<uint64_t> length = device_->Length();
      if (!length) {
        capacity_mb_ = 0;
        SetField(Field::kCapacity, "unbekannt");
      } else if ((*length >> 32) == 0) {
        // Reached only for lengths below 2^32 bytes; 4294967296 is the first to show "> 4 GB!"
        // instead.
        capacity_mb_ = CapacityMbOf(*length);
        SetField(Field::kCapacity, "ca. " + FormatU32(capacity_mb_) + " MB");
      } else {
        SetField(Field::kCapacity, "> 4 GB!");
      }
      SetStatus(3, " ");
      // Has to follow the length query, because the recognition is given capacity_mb_. On success
      // it has already enabled the DVHD backup, which is why that item is absent from the list
      // below.
      if (RecognizeMedium()) {
        recognized_ = true;
        for (int id :
             {menu::kRenameDisk, menu::kEraseDvhd, menu::kBackupFull, menu::kRestoreDvhd,
              menu::kRestoreC, menu::kRestoreD, menu::kRestoreE, menu::kRestoreFull}) {
          SetMenuEnabled(id, true);
        }
        SetButtonEnabled(Page::kDvhd, button::kShowFiles, true);
        SetButtonEnabled(Page::kDvhd, button::kAddFile, true);
      } else {
        ResetInfoFields(InfoGroups::kBoth);
        LogLine("'DVHD' nicht gefunden");
        SetButtonEnabled(Page::kDvhd, button::kShowFiles, false);
        SetButtonEnabled(Page::kDvhd, button::kAddFile, false);
        const std::string machine(MachineName(machine_type_));
        // Setting up a medium takes two questions answered with yes, and both default to no. Any
        // other answer leaves the medium unwritten.
        Answer first = Ask({"Anfrage",
                            "Der Datenträger ist nicht für " + machine +
                                " eingerichtet/formatiert.\n\rSoll dies jetzt erfolgen?",
                            Buttons::kYesNo, Icon::kExclamation, Answer::kNo,
                            Question::kFirstOfTwo});
        if (first != Answer::kYes) {
          SetMenuEnabled(menu::kRenameDisk, false);
          SetMenuEnabled(menu::kEraseDvhd, false);
          SetStatus(1, " ");
          SetStatus(2, " ");
          SetStatus(3, "Hier gibt es nichts zu sehen, da kein eingerichtetes Medium");
        } else if (Ask({"Anfrage", "Wirklich einrichten?", Buttons::kYesNo,
                        Icon::kQuestion, Answer::kNo, Question::kGuardsMedium}) ==
                   Answer::kYes) {
          InitializeMedium();
          current_sector_ = disk_id_sector_ - 7;
          ShowCurrentSector(current_sector_);
          SetButtonEnabled(Page::kDvhd, button::kShowFiles, true);
          SetButtonEnabled(Page::kDvhd, button::kAddFile, true);
        } else {
          SetMenuEnabled(menu::kRenameDisk, false);
          SetMenuEnabled(menu::kEraseDvhd, false);
        }
      }
    }
  }
  // The pages appear even when the medium could not be opened or recognized; in this function only
  // an empty drive list hides them.
  SetTabVisible(true);
}

// The search itself runs in the core function; the callbacks turn its progress into log lines,
// status text and bar steps. Only a successful result replaces geometry and start track, while the
// DiskID sector is taken over in both cases.
bool App::RecognizeMedium() {
  sector_io_ok_ = false;
  SetStatus(1, " ");
  RecognitionEvents events;
  events.note = [this](RecognitionNote note) { LogLine(RecognitionNoteText(note)); };
  events.search_started = [this] {
    LogLine("suchen...");
    CreateProgressBar(static_cast<int>(kSearchLastSector), 1);
  };
  events.examined = [this](uint32_t sector) {
    ShowCurrentSector(sector);
    StepProgressBar();
  };
  events.chunk_done = [this] { Repaint(); };
  const Recognition found =
      sektorix::RecognizeMedium(device_.get(), machine_type_, capacity_mb_, events);
  // The bar is created only when a search starts, so it is removed only in that case.
  if (found.searched) DestroyProgressBar();
  disk_id_sector_ = found.disk_id_sector;
  if (!found.found) {
    LogLine(machine_type_ == MachineType::kAc1 ? "kein gültiges AC1-Medium"
                                               : "kein gültiges LLC2-Medium");
    return false;
  }
  geometry_ = found.info.geometry;
  start_track_ = found.info.start_track;
  // The search has already read the DiskID sector, so its bytes go into the shared buffer without
  // another read.
  sector_buffer_ = found.disk_id;
  current_sector_ = disk_id_sector_ - 7;
  SetField(Field::kDiskName, Cp1252ToUtf8(DiskNameOf(found.disk_id.data())));
  SetField(Field::kKennung, std::string(SignatureKey(machine_type_)) + "/" + "RWT");
  // Replaces the device's own geometry, shown by OpenSelectedDrive, with the logical one from the
  // DiskID.
  SetField(Field::kChs, FormatU32(geometry_.tracks) + "/" + FormatU32(geometry_.heads) +
                            "/" + FormatU32(geometry_.sectors_per_track));
  SetField(Field::kStartTrack, FormatU32(start_track_));
  SetStatus(1, "DiskID-Sektor=" + FormatU32(disk_id_sector_));
  SetMenuEnabled(menu::kBackupDvhd, true);
  DetectCpmDrives();
  LogLine("Daten ok.");
  sector_io_ok_ = true;
  ListDirectory();
  return true;
}

void App::InitializeMedium() {
  const InitializeOutcome done =
      sektorix::InitializeMedium(device_.get(), machine_type_, capacity_mb_);
  if (done.status == InitializeStatus::kRefused) {
    Ask({"Fehler", WriteRefusalText(done.refusal), Buttons::kOk, Icon::kStop,
         Answer::kOk});
    return;
  }
  // After a failed write the buffer is zeroed, so it does not show a DiskID that may not be on the
  // medium.
  sector_buffer_ = done.status == InitializeStatus::kWritten
                       ? ComposeDiskId(machine_type_, done.layout)
                       : SectorBytes{};
  disk_id_sector_ = done.layout.disk_id_sector;
  geometry_ = done.layout.geometry;
  // The core function wrote past WriteSector, so the flag is set by hand; without it FinishWrites
  // would skip the flush.
  dirty_ = true;
  for (const SectorWrite& failed : done.failed_writes) {
    LogLine(SectorIoText(failed.status));
  }
  ShowCurrentSector(done.last_sector);
  const bool failed = done.status == InitializeStatus::kWriteFailed;
  if (failed) ReportWriteFailure();
  FinishWrites();
  ClearList(Page::kDvhd);
  ClearLog();
  // Logged after ClearLog, which has just removed the messages of the single failed writes.
  if (failed) LogLine(kWriteFailureLine);
  // This call is nested when the setup was started from OpenSelectedDrive. The path is unchanged,
  // so the open handle is kept and the new layout is recognized from the medium.
  OpenSelectedDrive();
  current_sector_ = disk_id_sector_;
}

void App::ReportWriteFailure() {
  Ask({"Fehler",
       "Beim Schreiben auf den Datenträger ist ein Fehler aufgetreten.\r\n"
       "Die Änderung wurde nicht vollständig geschrieben.",
       Buttons::kOk, Icon::kStop, Answer::kOk});
}

// --- Sector I/O ------------------------------------------------------------

void App::ReadSector(uint32_t sector) {
  ShowCurrentSector(sector);
  const SectorIo io = ReadOneSector(device_.get(), sector, sector_buffer_);
  sector_io_ok_ = io == SectorIo::kOk;
  // The end of the medium is not logged, but it does clear sector_io_ok_, so the following dump
  // shows "Disk zuende.".
  if (io != SectorIo::kOk && io != SectorIo::kAtEnd) LogLine(SectorIoText(io));
}

void App::WriteSector(uint32_t sector) {
  ShowCurrentSector(sector);
  // Set before the result is known, so a failed write is followed by a flush too.
  if (device_ && sector <= kLastAddressableSector) dirty_ = true;
  const SectorIo io = WriteOneSector(device_.get(), sector, sector_buffer_);
  sector_io_ok_ = io == SectorIo::kOk;
  if (io == SectorIo::kOk) return;
  // A missing sector is logged but does not count as a write failure, so flows comparing the
  // counter do not report one.
  if (io != SectorIo::kNoSector) ++write_failures_;
  LogLine(SectorIoText(io));
}

// Does the bookkeeping of WriteSector for sectors written elsewhere: 8 sectors from 100 end at
// 107, which is shown and checked. A failure counts once for the whole run. Zero sectors must
// return early, since there is no last sector to compute.
void App::ShowWrites(uint32_t first, uint32_t count, SectorIo last) {
  if (count == 0) return;
  ShowCurrentSector(first + count - 1);
  if (device_ && first + count - 1 <= kLastAddressableSector) dirty_ = true;
  if (last == SectorIo::kOk) return;
  if (last != SectorIo::kNoSector) ++write_failures_;
  LogLine(SectorIoText(last));
}

uint32_t App::ChsToSector(uint32_t track_low, uint32_t track_high, uint32_t head,
                          uint32_t sector) {
  current_sector_ = sektorix::ChsToSector(geometry_, track_low, track_high, head, sector);
  return current_sector_;
}

void App::CloseDrive() {
  if (device_) {
    // The flush needs the handle, so it has to come before the reset.
    FinishWrites();
    device_.reset();
  }
  read_only_ = false;
  open_path_.clear();
  write_refused_ = false;
  lci_backup_ = false;
}

void App::FinishWrites() {
  if (!device_ || !dirty_) return;
  // Cleared before the flush, so a failure is logged once and not tried again until something new
  // is written.
  dirty_ = false;
  int error = device_->Flush();
  if (error != 0) LogLine("Schreiben nicht abgeschlossen: " + SystemErrorText(error));
}

// --- Views on the medium ---------------------------------------------------

void App::ShowSectorDump(Page page) {
  // For the DVHD page this also empties dvhd_rows_, so a double-click on a dump line cannot open a
  // file.
  ClearList(page);
  if (!sector_io_ok_) {
    AppendListLine(page, "Disk zuende.");
    return;
  }
  SetHeader(page, kDumpHeader);
  PageState& state = ui_.page(page);
  // 32 rows of 16 bytes cover the 512-byte sector; the last row starts at offset 496. The rows go
  // directly into the state and the view is told once at the end.
  for (uint32_t i = 0; i < 32; ++i) {
    state.lines.push_back(DumpLine(sector_buffer_.data() + 16 * i, 16 * i));
  }
  view_.Update(page == Page::kDvhd ? UiPart::kDvhdPage : UiPart::kCpmPage);
}

void App::DetectCpmDrives() { cpm_->DetectCpmDrives(); }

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

void App::SetStatus(int part, const std::string& text) {
  ui_.status[part] = text;
  view_.Update(UiPart::kStatus);
}

void App::ShowCurrentSector(uint32_t sector) {
  SetStatus(2, "akt. Sektor=" + FormatU32(sector));
}

void App::CreateProgressBar(int maximum, int step) {
  // A maximum above 65535 is cut, so with step 1 the bar is full after 65535 steps and stays there
  // while the work goes on.
  ui_.progress = {true, std::min(maximum, 65535), step, 0};
  view_.Update(UiPart::kProgress);
}

void App::StepProgressBar() {
  if (!ui_.progress.visible) return;
  // The last step may be shorter: with maximum 10 and step 4 the values run 4, 8, 10.
  ui_.progress.value =
      std::min(ui_.progress.value + ui_.progress.step, ui_.progress.maximum);
  view_.Update(UiPart::kProgress);
}

void App::DestroyProgressBar() {
  ui_.progress = ProgressState{};
  view_.Update(UiPart::kProgress);
}

void App::ShowSystemError(int error) {
  const std::string text = SystemErrorText(error);
  // Added without moving log_selected, unlike LogLine.
  ui_.log.push_back(text);
  view_.Update(UiPart::kLog);
  Ask({"Fehler", text, Buttons::kOk, Icon::kNone, Answer::kOk});
}

void App::ResetInfoFields(InfoGroups groups) {
  if (groups == InfoGroups::kBoth) {
    for (Field f : {Field::kKennung, Field::kDiskName, Field::kStartTrack, Field::kFiles,
                    Field::kDeleted, Field::kFree}) {
      ui_.fields[f] = "-";
    }
  }
  // Runs for both groups: kCpmOnly resets just these three and keeps the DVHD figures.
  for (Field f : {Field::kCpmC, Field::kCpmD, Field::kCpmE}) ui_.fields[f] = "---";
  view_.Update(UiPart::kFields);
}

void App::SetField(Field field, const std::string& text) {
  ui_.fields[field] = text;
  view_.Update(UiPart::kFields);
}

void App::SetMenuEnabled(int id, bool enabled) {
  ui_.menu_enabled[id] = enabled;
  view_.Update(UiPart::kMenu);
}

void App::SetMenuChecked(int id, bool checked) {
  ui_.menu_checked[id] = checked;
  view_.Update(UiPart::kMenu);
}

void App::SetButtonEnabled(Page page, int id, bool enabled) {
  ui_.page(page).button_enabled[id] = enabled;
  view_.Update(page == Page::kDvhd ? UiPart::kDvhdPage : UiPart::kCpmPage);
}

void App::ClearList(Page page) {
  // The rows must go together with the lines, because DoubleClickLine uses the same index for
  // both.
  if (page == Page::kDvhd) dvhd_rows_.clear();
  ui_.page(page).lines.clear();
  ui_.page(page).selected = -1;
  view_.Update(page == Page::kDvhd ? UiPart::kDvhdPage : UiPart::kCpmPage);
}

// The text must already be in code page 1252; a caller with a UTF-8 literal containing umlauts
// converts it first, as ApplyMachineType does.
void App::AppendListLine(Page page, std::string cp1252_line) {
  ui_.page(page).lines.push_back(std::move(cp1252_line));
  view_.Update(page == Page::kDvhd ? UiPart::kDvhdPage : UiPart::kCpmPage);
}

void App::SetHeader(Page page, const std::string& text) {
  ui_.page(page).header = text;
  view_.Update(page == Page::kDvhd ? UiPart::kDvhdPage : UiPart::kCpmPage);
}

void App::SetTabVisible(bool visible) {
  ui_.tab_visible = visible;
  view_.Update(UiPart::kTabVisible);
}

}  // namespace sektorix
