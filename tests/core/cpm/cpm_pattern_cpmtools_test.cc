// The CP/M wildcards against cpmtools' own wildcard reading: files put on a
// drive by cpmcp, then cpmcp '0:PATTERN' into an empty folder and the
// folder's names compared with the files this program's matcher picks on the
// same drive. The drive file has two zero tracks before the drive (boottrk 2,
// as in cpm_cpmtools_test.cc). Skipped when cpmtools is missing.
//
// cpmtools matches a pattern as a PC file name against "name.type" (no point
// for a blank type); CP/M, and this program, match name and type apart,
// blank-padded. Where that gives other files, both results are fixed below.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_pattern.h"
#include "tests/core/cpm/cpm_test_util.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;
using Names = std::set<std::string>;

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
)";
constexpr size_t kFrontBytes = 2 * 32 * 512;

// The PC names given to cpmcp; pip.com gets the read-only attribute.
constexpr const char* kFiles[] = {"a.com",   "ab.com", "abc.txt",    "abcdefgh.com",
                                  "a",       "b.c",    "readme.txt", "x1.asm",
                                  "x12.asm", "zz.dat", "pip.com",    "abcdefgh.ijk"};

class CpmPatternCpmtoolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveLinuxPrograms("mkfs.cpm cpmcp cpmchattr")) {
      GTEST_SKIP() << LinuxProgramsMissing("cpmtools");
    }
    char pattern[] = "/tmp/sektorix-cpmpattern-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    std::ofstream(dir_ / "diskdefs") << kDiskdefs;
    ASSERT_EQ(Run("mkfs.cpm -f sxc drive.img"), 0);
    for (const char* name : kFiles) {
      std::ofstream(dir_ / name) << name << "\n";
      ASSERT_EQ(Run(std::string("cpmcp -f sxc drive.img ") + name + " 0:" + name), 0)
          << name;
      fs::remove(dir_ / name);
    }
    ASSERT_EQ(Run("cpmchattr -f sxc drive.img r 0:pip.com"), 0);

    std::ifstream in(dir_ / "drive.img", std::ios::binary);
    const std::vector<uint8_t> image(std::istreambuf_iterator<char>(in), {});
    ASSERT_GT(image.size(), kFrontBytes);
    std::copy(
        image.begin() + kFrontBytes, image.end(),
        medium_.device.data().begin() + size_t{medium_.drive.first_sector} * kSectorSize);
    groups_ = GroupCpmDirectory(medium_.ReadDir());
  }
  void TearDown() override {
    if (!dir_.empty() && std::getenv("SEKTORIX_KEEP_TMP") == nullptr)
      fs::remove_all(dir_);
  }
  int Run(const std::string& command) {
    return std::system(
        ("cd '" + dir_.string() + "' && " + command + " >out.txt 2>&1").c_str());
  }

  // The files cpmcp copies for the pattern (a pattern without a match copies
  // nothing).
  Names Cpmtools(const std::string& pattern) {
    fs::remove_all(dir_ / "out");
    fs::create_directory(dir_ / "out");
    Run("cpmcp -f sxc drive.img '0:" + pattern + "' out/");
    Names names;
    for (const auto& entry : fs::directory_iterator(dir_ / "out")) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }
  // The files this program's matcher picks, named as cpmtools names them.
  Names Ours(const std::string& pattern) {
    const CpmPatternParse p = ParseCpmPattern(pattern);
    EXPECT_EQ(p.error, CpmPatternError::kOk) << pattern;
    Names names;
    for (size_t i : CpmGroupsMatching(groups_, p.pattern)) {
      std::string name, type;
      for (size_t k = 0; k < 11; ++k) {
        const char c = static_cast<char>(std::tolower(groups_[i].name[k] & 0x7F));
        if (c != ' ') (k < 8 ? name : type).push_back(c);
      }
      names.insert(type.empty() ? name : name + "." + type);
    }
    return names;
  }

  fs::path dir_;
  testing::CpmMedium medium_{kCpmDriveC};
  std::vector<CpmFileGroup> groups_;
};

TEST_F(CpmPatternCpmtoolsTest, CommonPatternsPickTheSameFilesAsCpmcp) {
  ASSERT_EQ(groups_.size(), std::size(kFiles));
  const std::vector<std::pair<const char*, Names>> cases = {
      {"*", Names(std::begin(kFiles), std::end(kFiles))},
      {"*.com", {"a.com", "ab.com", "abcdefgh.com", "pip.com"}},  // pip.com read-only
      {"*.COM", {"a.com", "ab.com", "abcdefgh.com", "pip.com"}},
      {"A*.COM", {"a.com", "ab.com", "abcdefgh.com"}},
      {"*.txt", {"abc.txt", "readme.txt"}},
      {"abc.t?t", {"abc.txt"}},
      {"readme.*", {"readme.txt"}},
      {"x*.asm", {"x1.asm", "x12.asm"}},
      {"b.?", {"b.c"}},
      {"a", {"a"}},
      {"PIP.COM", {"pip.com"}},
      {"abcdefgh.*", {"abcdefgh.com", "abcdefgh.ijk"}},
      {"nichts.xyz", {}},
      {"z*.*", {"zz.dat"}},
  };
  for (const auto& [pattern, expected] : cases) {
    SCOPED_TRACE(pattern);
    EXPECT_EQ(Cpmtools(pattern), expected);
    EXPECT_EQ(Ours(pattern), expected);
  }
}

TEST_F(CpmPatternCpmtoolsTest, WhereCpmReadsPatternsOtherwiseBothResultsAreKnown) {
  struct Case {
    const char* pattern;
    Names cpmtools;
    Names ours;
  };
  const Case cases[] = {
      // A blank type is a type: "*.*" includes the file without one.
      {"*.*",
       {"a.com", "ab.com", "abc.txt", "abcdefgh.com", "b.c", "readme.txt", "x1.asm",
        "x12.asm", "zz.dat", "pip.com", "abcdefgh.ijk"},
       Names(std::begin(kFiles), std::end(kFiles))},
      // '?' matches the padding blank.
      {"a?.*", {"ab.com"}, {"a.com", "ab.com", "a"}},
      {"??.com", {"ab.com"}, {"a.com", "ab.com"}},
      {"x1?.asm", {"x12.asm"}, {"x1.asm", "x12.asm"}},
      {"????????.???",
       {"abcdefgh.com", "abcdefgh.ijk"},
       Names(std::begin(kFiles), std::end(kFiles))},
      // No point, no type: "z*" is "z*." to CP/M.
      {"z*", {"zz.dat"}, {}},
      // "*." means the files without a type.
      {"*.", {}, {"a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(Cpmtools(c.pattern), c.cpmtools);
    EXPECT_EQ(Ours(c.pattern), c.ours);
  }
  // A character after '*' is refused here; cpmtools reads a PC-style pattern.
  EXPECT_EQ(Cpmtools("*c*"), (Names{"a.com", "ab.com", "abc.txt", "abcdefgh.com",
                                    "abcdefgh.ijk", "b.c", "pip.com"}));
  EXPECT_EQ(ParseCpmPattern("*c*").error, CpmPatternError::kAfterStar);
}

}  // namespace
}  // namespace sektorix
