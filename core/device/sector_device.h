// The abstract medium: a row of bytes addressed by byte offset, moved in any
// length. Logical sectors are 512 bytes; offset = sector * 512 everywhere.
#ifndef SEKTORIX_CORE_DEVICE_SECTOR_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_SECTOR_DEVICE_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/device/lock_wait.h"

namespace sektorix {

inline constexpr uint32_t kSectorSize = 512;
// The unit of a read past the system's cache (ReadFromMedium): a multiple
// of every sector size in use.
inline constexpr size_t kDirectUnit = 4096;

// Outcome of one transfer: the number of bytes moved (may be short, 0 at the
// end of the medium) or a failure with the system's error number.
struct IoResult {
  size_t bytes = 0;
  int error = 0;  // errno value; 0 = the call itself succeeded
  // The system's own code of the failure where it has one besides errno
  // (the Win32 error on Windows); 0 where none is known.
  uint32_t native = 0;
  bool ok() const { return error == 0; }
};

// Media types as the drive-geometry query reports them; the texts are in
// MediaTypeText(). Values above 25 are not defined by the table.
inline constexpr uint32_t kMediaUnknown = 0;
inline constexpr uint32_t kMediaRemovable = 11;
inline constexpr uint32_t kMediaFixed = 12;
inline constexpr uint32_t kMediaImageFile = 1000;  // "Imagedatei"

// What the system reports about a drive; only displayed, never used for
// sector arithmetic (the LogicalGeometry of the DiskID sector is).
struct DriveGeometry {
  int64_t cylinders = 0;
  uint32_t media_type = kMediaUnknown;
  uint32_t tracks_per_cylinder = 0;
  uint32_t sectors_per_track = 0;
  uint32_t bytes_per_sector = 0;
};

class SectorDevice {
 public:
  virtual ~SectorDevice() = default;

  // Moves up to `length` bytes at `offset`. A transfer at or behind the end
  // moves 0 bytes without error; one that crosses the end is short.
  virtual IoResult Read(uint64_t offset, void* buffer, size_t length) = 0;
  virtual IoResult Write(uint64_t offset, const void* buffer, size_t length) = 0;

  // The medium length in bytes; nullopt when it cannot be determined.
  virtual std::optional<uint64_t> Length() const = 0;
  // The geometry for display; nullopt when the query fails (no medium).
  virtual std::optional<DriveGeometry> Geometry() const = 0;

  // Makes written data durable (fsync); returns the errno of a failure or 0.
  virtual int Flush() { return 0; }
  virtual bool ReadOnly() const { return false; }
  // Drops cached pages of the range so that following reads come from the
  // medium itself where the backend allows it (verification after writing).
  virtual void DropCache(uint64_t /*offset*/, uint64_t /*length*/) {}
  // Starts reading the range into the system's cache ahead of the reads
  // that follow, where the backend allows it (a hint: it changes nothing
  // and reports nothing), so that a copy's work overlaps the medium's.
  virtual void Prefetch(uint64_t /*offset*/, uint64_t /*length*/) {}
  // Reading back behind the writes while they go on (the check of a
  // restore): StartWriteback starts putting the range on the medium (a hint,
  // like Prefetch; false where the backend has no such call), and
  // ReadFromMedium reads it from there.
  virtual bool StartWriteback(uint64_t /*offset*/, uint64_t /*length*/) { return false; }
  // Reads the range as the medium holds it, never from the system's cache:
  // pages of the range still to be written are written first (POSIX: a
  // second descriptor with O_DIRECT). The read covers the whole kDirectUnit
  // units of the medium the range touches: `buffer` lies as far into its
  // unit of memory as `offset` into its unit of the medium, and the bytes
  // from the start of that unit to the end of the unit holding
  // buffer + length may be overwritten. May run on another thread while the
  // copy goes on with Read, Write and StartWriteback. EOPNOTSUPP where the
  // backend cannot (the default): then the check reads after Flush and
  // DropCache.
  virtual IoResult ReadFromMedium(uint64_t /*offset*/, void* /*buffer*/,
                                  size_t /*length*/) {
    return {0, EOPNOTSUPP};
  }

  // Write access on demand. A device opened with MediumAccess::kOnDemand
  // holds its medium as a reader does (other programs may read it, none may
  // write it) and writes only while it holds the writer's hold:
  // AcquireWrite takes it, waiting as `wait` says, ReleaseWrite flushes and
  // goes back to the reader's hold. AcquireWrite returns 0, EWOULDBLOCK (an
  // image file) or EBUSY (a device) when another program keeps the medium,
  // EBADF for a device open for reading only, else the errno of the
  // failure; the reader's hold stays after a failure. Without the writer's
  // hold Write fails with EBADF. A device opened for writing holds it from
  // the open on: AcquireWrite answers 0 and ReleaseWrite does nothing.
  virtual int AcquireWrite(const LockWait& /*wait*/) { return ReadOnly() ? EBADF : 0; }
  virtual void ReleaseWrite() {}
  // The system's own code (the Win32 error) behind the last errno
  // AcquireWrite returned; 0 where there is none.
  virtual uint32_t WriteRefusalNative() const { return 0; }
  // After ReleaseWrite: the system's own code of a failed notice to the
  // system that the medium's partition table may have changed (the writes
  // themselves are done); 0 when there was none or it worked.
  virtual uint32_t LayoutNoticeFailure() const { return 0; }
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_SECTOR_DEVICE_H_
