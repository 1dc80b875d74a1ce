// The PC files where only POSIX can show them: permission bits and a full
// disk (a small tmpfs, as root).
#include <gtest/gtest.h>
#include <sys/stat.h>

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
