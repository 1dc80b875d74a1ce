/*
 * Pins down the exact text of a hex dump line built from 16 bytes and an address. The tests hand
 * byte arrays to DumpLine and compare the result character by character; such lines then go
 * through IsDumpLine, which tells them from other text, and DumpLineForWindow, which redraws the
 * byte 7Fh. The columns are fixed, so a change to the layout moves the offsets 7, 55 and 57 used
 * here, and the header's digits with them.
 */
#include "core/viewer/dump.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace sektorix {
namespace {

TEST(DumpLineTest, DiskNameLine) {
  std::array<uint8_t, 16> bytes;
  std::memcpy(bytes.data(), "LLC2-DISK       ", 16);
  const std::string line = DumpLine(bytes.data(), 0);
  EXPECT_EQ(line,
            "0000:  4C 4C 43 32 2D 44 49 53 4B 20 20 20 20 20 20 20 | LLC2-DISK       ");
  // 7 columns of address, 16 * 3 of hex, 2 for the bar and its blank, 16 characters: 7 + 48 + 2 +
  // 16 = 73.
  EXPECT_EQ(line.size(), 73u);
}

TEST(DumpLineTest, ZeroSectorAndAddresses) {
  const std::array<uint8_t, 16> zeros{};
  EXPECT_EQ(DumpLine(zeros.data(), 0x1F0),
            "01F0:  00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 | ................");
  // Only the low 16 bits of the address show.
  EXPECT_EQ(DumpLine(zeros.data(), 0x12340).substr(0, 7), "2340:  ");
  EXPECT_EQ(DumpLine(zeros.data(), 0x10000).substr(0, 7), "0000:  ");
}

TEST(DumpLineTest, CharacterColumnEdges) {
  const std::array<uint8_t, 16> bytes = {0x1F, 0x20, 0x7E, 0x7F, 0x80, 0xFF, 0xE4, 0x00,
                                         'a',  'Z',  '|',  '.',  0x0A, 0x0D, 0x09, 0xA0};
  const std::string line = DumpLine(bytes.data(), 0xABCD);
  EXPECT_EQ(line.size(), 73u);
  EXPECT_EQ(line.substr(0, 55),
            "ABCD:  1F 20 7E 7F 80 FF E4 00 61 5A 7C 2E 0A 0D 09 A0 ");
  // Bytes 20h to 7Fh stand for themselves, the others here become a dot. A bar in the data is not
  // escaped, so only its column tells it from the separator.
  EXPECT_EQ(line.substr(55), std::string("| . ~\x7F....aZ|.....", 18));
}

TEST(DumpLineTest, WindowFormDrawsDelAndKeepsTheRest) {
  const std::array<uint8_t, 16> bytes = {0x7F, 'A', 0x7F, 0x7F, 0x1F, 0x80, 'z',  ' ',
                                         '~',  '.', 0x7E, 0x20, 0x00, 0xFF, 0x7F, 'B'};
  const std::string line = DumpLine(bytes.data(), 0x0120);
  ASSERT_TRUE(IsDumpLine(line));
  // The command line's form keeps the byte itself.
  EXPECT_EQ(line.substr(57), std::string("\x7F"
                                         "A\x7F\x7F..z ~.~ ..\x7F"
                                         "B"));
  // U+2302 takes three bytes in UTF-8, so the four DELs make this string 8 bytes longer than
  // `line`, though it fills the same columns.
  EXPECT_EQ(DumpLineForWindow(line),
            "0120:  7F 41 7F 7F 1F 80 7A 20 7E 2E 7E 20 00 FF 7F 42 | "
            "\u2302A\u2302\u2302..z ~.~ ..\u2302B");
  const std::array<uint8_t, 16> text{'L', 'L', 'C', '2'};
  EXPECT_EQ(DumpLineForWindow(DumpLine(text.data(), 0)), DumpLine(text.data(), 0));
}

TEST(DumpLineTest, IsDumpLineTellsDumpsFromOtherLines) {
  const std::array<uint8_t, 16> zeros{};
  EXPECT_TRUE(IsDumpLine(DumpLine(zeros.data(), 0xFFF0)));
  for (const char* other :
       {"Disk zuende.", kDumpHeader, "",
        "001   HALLO            1000 10FF 1000 3FBD (P)rogramm   0102090000",
        "001   TEST    .COM    1280            ab Block  16 :  10"}) {
    EXPECT_FALSE(IsDumpLine(other)) << other;
  }
}

TEST(DumpLineTest, HeaderColumnsSitOverSecondDigit) {
  const std::string header = kDumpHeader;
  // The column digit for byte i stands above the second hex digit (7 + 3i + 1).
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(header[static_cast<size_t>(8 + 3 * i)], "0123456789ABCDEF"[i]) << i;
  }
}

}  // namespace
}  // namespace sektorix
