// PC files written by sektorix-cli (extract, cpm-get, backup, view -o): a
// name that stands there in any form is replaced only with --yes, a link as a
// link, never followed; a failed write (a full disk) leaves the old file,
// names its cause and exits 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>

#include "app/texts/image_texts.h"
#include "app/texts/pc_file_texts.h"
#include "core/device/pc_files.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

namespace sektorix {
namespace {

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

bool IsLink(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_symlink(path, error);
}

std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PcFilesCliTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    std::filesystem::resize_file(image_, 128000000);
    ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).status, 0);
    const std::string file = dir_ + "/PROG_1000_17FF_1000.BIN";
    ASSERT_TRUE(WriteFile(file, PatternBytes(2048, 7)));
    ASSERT_EQ(Cli({"add", image_, file}).status, 0);
    ASSERT_EQ(Cli({"cpm-put", image_, "C", file, "--name", "PROG.BIN", "--yes"}).status,
              0);
  }
  void TearDown() override { SetPcFileFaultForTesting(nullptr); }

  // The writing commands, the target folder and the name each writes there.
  struct Writer {
    const char* what;
    std::vector<std::string> args;
    std::string name;
  };
  std::vector<Writer> Writers(const std::string& out) const {
    return {
        {"extract bin",
         {"extract", image_, "1", "--format", "bin", "-o", out},
         "PROG_1000_17FF_1000.BIN"},
        {"extract hex",
         {"extract", image_, "1", "--format", "hex", "-o", out},
         "PROG.HEX"},
        {"extract z80",
         {"extract", image_, "1", "--format", "z80", "-o", out},
         "PROG.z80"},
        {"extract pix",
         {"extract", image_, "1", "--format", "pix", "-o", out},
         "PROG.PIX"},
        {"cpm-get", {"cpm-get", image_, "C", "PROG.BIN", "-o", out}, "PROG.BIN"},
        {"backup", {"backup", image_, "dvhd", out + "/B.LCI"}, "B.LCI"},
        {"view -o", {"view", image_, "1", "-o", out + "/V.TXT"}, "V.TXT"},
    };
  }

  std::string dir_ = TempDir();
  std::string image_;
};

// A dangling or a live link under the name: without --yes nothing is written
// (not even the link's target), with --yes the link itself is replaced.
TEST_F(PcFilesCliTest, LinksAtTheTargetAreAskedAboutAndReplacedAsNames) {
  const std::string out = TempDir();
  const std::string outside = TempDir();
  for (const Writer& w : Writers(out)) {
    for (bool dangling : {true, false}) {
      SCOPED_TRACE(std::string(w.what) + (dangling ? " dangling" : " live"));
      const std::string target = outside + "/target";
      std::filesystem::remove(target);
      if (!dangling) {
        ASSERT_TRUE(WriteFile(target, std::string("keep")));
      }
      const std::string link = out + "/" + w.name;
      std::filesystem::remove(link);
      if (!MakeSymlink(target, link))
        GTEST_SKIP() << "the system makes no symbolic links here";

      CliRun r = Cli(w.args);
      EXPECT_EQ(r.status, 1) << r.err;
      EXPECT_TRUE(IsLink(link));
      EXPECT_EQ(std::filesystem::exists(target), !dangling);
      if (!dangling) {
        EXPECT_EQ(Text(ReadFile(target)), "keep");
      }

      std::vector<std::string> yes = w.args;
      yes.push_back("--yes");
      r = Cli(yes);
      EXPECT_EQ(r.status, 0) << r.err;
      EXPECT_FALSE(IsLink(link));
      EXPECT_GT(ReadFile(link).size(), 0u);
      EXPECT_EQ(std::filesystem::exists(target), !dangling);
      if (!dangling) {
        EXPECT_EQ(Text(ReadFile(target)), "keep");
      }
      EXPECT_EQ(Names(outside).size(), dangling ? 0u : 1u);
    }
  }
}

// Each writer against a failing write (the hook: any system, any user) and,
// where it can be had, against a full tmpfs.
TEST_F(PcFilesCliTest, AFailedWriteKeepsTheOldFileAndNamesTheCause) {
  const std::string out = TempDir();
  for (const Writer& w : Writers(out)) {
    SCOPED_TRACE(w.what);
    const std::string path = out + "/" + w.name;
    ASSERT_TRUE(WriteFile(path, std::string("old")));
    SetPcFileFaultForTesting(
        [&](const std::string& final_path, PcFileStep step, uint64_t, size_t) {
          return final_path == path && step == PcFileStep::kWrite ? ENOSPC : 0;
        });
    std::vector<std::string> args = w.args;
    args.push_back("--yes");
    CliRun r = Cli(args);
    SetPcFileFaultForTesting(nullptr);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Kein Platz mehr auf dem Datenträger"), std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("Bytes geschrieben."), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("erfolgreich"), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_TRUE(Text(ReadFile(path)) == "old");
    // Only the old files are there: nothing was left beside them.
    for (const std::string& name : Names(out)) EXPECT_NE(name[0], '.') << name;
  }
}

// No writer puts a PC file over the medium it works on: neither under the
// medium's own name nor under another name of the same file (a hard link).
// It refuses before any question, says why and exits 1; the medium stays
// the same file. The batch forms (all numbers, a pattern) refuse the same.
TEST_F(PcFilesCliTest, NoWriterReplacesTheMediumItWorksOn) {
  const std::string out = TempDir();
  std::vector<Writer> writers = Writers(out);
  writers.push_back({"extract all",
                     {"extract", image_, "all", "--format", "bin", "-o", out},
                     "PROG_1000_17FF_1000.BIN"});
  writers.push_back(
      {"cpm-get pattern", {"cpm-get", image_, "C", "*.BIN", "-o", out}, "PROG.BIN"});
  const std::optional<PcFileId> medium = PcFileIdOf(image_);
  ASSERT_TRUE(medium);
  for (const Writer& w : writers) {
    for (bool same_name : {true, false}) {
      SCOPED_TRACE(std::string(w.what) +
                   (same_name ? ", the medium's name" : ", a link"));
      const std::string target = out + "/" + w.name;
      std::filesystem::remove(target);
      std::filesystem::create_hard_link(image_, target);
      std::vector<std::string> args = w.args;
      if (same_name) std::replace(args.begin(), args.end(), image_, target);
      args.push_back("--yes");
      const CliRun r = Cli(args);
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.err.find(PcTargetIsMediumText(target)), std::string::npos) << r.err;
      for (const char* question : {"überschreiben", "Speichern", "sichern?"}) {
        EXPECT_EQ(r.err.find(question), std::string::npos) << r.err;
      }
      EXPECT_TRUE(PcFileIdOf(target) == medium);
      EXPECT_EQ(std::filesystem::file_size(image_), 128000000u);
      std::filesystem::remove(target);
    }
  }
  EXPECT_EQ(Cli({"dir", image_}).status, 0);
}

// Nor is the medium read as the image a restore writes back onto it: the
// copy would read what it has just written (and a complete image's leading
// bytes would shift everything). Refused before the question, for its own
// name, a hard link and a symbolic one.
TEST_F(PcFilesCliTest, NoRestoreTakesTheMediumAsItsImage) {
  const std::vector<uint8_t> before = ReadFile(image_);
  const std::string folder = TempDir();
  const std::string link = folder + "/m.LCI";
  std::filesystem::create_hard_link(image_, link);
  std::vector<std::string> names = {image_, link};
  if (MakeSymlink(image_, folder + "/s.LCI")) names.push_back(folder + "/s.LCI");
  for (const std::string& lci : names) {
    SCOPED_TRACE(lci);
    const CliRun r = Cli({"restore", image_, "full", lci, "--yes", "--force"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(ImageIsMediumText(lci)), std::string::npos) << r.err;
    for (const char* question : {"zurückschreiben?", "versuchen?"}) {
      EXPECT_EQ(r.err.find(question), std::string::npos) << r.err;
    }
  }
  EXPECT_TRUE(ReadFile(image_) == before);
}

// -o names a folder that is not there yet: it is made with the folders
// above it, as mkdir -p makes them, and a line says so; one that cannot be
// made (a file stands in the way) refuses the command before anything is
// written.
TEST_F(PcFilesCliTest, AMissingOutputFolderIsMade) {
  const std::vector<std::vector<std::string>> commands = {
      {"extract", image_, "1", "--format", "bin"},
      {"extract", image_, "all"},
      {"cpm-get", image_, "C", "PROG.BIN"},
      {"cpm-get", image_, "C", "*.BIN"},
  };
  for (const std::vector<std::string>& command : commands) {
    SCOPED_TRACE(command[0] + " " + command[command.size() - 1]);
    const std::string base = TempDir();
    const std::string out = base + "/neu/unter/";
    std::vector<std::string> args = command;
    args.insert(args.end(), {"-o", out, "--yes"});
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(FolderCreatedLine(out) + "\n"), std::string::npos) << r.err;
    EXPECT_EQ(Names(out).size(), 1u);
    r = Cli(args);  // there now: made no more
    EXPECT_EQ(r.err.find(FolderCreatedLine(out)), std::string::npos) << r.err;

    ASSERT_TRUE(WriteFile(base + "/datei", std::string("x")));
    args[args.size() - 2] = base + "/datei/neu";
    r = Cli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(CannotCreateFolderText(base + "/datei/neu", ENOTDIR)),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Names(base), (std::vector<std::string>{"datei", "neu"}));
  }
}

TEST_F(PcFilesCliTest, AFullDiskIsReportedAndLeavesNothingBehind) {
  SmallTmpfs disk(64 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.skip_reason();
  const std::string out = disk.path();
  // The files to extract are larger than what is left.
  const std::string big = dir_ + "/BIG_0000_FFFF_0000.BIN";
  ASSERT_TRUE(WriteFile(big, PatternBytes(65536, 9)));
  ASSERT_EQ(Cli({"add", image_, big}).status, 0);
  const std::string cpm = dir_ + "/big.bin";
  ASSERT_TRUE(WriteFile(cpm, PatternBytes(60000, 9)));
  ASSERT_EQ(Cli({"cpm-put", image_, "C", cpm, "--name", "BIG.BIN", "--yes"}).status, 0);
  ASSERT_TRUE(WriteFile(out + "/filler", PatternBytes(32 * 1024, 1)));
  const std::vector<std::vector<std::string>> commands = {
      {"extract", image_, "2", "--format", "bin", "-o", out},
      {"extract", image_, "2", "--format", "hex", "-o", out},
      {"extract", image_, "2", "--format", "z80", "-o", out},
      {"extract", image_, "2", "--format", "pix", "-o", out},
      {"cpm-get", image_, "C", "BIG.BIN", "-o", out},
      {"backup", image_, "dvhd", out + "/B.LCI"},
  };
  for (const auto& args : commands) {
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 1) << args[0] << " " << args[3];
    EXPECT_NE(r.err.find("Kein Platz mehr auf dem Datenträger"), std::string::npos)
        << r.err;
    EXPECT_EQ(Names(out), std::vector<std::string>{"filler"});
  }
}

}  // namespace
}  // namespace sektorix
