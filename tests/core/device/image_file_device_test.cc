#include "core/device/image_file_device.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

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

  IoResult tail = device.Read(4096, buffer.data(), 512);
  EXPECT_TRUE(tail.ok());
  EXPECT_EQ(tail.bytes, 100u);

  for (uint64_t offset : {uint64_t{4196}, uint64_t{1} << 62, UINT64_MAX}) {
    IoResult end = device.Read(offset, buffer.data(), 512);
    EXPECT_TRUE(end.ok()) << offset;
    EXPECT_EQ(end.bytes, 0u) << offset;
  }
}

TEST_F(ImageFileDeviceTest, WritesStayInsideTheFile) {
  {
    auto opened = ImageFileDevice::Open(path_, false);
    ASSERT_TRUE(opened.device) << opened.error;
    ImageFileDevice& device = *opened.device;
    std::vector<uint8_t> sector = PatternBytes(512, 9);

    EXPECT_EQ(device.Write(1024, sector.data(), 512).bytes, 512u);
    IoResult crossing = device.Write(4000, sector.data(), 512);
    EXPECT_TRUE(crossing.ok());
    EXPECT_EQ(crossing.bytes, 196u);
    IoResult behind = device.Write(4196, sector.data(), 512);
    EXPECT_EQ(behind.error, ENOSPC);
    EXPECT_EQ(behind.bytes, 0u);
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
  ASSERT_EQ(ftruncate(fd, 128000000), 0);
  close(fd);

  auto opened = ImageFileDevice::Open(sparse, false);
  ASSERT_TRUE(opened.device);
  EXPECT_EQ(opened.device->Length(), 128000000u);
  std::vector<uint8_t> buffer(512, 0xFF);
  ASSERT_EQ(opened.device->Read(1031 * 512, buffer.data(), 512).bytes, 512u);
  EXPECT_EQ(buffer, std::vector<uint8_t>(512, 0));
  std::optional<DriveGeometry> geometry = opened.device->Geometry();
  ASSERT_TRUE(geometry);
  EXPECT_EQ(geometry->media_type, kMediaImageFile);
  EXPECT_EQ(geometry->cylinders, 128000000 / (16 * 63 * 512));
  EXPECT_EQ(geometry->tracks_per_cylinder, 16u);
  EXPECT_EQ(geometry->sectors_per_track, 63u);
  EXPECT_EQ(geometry->bytes_per_sector, 512u);
}

TEST_F(ImageFileDeviceTest, OpenFailuresCarryTheirErrno) {
  EXPECT_EQ(ImageFileDevice::Open(dir_ + "/missing.img", false).error, ENOENT);
  EXPECT_EQ(ImageFileDevice::Open(dir_, false).error, EISDIR);
  EXPECT_EQ(ImageFileDevice::Open(dir_, true).error, EISDIR);
  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Must not block on the FIFO.
  auto opened = ImageFileDevice::Open(fifo, true);
  EXPECT_FALSE(opened.device);
  EXPECT_EQ(opened.error, EINVAL);
}

TEST_F(ImageFileDeviceTest, OpenMediumChoosesTheBackendByFileKind) {
  OpenedMedium image = OpenMedium(path_);
  ASSERT_TRUE(image.device) << image.error;
  EXPECT_FALSE(image.read_only);
  EXPECT_EQ(image.device->Geometry()->media_type, kMediaImageFile);
  image.device.reset();  // its exclusive lock would keep the next open out

  OpenedMedium read_only = OpenMediumReadOnly(path_);
  ASSERT_TRUE(read_only.device);
  EXPECT_TRUE(read_only.read_only);
  EXPECT_FALSE(read_only.write_refused);
  EXPECT_TRUE(read_only.device->ReadOnly());

  std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    int error;
  };
  for (const Case& c : {Case{dir_, EISDIR}, Case{fifo, EINVAL},
                        Case{dir_ + "/missing", ENOENT}, Case{"", ENOENT}}) {
    OpenedMedium failed = OpenMedium(c.path);
    EXPECT_FALSE(failed.device) << c.path;
    EXPECT_EQ(failed.error, c.error) << c.path;
    EXPECT_EQ(OpenMediumReadOnly(c.path).error, c.error) << c.path;
  }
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

struct FallbackCase {
  const char* name;
  int first_error;   // 0 = the read-write open succeeds
  int second_error;  // 0 = the read-only open succeeds
  int calls;
  bool device;
  bool read_only;
  int error;
};

class FallbackTest : public ::testing::TestWithParam<FallbackCase> {};

TEST_P(FallbackTest, RetriesReadOnlyOnlyAfterAWriteRefusal) {
  const FallbackCase& c = GetParam();
  std::vector<bool> modes;
  OpenedMedium result = OpenWithReadOnlyFallback([&](bool read_only) {
    modes.push_back(read_only);
    int error = read_only ? c.second_error : c.first_error;
    if (error != 0) return OpenResult<SectorDevice>{nullptr, error};
    return OpenResult<SectorDevice>{MakeMemoryDevice(512, read_only), 0};
  });
  ASSERT_EQ(static_cast<int>(modes.size()), c.calls);
  EXPECT_FALSE(modes[0]);
  if (c.calls == 2) {
    EXPECT_TRUE(modes[1]);
  }
  EXPECT_EQ(result.device != nullptr, c.device);
  EXPECT_EQ(result.read_only, c.read_only);
  EXPECT_EQ(result.write_refused, c.read_only);
  EXPECT_EQ(result.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, FallbackTest,
    ::testing::Values(FallbackCase{"ReadWrite", 0, 0, 1, true, false, 0},
                      FallbackCase{"Eacces", EACCES, 0, 2, true, true, 0},
                      FallbackCase{"Eperm", EPERM, 0, 2, true, true, 0},
                      FallbackCase{"Erofs", EROFS, 0, 2, true, true, 0},
                      FallbackCase{"BothRefused", EACCES, EACCES, 2, false, false,
                                   EACCES},
                      FallbackCase{"Busy", EBUSY, 0, 1, false, false, EBUSY},
                      FallbackCase{"Missing", ENOENT, 0, 1, false, false, ENOENT},
                      FallbackCase{"NoMedium", ENOMEDIUM, 0, 1, false, false, ENOMEDIUM}),
    [](const ::testing::TestParamInfo<FallbackCase>& param_info) {
      return std::string(param_info.param.name);
    });

}  // namespace
}  // namespace sektorix
