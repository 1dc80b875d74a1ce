#include "core/formats/pc_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "core/device/pc_files.h"
#include "tests/core/formats/formats_test_util.h"

namespace sektorix {
namespace {

using testing_util::ReadBytes;
using testing_util::TempFolder;
using testing_util::WriteBytes;

TEST(SafePcFileNameTest, Cases) {
  EXPECT_EQ(SafePcFileName("../../x"), ".._.._x");
  EXPECT_EQ(SafePcFileName("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
  EXPECT_EQ(SafePcFileName(std::string("a\0b\x1F\x7F\xE4", 6)), "a_b__\xE4");
  // The Windows-1252 bytes without a character decode to C1 controls.
  EXPECT_EQ(SafePcFileName("\x80\x81\x8D\x8E\x8F\x90\x9D\x9F"), "\x80__\x8E___\x9F");
  EXPECT_EQ(SafePcFileName("."), "_");
  EXPECT_EQ(SafePcFileName(".."), "_");
  EXPECT_EQ(SafePcFileName("..."), "_");
  EXPECT_EQ(SafePcFileName(".profile"), ".profile");
  EXPECT_EQ(SafePcFileName("PROG 1  "), "PROG 1  ");
  EXPECT_EQ(SafePcFileName(""), "");
}

TEST(JoinPcPathTest, OneSeparator) {
  EXPECT_EQ(JoinPcPath("/tmp/x", "A.BIN"), "/tmp/x/A.BIN");
  EXPECT_EQ(JoinPcPath("/", "A.BIN"), "/A.BIN");
}

TEST(WritePcFileTest, ReplacesWithTheExactBytes) {
  TempFolder dir;
  const std::string path = dir.File("f");
  WriteBytes(path, std::vector<uint8_t>(1000, 0xEE));
  const std::vector<uint8_t> data = {0, 1, 0xFF, '\r', '\n'};
  ASSERT_EQ(WritePcFile(path, data.data(), data.size()), WriteResult::kOk);
  EXPECT_EQ(ReadBytes(path), data);
  EXPECT_EQ(WritePcFile(dir.File("missing/f"), data.data(), data.size()),
            WriteResult::kCannotCreate);
  EXPECT_EQ(WritePcFile(dir.path(), data.data(), data.size()),
            WriteResult::kCannotCreate);
}

// A failure at any step leaves the old file and names its cause; a device
// under the name is never written.
TEST(WritePcFileTest, FailuresKeepTheOldFileAndTellTheCause) {
  TempFolder dir;
  const std::string path = dir.File("f");
  WriteBytes(path, std::vector<uint8_t>(3, 0xEE));
  const std::vector<uint8_t> data(4096, 1);
  struct Case {
    PcFileStep step;
    WriteResult result;
  };
  for (const Case& c : {Case{PcFileStep::kCreate, WriteResult::kCannotCreate},
                        Case{PcFileStep::kWrite, WriteResult::kShortWrite},
                        Case{PcFileStep::kFlush, WriteResult::kShortWrite},
                        Case{PcFileStep::kRename, WriteResult::kCannotCreate}}) {
    SetPcFileFaultForTesting([&](const std::string&, PcFileStep step, uint64_t, size_t) {
      return step == c.step ? ENOSPC : 0;
    });
    int error = 0;
    EXPECT_EQ(WritePcFile(path, data.data(), data.size(), &error), c.result);
    EXPECT_EQ(error, ENOSPC);
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(3, 0xEE));
  }
  SetPcFileFaultForTesting(nullptr);
  int error = 0;
  EXPECT_EQ(WritePcFile("/dev/full", data.data(), data.size(), &error),
            WriteResult::kCannotCreate);
  EXPECT_EQ(error, EINVAL);
}

TEST(PcPathExistsTest, AnythingUnderTheNameCounts) {
  TempFolder dir;
  ASSERT_EQ(::symlink("nowhere", dir.File("dangling").c_str()), 0);
  EXPECT_TRUE(PcPathExists(dir.File("dangling")));
  EXPECT_FALSE(PcFileSize(dir.File("dangling")));  // there is nothing to read
  EXPECT_TRUE(PcPathExists(dir.path()));
  EXPECT_FALSE(PcPathExists(dir.File("none")));
}

TEST(ReadPcFileTest, SizeLimitAndSpecialFiles) {
  TempFolder dir;
  WriteBytes(dir.File("ten"), std::vector<uint8_t>(10, 3));
  EXPECT_EQ(ReadPcFile(dir.File("ten"), 10).data.size(), 10u);
  EXPECT_EQ(ReadPcFile(dir.File("ten"), 9).error, ReadError::kTooLong);
  EXPECT_EQ(ReadPcFile("/dev/null").error, ReadError::kReadError);  // not a regular file
  EXPECT_EQ(PcFileSize(dir.File("ten")), 10u);
  EXPECT_FALSE(PcFileSize(dir.File("none")));
}

}  // namespace
}  // namespace sektorix
