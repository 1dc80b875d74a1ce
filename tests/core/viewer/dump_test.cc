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
  EXPECT_EQ(line.substr(55), std::string("| . ~\x7F....aZ|.....", 18));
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
