/*
 * Checks the Intel HEX writer as text, as a file and through a foreign reader. FormatIntelHex
 * turns a start address and bytes into records, which Lines splits so that they can be compared
 * one by one. WriteIntelHex takes its addresses from a FileInfo and must put the same text into
 * the file. The last test runs only where srec_cat is installed.
 */
#include "core/formats/intel_hex.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "tests/core/formats/formats_test_util.h"

namespace sektorix {
namespace {

using testing_util::ReadBytes;
using testing_util::TempFolder;

// Only CRLF counts as a line end. Text that ends with CRLF gives no empty last line, and a last
// piece without it gets a marker, so that a missing line end fails the comparison.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find("\r\n", pos);
    if (end == std::string::npos) {
      lines.push_back(text.substr(pos) + "<no CRLF>");
      break;
    }
    lines.push_back(text.substr(pos, end - pos));
    pos = end + 2;
  }
  return lines;
}

std::vector<uint8_t> Counting(size_t n) {
  std::vector<uint8_t> data(n);
  for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i);
  return data;
}

TEST(IntelHexTest, RecordsAndChecksums) {
  // The checksum is the two's complement of the sum of the record's bytes. First record: 0x10 +
  // 0x80 + 0 + 0 + 0x78 (0 to 15 added up) = 0x108, the low byte is 0x08, so F8.
  std::vector<uint8_t> data = Counting(32);
  EXPECT_EQ(Lines(FormatIntelHex(0x8000, data.data(), 32)),
            (std::vector<std::string>{":10800000000102030405060708090A0B0C0D0E0FF8",
                                      ":10801000101112131415161718191A1B1C1D1E1FE8",
                                      ":00000001FF"}));
  // 20 bytes split into 16 and 4. The second record's address is 0x1234 + 16 = 0x1244.
  data = Counting(20);
  std::vector<std::string> lines = Lines(FormatIntelHex(0x1234, data.data(), 20));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[1], ":041244001011121360");
  EXPECT_EQ(Lines(FormatIntelHex(0, data.data(), 5)),
            (std::vector<std::string>{":050000000001020304F1", ":00000001FF"}));
  std::vector<uint8_t> zeros(16, 0);
  EXPECT_EQ(Lines(FormatIntelHex(0, zeros.data(), 16))[0],
            ":10000000" + std::string(32, '0') + "F0");
  // Every record sums to 0 modulo 256.
  std::vector<uint8_t> all(65536);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 31 + 7);
  lines = Lines(FormatIntelHex(0, all.data(), all.size()));
  // 65536 / 16 = 4096 data records and the end record. The last data record starts at 0xFFF0, the
  // highest start a 16-bit address field allows for 16 bytes.
  ASSERT_EQ(lines.size(), 4097u);
  EXPECT_EQ(lines[4095].substr(0, 9), ":10FFF000");
  EXPECT_EQ(lines[4096], ":00000001FF");
  for (const std::string& line : lines) {
    unsigned sum = 0;
    // Starts behind the colon and takes two digits at a time, the checksum included.
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
      sum += static_cast<unsigned>(std::stoul(line.substr(i, 2), nullptr, 16));
    }
    EXPECT_EQ(sum % 256, 0u) << line;
  }
}

TEST(IntelHexTest, NoDataGivesOnlyTheEndRecord) {
  EXPECT_EQ(FormatIntelHex(0x8000, nullptr, 0), ":00000001FF\r\n");
}

TEST(IntelHexTest, WriterChecksAddresses) {
  TempFolder dir;
  std::vector<uint8_t> buffer = Counting(65536);
  FileInfo info;
  // The buffer's first byte belongs to the load address, not to address 0. The end is inclusive:
  // 0x801F - 0x8000 + 1 = 32 bytes.
  info.load = 0x8000;
  info.end = 0x801F;
  const std::string path = dir.File("a.HEX");
  ASSERT_EQ(WriteIntelHex(path, info, buffer.data(), buffer.size()), WriteResult::kOk);
  const std::vector<uint8_t> bytes = ReadBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            FormatIntelHex(0x8000, buffer.data(), 32));
  // An end below the load address is refused before a file is created.
  info.end = 0x7FFF;
  EXPECT_EQ(WriteIntelHex(dir.File("b.HEX"), info, buffer.data(), buffer.size()),
            WriteResult::kBadAddresses);
  EXPECT_FALSE(std::filesystem::exists(dir.File("b.HEX")));
}

// An independent reader (srec_cat from srecord) turns our file back into the
// same bytes.
TEST(IntelHexTest, SrecCatReadsTheDataBack) {
  if (!HaveLinuxPrograms("srec_cat")) GTEST_SKIP() << LinuxProgramsMissing("srec_cat");
  TempFolder dir;
  std::vector<uint8_t> buffer(65536);
  // The i / 256 term makes neighbouring 256-byte blocks differ, so exchanged blocks would show.
  for (size_t i = 0; i < buffer.size(); ++i)
    buffer[i] = static_cast<uint8_t>(i * 13 + i / 256);
  FileInfo info;
  info.load = 0x8000;
  info.end = 0x8000 + 1000 - 1;  // 62 full records and one of 8 bytes
  const std::string hex = dir.File("in.hex");
  const std::string bin = dir.File("out.bin");
  ASSERT_EQ(WriteIntelHex(hex, info, buffer.data(), buffer.size()), WriteResult::kOk);
  // The offset moves the data from 0x8000 down to 0, because a raw binary has no addresses and its
  // first byte stands for address 0.
  const std::string command =
      "srec_cat '" + hex + "' -Intel -offset -0x8000 -o '" + bin + "' -Binary 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  EXPECT_EQ(ReadBytes(bin), std::vector<uint8_t>(buffer.begin(), buffer.begin() + 1000));
}

}  // namespace
}  // namespace sektorix
