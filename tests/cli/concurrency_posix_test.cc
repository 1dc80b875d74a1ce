// Two programs writing one image file at the same time: real sektorix-cli
// processes in two parallel loops, also one through the image file and one
// through a loop device over it. The image's lock lets one write at a time,
// so every command that exits 0 has its file listed afterwards, and the
// medium passes the check (and fsck.cpm, where it is installed). A writer
// or a reader kept out for longer than the wait fails with the program's
// message and writes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <iostream>
#include <sstream>

#include "core/device/image_file_device.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

namespace sektorix {
namespace {

constexpr int kPerLoop = 25;

int Lines(const std::string& path) {
  std::ifstream in(path);
  int n = 0;
  for (std::string line; std::getline(in, line);) ++n;
  return n;
}

// Listed files: lines that begin with a running number.
int Listed(const std::string& listing) {
  std::istringstream in(listing);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] >= '0' && line[0] <= '9') ++n;
  }
  return n;
}

class ConcurrencyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    std::filesystem::resize_file(image_, 128000000);  // 500/16/32, C: at 5632
    ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).status, 0);
    for (int i = 1; i <= 2 * kPerLoop; ++i) {
      ASSERT_TRUE(WriteFile(dir_ + "/f" + std::to_string(i) + ".bin",
                            PatternBytes(1000, static_cast<uint32_t>(i))));
    }
  }

  // Runs two loops of sektorix-cli processes in parallel, `first` and
  // `second` each "add" or "put", kPerLoop commands each, the first on
  // `first_medium`, the second on `second_medium` (both the image by
  // default); returns the number of commands of each loop that exited 0.
  std::pair<int, int> RunLoops(const std::string& first, const std::string& second,
                               std::string first_medium = "",
                               std::string second_medium = "") {
    if (first_medium.empty()) first_medium = image_;
    if (second_medium.empty()) second_medium = image_;
    const std::string script =
        "S='" SEKTORIX_CLI_PATH "'; M1='" + first_medium + "'; M2='" + second_medium +
        "'; D='" + dir_ +
        "'\n"
        "run() { for i in $(seq $2 $3); do\n"
        "  if [ $2 = 1 ]; then M=\"$M1\"; else M=\"$M2\"; fi\n"
        "  if [ $1 = add ]; then\n"
        "    \"$S\" add \"$M\" \"$D/f$i.bin\" --name F$i --load 1000 --end 13E7 --yes\n"
        "  else\n"
        "    \"$S\" cpm-put \"$M\" C \"$D/f$i.bin\" --name F$i.BIN --yes\n"
        "  fi >/dev/null 2>&1 && echo $i >> \"$4\"\n"
        "done; }\n"
        "rm -f \"$D/a.ok\" \"$D/b.ok\"; touch \"$D/a.ok\" \"$D/b.ok\"\n"
        "run " +
        first + " 1 " + std::to_string(kPerLoop) +
        " \"$D/a.ok\" &\n"
        "run " +
        second + " " + std::to_string(kPerLoop + 1) + " " + std::to_string(2 * kPerLoop) +
        " \"$D/b.ok\" &\n"
        "wait\n";
    std::ofstream(dir_ + "/loops.sh") << script;
    EXPECT_EQ(std::system(("sh '" + dir_ + "/loops.sh'").c_str()), 0);
    const int a = Lines(dir_ + "/a.ok");
    const int b = Lines(dir_ + "/b.ok");
    std::cout << first << " + " << second << ": " << a << " + " << b << " of "
              << 2 * kPerLoop << " exited 0\n";
    return {a, b};
  }

  void ExpectConsistent() {
    CliRun check = Cli({"check", image_});
    EXPECT_EQ(check.status, 0) << check.out;
    if (std::system("command -v fsck.cpm >/dev/null 2>&1") != 0) return;
    // Drive C: as a file behind two zero tracks (see cpm_cpmtools_test.cc).
    std::ofstream(dir_ + "/diskdefs") << "diskdef sxc\n  seclen 512\n  tracks 1026\n"
                                         "  sectrk 32\n  blocksize 4096\n  maxdir 2048\n"
                                         "  skew 0\n  boottrk 2\n  os 2.2\nend\n";
    const std::string extract =
        "cd '" + dir_ +
        "' && head -c 32768 /dev/zero > c.img && dd if=m.img bs=512 "
        "skip=5632 count=32768 status=none >> c.img && fsck.cpm -n -f sxc c.img "
        ">fsck.txt 2>&1";
    EXPECT_EQ(std::system(extract.c_str()), 0)
        << std::string(std::istreambuf_iterator<char>(
                           *std::make_unique<std::ifstream>(dir_ + "/fsck.txt")),
                       {});
  }

  std::string dir_ = TempDir();
  std::string image_;
};

TEST_F(ConcurrencyTest, TwoDvhdAddLoopsLoseNothing) {
  const auto [a, b] = RunLoops("add", "add");
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_EQ(Listed(Cli({"dir", image_}).out), a + b);
  ExpectConsistent();
}

TEST_F(ConcurrencyTest, TwoCpmPutLoopsLoseNothing) {
  const auto [a, b] = RunLoops("put", "put");
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_EQ(Listed(Cli({"cpm-dir", image_, "C"}).out), a + b);
  ExpectConsistent();
}

TEST_F(ConcurrencyTest, AddsAndPutsMixedLoseNothing) {
  const auto [a, b] = RunLoops("add", "put");
  EXPECT_GT(a, 0);
  EXPECT_GT(b, 0);
  EXPECT_EQ(Listed(Cli({"dir", image_}).out), a);
  EXPECT_EQ(Listed(Cli({"cpm-dir", image_, "C"}).out), b);
  ExpectConsistent();
}

// One image through two paths: the loop device over it and the file itself.
// The loop device locks the image behind it, so the two loops still write
// one at a time and lose nothing.
TEST_F(ConcurrencyTest, ALoopDeviceAndItsImageLoseNothing) {
  LoopDevice loop(128000000);
  if (!loop.ok()) GTEST_SKIP() << loop.skip_reason();
  image_ = loop.backing();
  ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
  ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).status, 0);
  for (const char* kind : {"add", "put"}) {
    const auto [a, b] = RunLoops(kind, kind, loop.path(), image_);
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    const bool dvhd = std::string(kind) == "add";
    const CliRun listed =
        dvhd ? Cli({"dir", loop.path()}) : Cli({"cpm-dir", loop.path(), "C"});
    EXPECT_EQ(Listed(listed.out), a + b) << kind;
    EXPECT_EQ(Cli({"check", image_}).status, 0);
    ASSERT_EQ(Cli({"erase", image_, dvhd ? "dvhd" : "cpm", "--yes"}).status, 0);
  }
}

// Another process holds the image for longer than the wait: a writer and a
// reader are refused with the program's message, and nothing is written.
TEST_F(ConcurrencyTest, AHeldImageRefusesWritersAndReaders) {
  int to_parent[2];
  int to_child[2];
  ASSERT_EQ(pipe(to_parent), 0);
  ASSERT_EQ(pipe(to_child), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = ImageFileDevice::Open(image_, false);
    const char ready = held.device ? 'y' : 'n';
    (void)!write(to_parent[1], &ready, 1);
    char done;
    (void)!read(to_child[0], &done, 1);
    _exit(0);
  }
  char ready = 0;
  ASSERT_EQ(read(to_parent[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  const std::vector<uint8_t> before = ReadFile(image_);
  // Both wait the whole time: side by side.
  const std::vector<std::vector<std::string>> commands = {
      {"add", image_, dir_ + "/f1.bin", "--name", "X", "--load", "1000", "--end", "13E7",
       "--yes"},
      {"dir", image_}};
  std::vector<std::future<CliRun>> runs;
  for (const auto& args : commands) {
    runs.push_back(std::async(std::launch::async, [args] { return Cli(args); }));
  }
  for (size_t i = 0; i < commands.size(); ++i) {
    const std::vector<std::string>& args = commands[i];
    CliRun r = runs[i].get();
    EXPECT_EQ(r.status, 1) << args[0];
    EXPECT_NE(r.err.find("Kann " + image_ +
                         " nicht öffnen: Die Imagedatei ist belegt (von einem anderen "
                         "Programm geöffnet)."),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_TRUE(ReadFile(image_) == before);
  (void)!write(to_child[1], "x", 1);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_EQ(Cli({"dir", image_}).status, 0);
}

// On a terminal the waiting writer says that it waits; it writes once the
// holder is gone.
TEST_F(ConcurrencyTest, AWaitingWriterSaysSoOnATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "script (util-linux) is needed for a terminal";
  }
  int to_parent[2];
  ASSERT_EQ(pipe(to_parent), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto held = ImageFileDevice::Open(image_, false);
    const char ready = held.device ? 'y' : 'n';
    (void)!write(to_parent[1], &ready, 1);
    usleep(800000);  // holds the image for 0.8 s
    _exit(0);
  }
  char ready = 0;
  ASSERT_EQ(read(to_parent[0], &ready, 1), 1);
  ASSERT_EQ(ready, 'y');
  const std::string command =
      "cd '" + dir_ +
      "' && script -qec \"'" SEKTORIX_CLI_PATH
      "' add m.img f2.bin --name WAIT --load 1000 --end 13E7 --yes\" /dev/null > tty.txt";
  EXPECT_EQ(std::system(command.c_str()), 0);
  int status = 0;
  waitpid(child, &status, 0);
  std::ifstream in(dir_ + "/tty.txt");
  const std::string tty((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(
      tty.find("Die Imagedatei m.img wird von einem anderen Programm benutzt; warte "
               "bis zu 5 Sekunden..."),
      std::string::npos)
      << tty;
  EXPECT_NE(Cli({"dir", image_}).out.find("001   WAIT"), std::string::npos);
}

}  // namespace
}  // namespace sektorix
