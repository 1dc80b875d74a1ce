// The CP/M commands of sektorix-cli on an image file: listing, saving,
// adding, marks and rename, and the refusals for want of --yes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "cli/cli.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// Runs the CP/M commands inside the test process and compares exit code, stdout and stderr with
// exact German texts and listing columns. The Cli helper turns an argument list into argv for
// RunCli and hands back a Result, while the fixture gives each test its own image, initialized and
// with its CP/M drives erased. Tests then work through the image file alone: what one command
// writes, the next one reads back. PC files come from a seeded pattern, so contents can be
// compared byte for byte.
struct Result {
  int rc = 0;
  std::string out, err;
};

Result Cli(std::vector<std::string> args) {
  // The program name takes the place of argv[0]. It has to go in before the pointers are
  // collected, because an insert may move the strings and leave earlier c_str() pointers dangling.
  args.insert(args.begin(), "sektorix-cli");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  const int rc = RunCli(static_cast<int>(argv.size()), argv.data(), out, err);
  return {rc, out.str(), err.str()};
}

// Blank column between the size and "ab Block" in a listing line; the expected lines match only
// with exactly 11 spaces.
const std::string kGap(11, ' ');
// Drive C: of a 500/16/32 medium: 16 MB from sector 5632.
constexpr uint64_t kDriveC = 5632ull * 512;
// 16 << 20 is 16777216 bytes, or 32768 sectors of 512 bytes.
constexpr uint64_t kDriveBytes = 16ull << 20;

class CpmCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    // resize_file needs an existing file, which the empty stream above creates. The added bytes
    // read as zeros.
    std::filesystem::resize_file(image_, 128000000);  // sparse
    // The order matters: init alone leaves the drives unformatted and cpm-put refuses them, so the
    // erase has to follow.
    ASSERT_EQ(Cli({"init", image_, "--yes"}).rc, 0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).rc, 0);
  }
  // Writes size pattern bytes under the test's directory and returns the path. The same name twice
  // overwrites the earlier file, so a second file of equal name needs another directory. EXPECT is
  // used because ASSERT cannot return from a function with a return value.
  std::string PcFile(const std::string& name, size_t size, uint32_t seed = 1) {
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(WriteFile(path, PatternBytes(size, seed)));
    return path;
  }
  // Reads the 16 MB of drive C: straight from the image, past the program, so a comparison does
  // not depend on the listing code. Changes outside this range go unnoticed.
  std::vector<uint8_t> DriveC() const {
    std::ifstream in(image_, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(kDriveC));
    std::vector<uint8_t> bytes(kDriveBytes);
    in.read(reinterpret_cast<char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
    return bytes;
  }

  std::string dir_, image_;
};

TEST_F(CpmCommandsTest, PutListAndGetRoundTrip) {
  const std::string hello = PcFile("hello.com", 300);
  Result put = Cli({"cpm-put", image_, "c", hello, "--yes"});
  ASSERT_EQ(put.rc, 0) << put.err;
  // Sizes count whole 128-byte records: 300 bytes need 3 records, so 384 is listed and 3 stands
  // after the colon. The question goes to stderr even when --yes answers it, which keeps stdout to
  // the listing line.
  EXPECT_EQ(put.out, "001   HELLO   .COM     384" + kGap + " ab Block  16 :   3\n");
  EXPECT_NE(put.err.find("Anfrage: HELLO   COM\n\nablegen auf Laufwerk C:?"),
            std::string::npos);
  ASSERT_EQ(Cli({"cpm-put", image_, "C", PcFile("data.dat", 20000), "--yes"}).rc, 0);

  Result dir = Cli({"cpm-dir", image_, "C"});
  EXPECT_EQ(dir.rc, 0);
  // 20000 bytes need 157 records, 157 * 128 = 20096. The first file fits into one block, so the
  // second starts at block 17.
  EXPECT_EQ(dir.out, "001   HELLO   .COM     384" + kGap + " ab Block  16 :   3\n" +
                         "002   DATA    .DAT   20096" + kGap + " ab Block  17 : 157\n");

  // Asked for in small letters, saved under the entry's DisplayName.
  const std::string out = dir_ + "/out";
  std::filesystem::create_directory(out);
  Result get = Cli({"cpm-get", image_, "C", "hello.com", "-o", out});
  ASSERT_EQ(get.rc, 0) << get.err;
  EXPECT_EQ(get.out, out + "/HELLO.COM\n");
  std::vector<uint8_t> expected = ReadFile(hello);
  // The file comes back in whole records: 300 pattern bytes followed by 84 zeros.
  expected.resize(384, 0);
  EXPECT_EQ(ReadFile(out + "/HELLO.COM"), expected);

  // An existing PC file is replaced only with --yes.
  WriteFile(out + "/HELLO.COM", std::string("old"));
  Result again = Cli({"cpm-get", "-o", out, image_, "C", "HELLO.COM"});
  EXPECT_EQ(again.rc, 1);
  EXPECT_NE(again.err.find("Datei schon vorhanden, überschreiben?"), std::string::npos);
  EXPECT_EQ(ReadFile(out + "/HELLO.COM"), std::vector<uint8_t>({'o', 'l', 'd'}));
  EXPECT_EQ(Cli({"cpm-get", image_, "C", "HELLO.COM", "-o", out, "--yes"}).rc, 0);
  EXPECT_EQ(ReadFile(out + "/HELLO.COM"), expected);

  Result missing = Cli({"cpm-get", image_, "C", "NONE.COM", "-o", out});
  EXPECT_EQ(missing.rc, 1);
  EXPECT_NE(missing.err.find("Keine Datei NONE.COM auf Laufwerk C:"), std::string::npos);
}

// info's own texts keep their tabs (the CP/M lines); text from the medium
// (the disk name) cannot drive the terminal.
TEST_F(CpmCommandsTest, InfoKeepsItsOwnTabsAndFiltersTheMediumsText) {
  ASSERT_EQ(Cli({"cpm-put", image_, "C", PcFile("hello.com", 300), "--yes"}).rc, 0);
  {
    // Opening with in and out together keeps the image's contents; out alone would truncate it.
    // The inner scope closes the stream, so the bytes are in the file before info reads it.
    std::fstream f(image_, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(1031 * 512);
    // Seven bytes: A, escape, [, 2, J, tab, B. The two control characters come out as dots, the
    // printable rest stays.
    f.write("A\x1b[2J\tB", 7);
  }
  const Result info = Cli({"info", image_});
  EXPECT_NE(info.out.find("\nC:  16 MB\t"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("\nDisk-Name: A.[2J.B"), std::string::npos) << info.out;
}

TEST_F(CpmCommandsTest, QuestionsThatGuardTheMediumNeedYes) {
  ASSERT_EQ(Cli({"cpm-put", image_, "C", PcFile("a.com", 100), "--yes"}).rc, 0);
  const std::vector<uint8_t> before = DriveC();
  Result put = Cli({"cpm-put", image_, "C", PcFile("b.com", 100)});
  EXPECT_EQ(put.rc, 1);
  EXPECT_NE(put.err.find("ablegen auf Laufwerk C:?"), std::string::npos);
  Result del = Cli({"cpm-delete", image_, "C", "A.COM"});
  EXPECT_EQ(del.rc, 1);
  EXPECT_NE(del.err.find("Löschmarkierung setzen?: A.COM"), std::string::npos);
  // Both refused commands must leave the drive's bytes as they were, not just its listing.
  EXPECT_TRUE(DriveC() == before);
}

TEST_F(CpmCommandsTest, NamesThatWouldOpenTheNameDialogNeedAFreeName) {
  ASSERT_EQ(Cli({"cpm-put", image_, "C", PcFile("a.com", 100), "--yes"}).rc, 0);
  ASSERT_EQ(Cli({"cpm-put", image_, "C", PcFile("b.com", 100), "--yes"}).rc, 0);
  // The name of a live file.
  const std::string again = dir_ + "/sub";
  std::filesystem::create_directory(again);
  // A different PC file whose name still maps to the A.COM already on the drive.
  WriteFile(again + "/a.com", PatternBytes(50));
  Result taken = Cli({"cpm-put", image_, "C", again + "/a.com", "--yes"});
  EXPECT_EQ(taken.rc, 1);
  EXPECT_NE(taken.err.find("Name bereits vorhanden, anderen verwenden."),
            std::string::npos);
  Result other =
      Cli({"cpm-put", image_, "C", again + "/a.com", "--name", "b.com", "--yes"});
  EXPECT_EQ(other.rc, 1);
  EXPECT_NE(other.err.find("Name bereits vorhanden, anderen verwenden."),
            std::string::npos);
  // The refused attempts left no entry, so this file becomes number 003.
  Result free =
      Cli({"cpm-put", "--name", "new.c", image_, "C", again + "/a.com", "--yes"});
  ASSERT_EQ(free.rc, 0) << free.err;
  EXPECT_EQ(free.out.substr(0, 18), "003   NEW     .C  ");
  // A PC name of more than 12 characters.
  const std::string long_name = PcFile("longfilename.txt", 10);
  // The name has 16 characters, while 8 + 1 + 3 = 12 is the limit. Giving --name lifts the
  // refusal, since the PC name is then not used.
  Result too_long = Cli({"cpm-put", image_, "C", long_name, "--yes"});
  EXPECT_EQ(too_long.rc, 1);
  EXPECT_NE(too_long.err.find("Originalname zu lang, ändern."), std::string::npos);
  EXPECT_EQ(Cli({"cpm-put", image_, "C", long_name, "--name", "LONG.TXT", "--yes"}).rc,
            0);
  // --name is checked too: NINECHARS has 9 characters before the dot, one more than fits.
  Result bad =
      Cli({"cpm-put", image_, "C", long_name, "--name", "NINECHARS.TXT", "--yes"});
  EXPECT_EQ(bad.rc, 1);
  const std::string listing = Cli({"cpm-dir", image_, "C"}).out;
  // One line per file: A.COM, B.COM, NEW.C and LONG.TXT. A refused put that still wrote an entry
  // would raise the count.
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 4);
}

TEST_F(CpmCommandsTest, MarksAndRename) {
  // 40000 bytes exceed the 32 KB that one CP/M directory entry maps with 4096-byte blocks and
  // 16-bit block numbers, so marks and rename must treat several entries as one file.
  ASSERT_EQ(Cli({"cpm-put", image_, "C", PcFile("a.com", 40000), "--yes"}).rc, 0);
  ASSERT_EQ(Cli({"cpm-put", image_, "C", PcFile("b.txt", 100), "--yes"}).rc, 0);
  ASSERT_EQ(Cli({"cpm-delete", "--yes", image_, "C", "a.com"}).rc, 0);
  // A marked file keeps its number and place in the listing; only the asterisk tells it from a
  // live one. The first 18 characters cover number, mark, name and type.
  EXPECT_EQ(Cli({"cpm-dir", image_, "C"}).out.substr(0, 18), "001 * A       .COM");
  Result twice = Cli({"cpm-delete", image_, "C", "A.COM", "--yes"});
  EXPECT_EQ(twice.rc, 1);
  ASSERT_EQ(Cli({"cpm-undelete", image_, "C", "A.COM", "--yes"}).rc, 0);
  EXPECT_EQ(Cli({"cpm-dir", image_, "C"}).out.substr(0, 18), "001   A       .COM");
  Result live = Cli({"cpm-undelete", image_, "C", "A.COM", "--yes"});
  EXPECT_EQ(live.rc, 1);
  EXPECT_NE(live.err.find("keine Löschmarkierung"), std::string::npos);

  // Rename runs without --yes, so exit code 1 here comes from the name clash and not from an
  // unanswered question.
  Result clash = Cli({"cpm-rename", image_, "C", "A.COM", "B.TXT"});
  EXPECT_EQ(clash.rc, 1);
  EXPECT_NE(clash.err.find("Name bereits vorhanden, anderen verwenden."),
            std::string::npos);
  ASSERT_EQ(Cli({"cpm-rename", image_, "C", "a.com", "prog.z"}).rc, 0);
  EXPECT_EQ(Cli({"cpm-dir", image_, "C"}).out.substr(0, 18), "001   PROG    .Z  ");
  EXPECT_EQ(Cli({"cpm-rename", image_, "C", "GONE.COM", "X.COM"}).rc, 1);
}

TEST_F(CpmCommandsTest, ListingOtherDrivesAndBadArguments) {
  Result empty = Cli({"cpm-dir", image_, "e"});
  EXPECT_EQ(empty.rc, 0);
  EXPECT_EQ(empty.out, "Disk nicht belegt.\n");
  // Exit code 2 marks a bad argument, here a drive letter that is not accepted; a command that
  // fails on the medium returns 1, as for the blank image below.
  EXPECT_EQ(Cli({"cpm-dir", image_, "F"}).rc, 2);
  const std::string blank = dir_ + "/blank.img";
  { std::ofstream(blank, std::ios::binary); }
  std::filesystem::resize_file(blank, 128000000);
  EXPECT_EQ(Cli({"cpm-dir", blank, "C"}).rc, 1);
  Result put_d = Cli({"cpm-put", image_, "D", PcFile("x.dat", 1000), "--yes"});
  ASSERT_EQ(put_d.rc, 0);
  // Block numbers count within the drive, so the first file on D: also starts at block 16; 1000
  // bytes take 8 records, 1024 bytes.
  EXPECT_EQ(put_d.out, "001   X       .DAT    1024" + kGap + " ab Block  16 :   8\n");
}

// A module that was only initialized has drives of zeros: never formatted.
// The listing and an add say so and name the command that formats them.
TEST_F(CpmCommandsTest, AnUnformattedDriveNamesTheEraseThatFormatsIt) {
  const std::string fresh = dir_ + "/fresh.img";
  { std::ofstream(fresh, std::ios::binary); }
  std::filesystem::resize_file(fresh, 128000000);
  ASSERT_EQ(Cli({"init", fresh, "--yes"}).rc, 0);
  const std::string erase = "sektorix-cli erase " + fresh + " cpm --yes";
  Result dir = Cli({"cpm-dir", fresh, "C"});
  // For the listing an unformatted drive is a state to report, not an error, so it exits 0; the
  // puts below fail with 1.
  EXPECT_EQ(dir.rc, 0);
  EXPECT_NE(dir.out.find("Laufwerk C: ist nicht formatiert"), std::string::npos);
  EXPECT_NE(dir.out.find(erase), std::string::npos) << dir.out;
  EXPECT_NE(Cli({"cpm-dir", fresh, "D", "--json"}).out.find("\"unformatted\""),
            std::string::npos);
  const std::string prog = PcFile("prog.com", 100);
  // One file and several files in one command must both be refused with the same hint.
  for (const std::vector<std::string>& files :
       {std::vector<std::string>{prog}, {prog, PcFile("b.com", 10)}}) {
    std::vector<std::string> args = {"cpm-put", fresh, "C"};
    args.insert(args.end(), files.begin(), files.end());
    args.push_back("--yes");
    Result put = Cli(args);
    EXPECT_EQ(put.rc, 1);
    EXPECT_NE(put.err.find("Laufwerk C: ist nicht formatiert"), std::string::npos);
    EXPECT_NE(put.err.find(erase), std::string::npos) << put.err;
  }
  // Runs the very command the messages named, then repeats the put that was refused before.
  ASSERT_EQ(Cli({"erase", fresh, "cpm", "--yes"}).rc, 0);
  Result put = Cli({"cpm-put", fresh, "C", prog, "--yes"});
  EXPECT_EQ(put.rc, 0) << put.err;
}

}  // namespace
}  // namespace sektorix
