// A medium held in memory: a fixed row of bytes that never grows. The tests
// put every medium on one of these.
#ifndef SEKTORIX_CORE_DEVICE_MEMORY_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_MEMORY_DEVICE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/device/sector_device.h"

namespace sektorix {

class MemoryDevice : public SectorDevice {
 public:
  // A zero-filled medium of `size` bytes.
  explicit MemoryDevice(size_t size, bool read_only = false);
  // A medium holding `data`; its length is data.size() for good.
  explicit MemoryDevice(std::vector<uint8_t> data, bool read_only = false);

  // Reads at or behind the end move 0 bytes; a read crossing the end is
  // short. A write crossing the end is short; one at or behind the end is
  // refused with ENOSPC. Writes to a read-only medium fail with EBADF.
  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;

  // The data size, unless set_reported_length() replaced it.
  std::optional<uint64_t> Length() const override;
  // By default: image-file media type, 512 bytes per sector, CHS from the
  // length with 16 heads and 63 sectors per track.
  std::optional<DriveGeometry> Geometry() const override;
  int Flush() override;
  bool ReadOnly() const override { return read_only_; }
  void DropCache(uint64_t offset, uint64_t length) override;

  // What Length() and Geometry() report from now on (nullopt = query fails).
  // They only change what is reported, never the data or the transfers.
  void set_reported_length(std::optional<uint64_t> length) {
    length_override_ = true;
    reported_length_ = length;
  }
  void set_geometry(std::optional<DriveGeometry> geometry) {
    geometry_override_ = true;
    geometry_ = geometry;
  }
  void set_read_only(bool read_only) { read_only_ = read_only; }

  std::vector<uint8_t>& data() { return data_; }
  const std::vector<uint8_t>& data() const { return data_; }
  int flush_count() const { return flush_count_; }
  int drop_cache_count() const { return drop_cache_count_; }

 private:
  std::vector<uint8_t> data_;
  bool read_only_;
  bool length_override_ = false;
  std::optional<uint64_t> reported_length_;
  bool geometry_override_ = false;
  std::optional<DriveGeometry> geometry_;
  int flush_count_ = 0;
  int drop_cache_count_ = 0;
};

// The geometry shown for a medium without one of its own (image files): 16
// heads, 63 sectors per track, 512 bytes per sector, whole cylinders.
DriveGeometry DerivedGeometry(uint64_t length, uint32_t media_type);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_MEMORY_DEVICE_H_
