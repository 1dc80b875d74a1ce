// The PC files the window writes (extract in every format, the CP/M save,
// a line dragged out, a backup): a name that stands there in any form is
// asked about, and a write that fails leaves the old file and names its
// cause; nothing reports success that did not happen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "app/window/app.h"
#include "app/window/cpm_area.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "app/window/image_commands.h"
#include "core/cpm/cpm_drive.h"
#include "core/device/pc_files.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

constexpr LogicalGeometry kGeometry{500, 16, 32};
constexpr uint32_t kDiskId = 1031;
const char kNoSpace[] = "Kein Platz mehr auf dem Datenträger";

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A 24 MB medium with DVHD file "PROG" (1000-11FF, one block at track 2,
// sector 9) and CP/M file TEST.COM (10 records in block 16) on C:.
class PcFileWritesTest : public ::testing::Test {
 protected:
  // Builds the directory entries by hand instead of through the app, so the tests do not depend on
  // its own writing of files.
  void SetUp() override {
    MemoryDevice& m = store_.Add("/m", 24 * kMiB);
    WriteDiskId(m, MachineType::kLlc2, kDiskId, kGeometry);
    uint8_t* e = m.data().data() + (kDiskId - 7) * 512;
    std::memset(e, ' ', 16);
    std::memcpy(e, "PROG", 4);
    // The addresses are stored low byte first: 00 10 is 1000 and FF 11 is 11FF. They return in the
    // exported name PROG_1000_11FF_1000.BIN.
    const uint8_t rest[] = {0xFF, 0x00, 0x10, 0xFF, 0x11, 0x00, 0x10, 0, 0, 'P', 1, 2, 9};
    std::memcpy(e + 16, rest, sizeof rest);
    const CpmDriveLayout c = CpmLayoutFor(kGeometry, kCpmDriveC);
    uint8_t* dir = m.data().data() + uint64_t{c.first_sector} * 512;
    // E5 marks unused CP/M entries. The sector is filled with it first, then the first 32 bytes
    // are cleared for the one real entry.
    std::memset(dir, 0xE5, 512);
    std::memset(dir, 0, 32);
    std::memcpy(dir + 1, "TEST    COM", 11);
    // Ten records of 128 bytes make the 1280 bytes that the save reports. The next byte set is the
    // first block number, 16.
    dir[15] = 10;
    dir[16] = 16;
    std::memset(m.data().data() + (c.first_sector + BlockSectorOffset(c, 16)) * 512, 'c',
                4096);
    app_ = std::make_unique<App>(view_, store_.Opener(), NoDrives);
    app_->SetCommandLineMedia({"/m"});
    app_->Start();
    // Drops what the opening recorded, so a test sees the boxes of its own actions.
    view_.Clear();
  }
  // The fault hook outlives the test object. Clearing it here also covers a test that stops early
  // at an ASSERT.
  void TearDown() override { SetPcFileFaultForTesting(nullptr); }

  // Every write of a PC file fails with ENOSPC.
  static void FullDisk() {
    // Other steps return 0 and go ahead, so the failure comes in the middle of the work, when a
    // careless writer would already have emptied the old file.
    SetPcFileFaultForTesting([](const std::string&, PcFileStep step, uint64_t, size_t) {
      return step == PcFileStep::kWrite ? ENOSPC : 0;
    });
  }

  // Extracts line 1 in `format` into the folder; whether it was written.
  bool Extract(int format) {
    bool written = false;
    view_.on_dialog = [&](DialogModel& model) {
      if (auto* action = dynamic_cast<DvhdActionDialog*>(&model)) {
        view_.on_dialog = [&](DialogModel& inner) {
          if (auto* e = dynamic_cast<ExportDialog*>(&inner)) {
            e->SetFormatIndex(format);
            e->SetFolder(folder_);
            e->Extract();
            written = e->written();
          }
        };
        action->Extract();
      }
    };
    app_->DoubleClickLine(Page::kDvhd, 0);
    // The handler refers to local variables of this method and must not stay behind after the
    // return.
    view_.on_dialog = nullptr;
    return written;
  }

  // Saves TEST.COM into the folder through the CP/M action dialog.
  bool SaveCpm() {
    app_->PressButton(Page::kCpm, button::kDriveC);
    view_.chosen_folders = {folder_};
    bool done = false;
    view_.on_dialog = [&](DialogModel& model) {
      if (auto* action = dynamic_cast<CpmActionDialog*>(&model)) {
        action->Extract();
        done = action->done();
      }
    };
    app_->DoubleClickLine(Page::kCpm, 0);
    view_.on_dialog = nullptr;
    return done;
  }

  // Finds the first box with this caption, or null if there was none. The pointer goes into
  // view_.boxes and is lost when that list is cleared or grows.
  const MessageBox* Box(const std::string& caption) const {
    for (const MessageBox& box : view_.boxes) {
      if (box.caption == caption) return &box;
    }
    return nullptr;
  }

  MediaStore store_;
  RecordingView view_;
  std::unique_ptr<App> app_;
  std::string folder_ = TempDir();
};

TEST_F(PcFileWritesTest, ExtractFailuresKeepTheOldFileAndNameTheCause) {
  const char* names[] = {"PROG_1000_11FF_1000.BIN", "PROG.HEX", "PROG.z80", "PROG.PIX"};
  for (int format = 0; format < 4; ++format) {
    SCOPED_TRACE(names[format]);
    const std::string path = folder_ + "/" + names[format];
    ASSERT_TRUE(WriteFile(path, std::string("old")));
    view_.Clear();
    FullDisk();
    // The old file stands there, so the question about replacing it comes first. Yes is needed to
    // get as far as the failing write.
    view_.answers = {Answer::kYes};
    EXPECT_FALSE(Extract(format));
    SetPcFileFaultForTesting(nullptr);
    ASSERT_NE(Box("Fehler"), nullptr);
    EXPECT_EQ(Box("Fehler")->text, std::string("Scheibfehler (") + kNoSpace +
                                       ")\r\nDie Datei wurde nicht geschrieben: " + path);
    EXPECT_EQ(Box("OK"), nullptr);
    EXPECT_EQ(Text(ReadFile(path)), "old");
  }
  // Nothing was left beside them.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    // A name with a leading dot would be a leftover of the interrupted write.
    EXPECT_NE(entry.path().filename().string()[0], '.');
  }
}

// The link's target does not exist, so a test that follows links reports nothing there, and
// writing through the link would create the target. The question must come anyway, and after a
// refusal "elsewhere" must still be missing.
TEST_F(PcFileWritesTest, ADanglingLinkIsAskedAboutAsAFile) {
  const std::string link = folder_ + "/PROG_1000_11FF_1000.BIN";
  if (!MakeSymlink(folder_ + "/elsewhere", link)) {
    GTEST_SKIP() << "the system makes no symbolic links here";
  }
  view_.answers = {Answer::kNo};
  EXPECT_FALSE(Extract(0));
  ASSERT_NE(Box("Speichern?"), nullptr);
  EXPECT_EQ(Box("Speichern?")->question, Question::kReplacesFile);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/elsewhere"));

  ASSERT_TRUE(MakeSymlink(folder_ + "/elsewhere", folder_ + "/TEST.COM"));
  view_.Clear();
  view_.answers = {Answer::kCancel};
  EXPECT_FALSE(SaveCpm());
  ASSERT_FALSE(view_.boxes.empty());
  // rfind with position 0 checks that the text starts with this sentence.
  EXPECT_EQ(view_.boxes[0].text.rfind("Datei schon vorhanden, überschreiben?", 0), 0u);
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/elsewhere"));
}

TEST_F(PcFileWritesTest, AFailedCpmSaveReportsItsCauseNotBytesWritten) {
  FullDisk();
  EXPECT_FALSE(SaveCpm());
  SetPcFileFaultForTesting(nullptr);
  ASSERT_NE(Box("Fehler"), nullptr);
  EXPECT_NE(Box("Fehler")->text.find(kNoSpace), std::string::npos);
  EXPECT_EQ(Box("TEST.COM"), nullptr);  // no "... Bytes geschrieben."
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/TEST.COM"));

  // The same save without the fault, to show that the missing success box above was due to the
  // failure.
  view_.Clear();
  EXPECT_TRUE(SaveCpm());
  ASSERT_NE(Box("TEST.COM"), nullptr);
  EXPECT_EQ(Box("TEST.COM")->text, "1280 Bytes geschrieben.");
}

TEST_F(PcFileWritesTest, ADragOutThatCannotBeWrittenLogsItsCause) {
  FullDisk();
  // An empty string tells the caller that there is no file to hand over. No box is expected to
  // carry the message here: the cause and then the file name go to the log.
  EXPECT_EQ(app_->DragOutLine(Page::kDvhd, 0, folder_), "");
  EXPECT_EQ(app_->ui().log.back(),
            "Die Datei wurde nicht geschrieben: " + folder_ + "/PROG_1000_11FF_1000.BIN");
  EXPECT_EQ(app_->ui().log[app_->ui().log.size() - 2],
            std::string("Scheibfehler (") + kNoSpace + ")");
  app_->PressButton(Page::kCpm, button::kDriveC);
  EXPECT_EQ(app_->DragOutLine(Page::kCpm, 0, folder_), "");
  EXPECT_EQ(app_->ui().log.back(),
            "Die Datei wurde nicht geschrieben: " + folder_ + "/TEST.COM");
  SetPcFileFaultForTesting(nullptr);
  EXPECT_EQ(app_->DragOutLine(Page::kCpm, 0, folder_), folder_ + "/TEST.COM");
  EXPECT_FALSE(std::filesystem::is_empty(folder_));
}

// A backup that cannot be completed (here: the disk is full) leaves
// the previous backup of that name; the box says so.
TEST_F(PcFileWritesTest, AFailedBackupKeepsThePreviousOne) {
  const std::string path = folder_ + "/C.LCI";
  ASSERT_TRUE(WriteFile(path, std::string("previous backup")));
  FullDisk();
  view_.chosen_files = {path};
  view_.answers = {Answer::kYes, Answer::kYes};  // replace it; save
  app_->Command(menu::kBackupC);
  SetPcFileFaultForTesting(nullptr);
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kFailed);
  // Keeps the last error box that has just an OK button, passing over questions that may share the
  // caption.
  const MessageBox* box = nullptr;
  for (const MessageBox& b : view_.boxes) {
    if (b.caption == "Fehler" && b.buttons == Buttons::kOk) box = &b;
  }
  ASSERT_NE(box, nullptr);
  EXPECT_NE(box->text.find(kNoSpace), std::string::npos) << box->text;
  EXPECT_NE(
      box->text.find("Die Imagedatei wurde nicht geschrieben; eine vorhandene Datei "
                     "dieses Namens ist unverändert."),
      std::string::npos);
  EXPECT_EQ(Text(ReadFile(path)), "previous backup");
}

}  // namespace
}  // namespace sektorix::testing
