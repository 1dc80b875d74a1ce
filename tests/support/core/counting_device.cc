/*
 * Passes each call to the device underneath and books its outcome in a DeviceCounts. Count enters
 * a transfer in three places: the total for its direction, the log, and each named range it moved
 * bytes in. The wrappers share the DeviceCounts, so the numbers outlive a single wrapper.
 */
#include "tests/support/core/counting_device.h"

#include <algorithm>
#include <utility>

namespace sektorix {
namespace {

// The bytes [a, a + n) and [b, b + m) share.
uint64_t Shared(uint64_t a, uint64_t n, uint64_t b, uint64_t m) {
  // 1024 bytes at 0 and 2048 bytes at 512 share 512 to 1024, that is 512 bytes. For disjoint
  // ranges `to` does not exceed `from`, and the unsigned difference would wrap without the test.
  const uint64_t from = std::max(a, b);
  const uint64_t to = std::min(a + n, b + m);
  return to > from ? to - from : 0;
}

}  // namespace

// Ranges may overlap, and each then counts the shared bytes. Transfers made before the range was
// added are not in its tallies, though the log still has them.
void DeviceCounts::AddRange(const std::string& name, uint64_t offset, uint64_t length) {
  RangeCounts range;
  range.name = name;
  range.offset = offset;
  range.length = length;
  ranges.push_back(range);
}

void DeviceCounts::AddAreas(const AreaMap& map) {
  // Indexed by the value of Area, so the names must keep the order of that enum.
  static constexpr const char* kNames[kAreaCount] = {"DVHD-Verzeichnis", "DVHD-Daten",
                                                     "C:", "D:", "E:"};
  for (Area area : kAllAreas) {
    const SectorRange& r = map.range(area);
    if (r.empty()) continue;
    AddRange(kNames[static_cast<size_t>(area)], r.first * kSectorSize,
             r.count * kSectorSize);
  }
}

// Returns a copy, which does not follow later transfers; ask again after the flow. Of several
// ranges with one name the first is found.
DeviceCounts::RangeCounts DeviceCounts::Range(const std::string& name) const {
  for (const RangeCounts& r : ranges) {
    if (r.name == name) return r;
  }
  RangeCounts none;
  none.name = name;
  return none;
}

void DeviceCounts::Reset() {
  read = {};
  written = {};
  flushes = 0;
  drop_caches = 0;
  transfers.clear();
  for (RangeCounts& r : ranges) {
    r.read = {};
    r.written = {};
  }
}

// Bytes read twice count twice, so the result can exceed `length`.
uint64_t DeviceCounts::ReadBytesIn(uint64_t offset, uint64_t length) const {
  uint64_t n = 0;
  for (const Transfer& t : transfers) {
    if (!t.write) n += Shared(t.offset, t.bytes, offset, length);
  }
  return n;
}

uint64_t DeviceCounts::WrittenBytesIn(uint64_t offset, uint64_t length) const {
  uint64_t n = 0;
  for (const Transfer& t : transfers) {
    if (t.write) n += Shared(t.offset, t.bytes, offset, length);
  }
  return n;
}

void DeviceCounts::Count(bool write, uint64_t offset, size_t length,
                         const IoResult& result) {
  const size_t moved = result.ok() ? result.bytes : 0;
  TransferTally& all = write ? written : read;
  ++all.calls;
  all.bytes += moved;
  transfers.push_back({write, offset, length, moved});
  for (RangeCounts& r : ranges) {
    // Goes by the bytes moved, not those asked for: a write of 4096 at 0 that moved 2048 does not
    // touch a range starting at 2048. A failed call shows in the totals but in no range.
    const uint64_t inside = Shared(offset, moved, r.offset, r.length);
    if (inside == 0) continue;
    TransferTally& tally = write ? r.written : r.read;
    ++tally.calls;
    tally.bytes += inside;
  }
}

// Without counts from the caller the wrapper makes its own, so counts() has something to refer to
// either way.
CountingDevice::CountingDevice(std::unique_ptr<SectorDevice> inner,
                               std::shared_ptr<DeviceCounts> counts)
    : ForwardingDevice(std::move(inner)),
      counts_(counts ? std::move(counts) : std::make_shared<DeviceCounts>()) {}

CountingDevice::CountingDevice(SectorDevice* inner, std::shared_ptr<DeviceCounts> counts)
    : ForwardingDevice(inner),
      counts_(counts ? std::move(counts) : std::make_shared<DeviceCounts>()) {}

IoResult CountingDevice::Read(uint64_t offset, void* buffer, size_t length) {
  // The device answers first, because the tally needs its result, which the caller gets unchanged.
  const IoResult r = inner().Read(offset, buffer, length);
  counts_->Count(false, offset, length, r);
  return r;
}

IoResult CountingDevice::Write(uint64_t offset, const void* buffer, size_t length) {
  const IoResult r = inner().Write(offset, buffer, length);
  counts_->Count(true, offset, length, r);
  return r;
}

int CountingDevice::Flush() {
  // Counted whether or not the flush succeeds. Flushes and cache drops are not in the transfer
  // log.
  ++counts_->flushes;
  return inner().Flush();
}

void CountingDevice::DropCache(uint64_t offset, uint64_t length) {
  ++counts_->drop_caches;
  inner().DropCache(offset, length);
}

}  // namespace sektorix
