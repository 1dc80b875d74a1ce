/*
 * Serves reads and writes from a byte vector and works out a disk geometry from its size.
 * Transfers are clipped against the vector's real size, while Length() and Geometry() answer from
 * an override once one is set, so the reported size and the reachable bytes may differ. Flush()
 * and DropCache() only count their calls.
 */
#include "core/device/memory_device.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace sektorix {

DriveGeometry DerivedGeometry(uint64_t length, uint32_t media_type) {
  constexpr uint32_t kHeads = 16;
  constexpr uint32_t kSectorsPerTrack = 63;
  DriveGeometry geometry;
  // The division drops a partial cylinder. With 512-byte sectors a cylinder is 16 * 63 * 512 =
  // 516096 bytes, so 1 MiB gives 2 and anything shorter than a cylinder gives 0.
  geometry.cylinders =
      static_cast<int64_t>(length / (uint64_t{kHeads} * kSectorsPerTrack * kSectorSize));
  geometry.media_type = media_type;
  geometry.tracks_per_cylinder = kHeads;
  geometry.sectors_per_track = kSectorsPerTrack;
  geometry.bytes_per_sector = kSectorSize;
  return geometry;
}

MemoryDevice::MemoryDevice(size_t size, bool read_only)
    : data_(size, 0), read_only_(read_only) {}

MemoryDevice::MemoryDevice(std::vector<uint8_t> data, bool read_only)
    : data_(std::move(data)), read_only_(read_only) {}

IoResult MemoryDevice::Read(uint64_t offset, void* buffer, size_t length) {
  if (offset >= data_.size() || length == 0) return {};
  // The offset is below the size here, so the subtraction cannot wrap, and offset + length, which
  // could overflow, is never formed.
  size_t n = std::min<uint64_t>(length, data_.size() - offset);
  std::memcpy(buffer, data_.data() + offset, n);
  return {n, 0};
}

IoResult MemoryDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  // Tested before the length, so even an empty write fails on a read-only medium.
  if (read_only_) return {0, EBADF};
  if (length == 0) return {};
  if (offset >= data_.size()) return {0, ENOSPC};
  size_t n = std::min<uint64_t>(length, data_.size() - offset);
  std::memcpy(data_.data() + offset, buffer, n);
  return {n, 0};
}

std::optional<uint64_t> MemoryDevice::Length() const {
  if (length_override_) return reported_length_;
  return data_.size();
}

std::optional<DriveGeometry> MemoryDevice::Geometry() const {
  if (geometry_override_) return geometry_;
  return DerivedGeometry(data_.size(), kMediaImageFile);
}

int MemoryDevice::Flush() {
  ++flush_count_;
  return 0;
}

void MemoryDevice::DropCache(uint64_t /*offset*/, uint64_t /*length*/) {
  ++drop_cache_count_;
}

}  // namespace sektorix
