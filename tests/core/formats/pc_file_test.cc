#include "core/formats/pc_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/core/formats/formats_test_util.h"

namespace sektorix {
namespace {

using testing_util::ReadBytes;
using testing_util::TempFolder;
using testing_util::WriteBytes;

TEST(SafePcFileNameTest, Cases) {
  EXPECT_EQ(SafePcFileName("../../x"), ".._.._x");
  EXPECT_EQ(SafePcFileName("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
  EXPECT_EQ(SafePcFileName(std::string("a\0b\x1F\x7F\xE4", 6)), "a_b_\x7F\xE4");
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

TEST(WritePcFileTest, FullDeviceIsAShortWrite) {
  if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const std::vector<uint8_t> data(4096, 1);
  EXPECT_EQ(WritePcFile("/dev/full", data.data(), data.size()), WriteResult::kShortWrite);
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
