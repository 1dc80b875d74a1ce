// A device wrapper for tests: passes transfers on to another device and
// makes chosen ones fail or come back short. Counts what passes.
#ifndef SEKTORIX_TESTS_SUPPORT_CORE_FAULT_DEVICE_H_
#define SEKTORIX_TESTS_SUPPORT_CORE_FAULT_DEVICE_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/device/forwarding_device.h"

namespace sektorix {

class FaultDevice : public ForwardingDevice {
 public:
  enum Direction : int { kReads = 1, kWrites = 2, kBoth = 3 };

  struct Transfer {
    bool write = false;
    uint64_t offset = 0;
    size_t length = 0;
    IoResult result;
  };

  // Owns the device underneath.
  explicit FaultDevice(std::unique_ptr<SectorDevice> inner);
  // Borrows it; it must outlive the wrapper.
  explicit FaultDevice(SectorDevice* inner);

  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;
  std::optional<uint64_t> Length() const override;
  std::optional<DriveGeometry> Geometry() const override;
  int Flush() override;
  void DropCache(uint64_t offset, uint64_t length) override;
  // No read-back behind the writes: the check reads through Read, where the
  // planned faults are.
  bool StartWriteback(uint64_t, uint64_t) override { return false; }
  bool RefetchFromMedium(uint64_t, uint64_t) override { return false; }

  // The n-th read or write (counted from 1 since construction, failed ones
  // included) fails with `error` and moves nothing.
  void FailNthRead(int n, int error = EIO) { fail_read_.push_back({n, error}); }
  void FailNthWrite(int n, int error = EIO) { fail_write_.push_back({n, error}); }
  void FailNextRead(int error = EIO) { FailNthRead(reads_ + 1, error); }
  void FailNextWrite(int error = EIO) { FailNthWrite(writes_ + 1, error); }
  // Every transfer of `direction` that touches [offset, offset + length)
  // fails with `error` and moves nothing.
  void FailRange(uint64_t offset, uint64_t length, Direction direction = kBoth,
                 int error = EIO) {
    fail_ranges_.push_back({offset, length, direction, error});
  }
  // The n-th read or write moves only `bytes` (default: half the request);
  // a short write passes only those bytes on.
  void ShortNthRead(int n, std::optional<size_t> bytes = std::nullopt) {
    short_read_.push_back({n, bytes});
  }
  void ShortNthWrite(int n, std::optional<size_t> bytes = std::nullopt) {
    short_write_.push_back({n, bytes});
  }
  // Flush() reports `error` (0 = pass on to the device underneath).
  void FailFlush(int error) { flush_error_ = error; }
  // Length()/Geometry() report these instead of the device's values.
  void set_reported_length(std::optional<uint64_t> length) {
    length_override_ = true;
    reported_length_ = length;
  }
  void set_geometry(std::optional<DriveGeometry> geometry) {
    geometry_override_ = true;
    geometry_ = geometry;
  }
  // Drops every planned fault; counts and the transfer log stay.
  void ClearFaults();

  int reads() const { return reads_; }
  int writes() const { return writes_; }
  int flushes() const { return flushes_; }
  int drop_caches() const { return drop_caches_; }
  // Every read and write in order, with its outcome.
  const std::vector<Transfer>& transfers() const { return transfers_; }
  void ClearLog() { transfers_.clear(); }

 private:
  struct NthFault {
    int n;
    int error;
  };
  struct NthShort {
    int n;
    std::optional<size_t> bytes;
  };
  struct RangeFault {
    uint64_t offset;
    uint64_t length;
    Direction direction;
    int error;
  };

  // The errno planned for this transfer, or 0.
  int PlannedError(bool write, int count, uint64_t offset, size_t length) const;
  // The shortened length planned for this transfer, or `length`.
  size_t PlannedLength(bool write, int count, size_t length) const;
  IoResult Log(bool write, uint64_t offset, size_t length, IoResult result);

  std::vector<NthFault> fail_read_;
  std::vector<NthFault> fail_write_;
  std::vector<RangeFault> fail_ranges_;
  std::vector<NthShort> short_read_;
  std::vector<NthShort> short_write_;
  int flush_error_ = 0;
  bool length_override_ = false;
  std::optional<uint64_t> reported_length_;
  bool geometry_override_ = false;
  std::optional<DriveGeometry> geometry_;
  int reads_ = 0;
  int writes_ = 0;
  int flushes_ = 0;
  int drop_caches_ = 0;
  std::vector<Transfer> transfers_;
};

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_SUPPORT_CORE_FAULT_DEVICE_H_
