// What the main window shows, as data, and the ids of its controls. The
// window's flows write it and tell the view which part changed; the GUI
// mirrors it and the tests read it. Nothing decides from it: the figures a
// decision needs come from the Session (app/session.h).
#ifndef SEKTORIX_APP_WINDOW_UI_STATE_H_
#define SEKTORIX_APP_WINDOW_UI_STATE_H_

#include <array>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "app/device_open.h"
#include "app/ops/talk.h"
#include "core/medium/disk_id.h"

namespace sektorix {

enum class Page { kDvhd = 0, kCpm = 1 };

// Fields of the left-hand groups, by their control ids.
enum class Field : int {
  kType = 4001,            // "Typ:"
  kChs = 4002,             // "C/H/S:"
  kBytesPerSector = 4006,  // "Bytes/Sektor:"
  kCapacity = 4007,        // "Kapazität:"
  kKennung = 4010,         // "Kennung:"
  kDiskName = 4011,        // "Disk-Name:"
  kStartTrack = 4012,      // "Startspur:"
  kFiles = 4013,           // "Dateien:"
  kDeleted = 4014,         // "gelöscht:"
  kFree = 4015,            // "kByte frei:"
  kCpmC = 4019,            // "C:"
  kCpmD = 4020,            // "D:"
  kCpmE = 4021,            // "E:"
};

// Menu commands, by the ids of menu 200.
enum class MenuId : int {
  kAc1 = 1001,
  kLlc2 = 1002,
  kReread = 1010,
  kRenameDisk = 1020,
  kEraseDvhd = 1030,
  kEraseCpm = 1031,
  kEraseAll = 1032,
  kCheck = 1040,
  kOpenImage = 1998,  // "Imagedatei öffnen..."
  kQuit = 1999,
  kBackupDvhd = 2010,
  kBackupC = 2011,
  kBackupD = 2012,
  kBackupE = 2013,
  kBackupFull = 2014,
  kRestoreDvhd = 2020,
  kRestoreC = 2021,
  kRestoreD = 2022,
  kRestoreE = 2023,
  kRestoreFull = 2024,
  kAbout = 8888,
  kReportProblem = 9998,  // "Fehler melden"
  kHelp = 9999,
};
namespace menu {
inline constexpr MenuId kAc1 = MenuId::kAc1;
inline constexpr MenuId kLlc2 = MenuId::kLlc2;
inline constexpr MenuId kReread = MenuId::kReread;
inline constexpr MenuId kRenameDisk = MenuId::kRenameDisk;
inline constexpr MenuId kEraseDvhd = MenuId::kEraseDvhd;
inline constexpr MenuId kEraseCpm = MenuId::kEraseCpm;
inline constexpr MenuId kEraseAll = MenuId::kEraseAll;
inline constexpr MenuId kCheck = MenuId::kCheck;
inline constexpr MenuId kOpenImage = MenuId::kOpenImage;
inline constexpr MenuId kQuit = MenuId::kQuit;
inline constexpr MenuId kBackupDvhd = MenuId::kBackupDvhd;
inline constexpr MenuId kBackupC = MenuId::kBackupC;
inline constexpr MenuId kBackupD = MenuId::kBackupD;
inline constexpr MenuId kBackupE = MenuId::kBackupE;
inline constexpr MenuId kBackupFull = MenuId::kBackupFull;
inline constexpr MenuId kRestoreDvhd = MenuId::kRestoreDvhd;
inline constexpr MenuId kRestoreC = MenuId::kRestoreC;
inline constexpr MenuId kRestoreD = MenuId::kRestoreD;
inline constexpr MenuId kRestoreE = MenuId::kRestoreE;
inline constexpr MenuId kRestoreFull = MenuId::kRestoreFull;
inline constexpr MenuId kAbout = MenuId::kAbout;
inline constexpr MenuId kReportProblem = MenuId::kReportProblem;
inline constexpr MenuId kHelp = MenuId::kHelp;
}  // namespace menu

// Buttons of the two tab pages (both pages use the same ids).
enum class ButtonId : int {
  kAddFile = 3018,
  kShowFiles = 3005,   // DVHD page
  kSectorDir = 3009,   // "Sektor Inhaltsverz."
  kSectorInfo = 3010,  // "Sektor Diskinfo" / "Sektor 1. Datenblock"
  kPrevSector = 3011,
  kNextSector = 3012,
  kGotoSector = 3014,
  kDriveC = 3033,  // CP/M page
  kDriveD = 3034,
  kDriveE = 3035,
};
namespace button {
inline constexpr ButtonId kAddFile = ButtonId::kAddFile;
inline constexpr ButtonId kShowFiles = ButtonId::kShowFiles;
inline constexpr ButtonId kSectorDir = ButtonId::kSectorDir;
inline constexpr ButtonId kSectorInfo = ButtonId::kSectorInfo;
inline constexpr ButtonId kPrevSector = ButtonId::kPrevSector;
inline constexpr ButtonId kNextSector = ButtonId::kNextSector;
inline constexpr ButtonId kGotoSector = ButtonId::kGotoSector;
inline constexpr ButtonId kDriveC = ButtonId::kDriveC;
inline constexpr ButtonId kDriveD = ButtonId::kDriveD;
inline constexpr ButtonId kDriveE = ButtonId::kDriveE;
}  // namespace button

inline std::ostream& operator<<(std::ostream& out, MenuId id) {
  return out << static_cast<int>(id);
}
inline std::ostream& operator<<(std::ostream& out, ButtonId id) {
  return out << static_cast<int>(id);
}

// The items of a list's context menu (right click, the menu key). What they
// do is App::ContextAction (app/window/app.h).
enum class ContextId : int {
  kView = 5001,        // "Anzeigen": one file in the viewer
  kExtract = 5002,     // "Extrahieren..." (DVHD) / "Speichern..." (CP/M)
  kMark = 5003,        // "Löschen (Markierung setzen)"
  kUnmark = 5004,      // "Wiederherstellen"
  kRename = 5005,      // "Umbenennen...": one file
  kExtractAll = 5006,  // "Alle extrahieren...": every file of the list
  kSavePng = 5007,     // "Als PNG speichern...": the files' pictures
  kSaveText = 5008,    // "Als Text speichern...": the files' listings
};
inline std::ostream& operator<<(std::ostream& out, ContextId id) {
  return out << static_cast<int>(id);
}
struct ContextItem {
  ContextId id;
  std::string text;  // UTF-8
  bool enabled = true;
  bool separated = false;  // a line above it sets it apart from the items before
};

// The drive button of CP/M drive 0..2 and the drive of a drive button.
constexpr ButtonId CpmDriveButton(int drive) {
  return static_cast<ButtonId>(static_cast<int>(ButtonId::kDriveC) + drive);
}
constexpr int CpmDriveOfButton(ButtonId id) {
  return static_cast<int>(id) - static_cast<int>(ButtonId::kDriveC);
}
// The parts a view is told about when they change.
enum class UiPart {
  kLog,
  kStatus,
  kProgress,
  kFields,
  kMenu,
  kDrives,
  kTabVisible,
  kCurrentPage,
  kDvhdPage,
  kCpmPage,
  kPicture,
};
// Every part, in the order a view that shows them all draws them.
inline constexpr std::array<UiPart, 11> kAllUiParts = {
    UiPart::kLog,      UiPart::kStatus,  UiPart::kProgress,   UiPart::kFields,
    UiPart::kMenu,     UiPart::kDrives,  UiPart::kTabVisible, UiPart::kCurrentPage,
    UiPart::kDvhdPage, UiPart::kCpmPage, UiPart::kPicture};

struct PageState {
  std::string header;  // UTF-8
  // The list's lines in the list's character set (Windows-1252, the names
  // in them as they stand on the medium); the frontends draw them with
  // DisplayText.
  std::vector<std::string> lines;
  // The line with the focus; -1 for none.
  int selected = -1;
  // The lines selected (Shift/Ctrl click, Ctrl+A) as the list reported them
  // (App::SelectLines), ascending; empty since the list was filled anew,
  // when `selected` alone is the selection.
  std::vector<int> selection;
  std::map<ButtonId, bool> button_enabled;  // absent = enabled
  bool ButtonEnabled(ButtonId id) const {
    auto it = button_enabled.find(id);
    return it == button_enabled.end() || it->second;
  }
  // The selected lines: `selection`, else `selected` alone.
  std::vector<int> SelectedLines() const {
    if (!selection.empty()) return selection;
    if (selected >= 0 && selected < static_cast<int>(lines.size())) return {selected};
    return {};
  }
};

struct ProgressState {
  bool visible = false;
  int maximum = 0;
  int step = 1;
  int value = 0;
};

struct UiState {
  std::vector<std::string> log;  // UTF-8
  int log_selected = -1;
  std::array<std::string, 4> status{"Bereit", " ", " ", " "};  // by StatusPart
  ProgressState progress;
  std::map<Field, std::string> fields;  // UTF-8
  std::map<MenuId, bool> menu_enabled;  // absent = enabled
  std::map<MenuId, bool> menu_checked;
  std::vector<DriveEntry> drives;
  int drive_selected = -1;
  bool tab_visible = true;
  Page current_page = Page::kDvhd;
  std::array<PageState, 2> pages;
  std::array<bool, 3> cpm_drive_checked{false, false, false};
  MachineType picture = MachineType::kLlc2;

  PageState& page(Page p) { return pages[static_cast<int>(p)]; }
  const PageState& page(Page p) const { return pages[static_cast<int>(p)]; }
  bool MenuEnabled(MenuId id) const {
    auto it = menu_enabled.find(id);
    return it == menu_enabled.end() || it->second;
  }
  bool MenuChecked(MenuId id) const {
    auto it = menu_checked.find(id);
    return it != menu_checked.end() && it->second;
  }
  const std::string& FieldText(Field f) const { return fields.at(f); }
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_UI_STATE_H_
