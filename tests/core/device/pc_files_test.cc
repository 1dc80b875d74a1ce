#include "core/device/pc_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

namespace sektorix {
namespace {

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Everything in a folder, by name.
std::vector<std::string> Names(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Writes `text` as `path` through a PcFileWriter; the status of the first
// failing step.
PcFileStatus Write(const std::string& path, const std::string& text) {
  PcWriterCreate created = PcFileWriter::Create(path);
  if (!created.writer) return created.status;
  PcFileStatus status = created.writer->Append(text.data(), text.size());
  if (!status.ok()) return status;
  return created.writer->Commit();
}

class PcFilesTest : public ::testing::Test {
 protected:
  void TearDown() override { SetPcFileFaultForTesting(nullptr); }
  std::string dir_ = TempDir();
};

TEST_F(PcFilesTest, PathStatusDoesNotFollowTheLastLink) {
  ASSERT_TRUE(WriteFile(dir_ + "/file", std::string("12345")));
  ASSERT_EQ(symlink("file", (dir_ + "/live").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", (dir_ + "/dangling").c_str()), 0);
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  struct Case {
    const char* name;
    PcPathKind status;
    PcPathKind target;
  };
  for (const Case& c : {Case{"file", PcPathKind::kFile, PcPathKind::kFile},
                        Case{"live", PcPathKind::kLink, PcPathKind::kFile},
                        Case{"dangling", PcPathKind::kLink, PcPathKind::kNone},
                        Case{"fifo", PcPathKind::kOther, PcPathKind::kOther},
                        Case{"missing", PcPathKind::kNone, PcPathKind::kNone},
                        Case{".", PcPathKind::kFolder, PcPathKind::kFolder}}) {
    EXPECT_EQ(PcPathStatus(dir_ + "/" + c.name).kind, c.status) << c.name;
    EXPECT_EQ(PcPathTarget(dir_ + "/" + c.name).kind, c.target) << c.name;
  }
  EXPECT_EQ(PcPathTarget(dir_ + "/live").size, 5u);
  EXPECT_EQ(PcPathStatus(dir_ + "/missing").error, ENOENT);
}

TEST_F(PcFilesTest, TheNameShowsTheOldFileUntilCommit) {
  const std::string path = dir_ + "/OUT.BIN";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  chmod(path.c_str(), 0640);
  {
    PcWriterCreate created = PcFileWriter::Create(path);
    ASSERT_TRUE(created.writer) << created.status.error;
    PcFileWriter& file = *created.writer;
    ASSERT_TRUE(file.Append("new ", 4).ok());
    ASSERT_TRUE(file.Append("data", 4).ok());
    // Written beside the name, hidden, in the same folder.
    EXPECT_EQ(Text(ReadFile(path)), "old");
    EXPECT_EQ(file.temp_path().rfind(dir_ + "/.OUT.BIN.", 0), 0u) << file.temp_path();
    EXPECT_EQ(Text(ReadFile(file.temp_path())), "new data");
    std::vector<uint8_t> back(8);
    EXPECT_EQ(file.ReadAt(0, back.data(), back.size()).bytes, 8u);
    EXPECT_EQ(Text(back), "new data");
    ASSERT_TRUE(file.Commit().ok());
    EXPECT_TRUE(file.Commit().ok());  // only the first call does anything
  }
  EXPECT_EQ(Text(ReadFile(path)), "new data");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);  // the replaced file's permissions
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"OUT.BIN"});

  // Given up before Commit: the temporary file goes, the name keeps its file.
  {
    PcWriterCreate created = PcFileWriter::Create(path);
    ASSERT_TRUE(created.writer);
    ASSERT_TRUE(created.writer->Append("xx", 2).ok());
  }
  EXPECT_EQ(Text(ReadFile(path)), "new data");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"OUT.BIN"});
}

// A link under the name is replaced as a name: its target, existing or not,
// is never written.
TEST_F(PcFilesTest, LinksAreReplacedNeverFollowed) {
  const std::string outside = TempDir();
  ASSERT_TRUE(WriteFile(outside + "/target", std::string("keep")));
  ASSERT_EQ(symlink((outside + "/target").c_str(), (dir_ + "/live").c_str()), 0);
  ASSERT_EQ(symlink((outside + "/new").c_str(), (dir_ + "/dangling").c_str()), 0);
  for (const char* name : {"live", "dangling"}) {
    ASSERT_TRUE(Write(dir_ + "/" + name, "data").ok()) << name;
    EXPECT_EQ(PcPathStatus(dir_ + "/" + name).kind, PcPathKind::kFile) << name;
    EXPECT_EQ(Text(ReadFile(dir_ + "/" + name)), "data");
  }
  EXPECT_EQ(Text(ReadFile(outside + "/target")), "keep");
  EXPECT_EQ(Names(outside), std::vector<std::string>{"target"});
}

TEST_F(PcFilesTest, FoldersAndSpecialFilesAreNeverReplaced) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/folder"));
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  PcFileStatus s = Write(dir_ + "/folder", "x");
  EXPECT_EQ(s.error, EISDIR);
  EXPECT_EQ(s.step, PcFileStep::kCreate);
  EXPECT_EQ(Write(dir_ + "/fifo", "x").error, EINVAL);
  EXPECT_EQ(Write(dir_ + "/no/such/folder/x", "x").error, ENOENT);
  EXPECT_EQ(Write("/dev/null", "x").error, EINVAL);

  // One that appears while the file is written is not replaced either.
  PcWriterCreate created = PcFileWriter::Create(dir_ + "/late");
  ASSERT_TRUE(created.writer);
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/late"));
  s = created.writer->Commit();
  EXPECT_EQ(s.error, EISDIR);
  EXPECT_EQ(s.step, PcFileStep::kRename);
  created.writer.reset();
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"fifo", "folder", "late"}));
}

// Every step can fail (the hook stands in for a full disk, a failing flush,
// a rename that is refused): the name keeps its old file, nothing is left.
TEST_F(PcFilesTest, AFailingStepLeavesTheOldFile) {
  const std::string path = dir_ + "/X.HEX";
  for (PcFileStep step : {PcFileStep::kCreate, PcFileStep::kWrite, PcFileStep::kFlush,
                          PcFileStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    ASSERT_TRUE(WriteFile(path, std::string("old")));
    int calls = 0;
    SetPcFileFaultForTesting(
        [&](const std::string& final_path, PcFileStep at, uint64_t offset, size_t) {
          EXPECT_EQ(final_path, path);
          if (at != step) return 0;
          // The second write fails: some bytes are in the file already.
          if (at == PcFileStep::kWrite && offset == 0) return 0;
          ++calls;
          return ENOSPC;
        });
    PcWriterCreate created = PcFileWriter::Create(path);
    PcFileStatus s = created.status;
    if (created.writer) {
      s = created.writer->Append("first", 5);
      if (s.ok()) s = created.writer->Append("second", 6);
      if (s.ok()) s = created.writer->Commit();
      created.writer.reset();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.error, ENOSPC);
    EXPECT_EQ(s.step, step);
    EXPECT_EQ(Text(ReadFile(path)), "old");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"X.HEX"});
  }
}

// The real thing where it can be had: a full tmpfs.
TEST_F(PcFilesTest, AFullDiskStopsTheWriteAndLeavesNothing) {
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
  EXPECT_EQ(Names(disk.path()), std::vector<std::string>{"BIG.BIN"});
}

TEST_F(PcFilesTest, ReaderOpensRegularFilesOnly) {
  ASSERT_TRUE(WriteFile(dir_ + "/file", std::string("0123456789")));
  ASSERT_EQ(symlink("file", (dir_ + "/link").c_str()), 0);
  ASSERT_EQ(mkfifo((dir_ + "/fifo").c_str(), 0600), 0);
  PcReaderOpen opened = PcFileReader::Open(dir_ + "/link");  // followed
  ASSERT_TRUE(opened.reader);
  EXPECT_EQ(opened.reader->size(), 10u);
  std::vector<uint8_t> buffer(8);
  IoResult r = opened.reader->ReadAt(4, buffer.data(), buffer.size());
  EXPECT_EQ(r.bytes, 6u);
  EXPECT_EQ(Text(buffer).substr(0, 6), "456789");

  PcReaderOpen fifo = PcFileReader::Open(dir_ + "/fifo");  // must not block
  EXPECT_FALSE(fifo.reader);
  EXPECT_TRUE(fifo.not_regular);
  EXPECT_EQ(fifo.error, EINVAL);
  EXPECT_EQ(PcFileReader::Open(dir_).error, EISDIR);
  PcReaderOpen missing = PcFileReader::Open(dir_ + "/missing");
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_FALSE(missing.not_regular);
}

}  // namespace
}  // namespace sektorix
