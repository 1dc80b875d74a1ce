/*
 * Checks Crc16 against fixed values and against a bit-by-bit calculation with polynomial 0x1021,
 * start value 0xFFFF and the high bit first.
 */
#include "core/util/crc.h"

#include <gtest/gtest.h>

#include <vector>

namespace sektorix {
namespace {

uint16_t CrcOf(const std::vector<uint8_t>& bytes) {
  return Crc16(bytes.data(), bytes.size());
}

TEST(Crc16Test, CheckValues) {
  const std::vector<uint8_t> check = {'1', '2', '3', '4', '5', '6', '7', '8', '9'};
  EXPECT_EQ(CrcOf(check), 0x29B1);
  EXPECT_EQ(CrcOf({0x00}), 0xE1F0);
  // Without input the start value comes back, and a null pointer is allowed.
  EXPECT_EQ(Crc16(nullptr, 0), 0xFFFF);
  EXPECT_EQ(CrcOf({0xFF}), 0xFF00);
}

TEST(Crc16Test, MatchesBitwiseReference) {
  std::vector<uint8_t> data(65536);
  // The added i >> 8 makes successive blocks of 256 bytes differ.
  for (size_t i = 0; i < data.size(); ++i)
    data[i] = static_cast<uint8_t>(i * 7 + (i >> 8));
  uint16_t reference = 0xFFFF;
  for (uint8_t b : data) {
    reference = static_cast<uint16_t>(reference ^ (b << 8));
    for (int bit = 0; bit < 8; ++bit) {
      reference = static_cast<uint16_t>((reference & 0x8000) ? (reference << 1) ^ 0x1021
                                                             : reference << 1);
    }
  }
  EXPECT_EQ(CrcOf(data), reference);
}

}  // namespace
}  // namespace sektorix
