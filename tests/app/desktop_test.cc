// Opening image files from the chooser, complete LCI backups among them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/app.h"
#include "app/device_open.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

// A sparse file of `size` bytes with a DiskID sector at 1031 behind `lead`
// bytes; with `trailer` the last five bytes are "RWT", blank, "K".
std::string MakeFile(const std::string& name, uint64_t size, uint64_t lead,
                     bool trailer) {
  const std::string path = TempDir() + "/" + name;
  { std::ofstream(path, std::ios::binary); }
  std::filesystem::resize_file(path, size);
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  SectorBytes id = ComposeDiskId(MachineType::kLlc2, InitLayoutFor(122));
  f.seekp(static_cast<std::streamoff>(lead + 1031 * 512));
  f.write(reinterpret_cast<const char*>(id.data()), 512);
  if (trailer) {
    f.seekp(static_cast<std::streamoff>(size - 5));
    f.write("RWT K", 5);
  }
  return path;
}

TEST(DesktopTest, ImageFilesOpenFromTheChooserLikeCommandLineMedia) {
  const std::string module = MakeFile("modul.img", 128000000, 0, false);
  const std::string backup = MakeFile("SICHERUNG.LCI", 122 * kMiB + 256, 256, true);
  RecordingView view;
  App app(view, OpenMediumPath, NoDrives);
  app.Start();
  EXPECT_EQ(app.drive_count(), 0);

  view.chosen_files = {module};
  app.Command(menu::kOpenImage);
  EXPECT_EQ(view.chooser_titles.back(), "Imagedatei öffnen");
  ASSERT_EQ(app.drive_count(), 1);
  EXPECT_EQ(app.ui().drives[0].friendly_name, "modul.img");
  EXPECT_TRUE(app.recognized());
  EXPECT_FALSE(app.read_only());

  view.chosen_files = {backup};
  app.Command(menu::kOpenImage);
  ASSERT_EQ(app.drive_count(), 2);
  EXPECT_EQ(app.ui().drive_selected, 1);
  EXPECT_TRUE(app.recognized());
  EXPECT_TRUE(app.read_only());
  EXPECT_EQ(app.ui().FieldText(Field::kCapacity), "ca. 122 MB");
  EXPECT_EQ(app.ui().log[1], "Komplett-Image (LCI): nur zum Lesen geöffnet.");

  // Every writing command is refused; the backup stays as it is.
  const std::vector<uint8_t> before = ReadFile(backup);
  view.Clear();
  view.inputs = {"NEU"};
  app.Command(menu::kRenameDisk);
  app.Command(menu::kEraseAll);
  EXPECT_EQ(view.Captions(), (std::vector<std::string>{"Fehler", "Fehler"}));
  EXPECT_EQ(ReadFile(backup), before);

  // Reading the list again keeps the opened files.
  app.Command(menu::kReread);
  EXPECT_EQ(app.drive_count(), 2);
}

TEST(DesktopTest, AnLciWithoutCompleteTrailerIsAnOrdinaryFile) {
  const std::string part = MakeFile("C.LCI", 16 * kMiB, 0, false);
  OpenedDevice opened = OpenMediumPath(part);
  ASSERT_TRUE(opened.device);
  EXPECT_FALSE(opened.lci_backup);
  EXPECT_EQ(opened.device->Length(), 16 * kMiB);
}

}  // namespace
}  // namespace sektorix::testing
