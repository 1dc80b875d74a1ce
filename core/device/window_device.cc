/*
 * Clamp cuts reads and writes to the window, then they go to the owned inner device with the
 * window's start added, so its short transfers and errors come back unchanged.
 */
#include "core/device/window_device.h"

#include <algorithm>
#include <cerrno>

#include "core/device/memory_device.h"

namespace sektorix {

WindowDevice::WindowDevice(std::unique_ptr<SectorDevice> inner, uint64_t offset,
                           uint64_t length, bool read_only)
    : inner_(std::move(inner)), offset_(offset), length_(length), read_only_(read_only) {}

size_t WindowDevice::Clamp(uint64_t offset, size_t length) const {
  if (offset >= length_) return 0;
  // The subtraction cannot wrap, since offset is below length_ here; with length_ 1000, 512 bytes
  // at 800 become 200.
  return static_cast<size_t>(std::min<uint64_t>(length, length_ - offset));
}

IoResult WindowDevice::Read(uint64_t offset, void* buffer, size_t length) {
  const size_t n = Clamp(offset, length);
  if (n == 0) return {0, 0};
  return inner_->Read(offset_ + offset, buffer, n);
}

IoResult WindowDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  if (ReadOnly()) return {0, EBADF};
  const size_t n = Clamp(offset, length);
  // At or past the end a write reports ENOSPC, while a read gives 0 bytes and no error.
  if (n == 0) return {0, ENOSPC};
  return inner_->Write(offset_ + offset, buffer, n);
}

std::optional<DriveGeometry> WindowDevice::Geometry() const {
  return DerivedGeometry(length_, kMediaImageFile);
}

void WindowDevice::DropCache(uint64_t offset, uint64_t length) {
  inner_->DropCache(offset_ + offset, length);
}

}  // namespace sektorix
