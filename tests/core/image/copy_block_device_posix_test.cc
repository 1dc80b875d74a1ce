// The comparing restore on a real block device (a loop device; root).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/device/block_device.h"
#include "core/image/copy.h"
#include "core/image/lci.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

namespace sektorix {
namespace {

constexpr uint64_t kMb = kMegabyte;
constexpr LogicalGeometry kGeo32{500, 16, 32};

std::vector<uint8_t> ReadBacking(const std::string& path, uint64_t offset, size_t n) {
  std::vector<uint8_t> bytes(n);
  const int fd = open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  EXPECT_EQ(pread(fd, bytes.data(), n, static_cast<off_t>(offset)),
            static_cast<ssize_t>(n));
  close(fd);
  return bytes;
}

// The device's page cache still holds a megabyte that changed on the medium
// behind it (here: in the loop device's image, written past the device).
// The comparison must see the change and write the megabyte; compared with
// the stale cache it would be skipped.
TEST(ComparingRestoreOnBlockDeviceTest, AStaleCacheDoesNotPassForTheMedium) {
  LoopDevice loop(40 * kMb);
  if (!loop.ok()) GTEST_SKIP() << loop.skip_reason();
  const std::string dir = TempDir();
  const std::string image = dir + "/c.LCI";
  std::vector<uint8_t> data = PatternBytes(16 * kMb, 50);
  std::memcpy(data.data() + data.size() - 5, "RWT C", 5);
  ASSERT_TRUE(WriteFile(image, data));
  const ImageSpan span = RestoreSpan(ImageTarget::kDriveC, kGeo32, 16 * kMb, true);
  std::vector<uint8_t> bulk(4 * kMb);

  auto opened = BlockDevice::Open(loop.path(), false);
  ASSERT_TRUE(opened.device) << opened.error;
  BlockDevice& device = *opened.device;
  ASSERT_TRUE(RestoreFromFile(device, span, image, bulk).ok());
  // Read MB 2 through the device: now it is in the device's cache.
  const uint64_t at = span.DeviceOffset() + 2 * kMb + 4096;
  uint8_t cached = 0;
  ASSERT_EQ(device.Read(at, &cached, 1).bytes, 1u);
  ASSERT_EQ(cached, data[2 * kMb + 4096]);

  // Changed behind the device's back.
  const uint8_t changed = static_cast<uint8_t>(cached ^ 0xFF);
  const int fd = open(loop.backing().c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(pwrite(fd, &changed, 1, static_cast<off_t>(at)), 1);
  ASSERT_EQ(fsync(fd), 0);
  close(fd);
  uint8_t seen = 0;
  ASSERT_EQ(device.Read(at, &seen, 1).bytes, 1u);
  if (seen != cached) GTEST_SKIP() << "the device's cache followed the change";

  PcReaderOpen file = PcFileReader::Open(image);
  ASSERT_TRUE(file.reader);
  PassDigests written;
  CopyResult r =
      RestoreFromFile(device, span, *file.reader, bulk, RestoreOptions{}, &written);
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
  EXPECT_EQ(r.mb_written, 1u);
  EXPECT_EQ(r.mb_unchanged, 15u);
  EXPECT_EQ(ReadBacking(loop.backing(), at, 1)[0], cached);
  // The one megabyte written is read back from the medium: behind the
  // writes, or by the check after the copy.
  r = VerifyWrittenPasses(device, span, written, file.reader.get(), bulk);
  EXPECT_TRUE(r.ok()) << static_cast<int>(r.status);
  EXPECT_EQ(r.mb_total, written.CountToCheck());
  EXPECT_EQ(written.Count(), 1u);
}

}  // namespace
}  // namespace sektorix
