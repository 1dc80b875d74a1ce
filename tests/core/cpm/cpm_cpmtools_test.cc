// Exchange with another CP/M implementation: Debian's cpmtools (mkfs.cpm,
// cpmcp, cpmrm, fsck.cpm) on a standalone drive file described by a diskdefs
// file in the working folder. The file holds two zero tracks and then the
// 16 MB drive (boottrk 2): with the drive at offset 0, cpmtools' disk library
// takes a first directory entry of user 0 for a boot-sector disc description
// and reads the wrong geometry. Skipped when cpmtools is missing.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_file.h"
#include "core/cpm/cpm_pattern.h"
#include "core/cpm/cpm_volume.h"
#include "core/device/memory_device.h"
#include "tests/core/cpm/cpm_test_util.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

// Each drive has 1024 tracks of 32 sectors behind the two boot tracks, which is 16 MB. Block size
// and maxdir have to agree with the layout the CP/M code uses for drives C and D, or both sides
// would place files differently. In both definitions the directory takes 16 blocks, for example
// 4096 entries of 32 bytes in blocks of 8192.
constexpr char kDiskdefs[] = R"(diskdef sxc
  seclen 512
  tracks 1026
  sectrk 32
  blocksize 4096
  maxdir 2048
  skew 0
  boottrk 2
  os 2.2
end

diskdef sxd
  seclen 512
  tracks 1026
  sectrk 32
  blocksize 8192
  maxdir 4096
  skew 0
  boottrk 2
  os 2.2
end
)";

constexpr size_t kFrontBytes = 2 * 32 * 512;  // the two zero tracks

bool HaveCpmtools() { return HaveLinuxPrograms("mkfs.cpm cpmcp cpmrm fsck.cpm"); }

// The fixed seed gives the same bytes on every run, so a failure can be repeated. Different seeds
// keep one file's contents from passing for another's.
std::vector<uint8_t> RandomBytes(size_t size, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<uint8_t> out(size);
  for (uint8_t& b : out) b = static_cast<uint8_t>(gen());
  return out;
}

void WriteFile(const fs::path& path, const std::vector<uint8_t>& data) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(data.data()),
            static_cast<std::streamsize>(data.size()));
}

// A file that cannot be opened gives an empty vector; callers notice through their size or content
// checks.
std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Runs each test once per drive, in a temporary folder of its own that holds the diskdefs file,
// the drive file and the output of the last command. LoadDrive and SaveDrive carry the drive
// between that file and a medium in memory, so either side can write what the other reads.
class CpmtoolsTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    if (!HaveCpmtools()) GTEST_SKIP() << LinuxProgramsMissing("cpmtools");
    // mkdtemp replaces the X characters in place, so the pattern must be a writable array.
    char pattern[] = "/tmp/sektorix-cpmtools-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    // The temporary stream closes at the end of this statement, so the file is complete before
    // mkfs.cpm reads it.
    std::ofstream(dir_ / "diskdefs") << kDiskdefs;
    format_ = GetParam() == kCpmDriveC ? "sxc" : "sxd";
    ASSERT_EQ(Run("mkfs.cpm -f " + format_ + " drive.img"), 0);
  }
  void TearDown() override {
    // TearDown also runs after a skip, when dir_ is still empty and there is nothing to remove.
    // Setting SEKTORIX_KEEP_TMP to whatever value keeps the folder for a look at the files.
    if (!dir_.empty() && std::getenv("SEKTORIX_KEEP_TMP") == nullptr)
      fs::remove_all(dir_);
  }
  // Runs `command` in the working folder; its output goes to out.txt.
  int Run(const std::string& command) {
    // Changes into the folder first because cpmtools looks for diskdefs there. Returns the status
    // of std::system, 0 on success. Each call overwrites out.txt, so Output() has to be read
    // before the next one.
    return std::system(
        ("cd '" + dir_.string() + "' && " + command + " >out.txt 2>&1").c_str());
  }
  std::string Output() {
    const std::vector<uint8_t> out = ReadFile(dir_ / "out.txt");
    return std::string(out.begin(), out.end());
  }
  // The drive file placed at the drive's first sector of a medium.
  void LoadDrive(testing::CpmMedium& m) {
    std::vector<uint8_t> image = ReadFile(dir_ / "drive.img");
    ASSERT_GE(image.size(), kFrontBytes);
    // The file may end before the drive does; the rest of the medium then keeps what it held.
    ASSERT_LE(image.size(), kFrontBytes + kCpmDriveBytes);
    std::copy(image.begin() + kFrontBytes, image.end(),
              m.device.data().begin() + size_t{m.drive.first_sector} * kSectorSize);
  }
  void SaveDrive(testing::CpmMedium& m) {
    const auto begin =
        m.device.data().begin() + size_t{m.drive.first_sector} * kSectorSize;
    // Always writes the full length, with the two front tracks as zeros.
    std::vector<uint8_t> image(kFrontBytes + kCpmDriveBytes, 0);
    std::copy(begin, begin + kCpmDriveBytes, image.begin() + kFrontBytes);
    WriteFile(dir_ / "drive.img", image);
  }
  fs::path dir_;
  std::string format_;
};

TEST_P(CpmtoolsTest, FilesCpmtoolsWroteListAndReadByteExact) {
  struct PcFile {
    const char* name;
    size_t size;
  };
  const PcFile files[] = {{"a.com", 100},   {"b.dat", 16384}, {"c.txt", 40000},
                          {"x.dat", 10000}, {"y.dat", 20000}, {"z.dat", 9000}};
  std::vector<std::vector<uint8_t>> data;
  for (size_t i = 0; i < std::size(files); ++i) {
    data.push_back(RandomBytes(files[i].size, static_cast<unsigned>(i + 1)));
    WriteFile(dir_ / files[i].name, data.back());
    ASSERT_EQ(Run("cpmcp -f " + format_ + " drive.img " + files[i].name + " 0:"), 0)
        << Output();
  }
  // The gap y.dat leaves is taken first: frag.dat is not contiguous.
  ASSERT_EQ(Run("cpmrm -f " + format_ + " drive.img 0:y.dat"), 0) << Output();
  // y.dat took 5 blocks on drive C or 3 on drive D, with z.dat right behind it. 60000 bytes need
  // 15 or 8 blocks, so the file fills the gap and must go on beyond z.dat.
  const std::vector<uint8_t> frag = RandomBytes(60000, 99);
  WriteFile(dir_ / "frag.dat", frag);
  ASSERT_EQ(Run("cpmcp -f " + format_ + " drive.img frag.dat 0:"), 0) << Output();

  testing::CpmMedium m(GetParam());
  LoadDrive(m);
  const CpmDirectory dir = m.ReadDir();
  const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  const std::vector<std::string> lines = CpmListLines(groups);
  size_t live = 0;
  // Erased entries may still be grouped, so only unmarked groups count: five of the first six
  // files plus frag.dat.
  for (const auto& g : groups) live += g.marked() ? 0 : 1;
  EXPECT_EQ(live, 6u);
  // A failed ASSERT leaves only this lambda, so the remaining files are still checked.
  const auto check = [&](const char* display, const std::vector<uint8_t>& expected) {
    SCOPED_TRACE(display);
    const auto group = FindCpmGroupByDisplayName(dir, display);
    ASSERT_TRUE(group);
    EXPECT_FALSE(group->marked());
    EXPECT_EQ(group->records, (expected.size() + 127) / 128);
    const CpmFileData file = ReadCpmFile(m.device, m.drive, dir, *group);
    ASSERT_EQ(file.status, CpmReadStatus::kOk);
    ASSERT_EQ(file.bytes.size(), group->records * 128u);
    // The directory knows whole records only, so the comparison stops at the original length and
    // ignores the filling behind it.
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), file.bytes.begin()));
  };
  check("A.COM", data[0]);
  check("B.DAT", data[1]);
  check("C.TXT", data[2]);
  check("X.DAT", data[3]);
  check("Z.DAT", data[5]);
  check("FRAG.DAT", frag);
  const auto frag_group = FindCpmGroupByDisplayName(dir, "FRAG.DAT");
  ASSERT_TRUE(frag_group);
  bool contiguous = true;
  uint32_t previous = 0;
  for (size_t pos : frag_group->entries) {
    // The first 0 ends an entry's block list. The previous block is carried over from entry to
    // entry, so a jump between two entries is noticed as well.
    for (int i = 0; i < 8 && dir[pos].block(i) != 0; ++i) {
      if (previous != 0 && dir[pos].block(i) != previous + 1) contiguous = false;
      previous = dir[pos].block(i);
    }
  }
  EXPECT_FALSE(contiguous);
  // The 16 KB file of one entry with RC 128 is one line of 128 records.
  const auto b = FindCpmGroupByDisplayName(dir, "B.DAT");
  EXPECT_EQ(b->records, 128u);
  EXPECT_FALSE(lines.empty());
}

TEST_P(CpmtoolsTest, FilesAddedHerePassFsckAndCopyBackIdentical) {
  testing::CpmMedium m(GetParam(), 240);
  LoadDrive(m);
  CpmVolume v(&m.device, m.drive, m.Map());
  const size_t sizes[] = {100, 16384, 40000, 65535, 1000, 38400, 32768, 128};
  std::vector<std::vector<uint8_t>> data;
  for (size_t i = 0; i < std::size(sizes); ++i) {
    data.push_back(RandomBytes(sizes[i], static_cast<unsigned>(10 + i)));
    ASSERT_TRUE(v.Add("F" + std::to_string(i) + "      DAT", data.back()).done());
  }
  // Mark the last file; the next addition takes its position and blocks.
  ASSERT_TRUE(v.Read());
  ASSERT_TRUE(v.Mark(v.Rows().back()).done());
  const std::vector<uint8_t> reused = RandomBytes(5000, 77);
  ASSERT_TRUE(v.Add("REUSED  COM", reused).done());
  ASSERT_TRUE(v.Read());
  EXPECT_EQ(FindCpmEntry(v.directory(), "F7      .DAT").status, CpmFindStatus::kNotFound);

  SaveDrive(m);
  EXPECT_EQ(Run("fsck.cpm -n -f " + format_ + " drive.img"), 0) << Output();
  EXPECT_EQ(Output().find("rror"), std::string::npos) << Output();
  const auto back = [&](const std::string& cpm_name,
                        const std::vector<uint8_t>& expected) {
    SCOPED_TRACE(cpm_name);
    ASSERT_EQ(Run("cpmcp -f " + format_ + " drive.img 0:" + cpm_name + " back.bin"), 0)
        << Output();
    std::vector<uint8_t> padded = expected;
    padded.resize((expected.size() + 127) / 128 * 128, 0);
    EXPECT_EQ(ReadFile(dir_ / "back.bin"), padded);
  };
  for (size_t i = 0; i + 1 < std::size(sizes); ++i) {
    back("f" + std::to_string(i) + ".dat", data[i]);
  }
  back("reused.com", reused);
}

// CP/M saves a file into the first free entries: a small A.COM saved after a
// big one was erased leaves the big one's later extent marked behind it. An
// undelete after a delete brings back the small file alone, by its name and
// by "*.*", and cpmtools reads it back whole.
TEST_P(CpmtoolsTest, UndeleteBringsBackTheFileNotAnOlderExtent) {
  const size_t big_size = GetParam() == kCpmDriveC ? 40000 : 70000;  // two entries
  WriteFile(dir_ / "big.com", RandomBytes(big_size, 5));
  const std::vector<uint8_t> small = RandomBytes(5000, 6);
  WriteFile(dir_ / "y.com", small);
  ASSERT_EQ(
      Run("cpmcp -f " + format_ + " drive.img big.com 0:A.COM && cpmrm -f " + format_ +
          " drive.img 0:A.COM && cpmcp -f " + format_ + " drive.img y.com 0:A.COM"),
      0)
      << Output();
  for (bool by_pattern : {false, true}) {
    SCOPED_TRACE(by_pattern ? "*.*" : "A.COM");
    testing::CpmMedium m(GetParam(), 240);
    LoadDrive(m);
    CpmVolume v(&m.device, m.drive, m.Map());
    ASSERT_TRUE(v.Read());
    ASSERT_EQ(v.Rows().size(), 2u);  // A.COM and the marked leftover
    ASSERT_TRUE(v.Mark(v.Rows()[0]).done());
    ASSERT_TRUE(v.Read());
    ASSERT_EQ(v.Rows().size(), 1u);  // one marked group of both
    size_t kept = 0;
    if (by_pattern) {
      const CpmPattern all = ParseCpmPattern("*.*").pattern;
      for (const CpmRow& row : v.Rows()) {
        if (!row.marked() || !CpmPatternMatches(all, row.group.name)) continue;
        const CpmChange change = v.StageUnmark(row);
        ASSERT_TRUE(change.done()) << CpmActionText(change.action);
        kept += change.kept.size();
      }
      ASSERT_TRUE(v.Commit().written());
    } else {
      const CpmChange change = v.Unmark(v.Rows()[0]);
      ASSERT_TRUE(change.done()) << CpmActionText(change.action);
      kept = change.kept.size();
    }
    EXPECT_EQ(kept, 1u);
    ASSERT_TRUE(v.Read());
    const auto a = FindCpmGroupByDisplayName(v.directory(), "A.COM");
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->marked());
    const CpmFileData file = v.ReadFile(*a);
    ASSERT_EQ(file.status, CpmReadStatus::kOk);
    ASSERT_EQ(file.bytes.size(), 5120u);
    EXPECT_TRUE(std::equal(small.begin(), small.end(), file.bytes.begin()));

    SaveDrive(m);
    EXPECT_EQ(Run("fsck.cpm -n -f " + format_ + " drive.img"), 0) << Output();
    EXPECT_EQ(Output().find("rror"), std::string::npos) << Output();
    // cpmtools keeps the bytes of the last record in S1, which stays.
    ASSERT_EQ(Run("cpmcp -f " + format_ + " drive.img 0:a.com back.bin"), 0) << Output();
    EXPECT_EQ(ReadFile(dir_ / "back.bin"), small);
    // Back as cpmtools left it for the pattern's round.
    ASSERT_EQ(Run("cpmrm -f " + format_ + " drive.img 0:A.COM && cpmcp -f " + format_ +
                  " drive.img y.com 0:A.COM"),
              0)
        << Output();
  }
}

INSTANTIATE_TEST_SUITE_P(Drives, CpmtoolsTest, ::testing::Values(kCpmDriveC, kCpmDriveD),
                         [](const ::testing::TestParamInfo<int>& drive) {
                           // Gives the test names a readable suffix in place of the parameter's
                           // index.
                           return drive.param == kCpmDriveC ? "C" : "D";
                         });

}  // namespace
}  // namespace sektorix
