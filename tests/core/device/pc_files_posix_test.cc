// The PC files where only POSIX can show them: permission bits and a full
// disk (a small tmpfs, as root).
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "core/device/pc_files.h"
#include "tests/core/device/pc_files_test_util.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

namespace sektorix {
namespace {

using pc_files_test::Text;

TEST(PcFilesPosixTest, AReplacedFileLendsItsPermissionBits) {
  const std::string path = TempDir() + "/OUT.BIN";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  ASSERT_EQ(chmod(path.c_str(), 0640), 0);
  PcWriterCreate created = PcFileWriter::Create(path);
  ASSERT_TRUE(created.writer);
  ASSERT_TRUE(created.writer->Append("new", 3).ok());
  ASSERT_TRUE(created.writer->Commit().ok());
  EXPECT_EQ(Text(ReadFile(path)), "new");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// A batch flushes the file system once and the folder once, however many
// files it holds, also when it holds more than the program may keep open
// at first (the limit is raised), and the files lend their permissions as
// single ones do.
TEST(PcFilesPosixTest, ABatchFlushesOnceAndKeepsPermissions) {
  const std::string dir = TempDir();
  ASSERT_TRUE(WriteFile(dir + "/F0", std::string("old")));
  ASSERT_EQ(chmod((dir + "/F0").c_str(), 0640), 0);
  struct rlimit limit {};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  const struct rlimit saved = limit;
  const size_t count = 300;
  limit.rlim_cur = std::min<rlim_t>(limit.rlim_max, 256);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  PcFileBatch batch;
  for (size_t i = 0; i < count; ++i) {
    PcWriterCreate created = PcFileWriter::Create(dir + "/F" + std::to_string(i));
    ASSERT_TRUE(created.writer) << i << ": " << created.status.error;
    ASSERT_TRUE(created.writer->Append("x", 1).ok());
    ASSERT_TRUE(batch.Stage(std::move(created.writer)).ok());
  }
  const std::vector<PcFileBatch::Result> results = batch.Commit();
  setrlimit(RLIMIT_NOFILE, &saved);
  ASSERT_EQ(results.size(), count);
  for (const PcFileBatch::Result& r : results) EXPECT_TRUE(r.status.ok()) << r.final_path;
  // One syncfs and one flush of the folder (where the hard limit let the
  // soft one rise; else once per group of files held open).
  if (saved.rlim_max == RLIM_INFINITY || saved.rlim_max > 2 * count) {
    EXPECT_EQ(batch.flushes(), 2u);
  }
  struct stat st {};
  ASSERT_EQ(stat((dir + "/F0").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(Text(ReadFile(dir + "/F299")), "x");
}

// A writer at work holds its temporary file (its lock): the sweep leaves it,
// however old it looks, and the writer finishes.
TEST(PcFilesPosixTest, TheSweepLeavesAFileAWriterHolds) {
  const std::string dir = TempDir();
  PcWriterCreate working = PcFileWriter::Create(dir + "/G.BIN");
  ASSERT_TRUE(working.writer);
  ASSERT_TRUE(working.writer->Append("g", 1).ok());
  std::filesystem::last_write_time(
      working.writer->temp_path(),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  EXPECT_EQ(RemoveStaleTempFiles(dir), 0u);
  EXPECT_TRUE(working.writer->Commit().ok());
  EXPECT_EQ(Text(ReadFile(dir + "/G.BIN")), "g");
}

// The real thing where it can be had: a full tmpfs.
TEST(PcFilesPosixTest, AFullDiskStopsTheWriteAndLeavesNothing) {
  SmallTmpfs disk(64 * 1024);
  if (!disk.ok()) GTEST_SKIP() << disk.skip_reason();
  const std::string path = disk.path() + "/BIG.BIN";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  PcWriterCreate created = PcFileWriter::Create(path);
  ASSERT_TRUE(created.writer);
  const std::vector<uint8_t> data(256 * 1024, 0x5A);
  PcFileStatus s = created.writer->Append(data.data(), data.size());
  EXPECT_EQ(s.error, ENOSPC);
  EXPECT_EQ(s.step, PcFileStep::kWrite);
  created.writer.reset();
  EXPECT_EQ(Text(ReadFile(path)), "old");
  int entries = 0;
  for (const auto& entry : std::filesystem::directory_iterator(disk.path())) {
    EXPECT_EQ(entry.path().filename(), "BIG.BIN");  // no temporary file left
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

}  // namespace
}  // namespace sektorix
