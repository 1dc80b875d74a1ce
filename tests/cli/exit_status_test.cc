// The exit status rule of every command: a failure or refusal shown, a
// question refused or a write that leaves the medium unrecognized is never
// exit 0. And --force, without which an unrecognized image is not written
// back even with --yes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

class ExitStatusTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    std::filesystem::resize_file(image_, 128000000);  // 500/16/32, DiskID at 1031
    ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).status, 0);
    file_ = dir_ + "/PROG_1000_11FF_1000.BIN";
    ASSERT_TRUE(WriteFile(file_, PatternBytes(512, 3)));
    ASSERT_EQ(Cli({"add", image_, file_}).status, 0);
    ASSERT_EQ(Cli({"cpm-put", image_, "C", file_, "--name", "PROG.BIN", "--yes"}).status,
              0);
  }

  std::string dir_ = TempDir();
  std::string image_;
  std::string file_;
};

// A complete backup opens for reading only: every writing command refuses
// with a "Fehler" box, writes nothing and exits 1.
TEST_F(ExitStatusTest, EveryWriteOnAReadOnlyMediumExitsOne) {
  ASSERT_EQ(Cli({"backup", image_, "full", dir_ + "/ro"}).status, 0);
  const std::string ro = dir_ + "/ro.LCI";
  const std::vector<uint8_t> before = ReadFile(ro);
  const std::vector<std::vector<std::string>> commands = {
      {"rename-disk", ro, "NEU"},
      {"init", ro, "--yes"},
      {"erase", ro, "dvhd", "--yes"},
      {"erase", ro, "cpm", "--yes"},
      {"add", ro, file_, "--yes"},
      {"delete", ro, "1", "--yes"},
      {"rename", ro, "1", "NEU"},
      {"cpm-put", ro, "C", file_, "--name", "X.BIN", "--yes"},
      {"cpm-delete", ro, "C", "PROG.BIN", "--yes"},
      {"cpm-rename", ro, "C", "PROG.BIN", "NEU.BIN"},
      {"restore", image_, "dvhd", ro, "--yes"},  // the image fits nothing here
  };
  for (const auto& args : commands) {
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 1) << args[0] << "\n" << r.err;
    EXPECT_NE(r.err.find("Fehler: "), std::string::npos) << args[0];
  }
  EXPECT_TRUE(ReadFile(ro) == before);
  // Reading it is no failure.
  EXPECT_EQ(Cli({"dir", ro}).status, 0);
  EXPECT_EQ(Cli({"info", ro}).status, 0);
}

TEST_F(ExitStatusTest, RefusalsOfTheCommandLineItself) {
  const std::vector<uint8_t> before = ReadFile(image_);
  CliRun r = Cli({"rename-disk", image_, ""});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Fehler: Der neue Name fehlt.\n");
  // A "Problem" box (the file does not fit) and "Eintrag nicht gefunden".
  const std::string big = dir_ + "/BIG_0000_FFFF_0000.BIN";
  ASSERT_TRUE(WriteFile(big, PatternBytes(65536, 4)));
  for (int i = 0; i < 40; ++i) {
    if (Cli({"add", image_, big, "--yes"}).status != 0) break;
  }
  r = Cli({"add", image_, big, "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Problem: "), std::string::npos) << r.err;
  EXPECT_FALSE(ReadFile(image_) == before);
}

// A write after which the medium is no longer recognized fails, also when
// the flow itself ran to its end.
TEST_F(ExitStatusTest, AWriteThatLosesTheMediumExitsOne) {
  // An image of no known kind, written back with --force: zeros over the
  // DVHD area, the DiskID sector among them.
  const std::string zeros = dir_ + "/zeros.LCI";
  ASSERT_TRUE(WriteFile(zeros, std::vector<uint8_t>(3 * 1048576, 0)));
  CliRun r = Cli({"restore", image_, "dvhd", zeros, "--yes", "--force"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(
      r.err.find("Fehler: Der Datenträger wird nach dem Schreiben nicht mehr erkannt."),
      std::string::npos)
      << r.err;
  EXPECT_EQ(Cli({"info", image_}).status, 1);

  // Erasing everything means to leave no medium behind.
  ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
  r = Cli({"erase", image_, "all", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
}

// The question "Rückschreiben trotzdem versuchen?" is answered Yes only with
// --force and --yes; the window keeps asking it as before.
TEST_F(ExitStatusTest, AnUnrecognizedImageNeedsForce) {
  ASSERT_EQ(Cli({"backup", image_, "full", dir_ + "/good"}).status, 0);
  const std::vector<uint8_t> good = ReadFile(dir_ + "/good.LCI");
  // A fragment of the backup: "unbekannt".
  const std::string part = dir_ + "/part.LCI";
  ASSERT_TRUE(
      WriteFile(part, std::vector<uint8_t>(good.begin(), good.begin() + 17000000)));
  ASSERT_EQ(Cli({"rename-disk", image_, "GEAENDERT"}).status, 0);
  const std::vector<uint8_t> before = ReadFile(image_);
  for (const std::vector<std::string>& extra :
       {std::vector<std::string>{}, {"--yes"}, {"--force"}}) {
    std::vector<std::string> args = {"restore", image_, "full", part};
    args.insert(args.end(), extra.begin(), extra.end());
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Ausgewähltes Image: \tunbekannt"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Rückschreiben trotzdem versuchen?"), std::string::npos);
    EXPECT_TRUE(ReadFile(image_) == before);
  }
  CliRun r = Cli({"restore", image_, "full", part, "--yes", "--force"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(ReadFile(image_) == before);
  EXPECT_NE(Cli({"info", image_}).out.find("Disk-Name: LLC2-DISK\n"), std::string::npos);

  // A recognized image needs --yes only.
  EXPECT_EQ(Cli({"restore", image_, "full", dir_ + "/good.LCI", "--yes"}).status, 0);
}

}  // namespace
}  // namespace sektorix
