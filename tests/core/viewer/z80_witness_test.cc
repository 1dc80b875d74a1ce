// The disassembler against an independent one: libz80ex's z80ex_dasm (Debian
// libz80ex-dev), on every opcode form - the 256 codes alone and after CB, ED,
// DD, FD, DD CB d and FD CB d - each with three sets of operand bytes.
//
// Both texts are normalized before they are compared:
//   - letter case, and runs of blanks, do not count;
//   - every number becomes its value: z80ex writes #1234 and 0x38, this
//     program 1234h and 0C300h; z80ex writes a negative displacement as
//     +#FFFFFF80, this program -80h;
//   - z80ex's spellings LD_R_A, LD_A_I, LD_A_R, IN_F (C), JP HL and
//     "LD B,RLC (IX+d)" read as LD R,A, LD A,I, LD A,R, IN F,(C), JP (HL) and
//     "RLC (IX+d),B";
//   - z80ex's NOP* and this program's data lines both read as "undefined".
// Three differences are expected and counted apart, every other one fails:
//   - a DD/FD prefix the instruction ignores: z80ex shows one instruction
//     with the prefix's byte, this program the prefix as data and the
//     instruction on its own line, which is compared with z80ex's text;
//   - ED with an undefined second byte: both see no instruction (above);
//   - DD CB d op / FD CB d op: z80ex reports 5 bytes, the instruction has 4.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

#include "core/viewer/z80_disasm.h"
#include "tests/support/core/fixtures.h"

#ifdef SEKTORIX_HAVE_Z80EX
#include <z80ex/z80ex_dasm.h>
#endif

namespace sektorix {
namespace {

std::string Upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

// Every number as "$" and its hex value without leading zeros.
std::string CanonicalNumbers(const std::string& text) {
  static const std::regex number(
      R"((\+?)(?:#([0-9A-F]+)|0X([0-9A-F]+)|\b([0-9][0-9A-F]*)H\b))");
  std::string out;
  auto begin = std::sregex_iterator(text.begin(), text.end(), number);
  size_t last = 0;
  for (auto it = begin; it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    out += text.substr(last, static_cast<size_t>(m.position()) - last);
    last = static_cast<size_t>(m.position() + m.length());
    const std::string digits = m[2].matched   ? m[2].str()
                               : m[3].matched ? m[3].str()
                                              : m[4].str();
    uint64_t value = std::stoull(digits, nullptr, 16);
    std::string sign = m[1].str();
    if (sign == "+" && digits.size() == 8 && value >= 0xFFFFFF00u) {
      sign = "-";
      value = 0x100000000ull - value;
    }
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "$%llX", static_cast<unsigned long long>(value));
    out += sign + buffer;
  }
  return out + text.substr(last);
}

std::string Normalize(const std::string& raw, bool data) {
  if (data || raw == "NOP*") return "UNDEFINED";
  std::string s = std::regex_replace(Upper(raw), std::regex(" +"), " ");
  s = std::regex_replace(s, std::regex("^ | $"), "");
  s = CanonicalNumbers(s);
  static const std::vector<std::pair<std::regex, const char*>> spellings = {
      {std::regex("^LD_R_A$"), "LD R,A"},
      {std::regex("^LD_A_I$"), "LD A,I"},
      {std::regex("^LD_A_R$"), "LD A,R"},
      {std::regex(R"(^IN_F \(C\)$)"), "IN F,(C)"},
      {std::regex("^JP (HL|IX|IY)$"), "JP ($1)"},
      {std::regex(
           R"(^LD ([ABCDEHL]),((?:RLC|RRC|RL|RR|SLA|SRA|SLL|SRL|RES [0-7],|SET [0-7],) ?\(I[XY][+-]\$[0-9A-F]+\))$)"),
       "$2,$1"},
  };
  for (const auto& [pattern, replacement] : spellings) {
    s = std::regex_replace(s, pattern, replacement);
  }
  return s;
}

#ifdef SEKTORIX_HAVE_Z80EX
struct Memory {
  uint8_t bytes[65536];
};

Z80EX_BYTE ReadByte(Z80EX_WORD address, void* user) {
  return static_cast<Memory*>(user)->bytes[address];
}

struct Witness {
  std::string text;
  int length;
};

Witness Z80ex(const std::vector<uint8_t>& bytes, uint16_t address) {
  static Memory memory;
  std::memset(memory.bytes, 0, sizeof memory.bytes);
  for (size_t i = 0; i < bytes.size(); ++i) {
    memory.bytes[static_cast<uint16_t>(address + i)] = bytes[i];
  }
  char text[128] = {};
  int t_states = 0, t_states2 = 0;
  const int length =
      z80ex_dasm(text, sizeof text, 0, &t_states, &t_states2, ReadByte, address, &memory);
  return {text, length};
}
#endif

TEST(Z80WitnessTest, NormalizationReadsBothNotations) {
  EXPECT_EQ(Normalize("LD   A,0FFh", false), "LD A,$FF");
  EXPECT_EQ(Normalize("LD A,#FF", false), "LD A,$FF");
  EXPECT_EQ(Normalize("RST  38h", false), "RST $38");
  EXPECT_EQ(Normalize("RST 0x38", false), "RST $38");
  EXPECT_EQ(Normalize("INC  (IX-80h)", false), "INC (IX-$80)");
  EXPECT_EQ(Normalize("INC (IX+#FFFFFF80)", false), "INC (IX-$80)");
  EXPECT_EQ(Normalize("LD (IX+#00),#12", false), "LD (IX+$0),$12");
  EXPECT_EQ(Normalize("LD B,RES 1,(IY+#12)", false), "RES 1,(IY+$12),B");
  EXPECT_EQ(Normalize("RES  1,(IY+12h),B", false), "RES 1,(IY+$12),B");
  EXPECT_EQ(Normalize("LD A,SLL (IX+#7F)", false), "SLL (IX+$7F),A");
  EXPECT_EQ(Normalize("JP IX", false), "JP (IX)");
  EXPECT_EQ(Normalize("IN_F (C)", false), "IN F,(C)");
  EXPECT_EQ(Normalize("NOP*", false), Normalize("DB   0EDh,00h", true));
  EXPECT_EQ(Normalize("EX AF,AF'", false), "EX AF,AF'");
}

TEST(Z80WitnessTest, EveryOpcodeFormAgreesWithZ80ex) {
#ifndef SEKTORIX_HAVE_Z80EX
  GTEST_SKIP() << LinuxProgramsMissing("libz80ex-dev");
#else
  const std::vector<std::vector<uint8_t>> prefixes = {
      {}, {0xCB}, {0xED}, {0xDD}, {0xFD}, {0xDD, 0xCB}, {0xFD, 0xCB}};
  // Operand bytes: positive, negative and edge displacements and jumps.
  const std::vector<std::vector<uint8_t>> operands = {
      {0x34, 0x12, 0x56}, {0x80, 0xFF, 0x00}, {0x7F, 0x00, 0xC3}};
  int compared = 0, ignored_prefix = 0, undefined_ed = 0, indexed_cb = 0, agreed = 0;
  std::vector<std::string> differences;
  for (const auto& prefix : prefixes) {
    for (int op = 0; op < 256; ++op) {
      for (const auto& operand : operands) {
        std::vector<uint8_t> bytes = prefix;
        if (prefix.size() == 2) {
          bytes.push_back(operand[0]);
          bytes.push_back(static_cast<uint8_t>(op));
          bytes.insert(bytes.end(), operand.begin() + 1, operand.end());
        } else {
          bytes.push_back(static_cast<uint8_t>(op));
          bytes.insert(bytes.end(), operand.begin(), operand.end());
        }
        const uint16_t address = 0x4000;
        ++compared;
        const Witness theirs = Z80ex(bytes, address);
        Z80Instruction ours = DecodeZ80(bytes, 0, address);
        int expected_length = theirs.length;
        const bool prefix_alone = ours.data && ours.length == 1 &&
                                  (bytes[0] == 0xDD || bytes[0] == 0xFD) &&
                                  theirs.text != "NOP*";
        if (prefix_alone) {
          ++ignored_prefix;
          ours = DecodeZ80(bytes, 1, static_cast<uint16_t>(address + 1));
          expected_length -= 1;
        } else if (bytes[0] == 0xED && ours.data && ours.length == 2) {
          ++undefined_ed;
        } else if ((bytes[0] == 0xDD || bytes[0] == 0xFD) && bytes[1] == 0xCB) {
          ++indexed_cb;
          expected_length = theirs.length == 5 ? 4 : -1;
        } else {
          ++agreed;
        }
        const std::string a = Normalize(ours.Text(), ours.data);
        const std::string b = Normalize(theirs.text, false);
        if (a != b || static_cast<int>(ours.length) != expected_length) {
          char hex[32];
          std::string shown;
          for (uint8_t byte : bytes) {
            std::snprintf(hex, sizeof hex, "%02X ", byte);
            shown += hex;
          }
          differences.push_back(
              shown + "| ours: " + ours.Text() + " (" + std::to_string(ours.length) +
              ") | z80ex: " + theirs.text + " (" + std::to_string(theirs.length) + ")");
        }
      }
    }
  }
  std::string listed;
  for (const std::string& d : differences) listed += d + "\n";
  EXPECT_TRUE(differences.empty()) << differences.size() << " differences:\n" << listed;
  EXPECT_EQ(compared, 7 * 256 * 3);
  std::printf(
      "compared %d forms: %d alike, %d behind an ignored prefix, %d undefined ED, "
      "%d DD/FD CB (z80ex length 5), %zu unexplained\n",
      compared, agreed, ignored_prefix, undefined_ed, indexed_cb, differences.size());
#endif
}

}  // namespace
}  // namespace sektorix
