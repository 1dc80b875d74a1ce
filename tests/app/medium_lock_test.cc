// The window holds its medium for its whole session: an image file stays
// locked across every re-reading of the medium, as a reader while it is
// shown (other programs may read it) and as the writer only while a flow
// writes; an image held by another program is refused with the program's
// message.
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/device_open.h"
#include "app/texts/medium_texts.h"
#include "app/texts/pc_file_texts.h"
#include "app/window/app.h"
#include "core/device/image_file_device.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

LockWait NoWait() {
  LockWait wait;
  wait.timeout = std::chrono::milliseconds(0);
  return wait;
}

class MediumLockTest : public ::testing::Test {
 protected:
  void SetUp() override {
    { std::ofstream(path_, std::ios::binary); }
    std::filesystem::resize_file(path_, 128000000);
    auto device = ImageFileDevice::Open(path_, false, NoWait());
    ASSERT_TRUE(device.device);
    MemoryDevice scratch(128000000);
    const uint32_t id = InitializeStandard(scratch, MachineType::kLlc2);
    const uint64_t from = uint64_t{id - 7} * 512;
    ASSERT_TRUE(device.device->Write(from, scratch.data().data() + from, 9 * 512).ok());
  }
  // Whether another open (as another program would make it) gets the file.
  bool OthersGetIt(bool read_only = true) {
    return ImageFileDevice::Open(path_, read_only, NoWait()).device != nullptr;
  }

  std::string path_ = TempDir() + "/m.img";
  RecordingView view_;
};

TEST_F(MediumLockTest, TheWindowHoldsItsMediumAsAReaderAndWritesAlone) {
  {
    App app(view_);
    app.SetCommandLineMedia({path_});
    app.Start();
    ASSERT_TRUE(app.recognized());
    EXPECT_TRUE(OthersGetIt());
    EXPECT_FALSE(OthersGetIt(/*read_only=*/false));
    // A change takes write access for its writes and opens the medium again
    // through the same handle: a reader's hold again afterwards.
    view_.inputs = {"NEUER NAME"};
    app.Command(menu::kRenameDisk);
    EXPECT_EQ(app.ui().FieldText(Field::kDiskName).substr(0, 10), "NEUER NAME");
    EXPECT_FALSE(app.session().holds_write_access());
    EXPECT_TRUE(OthersGetIt());
    EXPECT_FALSE(OthersGetIt(/*read_only=*/false));
    app.OpenSelectedDrive();
    EXPECT_TRUE(app.recognized());
    EXPECT_FALSE(OthersGetIt(/*read_only=*/false));
  }
  EXPECT_TRUE(OthersGetIt(/*read_only=*/false));
}

// Another program reads the medium while the window would write it: the
// flow waits, then refuses with the reason, and nothing is written.
TEST_F(MediumLockTest, AWriteWhileAnotherProgramReadsIsRefused) {
  App app(view_);
  app.SetCommandLineMedia({path_});
  app.Start();
  ASSERT_TRUE(app.recognized());
  int waited = 0;
  app.session().set_write_wait({std::chrono::milliseconds(50), [&] { ++waited; }});
  const std::vector<uint8_t> before = ReadFile(path_);
  auto reader = ImageFileDevice::Open(path_, true, NoWait());
  ASSERT_TRUE(reader.device);
  view_.inputs = {"NEUER NAME"};
  app.Command(menu::kRenameDisk);
  EXPECT_EQ(waited, 1);
  ASSERT_FALSE(view_.boxes.empty());
  EXPECT_EQ(view_.boxes.back().text, WriteAccessRefusal(EWOULDBLOCK));
  EXPECT_TRUE(ReadFile(path_) == before);
  // Once the reader is gone the same flow writes.
  reader.device.reset();
  view_.inputs = {"NEUER NAME"};
  app.Command(menu::kRenameDisk);
  EXPECT_EQ(app.ui().FieldText(Field::kDiskName).substr(0, 10), "NEUER NAME");
}

TEST_F(MediumLockTest, AMediumHeldByAnotherProgramIsRefusedWithItsMessage) {
  auto other = ImageFileDevice::Open(path_, false, NoWait());
  ASSERT_TRUE(other.device);
  App app(
      view_,
      [](const std::string& p) { return OpenMediumPathWaiting(p, false, NoWait()); },
      NoDrives);
  app.SetCommandLineMedia({path_});
  app.Start();
  EXPECT_FALSE(app.drive_open());
  const std::vector<std::string>& log = app.ui().log;
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2],
            "Kann " + path_ +
                " nicht öffnen: Die Imagedatei ist belegt (von einem anderen Programm "
                "geöffnet).");
  EXPECT_EQ(log.back(), "Programm neu starten!");
}

// A line dragged out is written as a PC file too: never over the medium,
// here a hard link of it under the name the drag would write.
TEST_F(MediumLockTest, ADragOutNeverReplacesTheMedium) {
  {
    // DVHD file PROG, 1000-11FF, one block at track 2, sector 9.
    auto device = ImageFileDevice::Open(path_, false, NoWait());
    ASSERT_TRUE(device.device);
    uint8_t entry[32];
    std::memset(entry, ' ', 16);
    std::memcpy(entry, "PROG", 4);
    const uint8_t rest[] = {0xFF, 0x00, 0x10, 0xFF, 0x11, 0x00, 0x10, 0, 0, 'P', 1, 2, 9};
    std::memset(entry + 16, 0, 16);
    std::memcpy(entry + 16, rest, sizeof rest);
    ASSERT_TRUE(device.device->Write(uint64_t{1031 - 7} * 512, entry, 32).ok());
  }
  App app(view_);
  app.SetCommandLineMedia({path_});
  app.Start();
  ASSERT_TRUE(app.recognized());
  const std::string folder = TempDir();
  const std::string target = folder + "/PROG_1000_11FF_1000.BIN";
  std::filesystem::create_hard_link(path_, target);
  EXPECT_EQ(app.DragOutLine(Page::kDvhd, 0, folder), "");
  EXPECT_EQ(app.ui().log.back(), PcTargetIsMediumText(target));
  EXPECT_TRUE(PcFileIdOf(target) == PcFileIdOf(path_));
}

// A complete LCI backup is browsed for reading only: the window holds it with
// a reader's shared lock, so other readers get it while writers wait.
TEST_F(MediumLockTest, ACompleteBackupIsHeldOnlyAsAReader) {
  const std::string lci = TempDir() + "/SICHERUNG.LCI";
  {
    std::ofstream out(lci, std::ios::binary);
    out.seekp(2 * 1048576 + 256 - 5);
    out.write("RWT K", 5);
  }
  App app(view_, OpenMediumPath, NoDrives);
  app.SetCommandLineMedia({lci});
  app.Start();
  ASSERT_TRUE(app.drive_open());
  EXPECT_TRUE(app.read_only());
  EXPECT_TRUE(ImageFileDevice::Open(lci, true, NoWait()).device != nullptr);
  EXPECT_FALSE(ImageFileDevice::Open(lci, false, NoWait()).device != nullptr);
}

}  // namespace
}  // namespace sektorix::testing
