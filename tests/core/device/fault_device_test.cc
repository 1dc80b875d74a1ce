/*
 * Checks a device wrapper that makes chosen transfers fail or fall short, picked by their number
 * or byte range, and that keeps a log of what was asked of it. Faults are armed first and
 * transfers then issued in a fixed order, since the numbered faults depend on how many calls went
 * before. Where a test keeps hold of the wrapped memory device, it looks at the bytes there to see
 * what really moved.
 */
#include "tests/support/core/fault_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

TEST(FaultDeviceTest, FailsTheNthTransferAndCountsAll) {
  MemoryDevice memory(PatternBytes(4096));
  FaultDevice device(&memory);
  device.FailNthRead(2);
  device.FailNthWrite(1, ENOSPC);
  std::vector<uint8_t> buffer(512);

  EXPECT_EQ(device.Read(0, buffer.data(), 512).bytes, 512u);
  IoResult failed = device.Read(0, buffer.data(), 512);
  EXPECT_EQ(failed.error, EIO);
  EXPECT_EQ(failed.bytes, 0u);
  EXPECT_TRUE(device.Read(0, buffer.data(), 512).ok());

  std::vector<uint8_t> before = memory.data();
  EXPECT_EQ(device.Write(0, buffer.data(), 512).error, ENOSPC);
  EXPECT_EQ(memory.data(), before);  // a failed write moves nothing
  EXPECT_TRUE(device.Write(0, buffer.data(), 512).ok());

  // Three reads have gone by, so this hits the fourth. The totals below include failed transfers:
  // 4 reads and 2 writes.
  device.FailNextRead(EACCES);
  EXPECT_EQ(device.Read(0, buffer.data(), 512).error, EACCES);
  EXPECT_EQ(device.reads(), 4);
  EXPECT_EQ(device.writes(), 2);
  ASSERT_EQ(device.transfers().size(), 6u);
  // Reads and writes share one log in call order: entries 0 to 2 are reads, entry 3 is the refused
  // write.
  EXPECT_TRUE(device.transfers()[3].write);
  EXPECT_EQ(device.transfers()[3].result.error, ENOSPC);
}

TEST(FaultDeviceTest, FailsTransfersTouchingARange) {
  FaultDevice device(MakeMemoryDevice(8192));
  device.FailRange(1024, 512, FaultDevice::kWrites);
  std::vector<uint8_t> buffer(1024);
  struct Case {
    uint64_t offset;
    size_t length;
    bool fails;
  };
  // The range covers bytes 1024 to 1535. 0+1024 ends just before it, 1535+1 hits its last byte,
  // 1536 is the first byte behind it, and a length of 0 touches nothing even at its start.
  for (const Case& c : {Case{0, 1024, false}, Case{512, 1024, true}, Case{1535, 1, true},
                        Case{1536, 512, false}, Case{1024, 0, false}}) {
    EXPECT_EQ(device.Write(c.offset, buffer.data(), c.length).error, c.fails ? EIO : 0)
        << c.offset << "+" << c.length;
    EXPECT_TRUE(device.Read(c.offset, buffer.data(), c.length).ok());
  }
}

TEST(FaultDeviceTest, ShortensTheNthTransfer) {
  MemoryDevice memory(4096);
  FaultDevice device(&memory);
  // With no byte count given, half the request goes through: 256 of 512 bytes.
  device.ShortNthWrite(1);
  device.ShortNthRead(2, 0);
  std::vector<uint8_t> sector = PatternBytes(512, 3);

  IoResult half = device.Write(0, sector.data(), 512);
  EXPECT_TRUE(half.ok());
  EXPECT_EQ(half.bytes, 256u);
  EXPECT_EQ(memory.data()[255], sector[255]);
  EXPECT_EQ(memory.data()[256], 0);  // the second half never reached the medium

  std::vector<uint8_t> buffer(512);
  EXPECT_EQ(device.Read(0, buffer.data(), 512).bytes, 512u);
  EXPECT_EQ(device.Read(0, buffer.data(), 512).bytes, 0u);
}

TEST(FaultDeviceTest, ReplacesGeometryLengthAndFlush) {
  FaultDevice device(MakeMemoryDevice(4096));
  EXPECT_EQ(device.Length(), 4096u);
  EXPECT_EQ(device.Flush(), 0);
  device.set_geometry(std::nullopt);
  device.set_reported_length(uint64_t{1} << 33);
  device.FailFlush(EIO);
  EXPECT_FALSE(device.Geometry());
  EXPECT_EQ(device.Length(), uint64_t{1} << 33);
  EXPECT_EQ(device.Flush(), EIO);
  // The refused flush counts too.
  EXPECT_EQ(device.flushes(), 2);
  device.ClearFaults();
  EXPECT_EQ(device.Flush(), 0);
}

}  // namespace
}  // namespace sektorix
