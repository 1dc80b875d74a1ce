#include "app/session.h"

#include <cerrno>
#include <utility>

#include "core/device/forwarding_device.h"

namespace sektorix {

// The open device as the session hands it out: every write is counted and
// leaves the device to be flushed.
class Session::CountingDevice : public ForwardingDevice {
 public:
  CountingDevice(std::unique_ptr<SectorDevice> inner, Session& session)
      : ForwardingDevice(std::move(inner)), session_(session) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    session_.last_transfer_ = inner().Read(offset, buffer, length);
    return session_.last_transfer_;
  }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    if (int error = session_.TakeWriteAccess(); error != 0) return {0, error};
    session_.dirty_ = true;
    const IoResult r = inner().Write(offset, buffer, length);
    session_.last_transfer_ = r;
    if (r.bytes > 0) ++session_.writes_;
    if (r.error == EROFS && !session_.read_only_) {
      // Write protection that showed only now (a switch on the adapter, a
      // policy): nothing more is offered for writing.
      session_.read_only_ = true;
      session_.write_refused_ = true;
      session_.refusal_ = EROFS;
      session_.refusal_native_ = r.native;
    }
    return r;
  }
  int Flush() override {
    session_.dirty_ = false;
    return inner().Flush();
  }
  // Taken and given back by the session alone.
  int AcquireWrite(const LockWait&) override { return session_.TakeWriteAccess(); }
  void ReleaseWrite() override {}

 private:
  Session& session_;
};

Session::Session(DeviceOpener opener) : opener_(std::move(opener)) {}

Session::~Session() { Close(); }

Session::Opening Session::Open(const std::string& path) {
  Opening result;
  if (device_ && !path.empty() && path == path_) {
    // The medium stays open from its selection on: an image file keeps its
    // lock and a block device its exclusive open, so that no other program
    // writes in between. Everything is read again through the same handle.
    FinishWrites();
    result.opened = true;
    result.kept = true;
    return result;
  }
  Close();
  OpenedDevice opened;
  if (!path.empty() && opener_) {
    opened = opener_(path);
  } else {
    opened.error = ENOENT;
  }
  if (!opened.device) {
    result.error = opened.error;
    result.native = opened.native;
    return result;
  }
  read_only_ = opened.read_only || opened.device->ReadOnly();
  write_refused_ = opened.write_refused;
  refusal_ = opened.refusal;
  refusal_native_ = opened.refusal_native;
  last_transfer_ = IoResult{};
  lci_backup_ = opened.lci_backup;
  device_ = std::make_unique<CountingDevice>(std::move(opened.device), *this);
  path_ = path;
  result.opened = true;
  return result;
}

void Session::Close() {
  if (device_) {
    FinishWrites();
    device_.reset();
  }
  read_only_ = false;
  write_refused_ = false;
  refusal_ = 0;
  refusal_native_ = 0;
  lci_backup_ = false;
  write_access_ = WriteAccess::kNone;
  path_.clear();
}

int Session::FinishWrites() {
  if (!device_) return 0;
  const int error = dirty_ ? device_->Flush() : 0;
  if (write_access_ == WriteAccess::kHeld) {
    SectorDevice& inner = static_cast<CountingDevice&>(*device_).inner();
    inner.ReleaseWrite();
    if (uint32_t failure = inner.LayoutNoticeFailure(); failure != 0) {
      layout_notice_failure_ = failure;
    }
  }
  write_access_ = WriteAccess::kNone;
  return error;
}

int Session::TakeWriteAccess() {
  if (!device_) return ENOENT;
  switch (write_access_) {
    case WriteAccess::kHeld:
      return 0;
    case WriteAccess::kRefused:
      return write_refusal_;
    case WriteAccess::kNone:
      break;
  }
  SectorDevice& inner = static_cast<CountingDevice&>(*device_).inner();
  write_refusal_ = inner.AcquireWrite(write_wait_);
  write_refusal_native_ = write_refusal_ != 0 ? inner.WriteRefusalNative() : 0;
  write_access_ = write_refusal_ == 0 ? WriteAccess::kHeld : WriteAccess::kRefused;
  return write_refusal_;
}

uint32_t Session::TakeLayoutNoticeFailure() {
  const uint32_t failure = layout_notice_failure_;
  layout_notice_failure_ = 0;
  return failure;
}

AreaMap Session::area_map() const {
  return AreaMap::Of(disk_id_sector_, geometry_, start_track_,
                     device_ ? device_->Length() : std::nullopt);
}

DvhdVolume Session::Dvhd() {
  return DvhdVolume(device_.get(), {disk_id_sector_, geometry_, start_track_},
                    area_map());
}

CpmVolume Session::Cpm(int drive) {
  return CpmVolume(device_.get(), CpmLayoutFor(geometry_, drive), area_map());
}

}  // namespace sektorix
