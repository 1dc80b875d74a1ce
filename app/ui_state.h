// What the main window shows, as data. The flows change it and tell the view
// which part changed; the GUI mirrors it, the command line prints from it and
// the tests read it.
#ifndef SEKTORIX_APP_UI_STATE_H_
#define SEKTORIX_APP_UI_STATE_H_

#include <array>
#include <map>
#include <string>
#include <vector>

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

// Menu commands by id.
namespace menu {
inline constexpr int kAc1 = 1001;
inline constexpr int kLlc2 = 1002;
inline constexpr int kReread = 1010;
inline constexpr int kRenameDisk = 1020;
inline constexpr int kEraseDvhd = 1030;
inline constexpr int kEraseCpm = 1031;
inline constexpr int kEraseAll = 1032;
inline constexpr int kCheck = 1040;
inline constexpr int kOpenImage = 1998;  // "Imagedatei öffnen..."
inline constexpr int kQuit = 1999;
inline constexpr int kBackupDvhd = 2010;
inline constexpr int kBackupC = 2011;
inline constexpr int kBackupD = 2012;
inline constexpr int kBackupE = 2013;
inline constexpr int kBackupFull = 2014;
inline constexpr int kRestoreDvhd = 2020;
inline constexpr int kRestoreC = 2021;
inline constexpr int kRestoreD = 2022;
inline constexpr int kRestoreE = 2023;
inline constexpr int kRestoreFull = 2024;
inline constexpr int kAbout = 8888;
inline constexpr int kHelp = 9999;
}  // namespace menu

// Buttons of the two tab pages by id (both pages use the same ids).
namespace button {
inline constexpr int kAddFile = 3018;
inline constexpr int kShowFiles = 3005;   // DVHD page
inline constexpr int kSectorDir = 3009;   // "Sektor Inhaltsverz."
inline constexpr int kSectorInfo = 3010;  // "Sektor Diskinfo" / "Sektor 1. Datenblock"
inline constexpr int kPrevSector = 3011;
inline constexpr int kNextSector = 3012;
inline constexpr int kGotoSector = 3014;
inline constexpr int kDriveC = 3033;  // CP/M page
inline constexpr int kDriveD = 3034;
inline constexpr int kDriveE = 3035;
}  // namespace button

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

struct DriveEntry {
  std::string friendly_name;  // UTF-8
  std::string path;
  // The combobox text: friendly name, twelve blanks, device path.
  std::string Text() const { return friendly_name + std::string(12, ' ') + path; }
};

struct PageState {
  std::string header;              // UTF-8
  std::vector<std::string> lines;  // Windows-1252 bytes, as the parsers read them
  int selected = -1;
  std::map<int, bool> button_enabled;  // by button id; absent = enabled
  bool ButtonEnabled(int id) const {
    auto it = button_enabled.find(id);
    return it == button_enabled.end() || it->second;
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
  std::array<std::string, 4> status{"Bereit", " ", " ", " "};
  ProgressState progress;
  std::map<Field, std::string> fields;  // UTF-8
  std::map<int, bool> menu_enabled;     // absent = enabled
  std::map<int, bool> menu_checked;
  std::vector<DriveEntry> drives;
  int drive_selected = -1;
  bool tab_visible = true;
  Page current_page = Page::kDvhd;
  std::array<PageState, 2> pages;
  std::array<bool, 3> cpm_drive_checked{false, false, false};
  MachineType picture = MachineType::kLlc2;

  PageState& page(Page p) { return pages[static_cast<int>(p)]; }
  const PageState& page(Page p) const { return pages[static_cast<int>(p)]; }
  bool MenuEnabled(int id) const {
    auto it = menu_enabled.find(id);
    return it == menu_enabled.end() || it->second;
  }
  bool MenuChecked(int id) const {
    auto it = menu_checked.find(id);
    return it != menu_checked.end() && it->second;
  }
  const std::string& FieldText(Field f) const { return fields.at(f); }
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_UI_STATE_H_
