// The open medium and what is known about it: the device (opened once from
// its selection on, so that an image file keeps its lock and a block device
// its exclusive open), the machine type, the capacity, the recognition's
// DiskID values, and the figures of the last listings. No UI state: the
// window and the command line each hold a Session and show it their way.
//
// Usage:
//   Session session(OpenMediumPath);
//   session.set_machine_type(MachineType::kAc1);
//   OpenedDevice opened = session.Open("/dev/sdb");   // or the device kept open
//   ... ops::OpenMedium(session, ...) recognizes it (app/ops/open_ops.h)
//   DvhdVolume dvhd = session.Dvhd();                 // over the recognized layout
//   session.FinishWrites();                           // flush what was written
//
// Write access on demand (the window, OpenMediumPathOnDemand): the medium is
// held as a reader holds it while it is shown, so that other programs may
// read it meanwhile. A writing flow takes write access for its writes and
// gives it back when it ends:
//   if (int error = session.TakeWriteAccess(); error != 0) ... refuse (guard.h)
//   ... writes ...
//   session.FinishWrites();    // flushed, and held as a reader again
#ifndef SEKTORIX_APP_SESSION_H_
#define SEKTORIX_APP_SESSION_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_drive.h"
#include "core/cpm/cpm_volume.h"
#include "core/device/lock_wait.h"
#include "core/device/sector_device.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/medium/area_map.h"
#include "core/medium/disk_id.h"
#include "core/medium/geometry.h"

namespace sektorix {

struct OpenedDevice {
  std::unique_ptr<SectorDevice> device;
  int error = 0;           // errno when the device could not be opened
  bool read_only = false;  // opened for reading only
  // Writing was refused (a write-protected card, a read-only file, no write
  // permission, a medium in use by another program), so the medium was
  // opened for reading only.
  bool write_refused = false;
  // A complete LCI backup opened as a medium (for reading only).
  bool lci_backup = false;
  uint32_t native = 0;  // the system's own code of the failure (Win32), 0 if none
  // Why writing was refused: errno (EACCES, EPERM, EROFS, EBUSY, EWOULDBLOCK)
  // and the system's own code.
  int refusal = 0;
  uint32_t refusal_native = 0;
};
// Opens a device path or an image file for reading and writing.
using DeviceOpener = std::function<OpenedDevice(const std::string& path)>;

// The default opener (image files and Linux block devices): app/device_open.h.
OpenedDevice OpenMediumPath(const std::string& path);

class Session {
 public:
  explicit Session(DeviceOpener opener = OpenMediumPath);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  MachineType machine_type() const { return machine_type_; }
  void set_machine_type(MachineType type) { machine_type_ = type; }

  // --- The device ----------------------------------------------------------
  // Opens `path`; a device open already under that path is kept (its writes
  // flushed) and read again through the same handle. Any other open device is
  // closed first. On failure no device is open and `error` tells why.
  struct Opening {
    bool opened = false;
    int error = 0;
    bool kept = false;    // the device open already was kept
    uint32_t native = 0;  // the system's own code of the failure, 0 if none
  };
  Opening Open(const std::string& path);
  // Flushes and closes the device.
  void Close();
  bool open() const { return device_ != nullptr; }
  // The device; null when none is open. Every write through it is counted.
  SectorDevice* device() { return device_.get(); }
  const std::string& path() const { return path_; }
  bool read_only() const { return read_only_; }
  bool write_refused() const { return write_refused_; }
  // Why writing was refused (OpenedDevice::refusal): errno and native code.
  // A write that fails because the medium is write-protected (EROFS) makes
  // the session read-only with this refusal from then on.
  int refusal() const { return refusal_; }
  uint32_t refusal_native() const { return refusal_native_; }
  // The outcome of the last read or write through the device (its errno and
  // the system's own code of a failure), for the texts that name the cause.
  const IoResult& last_transfer() const { return last_transfer_; }
  bool lci_backup() const { return lci_backup_; }
  // Writes that moved bytes since the session began.
  uint64_t writes() const { return writes_; }
  // Whether what was written so far is known: read again by an opening, or
  // by a listing of the area a guarded change touched (a change inside an
  // area cannot change what the opening found): recognized() then tells the
  // truth without another opening.
  void note_changes_read() { writes_read_ = writes_; }
  bool changes_read() const { return writes_read_ == writes_; }
  // Flushes what was written since the last flush, and gives write access
  // back (below); the errno of a failed flush, 0 otherwise (also when
  // nothing was written).
  int FinishWrites();

  // --- Write access on demand -----------------------------------------------
  // A medium opened on demand (MediumAccess::kOnDemand: the window) is held
  // as a reader holds it and written only while write access is held: from
  // TakeWriteAccess, or at the latest from the first write, to the next
  // FinishWrites, which every flow ends with. A medium opened for writing
  // (the command line) holds it from the open on, and TakeWriteAccess
  // answers 0 at once. 0, or the errno of SectorDevice::AcquireWrite
  // (EWOULDBLOCK, EBUSY: another program reads or writes the medium; EBADF:
  // open for reading only; ENOENT: none open). A refusal is kept until
  // FinishWrites: the flow's later writes fail at once, without waiting
  // again.
  int TakeWriteAccess();
  bool holds_write_access() const { return write_access_ == WriteAccess::kHeld; }
  // The system's own code behind the last refusal of TakeWriteAccess (the
  // Win32 error on Windows); 0 where there is none.
  uint32_t write_refusal_native() const { return write_refusal_native_; }
  // The system's own code of the last failed notice that the medium's
  // partition table may have changed (given at FinishWrites, Windows); 0
  // for none. Taking it clears it.
  uint32_t TakeLayoutNoticeFailure();
  // How long taking write access waits for other programs, and whom it
  // tells that it waits (the window's log).
  void set_write_wait(LockWait wait) { write_wait_ = std::move(wait); }

  // --- What the opening found --------------------------------------------
  // CapacityMB: whole MiB of the medium's length; 0 when the length is not
  // known, kept as it was for a length of 4 GB or more.
  uint32_t capacity_mb() const { return capacity_mb_; }
  void set_capacity_mb(uint32_t mb) { capacity_mb_ = mb; }

  // The recognition: whether the last opening found a DiskID sector for the
  // machine type. The DiskID sector is the one found, or where the search
  // stopped; geometry and StartTrack are those of the last DiskID sector
  // found (kept when none is found).
  bool recognized() const { return recognized_; }
  void set_recognized(bool recognized) { recognized_ = recognized; }
  uint32_t disk_id_sector() const { return disk_id_sector_; }
  void set_disk_id_sector(uint32_t sector) { disk_id_sector_ = sector; }
  const LogicalGeometry& geometry() const { return geometry_; }
  uint32_t start_track() const { return start_track_; }
  void set_layout(const LogicalGeometry& geometry, uint32_t start_track) {
    geometry_ = geometry;
    start_track_ = start_track;
  }

  // The area map of the recognized layout and the device's length.
  AreaMap area_map() const;
  // The volumes over the recognized layout.
  DvhdVolume Dvhd();
  CpmVolume Cpm(int drive);

  // --- The figures of the last listings ------------------------------------
  // The DVHD listing that read the whole directory last: files listed (0 for
  // an empty area) and kByte free. Both are 0 after an unrecognized opening.
  uint32_t listed_files() const { return listed_files_; }
  uint32_t listed_free_kbyte() const { return listed_free_kbyte_; }
  void set_listed(uint32_t files, uint32_t free_kbyte) {
    listed_files_ = files;
    listed_free_kbyte_ = free_kbyte;
  }
  // The CP/M drives that hold CP/M data (by the last detection).
  const std::array<bool, kCpmDriveCount>& cpm_found() const { return cpm_found_; }
  void set_cpm_found(int drive, bool found) { cpm_found_[drive] = found; }

 private:
  class CountingDevice;

  DeviceOpener opener_;
  MachineType machine_type_ = MachineType::kLlc2;
  std::unique_ptr<SectorDevice> device_;
  std::string path_;
  bool read_only_ = false;
  bool write_refused_ = false;
  int refusal_ = 0;
  uint32_t refusal_native_ = 0;
  IoResult last_transfer_;
  bool lci_backup_ = false;
  bool dirty_ = false;
  uint64_t writes_ = 0;
  uint64_t writes_read_ = 0;
  enum class WriteAccess : uint8_t { kNone, kHeld, kRefused };
  WriteAccess write_access_ = WriteAccess::kNone;
  int write_refusal_ = 0;
  uint32_t write_refusal_native_ = 0;
  uint32_t layout_notice_failure_ = 0;
  LockWait write_wait_;
  uint32_t capacity_mb_ = 0;
  bool recognized_ = false;
  uint32_t disk_id_sector_ = 0;
  LogicalGeometry geometry_;
  uint32_t start_track_ = 0;
  uint32_t listed_files_ = 0;
  uint32_t listed_free_kbyte_ = 0;
  std::array<bool, kCpmDriveCount> cpm_found_{};
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_SESSION_H_
