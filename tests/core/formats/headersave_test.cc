/*
 * Checks reading and writing of Headersave files, a 32-byte header followed by the data. The read
 * tests build headers byte by byte with Header, independently of the writer, and store them in a
 * temporary folder. The write tests compare the produced bytes with a fixed layout first and then
 * read the file back. The refusal tests tell apart the reasons for which a file is turned down.
 */
#include "core/formats/headersave.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/util/crc.h"
#include "tests/core/formats/formats_test_util.h"

namespace sektorix {
namespace {

using testing_util::ReadBytes;
using testing_util::TempFolder;
using testing_util::WriteBytes;

// Addresses lie at 0, 2 and 4, low byte first, the type at 12, three 0xD3 bytes at 13 to 15 and
// the name from 16. The six X are filler the reader has to accept.
std::vector<uint8_t> Header(uint16_t load, uint16_t end, uint16_t start, uint8_t type,
                            const std::string& name) {
  std::vector<uint8_t> h = {static_cast<uint8_t>(load & 0xFF),
                            static_cast<uint8_t>(load >> 8),
                            static_cast<uint8_t>(end & 0xFF),
                            static_cast<uint8_t>(end >> 8),
                            static_cast<uint8_t>(start & 0xFF),
                            static_cast<uint8_t>(start >> 8),
                            'X',
                            'X',
                            'X',
                            'X',
                            'X',
                            'X',
                            type,
                            0xD3,
                            0xD3,
                            0xD3};
  std::string padded = name;
  // Pads a short name and cuts a long one, so the header always has 32 bytes.
  padded.resize(16, ' ');
  h.insert(h.end(), padded.begin(), padded.end());
  return h;
}

TEST(ReadHeadersaveTest, ReadsHeaderAndData) {
  TempFolder dir;
  // The name has a blank before it and a tab behind it; the reader is expected to remove both and
  // keep the inner space.
  std::vector<uint8_t> file = Header(0x8000, 0x9999, 0x8003, 'T', " Prog 1\t");
  const std::string digits = "123456789";
  file.insert(file.end(), digits.begin(), digits.end());
  WriteBytes(dir.File("a.z80"), file);

  HeadersaveFile h = ReadHeadersave(dir.File("a.z80"));
  ASSERT_EQ(h.error, ReadError::kOk);
  EXPECT_EQ(h.data, std::vector<uint8_t>(digits.begin(), digits.end()));
  EXPECT_EQ(h.load_text, "8000");
  EXPECT_EQ(h.end_text, "9999");  // taken over although the data are 9 bytes
  EXPECT_EQ(h.start_text, "8003");
  EXPECT_EQ(h.type_index, 2);
  EXPECT_EQ(h.name, "Prog 1");
  // 0x29B1 is the well-known CRC-16 check value of the digits 1 to 9 (polynomial 0x1021, start
  // value 0xFFFF). It shows that the sum covers the data without the header.
  EXPECT_EQ(h.crc, 0x29B1);
  EXPECT_EQ(h.crc_text, "29B1");
}

// Every letter of the type table, and a byte of none: a type a Headersave
// file keeps gets its row, every other the unknown type (H as well).
TEST(ReadHeadersaveTest, TypeLetters) {
  TempFolder dir;
  std::vector<std::pair<char, int>> cases = {{'u', kUnknownTypeIndex}};
  for (int i = 0; i < kTypeCount; ++i) {
    cases.emplace_back(kDvhdTypes[i].letter,
                       kDvhdTypes[i].headersave ? i : kUnknownTypeIndex);
  }
  for (auto [letter, index] : cases) {
    std::vector<uint8_t> file = Header(0, 0, 0, static_cast<uint8_t>(letter), "N");
    // One data byte is needed, since a file of only 32 bytes is refused as empty.
    file.push_back(0);
    WriteBytes(dir.File("t.z80"), file);
    EXPECT_EQ(ReadHeadersave(dir.File("t.z80")).type_index, index) << letter;
  }
  EXPECT_EQ(HeadersaveTypeIndex('H'), kUnknownTypeIndex);  // a picture is no program
}

TEST(ReadHeadersaveTest, SizesAndRefusals) {
  TempFolder dir;
  // The limit of 65536 bytes includes the header: 65536 - 32 = 65504 bytes of data, which from
  // address 0 end at 0xFFDF. One more byte makes the file too long.
  std::vector<uint8_t> file = Header(0, 0xFFDF, 0, 'P', "BIG");
  file.resize(65536, 0x5A);
  WriteBytes(dir.File("max.z80"), file);
  HeadersaveFile h = ReadHeadersave(dir.File("max.z80"));
  ASSERT_EQ(h.error, ReadError::kOk);
  EXPECT_EQ(h.data.size(), 65504u);

  file.push_back(0);
  WriteBytes(dir.File("long.z80"), file);
  EXPECT_EQ(ReadHeadersave(dir.File("long.z80")).error, ReadError::kTooLong);

  std::vector<uint8_t> plain(100, 0x41);
  WriteBytes(dir.File("plain.z80"), plain);
  EXPECT_EQ(ReadHeadersave(dir.File("plain.z80")).error, ReadError::kNotHeadersave);
  // Two 0xD3 bytes at the start do not count: the file is too short to reach the marks at offset
  // 13.
  WriteBytes(dir.File("tiny.z80"), {0xD3, 0xD3});
  EXPECT_EQ(ReadHeadersave(dir.File("tiny.z80")).error, ReadError::kNotHeadersave);
  WriteBytes(dir.File("none.z80"), {});
  EXPECT_EQ(ReadHeadersave(dir.File("none.z80")).error, ReadError::kNotHeadersave);

  WriteBytes(dir.File("header.z80"), Header(0, 0, 0, 'P', "LEER"));  // 32 bytes
  EXPECT_EQ(ReadHeadersave(dir.File("header.z80")).error, ReadError::kEmpty);
  std::vector<uint8_t> sig16 = Header(0, 0, 0, 'P', "");
  // The marks end at byte 15, so 16 bytes are enough to be recognised as a Headersave file. It is
  // then refused for having no data and not for its format.
  sig16.resize(16);
  WriteBytes(dir.File("sig16.z80"), sig16);
  EXPECT_EQ(ReadHeadersave(dir.File("sig16.z80")).error, ReadError::kEmpty);

  EXPECT_EQ(ReadHeadersave(dir.File("missing.z80")).error, ReadError::kCannotOpen);
  EXPECT_EQ(ReadHeadersave(dir.path()).error, ReadError::kReadError);  // a folder
}

// Sets only the fields listed here; the block count keeps its default, so the length written has
// to come from the addresses.
FileInfo Info(uint32_t load, uint32_t end, uint32_t start, char type, std::string name) {
  FileInfo info;
  info.load = load;
  info.end = end;
  info.start = start;
  info.type_letter = type;
  info.name = std::move(name);
  return info;
}

TEST(WriteHeadersaveTest, LayoutAndRoundTrip) {
  TempFolder dir;
  std::vector<uint8_t> buffer(65536);
  // The factor 7 is odd, so the pattern runs through all 256 byte values before it repeats, and
  // data written from a shifted position would not match.
  for (size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<uint8_t>(i * 7);
  const std::string path = dir.File("out.z80");
  ASSERT_EQ(WriteHeadersave(path, Info(0x8000, 0x80FF, 0x8010, 'u', "SPIEL   "),
                            buffer.data(), buffer.size()),
            WriteResult::kOk);
  const std::vector<uint8_t> out = ReadBytes(path);
  // The addresses decide the length, not the buffer: 0x80FF - 0x8000 + 1 = 256 bytes plus the 32
  // of the header.
  ASSERT_EQ(out.size(), 288u);
  const std::vector<uint8_t> head(out.begin(), out.begin() + 32);
  // The type letter is written as given, even the u for unknown, and the name of 8 characters is
  // padded to 16 with spaces.
  const std::vector<uint8_t> expected = {0x00, 0x80, 0xFF, 0x80, 0x10, 0x80, 'L',  'L',
                                         'C',  '2',  'F',  'F',  'u',  0xD3, 0xD3, 0xD3,
                                         'S',  'P',  'I',  'E',  'L',  ' ',  ' ',  ' ',
                                         ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' '};
  EXPECT_EQ(head, expected);
  EXPECT_TRUE(std::equal(out.begin() + 32, out.end(), buffer.begin()));

  HeadersaveFile back = ReadHeadersave(path);
  ASSERT_EQ(back.error, ReadError::kOk);
  EXPECT_EQ(back.data.size(), 256u);
  EXPECT_EQ(back.crc, Crc16(buffer.data(), 256));
  // The padding added on writing is gone again after reading.
  EXPECT_EQ(back.name, "SPIEL");
}

TEST(WriteHeadersaveTest, RefusalsCreateNothing) {
  TempFolder dir;
  std::vector<uint8_t> buffer(16);
  const std::string path = dir.File("bad.z80");
  EXPECT_EQ(WriteHeadersave(path, Info(0x1000, 0x0FFF, 0, 'P', "X"), buffer.data(), 16),
            WriteResult::kBadAddresses);
  EXPECT_EQ(WriteHeadersave(path, Info(0x1000, 0x1010, 0, 'P', "X"), buffer.data(), 16),
            WriteResult::kBadAddresses);  // 17 bytes asked, 16 given
  // Checked after both refusals: the addresses must be tested before the file is created, or an
  // empty file would stay behind.
  EXPECT_FALSE(std::filesystem::exists(path));
  // The range 0 to 0 is one valid byte, so only the path can fail here: its folders do not exist
  // and the writer does not create them.
  EXPECT_EQ(WriteHeadersave(dir.File("no/such/x.z80"), Info(0, 0, 0, 'P', "X"),
                            buffer.data(), 16),
            WriteResult::kCannotCreate);
}

}  // namespace
}  // namespace sektorix
