#include "core/viewer/z80_disasm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sektorix {
namespace {

struct Case {
  std::vector<uint8_t> bytes;
  const char* text;  // of the first instruction, decoded at 0100h
  size_t length;
};

std::string FirstText(const std::vector<uint8_t>& bytes, uint16_t address = 0x0100) {
  return DecodeZ80(bytes, 0, address).Text();
}

TEST(Z80DisasmTest, NotationOfOperandsAndNumbers) {
  const Case cases[] = {
      {{0x00}, "NOP", 1},
      {{0x3E, 0x12}, "LD   A,12h", 2},
      {{0x3E, 0xFF}, "LD   A,0FFh", 2},  // leading 0 before a letter digit
      {{0x21, 0x34, 0x12}, "LD   HL,1234h", 3},
      {{0xC3, 0x00, 0xC3}, "JP   0C300h", 3},
      {{0x22, 0x00, 0x80}, "LD   (8000h),HL", 3},
      {{0x3A, 0x0A, 0x00}, "LD   A,(000Ah)", 3},
      {{0xD3, 0xFE}, "OUT  (0FEh),A", 2},
      {{0xDB, 0x10}, "IN   A,(10h)", 2},
      {{0x08}, "EX   AF,AF'", 1},
      {{0xE9}, "JP   (HL)", 1},
      {{0xEB}, "EX   DE,HL", 1},
      {{0xE3}, "EX   (SP),HL", 1},
      {{0xFF}, "RST  38h", 1},
      {{0xC7}, "RST  00h", 1},
      {{0x86}, "ADD  A,(HL)", 1},
      {{0x96}, "SUB  (HL)", 1},
      {{0x9F}, "SBC  A,A", 1},
      {{0xFE, 0x0D}, "CP   0Dh", 2},
      {{0xC0}, "RET  NZ", 1},
      {{0xF4, 0x00, 0x10}, "CALL P,1000h", 3},
      {{0xEA, 0x00, 0x10}, "JP   PE,1000h", 3},
      {{0x76}, "HALT", 1},
      {{0xF5}, "PUSH AF", 1},
      {{0x39}, "ADD  HL,SP", 1},
      {{0xCB, 0x7E}, "BIT  7,(HL)", 2},
      {{0xCB, 0x31}, "SLL  C", 2},  // undocumented
      {{0xCB, 0xC7}, "SET  0,A", 2},
      {{0xED, 0xB0}, "LDIR", 2},
      {{0xED, 0x43, 0x34, 0x12}, "LD   (1234h),BC", 4},
      {{0xED, 0x7B, 0x00, 0xF0}, "LD   SP,(0F000h)", 4},
      {{0xED, 0x5E}, "IM   2", 2},
      {{0xED, 0x4F}, "LD   R,A", 2},
      {{0xED, 0x57}, "LD   A,I", 2},
      {{0xED, 0x70}, "IN   F,(C)", 2},  // undocumented
      {{0xED, 0x71}, "OUT  (C),0", 2},  // undocumented
      {{0xED, 0x4C}, "NEG", 2},         // repeated code
      {{0xED, 0x4D}, "RETI", 2},
      {{0xED, 0x55}, "RETN", 2},
      {{0xED, 0x78}, "IN   A,(C)", 2},
      {{0xED, 0x6A}, "ADC  HL,HL", 2},
      {{0xDD, 0x21, 0x00, 0x40}, "LD   IX,4000h", 4},
      {{0xFD, 0xE9}, "JP   (IY)", 2},
      {{0xDD, 0xE3}, "EX   (SP),IX", 2},
      {{0xDD, 0xF9}, "LD   SP,IX", 2},
      {{0xDD, 0x29}, "ADD  IX,IX", 2},
      {{0xFD, 0x19}, "ADD  IY,DE", 2},
      {{0xDD, 0x7E, 0x05}, "LD   A,(IX+05h)", 3},
      {{0xFD, 0x77, 0xFE}, "LD   (IY-02h),A", 3},
      {{0xDD, 0x66, 0x80}, "LD   H,(IX-80h)", 3},  // H stays H beside (IX+d)
      {{0xDD, 0x74, 0x7F}, "LD   (IX+7Fh),H", 3},
      {{0xDD, 0x36, 0x80, 0xAA}, "LD   (IX-80h),0AAh", 4},  // d before n
      {{0xDD, 0x34, 0x00}, "INC  (IX+00h)", 3},
      {{0xFD, 0xBE, 0x01}, "CP   (IY+01h)", 3},
      {{0xDD, 0x65}, "LD   IXH,IXL", 2},  // undocumented halves
      {{0xFD, 0x2E, 0x12}, "LD   IYL,12h", 3},
      {{0xDD, 0x84}, "ADD  A,IXH", 2},
      {{0xDD, 0xCB, 0x10, 0x46}, "BIT  0,(IX+10h)", 4},
      {{0xDD, 0xCB, 0x10, 0x40}, "BIT  0,(IX+10h)", 4},  // every BIT form
      {{0xFD, 0xCB, 0xF0, 0xFE}, "SET  7,(IY-10h)", 4},
      {{0xDD, 0xCB, 0x12, 0x06}, "RLC  (IX+12h)", 4},
      {{0xDD, 0xCB, 0x12, 0x00}, "RLC  (IX+12h),B", 4},    // undocumented copy
      {{0xFD, 0xCB, 0x12, 0x8F}, "RES  1,(IY+12h),A", 4},  // undocumented copy
  };
  for (const Case& c : cases) {
    const Z80Instruction in = DecodeZ80(c.bytes, 0, 0x0100);
    EXPECT_EQ(in.Text(), c.text) << c.text;
    EXPECT_EQ(in.length, c.length) << c.text;
    EXPECT_FALSE(in.data) << c.text;
  }
}

TEST(Z80DisasmTest, RelativeJumpsShowTheirTargetAndWrap) {
  EXPECT_EQ(FirstText({0x18, 0xFE}), "JR   0100h");  // jump to itself
  EXPECT_EQ(FirstText({0x18, 0x7F}), "JR   0181h");
  EXPECT_EQ(FirstText({0x18, 0x80}), "JR   0082h");
  EXPECT_EQ(FirstText({0x10, 0x00}), "DJNZ 0102h");
  EXPECT_EQ(FirstText({0x38, 0x10}), "JR   C,0112h");
  EXPECT_EQ(FirstText({0x20, 0xFC}, 0x0000), "JR   NZ,0FFFEh");  // below 0000
  EXPECT_EQ(FirstText({0x28, 0x05}, 0xFFFE), "JR   Z,0005h");    // past FFFF
}

TEST(Z80DisasmTest, WhatHasNoInstructionIsShownAsData) {
  const Case cases[] = {
      // ED with an undefined second byte: both bytes.
      {{0xED, 0x00}, "DB   0EDh,00h", 2},
      {{0xED, 0x77}, "DB   0EDh,77h", 2},
      {{0xED, 0xFF}, "DB   0EDh,0FFh", 2},
      {{0xED, 0xA4}, "DB   0EDh,0A4h", 2},
      // A prefix the next instruction ignores: the prefix alone.
      {{0xDD, 0x00}, "DB   0DDh", 1},
      {{0xFD, 0x47}, "DB   0FDh", 1},
      {{0xDD, 0xEB}, "DB   0DDh", 1},  // EX DE,HL is not changed by DD
      {{0xDD, 0x76}, "DB   0DDh", 1},
      {{0xDD, 0xDD, 0x21}, "DB   0DDh", 1},
      {{0xFD, 0xED, 0x44}, "DB   0FDh", 1},
      // Cut off by the end of the buffer: the bytes that are there.
      {{0xC3, 0x00}, "DB   0C3h,00h", 2},
      {{0x3E}, "DB   3Eh", 1},
      {{0xED}, "DB   0EDh", 1},
      {{0xCB}, "DB   0CBh", 1},
      {{0xDD}, "DB   0DDh", 1},
      {{0xDD, 0xCB, 0x05}, "DB   0DDh,0CBh,05h", 3},
      {{0xDD, 0x36, 0x01}, "DB   0DDh,36h,01h", 3},
      {{0xED, 0x43, 0x34}, "DB   0EDh,43h,34h", 3},
  };
  for (const Case& c : cases) {
    const Z80Instruction in = DecodeZ80(c.bytes, 0, 0x0100);
    EXPECT_EQ(in.Text(), c.text) << c.text;
    EXPECT_EQ(in.length, c.length) << c.text;
    EXPECT_TRUE(in.data) << c.text;
  }
  // The instruction behind an ignored prefix follows on its own line; a
  // prefix cut off behind it is data again.
  const std::vector<uint8_t> bytes = {0xDD, 0x00, 0xFD, 0xC3, 0x00, 0x01, 0xDD};
  const std::vector<std::string> lines = Z80ListLines(bytes, 0x0100);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "0100  DD           DB   0DDh");
  EXPECT_EQ(lines[1], "0101  00           NOP");
  EXPECT_EQ(lines[2], "0102  FD           DB   0FDh");
  EXPECT_EQ(lines[3], "0103  C3 00 01     JP   0100h");
  EXPECT_EQ(lines[4], "0106  DD           DB   0DDh");
}

TEST(Z80DisasmTest, ListLinesKeepTheirColumnsAndWrapTheAddress) {
  const std::vector<uint8_t> bytes = {0xC3, 0x00, 0x01, 0xDD, 0xCB, 0x01,
                                      0xC6, 0x00, 0x3E, 0x41, 0xC9};
  const std::vector<std::string> lines = Z80ListLines(bytes, 0xFFFC);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "FFFC  C3 00 01     JP   0100h");
  EXPECT_EQ(lines[1], "FFFF  DD CB 01 C6  SET  0,(IX+01h)");
  EXPECT_EQ(lines[2], "0003  00           NOP");
  EXPECT_EQ(lines[3], "0004  3E 41        LD   A,41h");
  EXPECT_EQ(lines[4], "0006  C9           RET");
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find_first_not_of(' ', 17), kZ80TextColumn) << line;
  }
  EXPECT_TRUE(Z80ListLines({}, 0).empty());
}

// Every opcode form (each single byte after each prefix), also cut off after
// every byte: the lengths add up to the buffer, nothing is empty, and data
// lines come only where the table above says.
TEST(Z80DisasmTest, EveryFormDecodesToWholeInstructions) {
  const std::vector<std::vector<uint8_t>> prefixes = {
      {}, {0xCB}, {0xED}, {0xDD}, {0xFD}, {0xDD, 0xCB}, {0xFD, 0xCB}};
  int forms = 0;
  for (const auto& prefix : prefixes) {
    for (int op = 0; op < 256; ++op) {
      std::vector<uint8_t> bytes = prefix;
      if (prefix.size() == 2) bytes.push_back(0x80);  // DD CB d op
      bytes.push_back(static_cast<uint8_t>(op));
      bytes.insert(bytes.end(), {0x34, 0x12, 0x56});
      ++forms;
      const Z80Instruction whole = DecodeZ80(bytes, 0, 0x8000);
      ASSERT_GE(whole.length, 1u);
      ASSERT_LE(whole.length, kZ80MaxInstructionLength);
      EXPECT_FALSE(whole.operation.empty());
      for (size_t cut = 1; cut <= bytes.size(); ++cut) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + cut);
        size_t total = 0;
        for (const Z80Instruction& in : DecodeZ80All(part, 0x8000)) {
          EXPECT_EQ(in.offset, total);
          EXPECT_GE(in.length, 1u);
          EXPECT_EQ(in.address, static_cast<uint16_t>(0x8000 + total));
          total += in.length;
        }
        EXPECT_EQ(total, cut);
        // Cut inside the instruction: one data line of what is there.
        const Z80Instruction first = DecodeZ80(part, 0, 0x8000);
        if (cut < whole.length) {
          EXPECT_TRUE(first.data);
          EXPECT_EQ(first.length, cut);
        } else {
          EXPECT_EQ(first.Text(), whole.Text());
        }
      }
    }
  }
  EXPECT_EQ(forms, 7 * 256);
}

}  // namespace
}  // namespace sektorix
