/*
 * Checks how the two erase calls fill a medium with 0xE5 in 1 MB blocks and what they report while
 * doing so. A test hands a device and a bulk buffer to an erase, then compares the result with
 * what the device or the progress callback saw. The recording device shows the order and offsets
 * of the writes, the memory device the bytes left behind, and the fault device how an erase ends
 * when a write fails.
 */
#include "core/medium/erase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/device/memory_device.h"
#include "tests/support/core/fault_device.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

constexpr uint64_t kMb = 1048576;

// A medium of any length that keeps no data: it records the writes and
// checks that every byte written is 0xE5.
class RecordingDevice : public SectorDevice {
 public:
  explicit RecordingDevice(uint64_t length) : length_(length) {}
  IoResult Read(uint64_t, void*, size_t) override { return {0, EIO}; }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    const auto* bytes = static_cast<const uint8_t*>(buffer);
    if (offset >= length_) return {0, ENOSPC};
    static const std::vector<uint8_t> e5(kMb, 0xE5);
    // The length test must come before memcmp, since e5 holds just 1 MB and a shorter buffer would
    // be read past its end. A write of another length therefore also clears all_e5_.
    all_e5_ = all_e5_ && length == kMb && std::memcmp(bytes, e5.data(), kMb) == 0;
    offsets_.push_back(offset);
    // A write that crosses the end is cut short without an error code.
    return {static_cast<size_t>(std::min<uint64_t>(length, length_ - offset)), 0};
  }
  std::optional<uint64_t> Length() const override { return length_; }
  std::optional<DriveGeometry> Geometry() const override { return std::nullopt; }

  uint64_t length_;
  bool all_e5_ = true;
  std::vector<uint64_t> offsets_;
};

TEST(EraseTest, CpmAreaBoundsOn488MbMedium) {
  RecordingDevice device(512483328);
  std::vector<uint8_t> bulk(32 * kMb);
  std::vector<uint32_t> remaining;
  EraseResult r = EraseCpmArea(device, {1015, 16, 63}, 488, bulk,
                               [&](uint32_t left) { remaining.push_back(left); });
  ASSERT_TRUE(r.ok());
  ASSERT_FALSE(device.offsets_.empty());
  // 5677056 is sector 11088, which is 11 tracks of 16 * 63 sectors, so the blocks start at about
  // 5.41 MB. The 481st then starts at 485.41 MB, below the 486 MB limit, and runs past it.
  EXPECT_EQ(device.offsets_.front(), 5677056u);
  EXPECT_LE(device.offsets_.back(), 486 * kMb);
  EXPECT_GT(device.offsets_.back() + kMb, 486 * kMb);
  EXPECT_EQ(device.offsets_.size(), 481u);
  EXPECT_EQ(r.blocks_written, 481u);
  for (size_t i = 1; i < device.offsets_.size(); ++i) {
    ASSERT_EQ(device.offsets_[i], device.offsets_[i - 1] + kMb);
  }
  EXPECT_TRUE(device.all_e5_);
  ASSERT_EQ(remaining.size(), 481u);
  EXPECT_EQ(remaining.front(), 486u - 5u);
  EXPECT_EQ(remaining.back(), 1u);  // the last block starts at 485.4 MB
  EXPECT_EQ(CpmEraseBarRange(488), 486u);
}

TEST(EraseTest, WholeMediumWritesEveryWholeMegabyte) {
  MemoryDevice medium(PatternBytes(5 * kMb + 700, 3));
  const std::vector<uint8_t> before = medium.data();
  std::vector<uint8_t> bulk(32 * kMb);
  std::vector<uint32_t> remaining;
  EraseResult r = EraseWholeMedium(medium, 5, bulk,
                                   [&](uint32_t left) { remaining.push_back(left); });
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(std::all_of(medium.data().begin(), medium.data().begin() + 5 * kMb,
                          [](uint8_t b) { return b == 0xE5; }));
  // The 700 bytes after the last whole megabyte must keep their pattern.
  EXPECT_TRUE(std::equal(before.begin() + 5 * kMb, before.end(),
                         medium.data().begin() + 5 * kMb));
  EXPECT_EQ(remaining, (std::vector<uint32_t>{4, 3, 2, 1, 0}));

  // Sector 0 comes last, so that no partition table stands half written.
  RecordingDevice recording(5 * kMb);
  ASSERT_TRUE(EraseWholeMedium(recording, 5, bulk).ok());
  EXPECT_EQ(recording.offsets_,
            (std::vector<uint64_t>{1 * kMb, 2 * kMb, 3 * kMb, 4 * kMb, 0}));
}

TEST(EraseTest, FailedWriteStopsAndIsReported) {
  MemoryDevice inner(PatternBytes(40 * kMb, 5));
  std::vector<uint8_t> bulk(32 * kMb);
  {
    // MB 1, 2 written, MB 3 fails (MB 0 comes last).
    FaultDevice device(&inner);
    device.FailNthWrite(3, EIO);
    EraseResult r = EraseWholeMedium(device, 40, bulk);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failed_at_mb, 3u);
    EXPECT_EQ(r.error, EIO);
    EXPECT_EQ(r.blocks_written, 2u);
    // The failed attempt is counted too, so 3 shows that nothing was written after it.
    EXPECT_EQ(device.writes(), 3);
  }
  {
    FaultDevice device(&inner);
    // The area starts at sector 11 * 16 * 32 = 5632, and the block from 19.75 to 20.75 MB is the
    // first to touch 20 MB. failed_at_mb drops the fraction.
    device.FailRange(20 * kMb, 1, FaultDevice::kWrites);
    EraseResult r = EraseCpmArea(device, {500, 16, 32}, 40, bulk);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.failed_at_mb, 19u);  // drive C: starts at 2.75 MB; block 19.75 MB
  }
  // 1000 bytes cannot hold one 1 MB block.
  std::vector<uint8_t> small(1000);
  EXPECT_TRUE(EraseWholeMedium(inner, 40, small).bad_buffer);
}

}  // namespace
}  // namespace sektorix
