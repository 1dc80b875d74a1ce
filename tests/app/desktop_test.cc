// Opening image files from the chooser, complete LCI backups among them.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "app/device_open.h"
#include "app/window/app.h"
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

TEST(DesktopTest, TheDriveListNamesAMediumByItsFileName) {
  // PC paths are UTF-8; bytes that are none are taken as Windows-1252.
  EXPECT_EQ(MediumNameOfPath("/tmp/Gr\xC3\xBC\xC3\x9F"
                             "e.img"),
            "Gr\xC3\xBC\xC3\x9F"
            "e.img");
  EXPECT_EQ(MediumNameOfPath("Z:\\tmp\\Gr\xFC\xDF"
                             "e.img"),
            "Gr\xC3\xBC\xC3\x9F"
            "e.img");
  EXPECT_EQ(MediumNameOfPath("a\xC3"), "a\xC3\x83");  // cut short
  EXPECT_EQ(MediumNameOfPath("modul.img"), "modul.img");

  MediaStore store;
  const std::string path =
      "/Module/Gr\xC3\xBC\xC3\x9F"
      "e.img";
  InitializeStandard(store.Add(path, 128000000), MachineType::kLlc2);
  RecordingView view;
  App app(view, store.Opener(), NoDrives);
  app.SetCommandLineMedia({path});
  app.Start();
  ASSERT_EQ(app.drive_count(), 1);
  EXPECT_EQ(app.ui().drives[0].Text(),
            "Gr\xC3\xBC\xC3\x9F"
            "e.img            " +
                path);
  view.chosen_files = {path};
  app.Command(menu::kOpenImage);  // the same medium: not listed twice
  EXPECT_EQ(app.drive_count(), 1);
}

// A module image with one DVHD file and HELLO.COM on C:, and its complete
// LCI backup: both list the same, both extract the same bytes, only the
// module can be written.
TEST(DesktopTest, ABackupListsAndExtractsLikeItsModule) {
  const std::string module = MakeFile("modul.img", 128000000, 0, false);
  {
    std::fstream f(module, std::ios::in | std::ios::out | std::ios::binary);
    uint8_t entry[32] = {'D',  'A',  'T',  'E', 'N', ' ',  ' ',  ' ',  ' ',  ' ',  ' ',
                         ' ',  ' ',  ' ',  ' ', ' ', 0xFF, 0x00, 0x10, 0xFF, 0x11, 0x00,
                         0x10, 0x34, 0x12, 'T', 1,   2,    9,    0,    0,    0};
    f.seekp(1024 * 512);
    f.write(reinterpret_cast<const char*>(entry), 32);
    f.seekp(1032 * 512);
    f.write(std::string(512, 'x').data(), 512);
    // Drive C: at track 11 (sector 5632 with 16 heads and 32 sectors).
    std::string dir(65536, '\xE5');
    // User 0, HELLO.COM, extent 0, one record in block 16.
    std::string hello(32, '\0');
    hello.replace(1, 11, "HELLO   COM");
    hello[15] = 1;
    hello[16] = 16;
    dir.replace(0, 32, hello);
    f.seekp(5632 * 512);
    f.write(dir.data(), static_cast<std::streamsize>(dir.size()));
    f.seekp((5632 + 128) * 512);
    f.write(std::string(128, 'h').data(), 128);
  }
  std::vector<uint8_t> lci(256, 0);
  const std::vector<uint8_t> bytes = ReadFile(module);
  lci.insert(lci.end(), bytes.begin(), bytes.begin() + 122 * kMiB);
  std::memcpy(lci.data() + lci.size() - 5, "RWT K", 5);
  const std::string backup = TempDir() + "/BACKUP.LCI";
  WriteFile(backup, lci);

  struct Seen {
    std::vector<std::string> dvhd, cpm;
    std::vector<uint8_t> extracted;
    bool read_only;
  };
  auto open = [](const std::string& path) {
    RecordingView view;
    App app(view, OpenMediumPath, NoDrives);
    app.Start();
    view.chosen_files = {path};
    app.Command(menu::kOpenImage);
    Seen seen{app.ui().page(Page::kDvhd).lines, {}, {}, app.read_only()};
    app.PressButton(Page::kCpm, button::kDriveC);
    seen.cpm = app.ui().page(Page::kCpm).lines;
    const std::string folder = TempDir();
    EXPECT_EQ(app.DragOutLine(Page::kDvhd, 0, folder),
              folder + "/DATEN_1000_11FF_1000.BIN");
    seen.extracted = ReadFile(folder + "/DATEN_1000_11FF_1000.BIN");
    return seen;
  };
  const Seen from_module = open(module);
  const Seen from_backup = open(backup);
  EXPECT_FALSE(from_module.read_only);
  EXPECT_TRUE(from_backup.read_only);
  ASSERT_EQ(from_module.dvhd.size(), 1u);
  EXPECT_EQ(from_module.dvhd, from_backup.dvhd);
  ASSERT_EQ(from_module.cpm.size(), 1u);
  EXPECT_EQ(from_module.cpm[0].substr(0, 18), "001   HELLO   .COM");
  EXPECT_EQ(from_module.cpm, from_backup.cpm);
  EXPECT_EQ(from_module.extracted, std::vector<uint8_t>(512, 'x'));
  EXPECT_EQ(from_module.extracted, from_backup.extracted);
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
