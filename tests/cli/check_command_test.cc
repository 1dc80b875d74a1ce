// sektorix-cli check on sparse image files: exit 0 on a clean medium, 1 with
// the lines of the findings, and the image never changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/cpm/cpm_drive.h"
#include "core/dvhd/entry.h"
#include "core/medium/disk_id.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// 16 heads of 32 sectors make 512 sectors per cylinder. kCpmC and the track numbers in DvhdFile
// rely on this, so change them together.
constexpr LogicalGeometry kGeometry{500, 16, 32};
constexpr uint32_t kDiskId = 1031;
// Cylinder 11, thus sector 5632; callers multiply by 512 for the byte offset.
constexpr uint64_t kCpmC = 11ull * 16 * 32;  // first sector of C:

// Opening with in and out keeps the existing contents, where out alone would truncate the image.
// The file must therefore exist already.
void Put(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
}

// The whole file in one read (the images are large and sparse).
std::vector<uint8_t> Contents(const std::string& path) {
  std::vector<uint8_t> bytes(std::filesystem::file_size(path));
  std::ifstream f(path, std::ios::binary);
  f.read(reinterpret_cast<char*>(bytes.data()),
         static_cast<std::streamsize>(bytes.size()));
  return bytes;
}

// Sectors count from 1 within the track: track 2 starts at 1024, so sector 9 means 1032 and 1033
// for the two blocks. The name must fit the field, whose rest stays blank.
std::vector<uint8_t> DvhdFile(const char* name, uint8_t sector) {
  DvhdEntry e;
  e.name.fill(' ');
  std::copy_n(name, std::string_view(name).size(), e.name.begin());
  e.status = kStatusLive;
  e.load_address = 0x1000;
  e.end_address = 0x13FF;  // 1024 bytes, 2 blocks
  e.type = 'P';
  e.blocks = 2;
  e.track = 2;
  e.sector = sector;
  std::vector<uint8_t> bytes(kDvhdEntrySize);
  e.SerializeTo(bytes.data());
  return bytes;
}

// name11 is the directory form: exactly 11 characters, 8 for the name and 3 for the type, padded
// with blanks and without a dot. rc counts records of 128 bytes.
std::vector<uint8_t> CpmFile(const char* name11, uint8_t rc, uint16_t block) {
  CpmDirEntry e;
  e.set_user(0);
  std::copy_n(name11, 11, e.bytes.begin() + 1);
  e.set_rc(rc);
  e.set_block(0, block);
  return {e.bytes.begin(), e.bytes.end()};
}

// A demo-like medium in a sparse image: DiskID sector, two DVHD files and
// drive C: with two files.
std::string MakeDemo(const std::string& name) {
  const std::string path = TempDir() + "/" + name;
  { std::ofstream(path, std::ios::binary); }
  std::filesystem::resize_file(path, 100000000);
  const SectorBytes id = ComposeDiskId(MachineType::kLlc2, {kGeometry, kDiskId, 2048});
  Put(path, uint64_t{kDiskId} * 512, {id.begin(), id.end()});
  // The DVHD directory begins 7 sectors before the DiskID, at 1024, and its entries follow each
  // other every 32 bytes.
  Put(path, (kDiskId - 7) * 512ull, DvhdFile("HALLO", 9));
  Put(path, (kDiskId - 7) * 512ull + 32, DvhdFile("WELT", 11));
  // E5 marks unused CP/M directory entries. This fill must precede the two files, or it would wipe
  // their entries.
  Put(path, kCpmC * 512, std::vector<uint8_t>(65536, 0xE5));
  Put(path, kCpmC * 512, CpmFile("HELLO   COM", 1, 16));
  Put(path, kCpmC * 512 + 32, CpmFile("README  TXT", 1, 17));
  return path;
}

// Nothing collides in the demo: HALLO takes sectors 1032 and 1033, WELT 1034 and 1035, and the
// CP/M files one block each, 16 and 17.
TEST(CheckCommandTest, CleanMediumExitsZero) {
  const std::string image = MakeDemo("clean.img");
  const std::vector<uint8_t> before = Contents(image);
  CliRun r = Cli({"check", image});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Prüfung beendet: keine Befunde.\n");
  EXPECT_EQ(Contents(image), before);
}

TEST(CheckCommandTest, DamagedMediumExitsOneWithItsLines) {
  const std::string image = MakeDemo("damaged.img");
  // Sector 12 means 1035 and 1036, so only 1035 is shared with WELT.
  Put(image, (kDiskId - 7) * 512ull + 64, DvhdFile("HALLO", 12));    // name, overlap
  // 200 records are 25600 bytes, which need 7 blocks of 4096, but one is entered; block 17 already
  // belongs to README.TXT.
  Put(image, kCpmC * 512 + 64, CpmFile("DATA\x1B   DAT", 200, 17));  // 4 findings
  const std::vector<uint8_t> before = Contents(image);
  CliRun r = Cli({"check", image});
  EXPECT_EQ(r.status, 1);
  // The whole output is compared, which also fixes the order of the findings: DVHD before C:, and
  // 2 plus 4 make 6.
  EXPECT_EQ(r.out,
            "DVHD: Dateien 002 \"WELT\" und 003 \"HALLO\" belegen dieselben Sektoren "
            "(1035 bis 1035).\n"
            "DVHD: Dateien 001 \"HALLO\" und 003 \"HALLO\" tragen denselben Namen.\n"
            "C: Datei 003 \"DATA<1B>.DAT\": Steuerzeichen im Namen.\n"
            "C: Datei 003 \"DATA<1B>.DAT\": Verzeichniseintrag 2 (Extent 0) mit RC 200, "
            "höchstens 128.\n"
            "C: Datei 003 \"DATA<1B>.DAT\": 1 Block für 200 Records eingetragen, nötig "
            "sind 7.\n"
            "C: Dateien 002 \"README.TXT\" und 003 \"DATA<1B>.DAT\" belegen dieselben "
            "Blöcke (Block 17).\n"
            "Prüfung beendet: 6 Befunde.\n");
  EXPECT_EQ(Contents(image), before);
}

TEST(CheckCommandTest, UnrecognizedOrMissingMedium) {
  const std::string blank = TempDir() + "/blank.img";
  { std::ofstream(blank, std::ios::binary); }
  std::filesystem::resize_file(blank, 8000000);
  // The missing DiskID is itself the one finding, reported on out, and ends the check.
  CliRun r = Cli({"--ac1", "check", blank});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(
      r.out,
      "Kein DiskID-Sektor für AC1 gefunden: kein gültiges AC1-Medium, nichts weiter "
      "geprüft.\n"
      "Prüfung beendet: 1 Befund.\n");
  // An unrecognized medium is not offered for initialization and stays blank.
  const std::vector<uint8_t> bytes = Contents(blank);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));

  CliRun missing = Cli({"check", TempDir() + "/none.img"});
  // The status is 1 as with findings; the empty out and the message on err tell the two apart.
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_NE(missing.err.find("nicht öffnen"), std::string::npos) << missing.err;
}

}  // namespace
}  // namespace sektorix
