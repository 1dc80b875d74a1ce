// A window onto part of another device: offsets are shifted by `offset` and
// transfers end at `length`. Serves to open a complete LCI backup, whose
// medium data begin behind 256 leading bytes, as a medium of its own.
#ifndef SEKTORIX_CORE_DEVICE_WINDOW_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_WINDOW_DEVICE_H_

#include <cerrno>
#include <memory>

#include "core/device/sector_device.h"

namespace sektorix {

class WindowDevice : public SectorDevice {
 public:
  // Reads only: writes fail with EBADF when `read_only`.
  WindowDevice(std::unique_ptr<SectorDevice> inner, uint64_t offset, uint64_t length,
               bool read_only = true);

  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;
  std::optional<uint64_t> Length() const override { return length_; }
  // The image-file geometry derived from the window's length.
  std::optional<DriveGeometry> Geometry() const override;
  int Flush() override { return inner_->Flush(); }
  bool ReadOnly() const override { return read_only_ || inner_->ReadOnly(); }
  void DropCache(uint64_t offset, uint64_t length) override;
  void Prefetch(uint64_t offset, uint64_t length) override {
    inner_->Prefetch(offset_ + offset, length);
  }
  bool StartWriteback(uint64_t offset, uint64_t length) override {
    return !ReadOnly() && inner_->StartWriteback(offset_ + offset, length);
  }
  IoResult ReadFromMedium(uint64_t offset, void* buffer, size_t length) override {
    if (offset >= length_) return {};
    return inner_->ReadFromMedium(offset_ + offset, buffer, Clamp(offset, length));
  }
  int AcquireWrite(const LockWait& wait) override {
    return read_only_ ? EBADF : inner_->AcquireWrite(wait);
  }
  void ReleaseWrite() override { inner_->ReleaseWrite(); }

 private:
  size_t Clamp(uint64_t offset, size_t length) const;

  std::unique_ptr<SectorDevice> inner_;
  uint64_t offset_;
  uint64_t length_;
  bool read_only_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_WINDOW_DEVICE_H_
