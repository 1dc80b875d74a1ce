// A device that passes every call on to another device: the base of the
// wrappers that watch, count or change some of the calls (the session's
// write tally, the tests' counting and fault devices). A wrapper overrides
// only what it changes, so that a call SectorDevice gains reaches the
// device underneath through every wrapper once it is passed on here.
//
//   class Tally : public ForwardingDevice {
//    public:
//     using ForwardingDevice::ForwardingDevice;
//     IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
//       ++writes;
//       return inner().Write(offset, buffer, length);
//     }
//     int writes = 0;
//   };
//   Tally tally(std::move(device));   // owns it; Tally tally(&device) borrows it
#ifndef SEKTORIX_CORE_DEVICE_FORWARDING_DEVICE_H_
#define SEKTORIX_CORE_DEVICE_FORWARDING_DEVICE_H_

#include <memory>
#include <optional>
#include <utility>

#include "core/device/sector_device.h"

namespace sektorix {

class ForwardingDevice : public SectorDevice {
 public:
  // Owns (or shares) the device underneath.
  explicit ForwardingDevice(std::shared_ptr<SectorDevice> inner)
      : held_(std::move(inner)), inner_(held_.get()) {}
  // Borrows it; it must outlive the wrapper.
  explicit ForwardingDevice(SectorDevice* inner) : inner_(inner) {}

  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    return inner_->Read(offset, buffer, length);
  }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    return inner_->Write(offset, buffer, length);
  }
  std::optional<uint64_t> Length() const override { return inner_->Length(); }
  std::optional<DriveGeometry> Geometry() const override { return inner_->Geometry(); }
  int Flush() override { return inner_->Flush(); }
  bool ReadOnly() const override { return inner_->ReadOnly(); }
  void DropCache(uint64_t offset, uint64_t length) override {
    inner_->DropCache(offset, length);
  }
  void Prefetch(uint64_t offset, uint64_t length) override {
    inner_->Prefetch(offset, length);
  }
  bool StartWriteback(uint64_t offset, uint64_t length) override {
    return inner_->StartWriteback(offset, length);
  }
  bool RefetchFromMedium(uint64_t offset, uint64_t length) override {
    return inner_->RefetchFromMedium(offset, length);
  }
  int AcquireWrite(const LockWait& wait) override { return inner_->AcquireWrite(wait); }
  void ReleaseWrite() override { inner_->ReleaseWrite(); }
  uint32_t WriteRefusalNative() const override { return inner_->WriteRefusalNative(); }
  uint32_t LayoutNoticeFailure() const override { return inner_->LayoutNoticeFailure(); }

  SectorDevice& inner() const { return *inner_; }

 private:
  std::shared_ptr<SectorDevice> held_;
  SectorDevice* inner_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_FORWARDING_DEVICE_H_
