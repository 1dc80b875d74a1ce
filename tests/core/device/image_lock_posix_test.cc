// The lock of an image file: shared for readers, exclusive for a writer, a
// wait with one notice, EWOULDBLOCK when it cannot be had.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "core/device/image_file_device.h"
#include "core/device/open_medium.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

using std::chrono::milliseconds;

LockWait Wait(int ms, int* notices = nullptr) {
  LockWait wait;
  wait.timeout = milliseconds(ms);
  if (notices != nullptr) wait.on_wait = [notices] { ++*notices; };
  return wait;
}

class ImageLockTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(WriteFile(path_, PatternBytes(8192))); }
  std::string path_ = TempDir() + "/medium.img";
};

// A second open of the file (another open file description, as another
// program has) against the first one.
TEST_F(ImageLockTest, ReadersShareAWriterIsAlone) {
  struct Case {
    bool holder_reads;
    bool opener_reads;
    bool opens;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, false, false},
                        Case{false, true, false}, Case{false, false, false}}) {
    SCOPED_TRACE(std::string(c.holder_reads ? "reader" : "writer") + " holds, " +
                 (c.opener_reads ? "reader" : "writer") + " opens");
    auto holder = ImageFileDevice::Open(path_, c.holder_reads, Wait(0));
    ASSERT_TRUE(holder.device) << holder.error;
    int notices = 0;
    const auto start = std::chrono::steady_clock::now();
    auto second = ImageFileDevice::Open(path_, c.opener_reads, Wait(150, &notices));
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(second.device != nullptr, c.opens);
    if (c.opens) {
      EXPECT_EQ(notices, 0);
    } else {
      EXPECT_EQ(second.error, EWOULDBLOCK);
      EXPECT_EQ(notices, 1);
      EXPECT_GE(waited, milliseconds(150));
    }
  }
  // Released with its device: the next writer gets the file at once.
  auto writer = ImageFileDevice::Open(path_, false, Wait(0));
  EXPECT_TRUE(writer.device) << writer.error;
}

// Write access on demand: the window's device is a reader until it takes
// write access, and the writer only until it gives it back.
TEST_F(ImageLockTest, WriteAccessOnDemandIsTakenAndGivenBack) {
  auto shown = ImageFileDevice::Open(path_, MediumAccess::kOnDemand, Wait(0));
  ASSERT_TRUE(shown.device) << shown.error;
  SectorDevice& device = *shown.device;
  const uint8_t byte = 0x5A;
  auto others = [&](bool read_only) {
    return ImageFileDevice::Open(path_, read_only, Wait(0)).device != nullptr;
  };
  EXPECT_EQ(device.Write(0, &byte, 1).error, EBADF);
  EXPECT_TRUE(others(true));
  EXPECT_FALSE(others(false));
  {
    // While another program reads, write access is refused and the reader's
    // hold stays: still no other writer.
    auto reader = ImageFileDevice::Open(path_, true, Wait(0));
    ASSERT_TRUE(reader.device);
    int notices = 0;
    EXPECT_EQ(device.AcquireWrite(Wait(60, &notices)), EWOULDBLOCK);
    EXPECT_EQ(notices, 1);
    EXPECT_FALSE(others(false));
  }
  ASSERT_EQ(device.AcquireWrite(Wait(0)), 0);
  EXPECT_EQ(device.AcquireWrite(Wait(0)), 0);  // held already
  EXPECT_EQ(device.Write(0, &byte, 1).bytes, 1u);
  EXPECT_FALSE(others(true));
  device.ReleaseWrite();
  EXPECT_EQ(device.Write(1, &byte, 1).error, EBADF);
  EXPECT_TRUE(others(true));
  EXPECT_FALSE(others(false));
  EXPECT_EQ(ReadFile(path_)[0], byte);
}

TEST_F(ImageLockTest, TheWaitEndsWhenTheHolderLetsGo) {
  auto holder = ImageFileDevice::Open(path_, false, Wait(0));
  ASSERT_TRUE(holder.device);
  std::thread release([&] {
    std::this_thread::sleep_for(milliseconds(200));
    holder.device.reset();
  });
  int notices = 0;
  auto second = ImageFileDevice::Open(path_, false, Wait(5000, &notices));
  release.join();
  EXPECT_TRUE(second.device) << second.error;
  EXPECT_EQ(notices, 1);
}

// Another process holds the medium: OpenMedium does not fall back to
// reading only, it refuses.
TEST_F(ImageLockTest, AnotherProcessKeepsWritersAndReadersOut) {
  int to_parent[2];
  int to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = ImageFileDevice::Open(path_, false, Wait(0));
    const char ready = held.device ? 'y' : 'n';
    (void)!write(to_parent[1], &ready, 1);
    char done;
    (void)!read(to_child[0], &done, 1);  // until the parent is done
    _exit(0);
  }
  char ready = 0;
  ASSERT_EQ(read(to_parent[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  OpenedMedium writer = OpenMedium(path_, Wait(100));
  EXPECT_FALSE(writer.device);
  EXPECT_EQ(writer.error, EWOULDBLOCK);
  OpenedMedium reader = OpenMediumReadOnly(path_, Wait(100));
  EXPECT_FALSE(reader.device);
  EXPECT_EQ(reader.error, EWOULDBLOCK);
  (void)!write(to_child[1], "x", 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(OpenMedium(path_, Wait(0)).device);
}

}  // namespace
}  // namespace sektorix
