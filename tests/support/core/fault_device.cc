/*
 * Every transfer first takes its number, then meets the planned errors, and only when none applies
 * reaches the wrapped device, perhaps with a shortened length. Both outcomes end in Log, which
 * keeps the length the caller asked for, so a short transfer shows in the result alone.
 */
#include "tests/support/core/fault_device.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace sektorix {

FaultDevice::FaultDevice(std::unique_ptr<SectorDevice> inner)
    : ForwardingDevice(std::move(inner)) {}

FaultDevice::FaultDevice(SectorDevice* inner) : ForwardingDevice(inner) {}

int FaultDevice::PlannedError(bool write, int count, uint64_t offset,
                              size_t length) const {
  // A fault planned by number wins over a range, and of two for the same number the one added
  // first counts.
  for (const NthFault& fault : write ? fail_write_ : fail_read_) {
    if (fault.n == count) return fault.error;
  }
  // An empty transfer touches no byte, so no range can hit it; a numbered fault still does.
  if (length == 0) return 0;
  // Ends saturate instead of wrapping: 512 bytes at UINT64_MAX - 10 would otherwise end at 501 and
  // miss every range up there.
  uint64_t end = offset + length < offset ? UINT64_MAX : offset + length;
  for (const RangeFault& range : fail_ranges_) {
    if (!(range.direction & (write ? kWrites : kReads))) continue;
    uint64_t range_end = range.offset + range.length < range.offset
                             ? UINT64_MAX
                             : range.offset + range.length;
    // Both ends are exclusive: a range from 512 on hits 1024 bytes at 0, but not 512 bytes at 0.
    if (offset < range_end && range.offset < end) return range.error;
  }
  return 0;
}

size_t FaultDevice::PlannedLength(bool write, int count, size_t length) const {
  for (const NthShort& planned : write ? short_write_ : short_read_) {
    // Half rounds down, so 1 byte becomes 0; a plan above the request is cut to it, as the buffer
    // holds no more.
    if (planned.n == count) return std::min(length, planned.bytes.value_or(length / 2));
  }
  return length;
}

IoResult FaultDevice::Log(bool write, uint64_t offset, size_t length, IoResult result) {
  transfers_.push_back({write, offset, length, result});
  return result;
}

IoResult FaultDevice::Read(uint64_t offset, void* buffer, size_t length) {
  int count = ++reads_;
  if (int error = PlannedError(false, count, offset, length)) {
    return Log(false, offset, length, {0, error});
  }
  return Log(false, offset, length,
             inner().Read(offset, buffer, PlannedLength(false, count, length)));
}

IoResult FaultDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  int count = ++writes_;
  if (int error = PlannedError(true, count, offset, length)) {
    return Log(true, offset, length, {0, error});
  }
  return Log(true, offset, length,
             inner().Write(offset, buffer, PlannedLength(true, count, length)));
}

std::optional<uint64_t> FaultDevice::Length() const {
  // The flag is separate from the value so that a test can also report nullopt.
  return length_override_ ? reported_length_ : inner().Length();
}

std::optional<DriveGeometry> FaultDevice::Geometry() const {
  return geometry_override_ ? geometry_ : inner().Geometry();
}

int FaultDevice::Flush() {
  ++flushes_;
  if (flush_error_ != 0) return flush_error_;
  return inner().Flush();
}

void FaultDevice::DropCache(uint64_t offset, uint64_t length) {
  ++drop_caches_;
  inner().DropCache(offset, length);
}

// The length and geometry overrides are no faults here and stay in force.
void FaultDevice::ClearFaults() {
  fail_read_.clear();
  fail_write_.clear();
  fail_ranges_.clear();
  short_read_.clear();
  short_write_.clear();
  flush_error_ = 0;
}

}  // namespace sektorix
