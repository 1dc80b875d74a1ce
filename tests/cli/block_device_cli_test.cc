// sektorix-cli on a real block device: a loop device over a sparse image of
// a 128 MB module (root, CI; skipped elsewhere with the reason).
#include <gtest/gtest.h>

#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

namespace sektorix {
namespace {

TEST(BlockDeviceCliTest, InitAddBackupRestoreRoundTrip) {
  LoopDevice loop(128000000);
  if (!loop.ok()) GTEST_SKIP() << loop.skip_reason();
  const std::string dev = loop.path();
  const std::string dir = TempDir();

  CliRun r = Cli({"init", dev, "--yes"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Cli({"info", dev});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Typ: Festplatte/SSD/CF\n"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("C/H/S: 500/16/32\n"), std::string::npos) << r.out;
  ASSERT_EQ(Cli({"erase", dev, "cpm", "--yes"}).status, 0);

  const std::string file = dir + "/PROG_1000_17FF_1000.BIN";
  ASSERT_TRUE(WriteFile(file, PatternBytes(2048, 3)));
  ASSERT_EQ(Cli({"add", dev, file}).status, 0);
  ASSERT_EQ(Cli({"cpm-put", dev, "C", file, "--name", "PROG.COM", "--yes"}).status, 0);
  r = Cli({"backup", dev, "dvhd", dir + "/dvhd"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Cli({"backup", dev, "C", dir + "/c"});
  ASSERT_EQ(r.status, 0) << r.err;

  // Changed after the backup, then restored. (A drive is found by a known
  // type in its first entry: COM.)
  ASSERT_EQ(Cli({"delete", dev, "1", "--yes"}).status, 0);
  ASSERT_EQ(Cli({"cpm-delete", dev, "C", "PROG.COM", "--yes"}).status, 0);
  r = Cli({"restore", dev, "dvhd", dir + "/dvhd.LCI", "--yes"});
  ASSERT_EQ(r.status, 0) << r.err;
  r = Cli({"restore", dev, "C", dir + "/c.LCI", "--yes"});
  ASSERT_EQ(r.status, 0) << r.err;

  r = Cli({"dir", dev});
  EXPECT_EQ(r.out.substr(0, 6), "001   ") << r.out;  // no deletion mark
  r = Cli({"cpm-dir", dev, "C"});
  EXPECT_EQ(r.out.substr(0, 18), "001   PROG    .COM") << r.out;
  const std::string out = TempDir();
  r = Cli({"extract", dev, "1", "--format", "bin", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadFile(out + "/PROG_1000_17FF_1000.BIN"), PatternBytes(2048, 3));
  r = Cli({"check", dev});
  EXPECT_EQ(r.status, 0) << r.out;
}

}  // namespace
}  // namespace sektorix
