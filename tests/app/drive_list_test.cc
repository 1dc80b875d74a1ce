// The drive list says in the log why discovery left a drive out (Windows'
// discovery keeps the reasons; the lister hands them over).
#include <gtest/gtest.h>

#include "app/texts/diagnosis_texts.h"
#include "app/window/app.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"

namespace sektorix::testing {
namespace {

// Passes App a drive lister with three hand-made entries and checks where each ends up after
// Start. The two entries that carry a SkippedDriveLine text become log lines in the lister's order
// and stay out of the drive list, while the one without such a text is listed and recognized. The
// line with the count of valid drives follows them in the log.
TEST(DriveListTest, DrivesLeftOutAreLoggedBeforeTheCount) {
  MediaStore store;
  InitializeStandard(store.Add("\\\\.\\PhysicalDrive2", 128000000), MachineType::kLlc2);
  DiskFacts system;
  system.device_path = "\\\\.\\PhysicalDrive0";
  system.friendly_name = "Samsung SSD 870";
  system.verdict = DiskVerdict::kSystemDisk;
  DiskFacts stick;
  stick.device_path = "\\\\.\\PhysicalDrive1";
  stick.friendly_name = "Stick 16GB";
  stick.verdict = DiskVerdict::kNotModuleSize;
  // 16 << 30 bytes are 16384 MB, the figure the second log line prints.
  stick.size_bytes = uint64_t{16} << 30;
  RecordingView view;
  App app(view, store.Opener(), [&] {
    return std::vector<DriveEntry>{{"", system.device_path, SkippedDriveLine(system)},
                                   {"Acme DOM", "\\\\.\\PhysicalDrive2"},
                                   {"", stick.device_path, SkippedDriveLine(stick)}};
  });
  app.Start();
  ASSERT_EQ(app.ui().drives.size(), 1u);
  EXPECT_EQ(app.ui().drives[0].path, "\\\\.\\PhysicalDrive2");
  // Stops the test here if the log is too short for the indexing below.
  ASSERT_GE(app.ui().log.size(), 4u);
  EXPECT_EQ(
      app.ui().log[0],
      "ausgeschlossen: \\\\.\\PhysicalDrive0 Samsung SSD 870 (Systemdatenträger von "
      "Windows oder der Auslagerungsdatei)");
  EXPECT_EQ(app.ui().log[1],
            "ausgeschlossen: \\\\.\\PhysicalDrive1 Stick 16GB (16384 MB: falsche Größe, "
            "nicht 101 bis 599 MB)");
  EXPECT_EQ(app.ui().log[2], "Gültige Laufwerke (128MB-512MB): 1");
  EXPECT_TRUE(app.recognized());
}

}  // namespace
}  // namespace sektorix::testing
