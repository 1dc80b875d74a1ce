// The disassembler against Debian's Z80 assemblers (z80asm, pasmo): a small
// program assembled by each gives back its own lines, and the text of every
// documented instruction form assembles to bytes that give the same text
// again. Each assembler that is missing is skipped.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/viewer/z80_disasm.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

// One external assembler; the suite runs once for each entry in the table below.
struct Assembler {
  // Serves as the program to look for and as the suffix of the test name, so it may hold only
  // letters, digits and underscores.
  const char* name;
  const char* command;  // reads src.asm, writes out.bin
};

constexpr Assembler kAssemblers[] = {
    {"z80asm", "z80asm -o out.bin src.asm"},
    {"pasmo", "pasmo src.asm out.bin"},
};

// Gives each test its own directory under /tmp, in which Assemble runs the assembler the parameter
// names. A missing assembler skips the test in SetUp, before a directory is made.
class Z80AssemblerTest : public ::testing::TestWithParam<Assembler> {
 protected:
  void SetUp() override {
    if (!HaveLinuxPrograms(GetParam().name)) {
      GTEST_SKIP() << LinuxProgramsMissing(GetParam().name);
    }
    // mkdtemp replaces the six X in place, so this must be a writable array and not a pointer to a
    // literal.
    char pattern[] = "/tmp/sektorix-z80asm-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    // dir_ stays empty when SetUp skipped or failed, and then there is nothing to remove. Setting
    // SEKTORIX_KEEP_TMP leaves the source, log and output behind for a look.
    if (!dir_.empty() && std::getenv("SEKTORIX_KEEP_TMP") == nullptr)
      fs::remove_all(dir_);
  }
  // Assembles `source`; the bytes, or empty with the assembler's output in
  // `log_`.
  std::vector<uint8_t> Assemble(const std::string& source) {
    // The temporary stream closes at the end of this statement, so the source is written out
    // before the assembler starts.
    std::ofstream(dir_ / "src.asm") << source;
    // Otherwise the output of an earlier call could be taken for this one's.
    fs::remove(dir_ / "out.bin");
    const std::string command =
        "cd '" + dir_.string() + "' && " + GetParam().command + " >log.txt 2>&1";
    const int status = std::system(command.c_str());
    // Read before the status is checked, so that log_ holds the messages of a failed run.
    std::ifstream log(dir_ / "log.txt");
    log_.assign(std::istreambuf_iterator<char>(log), {});
    if (status != 0) return {};
    std::ifstream in(dir_ / "out.bin", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir_;
  std::string log_;
};

TEST_P(Z80AssemblerTest, AKnownProgramComesBackLineByLine) {
  const std::string source =
      "        ORG  0100h\n"
      "START:  LD   HL,TEXT\n"
      "LOOP:   LD   A,(HL)\n"
      "        OR   A\n"
      "        RET  Z\n"
      "        LD   E,A\n"
      "        LD   C,02h\n"
      "        PUSH HL\n"
      "        CALL 0005h\n"
      "        POP  HL\n"
      "        INC  HL\n"
      "        JR   LOOP\n"
      "        LD   IX,(2000h)\n"
      "        LD   (IX-05h),0FFh\n"
      "        BIT  7,(IY+10h)\n"
      "        LDIR\n"
      "        IM   1\n"
      "        EX   AF,AF'\n"
      "        OUT  (0FEh),A\n"
      "        DJNZ START\n"
      "        JP   (HL)\n"
      "TEXT:   DB   'OK',0\n";
  const std::vector<uint8_t> binary = Assemble(source);
  ASSERT_FALSE(binary.empty()) << log_;
  // Labels come back as addresses. JR at 010Fh has the offset F2h = -14, and 0111h - 14 = 0103h,
  // the LOOP line; TEXT lies behind 27h bytes of code, at 0127h.
  const std::vector<std::string> expected = {
      "0100  21 27 01     LD   HL,0127h",
      "0103  7E           LD   A,(HL)",
      "0104  B7           OR   A",
      "0105  C8           RET  Z",
      "0106  5F           LD   E,A",
      "0107  0E 02        LD   C,02h",
      "0109  E5           PUSH HL",
      "010A  CD 05 00     CALL 0005h",
      "010D  E1           POP  HL",
      "010E  23           INC  HL",
      "010F  18 F2        JR   0103h",
      "0111  DD 2A 00 20  LD   IX,(2000h)",
      "0115  DD 36 FB FF  LD   (IX-05h),0FFh",
      "0119  FD CB 10 7E  BIT  7,(IY+10h)",
      "011D  ED B0        LDIR",
      "011F  ED 56        IM   1",
      "0121  08           EX   AF,AF'",
      "0122  D3 FE        OUT  (0FEh),A",
      "0124  10 DA        DJNZ 0100h",
      "0126  E9           JP   (HL)",
  };
  // The code, and behind it the text "OK" and its 0 byte.
  ASSERT_EQ(binary.size(), 0x2Au);
  // The listing stops before the text, whose bytes would decode as instructions too: 'O' is 4Fh,
  // LD C,A.
  EXPECT_EQ(Z80ListLines(std::span(binary).first(0x27), 0x0100), expected);
  EXPECT_EQ(binary[0x27], 'O');
}

// Not in every assembler, or assembled differently by them.
bool Undocumented(const Z80Instruction& in) {
  static const std::regex pattern(
      R"(IXH|IXL|IYH|IYL|^SLL|F,\(C\)|\(C\),0|\(I[XY][+-][0-9A-F]+h\),[A-Z]$)");
  // Data lines are left out whatever their text: a lone 0DDh could join with the instruction
  // behind it when the binary is read back.
  return in.data || std::regex_search(in.Text(), pattern);
}

TEST_P(Z80AssemblerTest, EveryDocumentedFormAssemblesBackToItsText) {
  const std::vector<std::vector<uint8_t>> prefixes = {
      {}, {0xCB}, {0xED}, {0xDD}, {0xFD}, {0xDD, 0xCB}, {0xFD, 0xCB}};
  // Relative jumps first, so that their addresses are known; then the rest.
  std::vector<std::string> jumps, others;
  std::set<std::string> seen;
  // Must equal the ORG below and advance in the order the jumps are written, since a relative
  // jump's text holds its target: the first, at 4000h with the offset 80h = -128, reads 3F82h.
  uint16_t address = 0x4000;
  for (const auto& prefix : prefixes) {
    for (int op = 0; op < 256; ++op) {
      std::vector<uint8_t> bytes = prefix;
      if (prefix.size() == 2) bytes.push_back(0x80);  // displacement -80h
      bytes.push_back(static_cast<uint8_t>(op));
      // Two bytes are enough for the longest operands: 80h as a byte or displacement, 1280h as a
      // word.
      bytes.insert(bytes.end(), {0x80, 0x12});
      // DJNZ is 10h and JR is 18h; the mask E7h drops the two condition bits, which adds 20h, 28h,
      // 30h and 38h. These are the six jumps expected below.
      const bool relative =
          prefix.empty() && (op == 0x10 || (op & 0xE7) == 0x20 || op == 0x18);
      const Z80Instruction in = DecodeZ80(bytes, 0, relative ? address : 0x8000);
      // Different codes can share a text, such as LD (1280h),HL as 22h and as ED 63h; the first
      // one found is kept.
      if (Undocumented(in) || !seen.insert(in.Text()).second) continue;
      if (relative) {
        jumps.push_back(in.Text());
        address = static_cast<uint16_t>(address + in.length);
      } else {
        others.push_back(in.Text());
      }
    }
  }
  std::vector<std::string> texts = jumps;
  texts.insert(texts.end(), others.begin(), others.end());
  EXPECT_EQ(jumps.size(), 6u);
  EXPECT_GT(texts.size(), 600u);

  std::string source = "        ORG  4000h\n";
  for (const std::string& text : texts) source += "        " + text + "\n";
  const std::vector<uint8_t> binary = Assemble(source);
  ASSERT_FALSE(binary.empty()) << log_;
  std::vector<std::string> back;
  for (const Z80Instruction& in : DecodeZ80All(binary, 0x4000)) back.push_back(in.Text());
  // Ends the test on a mismatch, as the loop indexes both lists. Only texts are compared, so the
  // assembler may pick another encoding of the same form.
  ASSERT_EQ(back.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) EXPECT_EQ(back[i], texts[i]);
  std::printf("%zu instruction texts assembled by %s and read back\n", texts.size(),
              GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Assemblers, Z80AssemblerTest, ::testing::ValuesIn(kAssemblers),
                         [](const ::testing::TestParamInfo<Assembler>& param) {
                           return std::string(param.param.name);
                         });

}  // namespace
}  // namespace sektorix
