#include "tests/support/core/counting_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "tests/support/core/fault_device.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// What was moved counts, not what was asked: a read across the end moves
// less, a failed call nothing; a range gets only the bytes inside it.
TEST(CountingDeviceTest, CountsBytesMovedInAllAndPerRange) {
  MemoryDevice memory(8192);
  FaultDevice faulty(&memory);
  faulty.FailNthWrite(2);
  auto counts = std::make_shared<DeviceCounts>();
  counts->AddRange("middle", 2048, 2048);
  CountingDevice device(&faulty, counts);
  std::vector<uint8_t> buffer(4096, 0xAB);

  EXPECT_EQ(device.Read(0, buffer.data(), 4096).bytes, 4096u);     // 2048 inside
  EXPECT_EQ(device.Read(7168, buffer.data(), 4096).bytes, 1024u);  // short at the end
  EXPECT_TRUE(device.Write(3584, buffer.data(), 1024).ok());       // 512 inside
  EXPECT_EQ(device.Write(2048, buffer.data(), 512).error, EIO);    // moves nothing
  EXPECT_EQ(device.Flush(), 0);
  device.DropCache(0, 8192);

  EXPECT_EQ(counts->read, (TransferTally{2, 5120}));
  EXPECT_EQ(counts->written, (TransferTally{2, 1024}));
  EXPECT_EQ(counts->flushes, 1u);
  EXPECT_EQ(counts->drop_caches, 1u);
  const DeviceCounts::RangeCounts middle = counts->Range("middle");
  EXPECT_EQ(middle.read, (TransferTally{1, 2048}));
  EXPECT_EQ(middle.written, (TransferTally{1, 512}));
  EXPECT_EQ(counts->ReadBytesIn(3072, 1024), 1024u);
  EXPECT_EQ(counts->WrittenBytesIn(0, 4096), 512u);
  ASSERT_EQ(counts->transfers.size(), 4u);
  EXPECT_EQ(counts->transfers[3].bytes, 0u);

  // A second wrapper (the medium opened again) counts into the same tally.
  CountingDevice again(&memory, counts);
  again.Read(0, buffer.data(), 512);
  EXPECT_EQ(counts->read.calls, 3u);
  counts->Reset();
  EXPECT_EQ(counts->read, TransferTally{});
  EXPECT_EQ(counts->Range("middle").read, TransferTally{});
  EXPECT_TRUE(counts->transfers.empty());
}

TEST(CountingDeviceTest, NamesTheAreasOfAMap) {
  const AreaMap map = AreaMap::Of(1031, {500, 16, 32}, 2, uint64_t{128} * 1048576);
  DeviceCounts counts;
  counts.AddAreas(map);
  const DeviceCounts::RangeCounts c = counts.Range("C:");
  EXPECT_EQ(c.offset, map.range(Area::kCpmC).first * 512);
  EXPECT_EQ(c.length, 16u * 1048576);
  EXPECT_EQ(counts.Range("DVHD-Verzeichnis").length, 8u * 512);
}

}  // namespace
}  // namespace sektorix
