/*
 * Pins down how the in-memory medium treats its bounds, its read-only mode and its replaceable
 * geometry and length. Transfers across the end are cut short; at or behind it a read succeeds
 * with 0 bytes, while a write fails with ENOSPC. The tests compare data() directly to see which
 * bytes moved.
 */
#include "core/device/memory_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

TEST(MemoryDeviceTest, ReadsStopAtTheEnd) {
  MemoryDevice device(PatternBytes(2048));
  std::vector<uint8_t> buffer(1024, 0xEE);

  // 2048 - 1536 leaves 512 of the 1024 bytes asked for.
  IoResult crossing = device.Read(1536, buffer.data(), 1024);
  EXPECT_TRUE(crossing.ok());
  EXPECT_EQ(crossing.bytes, 512u);
  EXPECT_TRUE(
      std::equal(buffer.begin(), buffer.begin() + 512, device.data().begin() + 1536));
  EXPECT_EQ(buffer[512], 0xEE);  // nothing written past what was read

  // For the last offset, adding 512 wraps around to 501, which must not pass for a place inside
  // the medium.
  for (uint64_t offset : {uint64_t{2048}, uint64_t{1} << 40, UINT64_MAX - 10}) {
    IoResult at_end = device.Read(offset, buffer.data(), 512);
    EXPECT_TRUE(at_end.ok()) << offset;
    EXPECT_EQ(at_end.bytes, 0u) << offset;
  }
}

TEST(MemoryDeviceTest, WritesNeverGrowTheMedium) {
  MemoryDevice device(2048);
  std::vector<uint8_t> sector = PatternBytes(512, 7);

  IoResult inside = device.Write(512, sector.data(), 512);
  EXPECT_TRUE(inside.ok());
  EXPECT_EQ(inside.bytes, 512u);
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), device.data().begin() + 512));

  // 256 bytes remain from 1792 to the end at 2048.
  IoResult crossing = device.Write(1792, sector.data(), 512);
  EXPECT_TRUE(crossing.ok());
  EXPECT_EQ(crossing.bytes, 256u);

  for (uint64_t offset : {uint64_t{2048}, UINT64_MAX - 10}) {
    IoResult behind = device.Write(offset, sector.data(), 512);
    EXPECT_EQ(behind.error, ENOSPC) << offset;
    EXPECT_EQ(behind.bytes, 0u) << offset;
  }
  EXPECT_EQ(device.data().size(), 2048u);
  EXPECT_EQ(device.Length(), 2048u);
}

TEST(MemoryDeviceTest, ReadOnlyRefusesWrites) {
  MemoryDevice device(PatternBytes(1024), /*read_only=*/true);
  std::vector<uint8_t> before = device.data();
  std::vector<uint8_t> sector(512, 0x55);
  IoResult result = device.Write(0, sector.data(), 512);
  EXPECT_EQ(result.error, EBADF);
  EXPECT_EQ(device.data(), before);
  EXPECT_TRUE(device.ReadOnly());
}

TEST(MemoryDeviceTest, GeometryAndLengthCanBeReplaced) {
  // Three full cylinders of 16 * 63 sectors plus one spare sector, which the rounded-down cylinder
  // count leaves out.
  MemoryDevice device(size_t{16} * 63 * 512 * 3 + 512);
  std::optional<DriveGeometry> geometry = device.Geometry();
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->cylinders, 3);
  EXPECT_EQ(geometry->tracks_per_cylinder, 16u);
  EXPECT_EQ(geometry->sectors_per_track, 63u);
  EXPECT_EQ(geometry->bytes_per_sector, 512u);
  EXPECT_EQ(geometry->media_type, kMediaImageFile);

  device.set_geometry(std::nullopt);
  device.set_reported_length(uint64_t{5} << 30);
  EXPECT_FALSE(device.Geometry());
  EXPECT_EQ(device.Length(), uint64_t{5} << 30);
  // nullopt makes the length unknown, which is not the same as a length of 0.
  device.set_reported_length(std::nullopt);
  EXPECT_FALSE(device.Length());
  // Transfers keep the real size.
  std::vector<uint8_t> buffer(512);
  // Reading at the true end gives nothing, whatever length was reported.
  EXPECT_EQ(device.Read(device.data().size(), buffer.data(), 512).bytes, 0u);
}

}  // namespace
}  // namespace sektorix
