// sektorix-cli backup and restore on image files: the round trip, --yes for
// the overwrite and the restore question, refusals and --no-verify.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "core/medium/disk_id.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// Backs up and restores areas of a small LLC2 image file through the command line, then checks the
// exit status, the messages and the bytes on both sides. Each test builds its own medium with
// MakeMedium, alters single places with Put and reads them back with Get. Whole takes a snapshot
// of the complete medium, and comparing snapshots shows that a refusal wrote nothing or that a
// restore brought back every byte.
constexpr uint64_t kMiB = 1048576;
// That is 2883584 bytes or 2.75 MiB, so a 16 MiB drive ends at 18.75 MiB, well inside the 24 MiB
// medium.
constexpr uint64_t kDriveC = 5632ull * 512;  // track 11 with 16 heads, 32 sectors

void Put(const std::string& path, uint64_t offset, const std::string& bytes) {
  // Opening for reading as well as writing keeps the existing content, where writing alone would
  // truncate the file. The file must already exist, and a failed open is not reported here.
  std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Get(const std::string& path, uint64_t offset, size_t n) {
  std::ifstream f(path, std::ios::binary);
  f.seekg(static_cast<std::streamoff>(offset));
  // Bytes that cannot be read stay zero, so a range past the end or a missing file gives NULs and
  // no error.
  std::string s(n, '\0');
  f.read(s.data(), static_cast<std::streamsize>(n));
  return s;
}

std::string Whole(const std::string& path) {
  return Get(path, 0, static_cast<size_t>(std::filesystem::file_size(path)));
}

// A sparse 24 MB LLC2 medium with a CP/M drive C: holding one entry.
std::string MakeMedium(const std::string& dir) {
  const std::string path = dir + "/medium.img";
  { std::ofstream(path, std::ios::binary); }
  std::filesystem::resize_file(path, 24 * kMiB);
  const LogicalGeometry g{500, 16, 32};
  SectorBytes id = ComposeDiskId(MachineType::kLlc2, {g, 1031, 2048});
  // The length is passed explicitly because the sector may contain zero bytes, at which a plain C
  // string would end.
  Put(path, 1031 * 512, std::string(reinterpret_cast<const char*>(id.data()), 512));
  // A CP/M directory entry has 32 bytes: the user number, here 0, then eight characters of name
  // and three of extension, padded with blanks.
  std::string entry(32, '\0');
  std::memcpy(entry.data() + 1, "HELLO   COM", 11);
  // E5 marks an unused directory entry in CP/M. The 480 bytes fill the sector's other 15 entries.
  Put(path, kDriveC, entry + std::string(480, '\xE5'));
  Put(path, kDriveC + 3 * kMiB, "the drive's data");
  // In a backup the trailer "RWT C" takes the place of the drive's last five bytes. The tests
  // expect the medium back byte for byte, so these places hold E5 beforehand.
  Put(path, kDriveC + 16 * kMiB - 5, std::string(5, '\xE5'));
  return path;
}

TEST(CliImageTest, BackupAndRestoreOfADrive) {
  const std::string dir = TempDir();
  const std::string medium = MakeMedium(dir);
  const std::string original = Whole(medium);

  CliRun b = Cli({"backup", medium, "C", dir + "/c"});
  ASSERT_EQ(b.status, 0) << b.err;
  EXPECT_EQ(b.out, dir + "/c.LCI\n");
  EXPECT_NE(b.err.find(dir + "/c.LCI: Sicherung erfolgreich beendet"), std::string::npos);
  // The search starts behind the question, passing over its eight bytes and the one after them.
  EXPECT_EQ(b.err.find('\r', b.err.find("sichern?") + 9), std::string::npos);  // no tty
  EXPECT_EQ(std::filesystem::file_size(dir + "/c.LCI"), 16 * kMiB);
  EXPECT_EQ(Get(dir + "/c.LCI", 16 * kMiB - 5, 5), "RWT C");

  // This overwrites the first seven bytes of the text at 3 MiB, so the restore has a difference to
  // put right.
  Put(medium, kDriveC + 3 * kMiB, "changed");
  const std::string changed = Whole(medium);

  // Without --yes: the recognition message and the question, nothing written.
  CliRun ask = Cli({"restore", medium, "C", dir + "/c.LCI"});
  EXPECT_EQ(ask.status, 1);
  EXPECT_NE(ask.err.find("Anfrage: " + dir +
                         "/c.LCI\n\nAusgewähltes Image: \t16MB-CP/M-Laufwerk C:\n"
                         "Aktuelles Ziel-Laufwerk:\tMedium 128 MB;  Laufwerk C:\n\n"
                         "Image auf Medium zurückschreiben?"),
            std::string::npos)
      << ask.err;
  EXPECT_TRUE(Whole(medium) == changed);

  // The first pass writes the change back; the second meets a medium that already equals the image
  // and must leave it so.
  for (const char* verify : {"", "--no-verify"}) {
    std::vector<std::string> args = {"restore", medium, "C", dir + "/c.LCI", "--yes"};
    if (*verify) args.push_back(verify);
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(Whole(medium) == original);
  }
}

TEST(CliImageTest, AnExistingBackupFileIsReplacedOnlyWithYes) {
  const std::string dir = TempDir();
  const std::string medium = MakeMedium(dir);
  WriteFile(dir + "/old.lci", std::string("old"));

  // A name that already ends in .lci is used as it stands, in small letters too, whereas "/c"
  // above became c.LCI.
  CliRun no = Cli({"backup", medium, "full", dir + "/old.lci"});
  EXPECT_EQ(no.status, 1);
  EXPECT_NE(no.err.find("Fehler: Datei schon vorhanden, überschreiben?"),
            std::string::npos);
  EXPECT_EQ(ReadFile(dir + "/old.lci").size(), 3u);

  CliRun yes = Cli({"backup", medium, "full", dir + "/old.lci", "--yes", "--no-verify"});
  EXPECT_EQ(yes.status, 0) << yes.err;
  EXPECT_EQ(std::filesystem::file_size(dir + "/old.lci"), 24 * kMiB + 256);
  // The complete image is 256 bytes longer than the medium, and its trailer fills the last five of
  // them: 251 + 5 = 256.
  EXPECT_EQ(Get(dir + "/old.lci", 24 * kMiB + 251, 5), "RWT K");
}

TEST(CliImageTest, RefusalsAndMissingDrives) {
  const std::string dir = TempDir();
  const std::string medium = MakeMedium(dir);
  const std::string original = Whole(medium);
  const std::string image = dir + "/d.LCI";
  { std::ofstream(image, std::ios::binary); }
  std::filesystem::resize_file(image, 16 * kMiB);
  // Size and trailer are those of a proper drive image, so the letter D is what makes it unfit for
  // drive C:. Even --yes does not override that.
  Put(image, 16 * kMiB - 5, "RWT D");

  CliRun r = Cli({"restore", medium, "C", image, "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Fehler: " + image), std::string::npos);
  EXPECT_NE(r.err.find("Laufwerk C: kann nur mit einem C:-Image beschrieben werden.\n"
                       "Rückschreiben nicht möglich"),
            std::string::npos);
  EXPECT_NE(r.err.find("Image passt nicht"), std::string::npos);
  EXPECT_TRUE(Whole(medium) == original);

  CliRun missing = Cli({"restore", medium, "C", dir + "/none.LCI", "--yes"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("kann Imagedatei nicht öffnen"), std::string::npos);

  CliRun e = Cli({"backup", medium, "E", dir + "/e"});
  EXPECT_EQ(e.status, 1);
  EXPECT_NE(e.err.find("Laufwerk E: nicht gefunden."), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir + "/e.LCI"));

  CliRun dvhd = Cli({"backup", medium, "dvhd", dir + "/dvhd"});
  EXPECT_EQ(dvhd.status, 1);
  EXPECT_NE(dvhd.err.find("Fehler: Nichts zum sichern da..."), std::string::npos);

  // An unknown area is wrong usage and gives 2, while the refusals above are valid commands that
  // fail with 1.
  EXPECT_EQ(Cli({"backup", medium, "X", dir + "/x"}).status, 2);
}

// The restore writes only the megabytes that differ (the log's last line
// counts them); --write-all writes every one. The medium is the same either
// way.
TEST(CliImageTest, RestoreWritesOnlyWhatDiffersUnlessWriteAll) {
  const std::string dir = TempDir();
  const std::string medium = MakeMedium(dir);
  ASSERT_EQ(Cli({"backup", medium, "C", dir + "/c"}).status, 0);
  // Each case must end in this state again, which is why the cases can share one medium.
  const std::string backed_up = Whole(medium);
  struct Case {
    const char* what;
    std::vector<uint64_t> changed;  // offsets in drive C: changed before
    bool write_all;
    const char* counts;
  };
  // Offsets are sorted into megabytes: 5 MiB + 77 lies in a single one, so 1 is written and 15 are
  // left. The two-megabyte case touches the first and the last, at the final byte before the
  // trailer's place. With --write-all one changed byte still means 16 written.
  const std::vector<Case> cases = {
      {"same", {}, false, "0 MB geschrieben, 16 MB unverändert"},
      {"one byte", {5 * kMiB + 77}, false, "1 MB geschrieben, 15 MB unverändert"},
      {"two MB", {0, 16 * kMiB - 6}, false, "2 MB geschrieben, 14 MB unverändert"},
      {"write all", {5 * kMiB}, true, "16 MB geschrieben, 0 MB unverändert"},
  };
  for (const Case& c : cases) {
    for (uint64_t at : c.changed) Put(medium, kDriveC + at, "\x42");
    std::vector<std::string> args = {"restore", medium, "C", dir + "/c.LCI", "--yes"};
    if (c.write_all) args.push_back("--write-all");
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 0) << c.what << r.err;
    // The newline in front ties the count to the start of a line; otherwise "6 MB geschrieben"
    // would also be found within "16 MB geschrieben".
    EXPECT_NE(r.err.find(std::string("\n") + c.counts + "\n"), std::string::npos)
        << c.what << "\n"
        << r.err;
    // The length is tested first because the subtraction is unsigned: on a shorter log it would
    // wrap and compare would throw.
    EXPECT_TRUE(r.err.size() >= std::strlen(c.counts) + 1 &&
                r.err.compare(r.err.size() - std::strlen(c.counts) - 1, std::string::npos,
                              std::string(c.counts) + "\n") == 0)
        << c.what << ": the counts end the log\n"
        << r.err;
    EXPECT_TRUE(Whole(medium) == backed_up) << c.what;
  }
}

// A trailer whose claim the content does not bear out is "unbekannt": with
// --yes alone nothing is written, --force writes it all the same.
TEST(CliImageTest, ALyingTrailerNeedsForce) {
  const std::string dir = TempDir();
  const std::string medium = MakeMedium(dir);
  ASSERT_EQ(Cli({"backup", medium, "C", dir + "/c"}).status, 0);
  // The C: image claims to be a complete one; a 32 MB file of zeros a C: image.
  const std::string k = dir + "/k.LCI";
  WriteFile(k, ReadFile(dir + "/c.LCI"));
  // Only the last byte changes, turning "RWT C" into "RWT K" on a file of 16 MiB.
  Put(k, 16 * kMiB - 1, "K");
  const std::string zeros = dir + "/zeros.LCI";
  { std::ofstream(zeros, std::ios::binary); }
  std::filesystem::resize_file(zeros, 32 * kMiB);
  Put(zeros, 32 * kMiB - 5, "RWT C");
  const std::string original = Whole(medium);
  for (const auto& [image, area] : {std::pair{k, "full"}, std::pair{zeros, "C"}}) {
    SCOPED_TRACE(image);
    CliRun r = Cli({"restore", medium, area, image, "--yes"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Ausgewähltes Image: \tunbekannt\n"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("--force"), std::string::npos) << r.err;
    EXPECT_TRUE(Whole(medium) == original);
  }
  CliRun forced = Cli({"restore", medium, "C", zeros, "--yes", "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  // These bytes held the directory entry of HELLO.COM, so zeros here prove that the forced write
  // reached the drive.
  EXPECT_EQ(Get(medium, kDriveC, 16), std::string(16, '\0'));
}

// --verify=full reads the medium a second time instead of only the file.
TEST(CliImageTest, BackupVerifyFull) {
  const std::string dir = TempDir();
  const std::string medium = MakeMedium(dir);
  CliRun full = Cli({"backup", medium, "C", dir + "/c", "--verify=full"});
  EXPECT_EQ(full.status, 0) << full.err;
  EXPECT_EQ(Get(dir + "/c.LCI", 16 * kMiB - 5, 5), "RWT C");
  EXPECT_EQ(Cli({"backup", medium, "C", dir + "/d", "--verify=half"}).status, 2);
  EXPECT_EQ(
      Cli({"backup", medium, "C", dir + "/d", "--verify=full", "--no-verify"}).status, 2);
  // Both faulty calls stop at the command line, before a backup file is created.
  EXPECT_FALSE(std::filesystem::exists(dir + "/d.LCI"));
}

}  // namespace
}  // namespace sektorix
