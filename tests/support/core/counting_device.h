// A device wrapper for tests that counts what crosses it: reads and writes
// (calls and bytes), flushes and cache drops, in all and per named range of
// the medium. The counts live in a DeviceCounts of their own, so that one
// tally can follow the medium across the program's reopenings (one wrapper
// per opening, all counting into the same DeviceCounts).
//
// Usage:
//   auto counts = std::make_shared<DeviceCounts>();
//   counts->AddRange("C:", 11088 * 512, 16 * kMegabyte);   // optional
//   CountingDevice device(&memory, counts);
//   ... run the flow on `device` ...
//   counts->read.bytes, counts->written.calls, counts->Range("C:").read.bytes
//   counts->transfers: every read and write in order (offset, length, bytes)
//   counts->Reset();  // zero again; the ranges stay
#ifndef SEKTORIX_TESTS_SUPPORT_CORE_COUNTING_DEVICE_H_
#define SEKTORIX_TESTS_SUPPORT_CORE_COUNTING_DEVICE_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/device/forwarding_device.h"
#include "core/medium/area_map.h"

namespace sektorix {

// Calls made and bytes they moved (as the device answered, short or not;
// a failed call counts as a call of 0 bytes).
struct TransferTally {
  uint64_t calls = 0;
  uint64_t bytes = 0;
  bool operator==(const TransferTally&) const = default;
};

struct DeviceCounts {
  struct Transfer {
    bool write = false;
    uint64_t offset = 0;
    size_t length = 0;  // asked for
    size_t bytes = 0;   // moved
  };
  // A part of the medium counted on its own: the bytes moved inside it, and
  // the calls that moved at least one byte inside it.
  struct RangeCounts {
    std::string name;
    uint64_t offset = 0;
    uint64_t length = 0;
    TransferTally read;
    TransferTally written;
  };

  TransferTally read;
  TransferTally written;
  uint64_t flushes = 0;
  uint64_t drop_caches = 0;
  std::vector<Transfer> transfers;
  std::vector<RangeCounts> ranges;

  // Counts [offset, offset + length) as `name` from now on.
  void AddRange(const std::string& name, uint64_t offset, uint64_t length);
  // The five areas of the map under the names "DVHD-Verzeichnis",
  // "DVHD-Daten", "C:", "D:", "E:" (empty areas are left out).
  void AddAreas(const AreaMap& map);
  // The counts of a range added before; an empty one for an unknown name.
  RangeCounts Range(const std::string& name) const;
  // Zeroes every count and drops the log; the ranges stay.
  void Reset();

  // The bytes read, and written, in [offset, offset + length) according to
  // the log: to tell which megabytes a flow touched.
  uint64_t ReadBytesIn(uint64_t offset, uint64_t length) const;
  uint64_t WrittenBytesIn(uint64_t offset, uint64_t length) const;

  void Count(bool write, uint64_t offset, size_t length, const IoResult& result);
};

class CountingDevice : public ForwardingDevice {
 public:
  // Owns the device underneath.
  explicit CountingDevice(std::unique_ptr<SectorDevice> inner,
                          std::shared_ptr<DeviceCounts> counts = nullptr);
  // Borrows it; it must outlive the wrapper.
  explicit CountingDevice(SectorDevice* inner,
                          std::shared_ptr<DeviceCounts> counts = nullptr);

  IoResult Read(uint64_t offset, void* buffer, size_t length) override;
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override;
  int Flush() override;
  void DropCache(uint64_t offset, uint64_t length) override;

  DeviceCounts& counts() { return *counts_; }
  const std::shared_ptr<DeviceCounts>& shared_counts() const { return counts_; }

 private:
  std::shared_ptr<DeviceCounts> counts_;
};

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_SUPPORT_CORE_COUNTING_DEVICE_H_
