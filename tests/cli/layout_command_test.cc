// sektorix-cli on sparse image files whose DiskID sector puts areas on each
// other, and the adds and undeletes that would lose or cross-link files:
// each is refused with its message and exit 1, and the image keeps every
// byte; reading and listing go on, and initializing mends the layout.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// Patches single fields of the DiskID sector in an image file, so that the areas computed from
// them cover each other, then runs commands on it and compares the first 24 MB before and after.
// Other tests leave the layout alone and ask for adds or an undelete whose result could not be
// read back. Each starts from a freshly initialized image, and the order matters: first patch,
// then take the copy, then run the commands. The patches go past the program, which would not
// write such a layout itself.
void Put(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(reinterpret_cast<const char*>(bytes.data()),
          static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Read(const std::string& path, uint64_t offset, size_t length) {
  // Filled with zeros first, so bytes past the end of the file read as zero.
  std::vector<uint8_t> bytes(length);
  std::ifstream f(path, std::ios::binary);
  f.seekg(static_cast<std::streamoff>(offset));
  f.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(length));
  return bytes;
}

class LayoutCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    // 120 MB are 245760 sectors, enough for every area of the normal layout.
    std::filesystem::resize_file(image_, 120 * 1048576);  // sparse, 500/16/32
    ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
    // 65536 bytes fill the addresses 0000 to FFFF exactly and take 128 sectors.
    WriteFile(dir_ + "/r64k.bin", PatternBytes(65536, 3));
    WriteFile(dir_ + "/c64k.bin", PatternBytes(65535, 4));
  }
  // The first 24 MB: DVHD area, drive C: and more.
  std::vector<uint8_t> Head() const { return Read(image_, 0, 24 * 1048576); }

  std::string dir_, image_;
};

TEST_F(LayoutCommandTest, StartTrackZeroRefusesEveryDvhdWriteUntilInitialized) {
  // A track has 16 * 32 = 512 sectors, and the data begin 8 sectors into the start track. Track 2
  // gives 1032, just after the DiskID sector; track 0 gives 8, so the directory at 1024 to 1031
  // falls inside the data.
  Put(image_, 1031 * 512 + 135, {0, 0});  // StartTrack 0: data from sector 8 on
  const CliRun check = Cli({"check", image_});
  EXPECT_EQ(check.status, 1);
  EXPECT_EQ(check.out,
            "Bereiche: DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren 1024 bis "
            "1031) und DVHD-Datenbereich (Sektoren 8 bis 5119) überschneiden sich in den "
            "Sektoren 1024 bis 1031.\n"
            "Prüfung beendet: 1 Befund.\n");

  const std::vector<uint8_t> before = Head();
  // Eight files of 128 sectors from sector 8 on would reach 8 + 1024 - 1 = 1031, so the eighth
  // would cover the directory. The first one is refused already: the layout decides, not the place
  // of the single file.
  for (int i = 1; i <= 8; ++i) {
    const CliRun add =
        Cli({"add", image_, dir_ + "/r64k.bin", "--name", "F" + std::to_string(i),
             "--load", "0000", "--end", "FFFF", "--yes"});
    EXPECT_EQ(add.status, 1) << i;
    EXPECT_NE(add.err.find("Fehler: Schreiben verweigert: Die Aufteilung des Mediums ist "
                           "fehlerhaft.\nDVHD-Inhaltsverzeichnis mit DiskID-Sektor"),
              std::string::npos)
        << add.err;
  }
  // Renaming the disk moves no file, but it writes to the medium and is refused too.
  const CliRun rename = Cli({"rename-disk", image_, "NEU", "--yes"});
  EXPECT_NE(rename.err.find("Fehler: Schreiben verweigert"), std::string::npos);
  EXPECT_EQ(Head(), before);

  // The medium is still recognized and listed.
  const CliRun info = Cli({"info", image_});
  // The overlap blocks writing only; the DiskID sector can still be read.
  EXPECT_EQ(info.status, 0);
  EXPECT_NE(info.out.find("DiskID-Sektor=1031"), std::string::npos);
  EXPECT_EQ(Cli({"dir", image_}).out,
            "Im DVHD-Bereich sind keine Dateien gespeichert.\n");

  // Initializing writes a layout of its own: afterwards the adds work.
  ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
  EXPECT_EQ(Cli({"check", image_}).status, 0);
  // The same eight adds as above, now from a start behind the directory.
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(Cli({"add", image_, dir_ + "/r64k.bin", "--name", "F" + std::to_string(i),
                   "--load", "0000", "--end", "FFFF", "--yes"})
                  .status,
              0)
        << i;
  }
  EXPECT_EQ(Cli({"check", image_}).out, "Prüfung beendet: keine Befunde.\n");
}

TEST_F(LayoutCommandTest, OneHeadPullsDriveCOverTheDirectoryAndNothingIsWrittenThere) {
  // With one head a track has 32 sectors, so track 11 starts at 11 * 32 = 352. Drive C: keeps its
  // 32768 sectors and ends at 352 + 32768 - 1 = 33119, across the directory at 1024.
  Put(image_, 1031 * 512 + 133, {1});                         // 500/1/32: C: at 352
  // Sectors 352 to 479. Read as a directory, E5 means unused entries, so cpm-dir below finds
  // nothing on the drive.
  Put(image_, 352 * 512, std::vector<uint8_t>(65536, 0xE5));  // a blank directory
  const CliRun check = Cli({"check", image_});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(
      check.out.find("Bereiche: DVHD-Inhaltsverzeichnis mit DiskID-Sektor "
                     "(Sektoren 1024 bis 1031) und CP/M-Laufwerk C: (Sektoren 352 "
                     "bis 33119) überschneiden sich in den Sektoren 1024 bis 1031."),
      std::string::npos)
      << check.out;
  EXPECT_NE(check.out.find("Prüfung beendet: 4 Befunde."), std::string::npos);

  const std::vector<uint8_t> before = Head();
  for (int i = 1; i <= 5; ++i) {
    const CliRun put = Cli({"cpm-put", image_, "C", dir_ + "/c64k.bin", "--name",
                            "F" + std::to_string(i) + ".COM", "--yes"});
    EXPECT_EQ(put.status, 1) << i;
    EXPECT_NE(
        put.err.find("CP/M-Laufwerk C: (Sektoren 352 bis 33119) überschneiden sich"),
        std::string::npos)
        << put.err;
  }
  // Erasing the CP/M area would start at sector 352, over the DiskID sector.
  const CliRun erase = Cli({"erase", image_, "cpm", "--yes"});
  EXPECT_EQ(erase.status, 1);
  EXPECT_NE(erase.err.find("Fehler: Schreiben verweigert: Die Sektoren 352 bis 242015 "
                           "reichen in DVHD-Inhaltsverzeichnis mit DiskID-Sektor"),
            std::string::npos)
      << erase.err;
  EXPECT_EQ(Cli({"restore", image_, "C", dir_ + "/none.LCI", "--yes"}).status, 1);
  EXPECT_EQ(Head(), before);
  // The medium is still recognized after all these refusals, as its DiskID sector was never
  // touched.
  EXPECT_NE(Cli({"info", image_}).out.find("DiskID-Sektor=1031"), std::string::npos);
  EXPECT_EQ(Cli({"cpm-dir", image_, "C"}).out, "Disk nicht belegt.\n");
}

TEST_F(LayoutCommandTest, TheNewFindingsHaveTheirKindsInJson) {
  // 1 * 512 + 8 = 520, so the data run from 520 across the directory at 1024: this gives
  // area_overlap.
  Put(image_, 1031 * 512 + 135, {1, 0});                       // StartTrack 1
  Put(image_, 5632 * 512, std::vector<uint8_t>(65536, 0xE5));  // C:, formatted
  // A directory entry of 32 bytes: user 0 in byte 0, the name in bytes 1 to 11, the record count
  // in byte 15 and the block numbers from byte 16 on. One record with all block numbers zero gives
  // cpm_blocks_missing.
  std::vector<uint8_t> rc1(32, 0);                             // RC1.COM: RC 1, no block
  std::copy_n("RC1     COM", 11, rc1.begin() + 1);
  rc1[15] = 1;
  // After the fill with E5, which would otherwise wipe the entry again.
  Put(image_, 5632 * 512, rc1);
  // Cuts the image from 245760 sectors to 180000, below the end of E:, which gives
  // area_outside_medium.
  std::filesystem::resize_file(image_, 180000 * 512);  // E: ends at 186368
  const std::string json = Cli({"--json", "check", image_}).out;
  for (const char* kind : {"area_overlap", "area_outside_medium", "cpm_blocks_missing"}) {
    // The quotes around the kind make the match exact, but they also tie the test to the single
    // blank after the colon.
    EXPECT_NE(json.find(std::string("\"kind\": \"") + kind + "\""), std::string::npos)
        << kind << "\n"
        << json;
  }
}

TEST_F(LayoutCommandTest, AddsThatCannotBeReadBackAreRefused) {
  WriteFile(dir_ + "/f100.bin", PatternBytes(100, 5));
  // A name without underscores, from which neither a file name nor addresses can be taken; the
  // file is used below with and without --name.
  WriteFile(dir_ + "/nounder.bin", PatternBytes(100, 6));
  const std::vector<uint8_t> before = Head();
  // 100 bytes are stored in one block of 512, while 0000 to FFFF promises 65536.
  const CliRun big = Cli({"add", image_, dir_ + "/f100.bin", "--name", "BIG", "--load",
                          "0", "--end", "FFFF", "--yes"});
  EXPECT_EQ(big.status, 1);
  EXPECT_NE(
      big.err.find("Fehler: Der Adressbereich 0000-FFFF (65536 Bytes) ist größer als "
                   "die 1 gespeicherten Blöcke (512 Bytes)"),
      std::string::npos)
      << big.err;
  // The end fits the length of 100 bytes only by overflow: FFFF + 63 hex is 10062, cut to 0062.
  const CliRun wrap = Cli({"add", image_, dir_ + "/f100.bin", "--name", "WRAP", "--load",
                           "FFFF", "--end", "0062", "--yes"});
  EXPECT_EQ(wrap.status, 1);
  EXPECT_NE(
      wrap.err.find("Fehler: Die Endadresse 0062 liegt vor der Anfangsadresse FFFF"),
      std::string::npos)
      << wrap.err;
  const CliRun nameless = Cli(
      {"add", image_, dir_ + "/nounder.bin", "--load", "1000", "--end", "1063", "--yes"});
  EXPECT_EQ(nameless.status, 1);
  EXPECT_NE(nameless.err.find("Fehler: Der Dateiname fehlt; die Datei wird nicht "
                              "hinzugefügt."),
            std::string::npos)
      << nameless.err;
  // A name of blanks counts as no name.
  const CliRun blanks = Cli({"add", image_, dir_ + "/nounder.bin", "--name", "   ",
                             "--load", "1000", "--end", "1063", "--yes"});
  EXPECT_EQ(blanks.status, 1);
  EXPECT_EQ(Head(), before);

  // The same file with a name and fitting addresses goes in and comes back.
  ASSERT_EQ(Cli({"add", image_, dir_ + "/nounder.bin", "--name", "OK", "--load", "1000",
                 "--end", "1063", "--yes"})
                .status,
            0);
  EXPECT_EQ(Cli({"check", image_}).status, 0);
}

TEST_F(LayoutCommandTest, UndeleteOverANewerFileIsRefused) {
  WriteFile(dir_ + "/a.bin", PatternBytes(1000, 7));
  WriteFile(dir_ + "/b.bin", PatternBytes(1000, 8));
  WriteFile(dir_ + "/c.bin", PatternBytes(3000, 9));
  // The end address is inclusive: 1000 hex plus 999 is 13E7 for the files of 1000 bytes, and plus
  // 2999 it is 1BB7 for the one of 3000.
  auto add = [&](const char* file, const char* name, const char* end) {
    return Cli({"add", image_, dir_ + "/" + file, "--name", name, "--load", "1000",
                "--end", end, "--yes"})
        .status;
  };
  ASSERT_EQ(add("a.bin", "A", "13E7"), 0);
  // Two blocks each: A lies in 1032 to 1033, B in 1034 to 1035.
  ASSERT_EQ(add("b.bin", "B", "13E7"), 0);
  ASSERT_EQ(Cli({"delete", image_, "1", "--yes"}).status, 0);
  // Still number 2: deleting A leaves its slot in place and does not renumber B.
  ASSERT_EQ(Cli({"delete", image_, "2", "--yes"}).status, 0);
  // C takes A's slot and the area's start, over B's sectors.
  ASSERT_EQ(add("c.bin", "C", "1BB7"), 0);
  const std::vector<uint8_t> before = Head();
  const CliRun undelete = Cli({"undelete", image_, "2", "--yes"});
  EXPECT_EQ(undelete.status, 1);
  // C needs six blocks, 1032 to 1037. The message names only the part that B would need, 1034 to
  // 1035.
  EXPECT_NE(undelete.err.find("Fehler: Die Sektoren der Datei sind neu belegt: Datei 001 "
                              "\"C\" belegt die Sektoren 1034 bis 1035. Wiederherstellen "
                              "nicht möglich, es wird nichts geschrieben."),
            std::string::npos)
      << undelete.err;
  EXPECT_EQ(Head(), before);
  const std::string dir = Cli({"dir", image_}).out;
  // B keeps its slot and its star, so the refused undelete did not turn it back into a live file.
  EXPECT_NE(dir.find("002 * B "), std::string::npos) << dir;
}

}  // namespace
}  // namespace sektorix
