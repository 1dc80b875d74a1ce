// The abstract medium: a row of bytes addressed by byte offset, moved in any
// length. Logical sectors are 512 bytes; offset = sector * 512 everywhere.
#ifndef SEKTORIX_CORE_DEVICE_SECTOR_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_SECTOR_DEVICE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace sektorix {

inline constexpr uint32_t kSectorSize = 512;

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
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_SECTOR_DEVICE_H_
