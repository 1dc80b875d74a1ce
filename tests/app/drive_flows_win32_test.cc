// The window's flows on a Windows drive as the fake of the Win32 calls plays
// it (a module in a USB adapter, a RAW volume on it, Windows' rules for
// direct writes and the volume manager): what a flow writes where and when,
// what Windows is told, and what the window says when Windows refuses.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

// The app's headers before windows.h (which the fake brings), whose
// MessageBox macro would rename the app's MessageBox.
// clang-format off
#include "app/texts/medium_texts.h"
#include "app/texts/system_texts.h"
#include "app/window/app.h"
#include "app/window/dvhd_dialogs.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"
#include "core/device/open_medium.h"
#include "core/device/physical_drive_win32.h"
#include "tests/core/device/fake_win32_api.h"
// clang-format on

namespace sektorix::testing {
namespace {

constexpr char kDrive[] = "\\\\.\\PhysicalDrive1";
constexpr uint64_t kSize = 8 * kMiB;

// An 8 MiB LLC2 medium (16 heads, 63 sectors) with one DVHD file and an MBR
// whose one partition covers the rest of the module.
std::vector<uint8_t> Module() {
  MemoryDevice m(kSize);
  WriteDiskId(m, MachineType::kLlc2, 2023, {1015, 16, 63});
  uint8_t* entry = m.data().data() + 2016 * 512;
  std::memset(entry, ' ', 16);
  std::memcpy(entry, "ONE", 3);
  entry[16] = 0xFF;
  entry[19] = 0xFF;
  entry[20] = 0x01;
  entry[25] = 'P';
  entry[26] = 1;
  entry[27] = 2;
  entry[28] = 9;
  uint8_t* table = m.data().data() + 446;
  table[4] = 0x0C;
  table[8] = 63;
  table[12] = 0x00;
  table[13] = 0x40;  // 16384 sectors
  m.data()[510] = 0x55;
  m.data()[511] = 0xAA;
  return m.data();
}

class DriveFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FakeDisk module;
    module.data = Module();
    module.length = kSize;
    api_.disks[1] = module;
    volume_ = api_.AddVolume({1}, L'F');
    api_.volume(volume_).file_system = L"RAW";
    app_ = std::make_unique<App>(
        view_,
        [this](const std::string& path) {
          OpenedMedium medium = OpenWithReadOnlyFallback(
              [&](MediumAccess access) -> OpenResult<SectorDevice> {
                auto drive = PhysicalDrive::Open(api_, path, access);
                return {std::move(drive.device), drive.error, drive.native,
                        drive.only_writing_refused};
              },
              MediumAccess::kOnDemand);
          OpenedDevice opened;
          opened.device = std::move(medium.device);
          opened.error = medium.error;
          opened.native = medium.native;
          opened.read_only = medium.read_only;
          opened.write_refused = medium.write_refused;
          opened.refusal = medium.refusal;
          opened.refusal_native = medium.refusal_native;
          return opened;
        },
        NoDrives);
    app_->SetCommandLineMedia({kDrive});
  }

  // The writes to the drive, as "first sector+sectors", in order.
  std::vector<std::string> Writes() const {
    std::vector<std::string> writes;
    for (const std::string& call : api_.calls()) {
      if (call.rfind("write:", 0) == 0)
        writes.push_back(call.substr(6, call.find(':', 6) - 6));
    }
    return writes;
  }
  int LayoutNotices() const {
    return api_.CallCount("ioctl:IOCTL_DISK_UPDATE_PROPERTIES");
  }

  FakeWin32Api api_;
  size_t volume_ = 0;
  RecordingView view_;
  std::unique_ptr<App> app_;
};

// Erasing the whole medium and a complete restore write sector 0 last and
// tell Windows of the new partition table once, while the volume is still
// locked; the volume manager mounts nothing meanwhile (the drive is held
// exclusively), so no write into the partition is refused.
TEST_F(DriveFlowsTest, ACompleteWriteTellsWindowsOnceWithSectorZeroLast) {
  const std::string dir = TempDir();
  std::vector<uint8_t> lci(256, 0);
  const std::vector<uint8_t> module = Module();
  lci.insert(lci.end(), module.begin(), module.end());
  for (uint64_t mb = 0; mb < 8; ++mb) lci[256 + mb * kMiB + 3000] ^= 0x11;
  std::memcpy(lci.data() + lci.size() - 5, "RWT K", 5);
  WriteFile(dir + "/FULL.LCI", lci);

  struct Flow {
    const char* name;
    std::function<void(App&, RecordingView&)> run;
  };
  const Flow flows[] = {
      {"erase all",
       [](App& app, RecordingView& view) {
         view.answers = {Answer::kYes, Answer::kYes, Answer::kNo};
         app.Command(menu::kEraseAll);
       }},
      {"restore complete",
       [dir](App& app, RecordingView& view) {
         view.chosen_files = {dir + "/FULL.LCI"};
         view.answers = {Answer::kYes};
         app.Command(menu::kRestoreFull);
       }},
  };
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    api_.disks[1].data = Module();
    app_->Start();
    ASSERT_TRUE(app_->recognized());
    const size_t before = api_.calls().size();
    flow.run(*app_, view_);
    std::vector<std::string> writes;
    for (size_t i = before; i < api_.calls().size(); ++i) {
      const std::string& call = api_.calls()[i];
      if (call.rfind("write:", 0) == 0) writes.push_back(call);
    }
    ASSERT_FALSE(writes.empty());
    EXPECT_EQ(writes.back().rfind("write:0+", 0), 0u) << writes.back();
    for (size_t i = 0; i + 1 < writes.size(); ++i) {
      EXPECT_NE(writes[i].rfind("write:0+", 0), 0u) << i;
    }
    EXPECT_EQ(LayoutNotices(), 1);
    EXPECT_LT(api_.CallIndex("ioctl:IOCTL_DISK_UPDATE_PROPERTIES"),
              api_.CallIndex("unlock:\\\\?\\Volume{2}"));
    EXPECT_EQ(api_.CallCount("mount:"), 0);
    EXPECT_FALSE(api_.disks[1].layout_stale);
    for (const std::string& line : app_->ui().log) {
      EXPECT_EQ(line.find("Schreibfehler"), std::string::npos) << line;
    }
    app_->Close();
    const_cast<std::vector<std::string>&>(api_.calls()).clear();
  }
}

// Changes in the DVHD directory and of the disk name touch no partition
// table: Windows is told nothing.
TEST_F(DriveFlowsTest, DvhdChangesTellWindowsNothing) {
  const std::string dir = TempDir();
  WriteFile(dir + "/ADD_1000_11FF_1000.BIN", std::vector<uint8_t>(1024, 0x5A));
  app_->Start();
  ASSERT_TRUE(app_->recognized());
  view_.answers = {Answer::kYes};
  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.SetMark(); });
  app_->DoubleClickLine(Page::kDvhd, 0);
  view_.on_dialog = [](DialogModel& m) {
    if (auto* d = dynamic_cast<DvhdActionDialog*>(&m)) d->Rename();
    if (auto* r = dynamic_cast<DvhdRenameDialog*>(&m)) {
      r->SetName("ANDERS");
      r->Apply();
    }
  };
  app_->DoubleClickLine(Page::kDvhd, 0);
  view_.OnDialog<ImportDialog>([dir](ImportDialog& d) {
    d.SetPath(dir + "/ADD_1000_11FF_1000.BIN");
    d.Add();
  });
  app_->PressButton(Page::kDvhd, button::kAddFile);
  view_.inputs = {"NEU"};
  app_->Command(menu::kRenameDisk);
  EXPECT_FALSE(Writes().empty());
  EXPECT_EQ(LayoutNotices(), 0);
  // Between the flows the window only reads: the volume is unlocked.
  EXPECT_FALSE(api_.volume(volume_).locked);
}

// An administrator refused by security software: the message names the
// Win32 error and the software, not the administrator's rights; a program
// without the rights is told to run as administrator.
TEST_F(DriveFlowsTest, ARefusedOpenNamesItsCause) {
  struct Case {
    bool elevated;
    const char* names;
    const char* not_names;
  };
  for (const Case& c :
       {Case{true, "Sicherheitssoftware", "Programm als Administrator ausführen"},
        Case{false, "Programm als Administrator ausführen", "Sicherheitssoftware"}}) {
    SCOPED_TRACE(c.elevated);
    api_.elevation.elevated = c.elevated;
    api_.disks[1].data_access_error = ERROR_ACCESS_DENIED;
    app_->Start();
    const std::string line = CannotOpenLine(kDrive, c.elevated ? EPERM : EACCES, 5);
    bool found = false;
    for (const std::string& l : app_->ui().log) found = found || l == line;
    EXPECT_TRUE(found) << line;
    EXPECT_NE(line.find(c.names), std::string::npos);
    EXPECT_EQ(line.find(c.not_names), std::string::npos);
    EXPECT_NE(line.find("(Windows-Fehler 5)"), std::string::npos);
    app_->Close();
  }

  // Writes that security software refuses once the drive is open: the box
  // and the log name the cause with its code.
  api_.disks[1].data_access_error = 0;
  api_.elevation.elevated = true;
  app_->Start();
  ASSERT_TRUE(app_->recognized());
  api_.disks[1].write_error = ERROR_ACCESS_DENIED;
  view_.inputs = {"NEU"};
  view_.boxes.clear();
  app_->Command(menu::kRenameDisk);
  const std::string cause = SystemErrorText(EPERM, 5);
  EXPECT_NE(cause.find("Sicherheitssoftware"), std::string::npos);
  ASSERT_FALSE(view_.boxes.empty());
  EXPECT_EQ(view_.boxes.back().text,
            std::string(kWriteFailureBox) + "\r\nUrsache: " + cause);
  EXPECT_EQ(
      app_->ui().log.front(),
      "Schreibfehler: Die Änderung wurde nicht vollständig geschrieben (" + cause + ").");
}

}  // namespace
}  // namespace sektorix::testing
