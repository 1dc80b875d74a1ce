#include "core/device/block_device.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

TEST(BlockDeviceTest, RefusesAnythingButABlockDevice) {
  std::string dir = TempDir();
  ASSERT_TRUE(WriteFile(dir + "/file.img", std::vector<uint8_t>(4096)));
  struct Case {
    std::string path;
    int error;
  };
  for (const Case& c : {Case{dir + "/file.img", ENOTBLK}, Case{dir, ENOTBLK},
                        Case{"/dev/null", ENOTBLK}, Case{dir + "/missing", ENOENT}}) {
    for (bool read_only : {false, true}) {
      auto opened = BlockDevice::Open(c.path, read_only);
      EXPECT_FALSE(opened.device) << c.path;
      EXPECT_EQ(opened.error, c.error) << c.path;
    }
  }
}

// Opt-in: SEKTORIX_TEST_BLOCK_DEVICE names a block device (e.g. a loop
// device over an image) that is opened for reading only and measured.
TEST(BlockDeviceTest, MeasuresARealDevice) {
  const char* path = std::getenv("SEKTORIX_TEST_BLOCK_DEVICE");
  if (path == nullptr) GTEST_SKIP() << "SEKTORIX_TEST_BLOCK_DEVICE not set";
  auto opened = BlockDevice::Open(path, true);
  ASSERT_TRUE(opened.device) << opened.error;
  BlockDevice& device = *opened.device;
  std::optional<uint64_t> length = device.Length();
  ASSERT_TRUE(length);
  std::optional<DriveGeometry> geometry = device.Geometry();
  ASSERT_TRUE(geometry);
  EXPECT_GE(geometry->bytes_per_sector, 512u);
  EXPECT_GT(geometry->tracks_per_cylinder, 0u);
  EXPECT_GT(geometry->sectors_per_track, 0u);

  std::vector<uint8_t> buffer(1024, 0xEE);
  EXPECT_EQ(device.Read(*length - 512, buffer.data(), 1024).bytes, 512u);
  IoResult end = device.Read(*length, buffer.data(), 512);
  EXPECT_TRUE(end.ok());
  EXPECT_EQ(end.bytes, 0u);
  EXPECT_EQ(device.Write(0, buffer.data(), 512).error, EBADF);
  device.DropCache(0, *length);
}

}  // namespace
}  // namespace sektorix
