// The program's state and flows: what the main window does, without Qt. One
// instance lives for the whole run; the GUI and the command line drive it and
// answer its questions through the View.
#ifndef SEKTORIX_APP_APP_H_
#define SEKTORIX_APP_APP_H_

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/ui_state.h"
#include "app/view.h"
#include "core/cpm/cpm_volume.h"
#include "core/device/sector_device.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/dvhd/listing.h"
#include "core/medium/area_map.h"
#include "core/medium/disk_id.h"
#include "core/medium/geometry.h"

namespace sektorix {

class CpmArea;
class ImageCommands;

struct OpenedDevice {
  std::unique_ptr<SectorDevice> device;
  int error = 0;           // errno when the device could not be opened
  bool read_only = false;  // opened for reading only
  // Writing was refused (a write-protected card, a read-only file, no write
  // permission), so the medium was opened for reading only.
  bool write_refused = false;
  // A complete LCI backup opened as a medium (for reading only).
  bool lci_backup = false;
};
// Opens a device path or an image file for reading and writing.
using DeviceOpener = std::function<OpenedDevice(const std::string& path)>;
// Lists the suitable removable drives (friendly name and device path).
using DriveLister = std::function<std::vector<DriveEntry>()>;

// The default opener (image files and Linux block devices) and lister (sysfs).
OpenedDevice OpenMediumPath(const std::string& path);
std::vector<DriveEntry> ListRemovableDrives();

class App {
 public:
  static constexpr size_t kCpmBufferSize = 524288;
  static constexpr size_t kBulkBufferSize = 33554432;

  App(View& view, DeviceOpener opener = OpenMediumPath,
      DriveLister lister = ListRemovableDrives);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Media named on the command line; listed before the discovered drives.
  void SetCommandLineMedia(std::vector<std::string> paths) {
    extra_media_ = std::move(paths);
  }
  void SetMachineType(MachineType type) { machine_type_ = type; }

  // --- Entry points of the main window ---------------------------------
  // The window's initialization: status bar, pages, drive list, machine type.
  void Start();
  // A menu command by id (ui_state.h, namespace menu).
  void Command(int menu_id);
  // A selection change in the drive combobox.
  void SelectDrive(int index);
  // The tab control reports a new page.
  void SwitchTab(Page page);
  // A button of a tab page.
  void PressButton(Page page, int button_id);
  // A double-click on line `index` of a page's list.
  void DoubleClickLine(Page page, int index);
  // The close request: buffers released, drive closed.
  void Close();

  // --- Shared operations ------------------------------------------------
  void RefreshDriveList();
  void ApplyMachineType();
  void OpenSelectedDrive();
  bool RecognizeMedium();
  void InitializeMedium();

  // One 512-byte logical sector between the medium and the SectorBuffer.
  void ReadSector(uint32_t sector);
  void WriteSector(uint32_t sector);
  // Sets CurrentSector from track/head/sector under the LogicalGeometry.
  uint32_t ChsToSector(uint32_t track_low, uint32_t track_high, uint32_t head,
                       uint32_t sector);

  // The hex dump of the SectorBuffer on a page, or "Disk zuende.".
  void ShowSectorDump(Page page);

  // --- DVHD area (app/dvhd_area.cc) ----------------------------------
  // Rebuilds the DVHD list and the figures "Dateien:", "gelöscht:" and
  // "kByte frei:" from the medium; returns the number of listed files.
  int ListDirectory();
  // The DVHD area of the medium recognized last.
  DvhdVolume DvhdArea();
  // What a directory read of `dvhd` met: the sector in status part 2, a
  // failed read in the log.
  void ShowDirectoryRead(const DvhdVolume& dvhd);
  // `count` sectors from `first` were read; the failures in the log.
  void ShowSectorReads(uint32_t first, uint32_t count,
                       const std::vector<SectorIo>& failures);
  // `count` sectors from `first` were written, the last one with `last`.
  void ShowWrites(uint32_t first, uint32_t count, SectorIo last);
  // The entry of a key, found again sector by sector; "nicht gefunden" is
  // logged when it is not there.
  std::optional<EntryLocation> FindDvhdEntry(DvhdVolume& dvhd, const EntryKey& key);
  // A directory sector written by a flow: a refusal in a "Fehler" box, a
  // failed write in the log. True when the write itself failed.
  bool ShowOwnedWrite(const OwnedWrite& write);
  // After a change of the DVHD area: everything rebuilt from the medium; a
  // failed write is reported first.
  void ReopenAfterChange(bool failed);
  // The action dialog of a listed DVHD file, and the add dialog.
  void OpenDvhdActionDialog(const DvhdRow& row);
  // With `preset_path` (a file dropped onto the list) the add dialog opens
  // with that file chosen.
  void AddDvhdFile(const std::string& preset_path = "");
  // The figures of the last listing that read the whole directory: files
  // listed (0 for an empty area or none listed) and kByte free (0 when none
  // is shown).
  uint32_t listed_files() const { return listed_files_; }
  uint32_t listed_free_kbyte() const { return listed_free_kbyte_; }
  // The rows behind the lines of the DVHD list (empty while it shows no files).
  const std::vector<DvhdRow>& dvhd_rows() const { return dvhd_rows_; }
  // The folder chosen last in the extract dialog; kept for the run.
  std::string& export_folder() { return export_folder_; }

  // --- Desktop (app/desktop.cc) ----------------------------------------
  // "Imagedatei öffnen...": a chosen module image or complete LCI backup
  // becomes an entry of the drive list and is opened like a drive picked
  // there.
  void OpenImageFile();
  void AddMediumAndSelect(const std::string& path);
  // A PC file dropped onto a page's list: the add of that area.
  void DropFileOnList(Page page, const std::string& path);
  // An LCI file dropped onto the window: the matching restore command.
  void DropFileOnWindow(const std::string& path);
  // A file line dragged out of a list into `folder`: the DVHD file as BIN
  // with its addresses in the name, a CP/M file as it is. The written path,
  // or "" when nothing was written (the reason is in the log).
  std::string DragOutLine(Page page, int index, const std::string& folder);

  // --- Medium commands (app/medium_commands.cc) --------------------------
  void RenameDisk();
  void EraseDvhdArea();
  void EraseCpmArea();
  void EraseWholeMedium();
  // Told after every megabyte an erasure writes (the command line's progress
  // line): what runs, MB done, MB in all.
  using ProgressListener =
      std::function<void(const char* what, uint32_t done_mb, uint32_t total_mb)>;
  void set_progress_listener(ProgressListener listener) {
    progress_listener_ = std::move(listener);
  }

  // Refuses a writing command on a medium opened for reading only (a box,
  // nothing asked); true when refused.
  bool RefuseIfReadOnly();

  // --- Areas and the write guard (app/areas.cc) -------------------------
  // The area map of the medium recognized last: its DiskID values and the
  // device's length.
  AreaMap area_map() const;
  // Every writing flow states the area and the sectors it writes before it
  // writes; what the guard refuses is shown in a "Fehler" box and nothing is
  // written. Each returns true when refused.
  //
  // Early, before a flow asks anything: the area it will write overlaps
  // another (or no medium is recognized).
  bool RefuseOverlappingArea(Area area);
  // Right before the write: `range` into `area` (CheckAreaWrite).
  bool RefuseAreaWrite(Area area, const SectorRange& range);
  // A write over several areas by design (the CP/M erase, a restore of the
  // DVHD area) that must keep clear of `keep_clear` (CheckSpanWrite).
  bool RefuseSpanWrite(const SectorRange& range, std::initializer_list<Area> keep_clear);
  // The box of a write refused for want of a recognized medium; true when
  // refused.
  bool RefuseUnlessRecognized();
  // The box of a write the guard refused.
  void ShowWriteRefusal(const WriteCheck& check);
  // CP/M drive 0..2 of the medium recognized last.
  CpmVolume CpmDrive(int drive);

  // --- CP/M area and images ---------------------------------------------
  void DetectCpmDrives();
  CpmArea& cpm() { return *cpm_; }
  ImageCommands& images() { return *images_; }

  // --- Reporting --------------------------------------------------------
  void LogLine(const std::string& text);
  void ClearLog();
  void SetStatus(int part, const std::string& text);
  void ShowCurrentSector(uint32_t sector);  // "akt. Sektor=%I64d" in part 2
  void CreateProgressBar(int maximum, int step);
  void StepProgressBar();
  void DestroyProgressBar();
  // The system's text for an errno: in the log (not selected) and in a box.
  void ShowSystemError(int error);
  enum class InfoGroups { kBoth, kCpmOnly };
  void ResetInfoFields(InfoGroups groups);
  Answer Ask(const MessageBox& box) { return view_.Show(box); }
  void SetField(Field field, const std::string& text);
  void SetMenuEnabled(int id, bool enabled);
  void SetMenuChecked(int id, bool checked);
  void SetButtonEnabled(Page page, int id, bool enabled);
  void ClearList(Page page);
  void AppendListLine(Page page, std::string cp1252_line);
  void SetHeader(Page page, const std::string& text);
  void SetTabVisible(bool visible);
  void Repaint() { view_.Repaint(); }

  // --- State ------------------------------------------------------------
  UiState& ui() { return ui_; }
  const UiState& ui() const { return ui_; }
  View& view() { return view_; }
  MachineType machine_type() const { return machine_type_; }
  SectorDevice* device() { return device_.get(); }
  bool drive_open() const { return device_ != nullptr; }
  bool read_only() const { return read_only_; }
  int drive_count() const { return static_cast<int>(ui_.drives.size()); }
  uint32_t capacity_mb() const { return capacity_mb_; }
  uint32_t disk_id_sector() const { return disk_id_sector_; }
  const LogicalGeometry& geometry() const { return geometry_; }
  uint32_t start_track() const { return start_track_; }
  uint32_t current_sector() const { return current_sector_; }
  void set_current_sector(uint32_t sector) { current_sector_ = sector; }
  uint32_t saved_tab_sector(Page page) const {
    return saved_tab_sector_[static_cast<int>(page)];
  }
  bool sector_io_ok() const { return sector_io_ok_; }
  void set_sector_io_ok(bool ok) { sector_io_ok_ = ok; }
  SectorBytes& sector_buffer() { return sector_buffer_; }
  uint8_t* cpm_buffer() { return cpm_buffer_.get(); }
  uint8_t* bulk_buffer() { return bulk_buffer_.get(); }
  const std::string& selected_line() const { return selected_line_; }
  // Whether the last opening sequence recognized a medium.
  bool recognized() const { return recognized_; }

  // A failed sector write since the program started; the flows compare the
  // count before and after a change.
  uint32_t write_failures() const { return write_failures_; }
  // The "Fehler" box after a change that could not be written wholly, and
  // the log line that stays after the medium was opened again.
  void ReportWriteFailure();
  static constexpr const char* kWriteFailureLine =
      "Schreibfehler: Die Änderung wurde nicht vollständig geschrieben.";

  // Closes the open drive, flushing what was written. (OpenSelectedDrive
  // keeps a drive that is open already under the selected path.)
  void CloseDrive();
  // Flushes writes of the operation that ends (fsync); logs a failure.
  void FinishWrites();

 private:
  void NavigateDvhd(int button_id);
  std::string SelectedDevicePath() const;

  View& view_;
  DeviceOpener opener_;
  DriveLister lister_;
  std::vector<std::string> extra_media_;
  UiState ui_;

  MachineType machine_type_ = MachineType::kLlc2;
  std::unique_ptr<SectorDevice> device_;
  std::string open_path_;  // the path device_ was opened from
  bool write_refused_ = false;
  bool lci_backup_ = false;
  bool read_only_ = false;
  bool dirty_ = false;
  bool recognized_ = false;
  uint32_t capacity_mb_ = 0;
  uint32_t disk_id_sector_ = 0;
  LogicalGeometry geometry_;
  uint32_t start_track_ = 0;
  uint32_t current_sector_ = 0;
  std::array<uint32_t, 2> saved_tab_sector_{0, 0};
  bool sector_io_ok_ = false;
  SectorBytes sector_buffer_{};
  std::string selected_line_;
  // Zero-filled work buffers from calloc: untouched pages cost nothing, so
  // the 32 MB buffer is free until an erasure or an image uses it.
  struct FreeBuffer {
    void operator()(uint8_t* p) const;
  };
  using Buffer = std::unique_ptr<uint8_t[], FreeBuffer>;
  static Buffer AllocateZeroed(size_t size);
  Buffer cpm_buffer_;
  Buffer bulk_buffer_;
  std::vector<DvhdRow> dvhd_rows_;
  uint32_t listed_files_ = 0;
  uint32_t listed_free_kbyte_ = 0;
  uint32_t write_failures_ = 0;
  ProgressListener progress_listener_;
  std::string export_folder_;
  std::unique_ptr<CpmArea> cpm_;
  std::unique_ptr<ImageCommands> images_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_APP_H_
