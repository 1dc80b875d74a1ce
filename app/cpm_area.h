// The CP/M page: detection of the three drives, their listings, the page's
// buttons, adding a PC file and the actions on a listed file.
//
// A drive is chosen with its button (3033-3035, ui().cpm_drive_checked shows
// which); that enables the page's commands until the next detection. Every
// action reads the drive's directory again and finds its file from the list
// line; a directory that cannot be read is never written back.
#ifndef SEKTORIX_APP_CPM_AREA_H_
#define SEKTORIX_APP_CPM_AREA_H_

#include <array>
#include <cstdint>
#include <string>

#include "core/cpm/cpm_drive.h"
#include "core/cpm/cpm_volume.h"
#include "core/medium/area_map.h"

namespace sektorix {

class App;

class CpmArea {
 public:
  explicit CpmArea(App& app) : app_(app) {}

  // After a recognition, an erasure or a restore: which drives hold CP/M
  // data; summary lines, menu items and page buttons.
  void DetectCpmDrives();
  // A button of the CP/M page (drive buttons 3033-3035 included).
  void PressButton(int button_id);
  // A double-click on a file line of the CP/M list.
  void OpenActionDialog(const std::string& line);

  // Takes the drive of the checked drive button (C: when none is checked is
  // never reached: the commands are disabled until a drive is chosen): the
  // header, CurrentSector and ViewSector at its first sector, the list
  // emptied, the commands enabled, the hint in status part 3.
  void SelectCpmDrive();
  // Reads drive `drive`'s directory into the image, writes its summary line
  // and, unless `count_only`, fills the list; returns the number of listed
  // files. A failed read lists as an empty drive and is logged.
  int ListCpmDirectory(int drive, bool count_only);
  // Reads the selected drive's directory into the image again; false (and a
  // "Fehler" box) when it cannot be read wholly.
  bool ReloadDirectory();
  // Writes the image to the selected drive in one transfer, then lists the
  // drive again. False (and a "Fehler" box) when the write guard refused it
  // (the drive overlaps another area) or the write failed.
  bool WriteCpmDirectory();
  // "neue Datei hinzufügen" after the checks of the button: choose, name,
  // confirm, read the directory again and plan from it, write data then
  // directory. True when the file was added.
  bool AddCpmFile();

  // A PC file dropped onto the CP/M list: "neue Datei hinzufügen" with that
  // file instead of the chooser (same checks and questions).
  void DropFile(const std::string& path);
  // A file line dragged out of the list: the file saved as it is into
  // `folder`; the written path, or "" (reason in the log).
  std::string SaveLineTo(const std::string& line, const std::string& folder);

  // The command line's --name: the add always asks for the name in the name
  // dialog, prefilled with the proposal.
  void set_always_ask_name(bool ask) { always_ask_name_ = ask; }
  // Whether the last "neue Datei hinzufügen" added a file.
  bool last_add_ok() const { return last_add_ok_; }

  int selected_drive() const { return selected_; }  // -1 before a choice
  // The drive listed or read last, with its directory image.
  CpmVolume& volume() { return volume_; }
  const CpmDriveLayout& layout() const { return volume_.layout(); }
  CpmDirectory& directory() { return volume_.directory(); }
  const CpmDirectory& directory() const { return volume_.directory(); }
  // Whether the image holds the whole directory of the drive last listed.
  bool directory_ok() const { return volume_.read_ok(); }
  // The summary figures of each drive as listed last (zero before).
  const std::array<CpmSummary, kCpmDriveCount>& summaries() const { return summaries_; }
  uint32_t view_sector() const { return view_sector_; }
  uint32_t found_count() const { return found_; }

 private:
  void ShowViewSector(bool force_ok);

  App& app_;
  int selected_ = -1;
  CpmVolume volume_{nullptr, CpmDriveLayout{}, AreaMap{}};
  std::array<CpmSummary, kCpmDriveCount> summaries_{};
  uint32_t view_sector_ = 0;
  uint32_t found_ = 0;
  bool always_ask_name_ = false;
  bool last_add_ok_ = false;
  std::string preset_path_;  // a dropped file, in place of the chooser
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_CPM_AREA_H_
