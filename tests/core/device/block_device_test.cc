#include "core/device/block_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/device/image_file_device.h"
#include "core/device/open_medium.h"
#include "core/device/pc_files.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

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

// A real block device: SEKTORIX_TEST_BLOCK_DEVICE when set (opened for
// reading only), else a loop device over a sparse image (root, CI).
TEST(BlockDeviceTest, MeasuresARealDevice) {
  LoopDevice loop(128000000);
  const char* given = std::getenv("SEKTORIX_TEST_BLOCK_DEVICE");
  if (given == nullptr && !loop.ok()) GTEST_SKIP() << loop.skip_reason();
  const std::string path = given != nullptr ? given : loop.path();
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

class LoopDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!loop_.ok()) GTEST_SKIP() << loop_.skip_reason();
  }
  LoopDevice loop_{128000000};
};

// BLKGETSIZE64, BLKSSZGET and HDIO_GETGEO (or the geometry derived from the
// length where the device has none).
TEST_F(LoopDeviceTest, SizeAndGeometryComeFromTheDevice) {
  auto opened = BlockDevice::Open(loop_.path(), false);
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_EQ(opened.device->Length(), 128000000u);
  std::optional<DriveGeometry> g = opened.device->Geometry();
  ASSERT_TRUE(g);
  EXPECT_EQ(g->bytes_per_sector, 512u);
  EXPECT_EQ(g->media_type, kMediaFixed);  // a loop device is not removable
  ASSERT_GT(g->tracks_per_cylinder * g->sectors_per_track, 0u);
  EXPECT_EQ(g->cylinders,
            static_cast<int64_t>(128000000 / (uint64_t{g->tracks_per_cylinder} *
                                              g->sectors_per_track * 512)));
  EXPECT_FALSE(opened.device->ReadOnly());
}

// A writer holds the device alone: its exclusive open (O_EXCL) refuses
// every other exclusive open, its flock every other reader and writer, with
// EBUSY (also through OpenMedium, which does not fall back to reading).
TEST_F(LoopDeviceTest, AWriterIsAloneReadersShare) {
  const LockWait now{std::chrono::milliseconds(0), {}};
  {
    auto held = BlockDevice::Open(loop_.path(), false, now);
    ASSERT_TRUE(held.device) << held.error;
    for (bool read_only : {false, true}) {
      auto second = BlockDevice::Open(loop_.path(), read_only, now);
      EXPECT_FALSE(second.device);
      EXPECT_EQ(second.error, EBUSY);
    }
    const int fd = open(loop_.path().c_str(), O_RDONLY | O_EXCL);
    EXPECT_LT(fd, 0);
    EXPECT_EQ(errno, EBUSY);
    if (fd >= 0) close(fd);
    OpenedMedium medium = OpenMedium(loop_.path(), now);
    EXPECT_FALSE(medium.device);
    EXPECT_EQ(medium.error, EBUSY);
  }
  auto reader = BlockDevice::Open(loop_.path(), true, now);
  ASSERT_TRUE(reader.device);
  EXPECT_TRUE(BlockDevice::Open(loop_.path(), true, now).device);
  EXPECT_EQ(BlockDevice::Open(loop_.path(), false, now).error, EBUSY);
  reader.device.reset();
  EXPECT_TRUE(BlockDevice::Open(loop_.path(), false, now).device);
}

// The loop device and the image behind it are one medium: a writer through
// either path keeps out every other program through the other, readers
// share; the image cannot be replaced by a PC file while the device is
// open.
TEST_F(LoopDeviceTest, TheImageBehindIsLockedWithTheDevice) {
  const LockWait now{std::chrono::milliseconds(0), {}};
  {
    auto device = BlockDevice::Open(loop_.path(), false, now);
    ASSERT_TRUE(device.device) << device.error;
    EXPECT_EQ(ImageFileDevice::Open(loop_.backing(), true, now).error, EWOULDBLOCK);
    EXPECT_TRUE(IsOpenMediumFile(loop_.backing()));
  }
  EXPECT_FALSE(IsOpenMediumFile(loop_.backing()));
  {
    auto image = ImageFileDevice::Open(loop_.backing(), false, now);
    ASSERT_TRUE(image.device);
    EXPECT_EQ(BlockDevice::Open(loop_.path(), true, now).error, EBUSY);
  }
  auto image = ImageFileDevice::Open(loop_.backing(), true, now);
  ASSERT_TRUE(image.device);
  EXPECT_TRUE(BlockDevice::Open(loop_.path(), true, now).device);
  EXPECT_EQ(BlockDevice::Open(loop_.path(), false, now).error, EBUSY);
}

// On demand (the window): a reader until write access is taken; then the
// exclusive open and the exclusive locks of the device and its image, and
// back to a reader when it is given back.
TEST_F(LoopDeviceTest, WriteAccessOnDemandTakesTheExclusiveOpen) {
  const LockWait now{std::chrono::milliseconds(0), {}};
  auto shown = BlockDevice::Open(loop_.path(), MediumAccess::kOnDemand, now);
  ASSERT_TRUE(shown.device) << shown.error;
  SectorDevice& device = *shown.device;
  const uint8_t byte = 0xA5;
  EXPECT_EQ(device.Write(0, &byte, 1).error, EBADF);
  EXPECT_TRUE(BlockDevice::Open(loop_.path(), true, now).device);
  EXPECT_EQ(BlockDevice::Open(loop_.path(), false, now).error, EBUSY);
  {
    auto reader = ImageFileDevice::Open(loop_.backing(), true, now);
    ASSERT_TRUE(reader.device);
    EXPECT_EQ(device.AcquireWrite(now), EBUSY);
    // Refused: the exclusive open was given up again.
    const int fd = open(loop_.path().c_str(), O_RDONLY | O_EXCL);
    EXPECT_GE(fd, 0);
    if (fd >= 0) close(fd);
  }
  ASSERT_EQ(device.AcquireWrite(now), 0);
  EXPECT_EQ(open(loop_.path().c_str(), O_RDONLY | O_EXCL), -1);
  EXPECT_EQ(errno, EBUSY);
  EXPECT_EQ(BlockDevice::Open(loop_.path(), true, now).error, EBUSY);
  EXPECT_EQ(ImageFileDevice::Open(loop_.backing(), true, now).error, EWOULDBLOCK);
  EXPECT_EQ(device.Write(0, &byte, 1).bytes, 1u);
  device.ReleaseWrite();
  EXPECT_EQ(device.Write(0, &byte, 1).error, EBADF);
  EXPECT_TRUE(BlockDevice::Open(loop_.path(), true, now).device);
  char first = 0;
  std::ifstream(loop_.backing(), std::ios::binary).get(first);
  EXPECT_EQ(static_cast<uint8_t>(first), byte);
}

// After a write and Flush (fsync) the bytes are in the image behind the
// device, read there past the loop device.
TEST_F(LoopDeviceTest, FlushPutsTheWriteIntoTheBackingFile) {
  auto opened = BlockDevice::Open(loop_.path(), false);
  ASSERT_TRUE(opened.device);
  const std::vector<uint8_t> data = PatternBytes(4096, 17);
  IoResult w = opened.device->Write(1031 * 512, data.data(), data.size());
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w.bytes, data.size());
  EXPECT_EQ(opened.device->Flush(), 0);
  std::ifstream backing(loop_.backing(), std::ios::binary);
  backing.seekg(1031 * 512);
  std::vector<uint8_t> back(data.size());
  backing.read(reinterpret_cast<char*>(back.data()),
               static_cast<std::streamsize>(back.size()));
  EXPECT_TRUE(back == data);
  // Read back through the device after its cache was dropped.
  opened.device->DropCache(0, 128000000);
  std::vector<uint8_t> again(data.size());
  EXPECT_EQ(opened.device->Read(1031 * 512, again.data(), again.size()).bytes,
            again.size());
  EXPECT_TRUE(again == data);
}

}  // namespace
}  // namespace sektorix
