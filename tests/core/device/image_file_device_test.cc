/*
 * Runs the image-file backend against real files in a temporary directory and checks what it
 * returns and what ends up on disk. The fixture writes an image of 4196 bytes and keeps the same
 * bytes in memory as the expected state. Tests that write apply the same change to that copy,
 * close the device and then compare the whole file. Failures are checked as errno values, since
 * callers tell a refused, full or unsuitable medium apart by them.
 */
#include "core/device/image_file_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "core/device/open_medium.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

class ImageFileDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    path_ = dir_ + "/medium.img";
    contents_ = PatternBytes(4096 + 100);  // not a whole number of sectors
    // A fatal failure here keeps the test body from running, so no test works on an image that was
    // not written.
    ASSERT_TRUE(WriteFile(path_, contents_));
  }

  std::string dir_;
  std::string path_;
  std::vector<uint8_t> contents_;
};

TEST_F(ImageFileDeviceTest, ReadsAreShortAtTheEndThenEmpty) {
  auto opened = ImageFileDevice::Open(path_, false);
  ASSERT_TRUE(opened.device) << opened.error;
  ImageFileDevice& device = *opened.device;
  EXPECT_EQ(device.Length(), contents_.size());
  EXPECT_FALSE(device.ReadOnly());

  std::vector<uint8_t> buffer(512);
  IoResult first = device.Read(512, buffer.data(), 512);
  EXPECT_TRUE(first.ok());
  ASSERT_EQ(first.bytes, 512u);
  EXPECT_TRUE(std::equal(buffer.begin(), buffer.end(), contents_.begin() + 512));

  // The image ends at 4096 + 100 = 4196, so only 100 of the 512 bytes asked for exist; a short
  // count is success, not an error.
  IoResult tail = device.Read(4096, buffer.data(), 512);
  EXPECT_TRUE(tail.ok());
  EXPECT_EQ(tail.bytes, 100u);

  // The exact end, a huge offset, and one where offset + 512 wraps around to 511, which a check by
  // plain addition would take for a place inside the file.
  for (uint64_t offset : {uint64_t{4196}, uint64_t{1} << 62, UINT64_MAX}) {
    IoResult end = device.Read(offset, buffer.data(), 512);
    EXPECT_TRUE(end.ok()) << offset;
    EXPECT_EQ(end.bytes, 0u) << offset;
  }
}

TEST_F(ImageFileDeviceTest, WritesStayInsideTheFile) {
  {
    // The inner block closes the device before the file is read back and compared.
    auto opened = ImageFileDevice::Open(path_, false);
    ASSERT_TRUE(opened.device) << opened.error;
    ImageFileDevice& device = *opened.device;
    std::vector<uint8_t> sector = PatternBytes(512, 9);

    EXPECT_EQ(device.Write(1024, sector.data(), 512).bytes, 512u);
    // 4196 - 4000 = 196 bytes still fit; the rest is dropped instead of growing the file.
    IoResult crossing = device.Write(4000, sector.data(), 512);
    EXPECT_TRUE(crossing.ok());
    EXPECT_EQ(crossing.bytes, 196u);
    // With no byte fitting, a write reports ENOSPC, unlike a read at the same offset, which
    // succeeds with 0 bytes.
    IoResult behind = device.Write(4196, sector.data(), 512);
    EXPECT_EQ(behind.error, ENOSPC);
    EXPECT_EQ(behind.bytes, 0u);
    // Here offset + 512 wraps to 510, so a wrong bounds check would overwrite the start of the
    // image.
    EXPECT_EQ(device.Write(UINT64_MAX - 1, sector.data(), 512).error, ENOSPC);
    EXPECT_EQ(device.Flush(), 0);
    device.DropCache(0, 4196);

    std::copy(sector.begin(), sector.end(), contents_.begin() + 1024);
    std::copy(sector.begin(), sector.begin() + 196, contents_.begin() + 4000);
  }
  EXPECT_EQ(ReadFile(path_), contents_);
}

TEST_F(ImageFileDeviceTest, ReadOnlyOpenRefusesWrites) {
  auto opened = ImageFileDevice::Open(path_, true);
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_TRUE(opened.device->ReadOnly());
  std::vector<uint8_t> sector(512, 0x11);
  EXPECT_EQ(opened.device->Write(0, sector.data(), 512).error, EBADF);
  std::vector<uint8_t> buffer(512);
  EXPECT_EQ(opened.device->Read(0, buffer.data(), 512).bytes, 512u);
  opened.device.reset();
  EXPECT_EQ(ReadFile(path_), contents_);
}

TEST_F(ImageFileDeviceTest, SparseFileReadsZeros) {
  std::string sparse = dir_ + "/sparse.img";
  int fd = open(sparse.c_str(), O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // Extends the empty file without writing data; the hole has to read as zeros.
  ASSERT_EQ(ftruncate(fd, 128000000), 0);
  close(fd);

  auto opened = ImageFileDevice::Open(sparse, false);
  ASSERT_TRUE(opened.device);
  EXPECT_EQ(opened.device->Length(), 128000000u);
  // Filled with 0xFF so that the zeros expected below can only come from the read.
  std::vector<uint8_t> buffer(512, 0xFF);
  ASSERT_EQ(opened.device->Read(1031 * 512, buffer.data(), 512).bytes, 512u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(512, 0));
  std::optional<DriveGeometry> geometry = opened.device->Geometry();
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->media_type, kMediaImageFile);
  // 128000000 / 516096 rounds down to 248 cylinders; the last 8192 bytes belong to no full
  // cylinder, yet Length() counts them.
  EXPECT_EQ(geometry->cylinders, 128000000 / (16 * 63 * 512));
  EXPECT_EQ(geometry->tracks_per_cylinder, 16u);
  EXPECT_EQ(geometry->sectors_per_track, 63u);
  EXPECT_EQ(geometry->bytes_per_sector, 512u);
}

// The read past the cache (the check behind a restore's writes) brings what
// was just written, at any offset, touches only the whole units of memory
// the range lies in, is short at the end, and refuses a buffer that does
// not lie in its unit as the offset does.
TEST_F(ImageFileDeviceTest, ReadsFromTheMediumInWholeUnits) {
  const std::vector<uint8_t> data = PatternBytes(3 * kDirectUnit + 100, 7);
  ASSERT_TRUE(WriteFile(path_, data));
  auto opened = ImageFileDevice::Open(path_, false);
  ASSERT_TRUE(opened.device) << opened.error;
  ImageFileDevice& device = *opened.device;
  std::vector<uint8_t> written = data;
  written[5000] ^= 0xFF;  // in the cache only, not yet on the disk
  ASSERT_EQ(device.Write(5000, &written[5000], 1).bytes, 1u);

  std::vector<uint8_t> memory(8 * kDirectUnit);
  const auto address = reinterpret_cast<uintptr_t>(memory.data());
  // Rounds up to a unit boundary and leaves at least one byte more than a unit in front as a
  // guard: an address 16 past a boundary gives two units less 16.
  uint8_t* units = memory.data() + kDirectUnit + (kDirectUnit - address % kDirectUnit);
  struct Case {
    uint64_t offset;
    size_t length;
    size_t bytes;
  };
  for (const Case& c :
       {Case{0, kDirectUnit, kDirectUnit}, Case{256, 8000, 8000}, Case{4095, 2, 2},
        Case{data.size() - 50, kDirectUnit, 50}, Case{data.size(), 512, 0}}) {
    SCOPED_TRACE(c.offset);
    std::fill(memory.begin(), memory.end(), 0xAA);
    // The buffer gets the same position within its unit as the offset has in the file, which the
    // direct read requires.
    uint8_t* buffer = units + c.offset % kDirectUnit;
    const IoResult r = device.ReadFromMedium(c.offset, buffer, c.length);
    // Skipping leaves the whole test, including the misplaced buffer below.
    if (r.error == EOPNOTSUPP) GTEST_SKIP() << "no direct reads here";
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.bytes, c.bytes);
    EXPECT_TRUE(std::equal(buffer, buffer + c.bytes, written.begin() + c.offset));
    // Nothing outside the units the range lies in.
    const size_t end =
        (c.offset % kDirectUnit + c.length + kDirectUnit - 1) / kDirectUnit * kDirectUnit;
    EXPECT_TRUE(std::all_of(memory.data(), units, [](uint8_t b) { return b == 0xAA; }));
    EXPECT_TRUE(std::all_of(units + end, memory.data() + memory.size(),
                            [](uint8_t b) { return b == 0xAA; }));
  }
  uint8_t* misplaced = units + 100;
  EXPECT_EQ(device.ReadFromMedium(256, misplaced, 512).error, EINVAL);
}

TEST_F(ImageFileDeviceTest, OpenFailuresCarryTheirErrno) {
  EXPECT_EQ(ImageFileDevice::Open(dir_ + "/missing.img", false).error, ENOENT);
  EXPECT_EQ(ImageFileDevice::Open(dir_, false).error, EISDIR);
  // A plain read-only open() of a directory succeeds on POSIX, so this error needs a check of the
  // file's kind.
  EXPECT_EQ(ImageFileDevice::Open(dir_, true).error, EISDIR);
  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Must not block on the FIFO.
  auto opened = ImageFileDevice::Open(fifo, true);
  EXPECT_FALSE(opened.device);
  EXPECT_EQ(opened.error, EINVAL);
}

TEST_F(ImageFileDeviceTest, WriteProtectedFileOpensReadOnly) {
  if (geteuid() == 0) GTEST_SKIP() << "permission bits do not stop root";
  ASSERT_EQ(chmod(path_.c_str(), 0444), 0);
  OpenedMedium opened = OpenMedium(path_);
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_TRUE(opened.read_only);
  EXPECT_TRUE(opened.write_refused);
  EXPECT_TRUE(opened.device->ReadOnly());
}

}  // namespace
}  // namespace sektorix
