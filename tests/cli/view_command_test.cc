// sektorix-cli view: a program assembled with Debian's z80asm comes back as
// its instructions, a text as its lines, and every file in the hex dump; the
// view offered first follows the file's type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

// Runs the view command against a 128 MB image made anew for each test. SetUp creates the image,
// initializes it and erases its CP/M part; a test then stores its own files with cpm-put or add
// before it views them. A name with a drive letter picks a CP/M file, a bare number one from the
// DVHD area. Addresses, bytes and mnemonics are compared as printed, so a change of layout shows
// here.
class ViewCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    fs::resize_file(image_, 128000000);  // sparse
    ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).status, 0);
  }
  std::string dir_, image_;
};

TEST_F(ViewCommandTest, AnAssembledProgramComesBackAsItsInstructions) {
  if (!HaveLinuxPrograms("z80asm")) GTEST_SKIP() << LinuxProgramsMissing("z80asm");
  // The temporary stream is closed at the end of this statement, so the source is complete on disk
  // before the assembler starts. The 13 instructions take 24 bytes, which puts MSG at 0118h.
  std::ofstream(dir_ + "/hello.asm") << "        ORG  0100h\n"
                                        "START:  LD   SP,0F000h\n"
                                        "        LD   HL,MSG\n"
                                        "LOOP:   LD   A,(HL)\n"
                                        "        OR   A\n"
                                        "        JR   Z,DONE\n"
                                        "        LD   E,A\n"
                                        "        LD   C,2\n"
                                        "        PUSH HL\n"
                                        "        CALL 0005h\n"
                                        "        POP  HL\n"
                                        "        INC  HL\n"
                                        "        JR   LOOP\n"
                                        "DONE:   JP   0000h\n"
                                        "MSG:    DB   48h,69h,0\n";
  const std::string command = "cd '" + dir_ + "' && z80asm -o hello.com hello.asm";
  ASSERT_EQ(std::system(command.c_str()), 0);
  ASSERT_EQ(Cli({"cpm-put", image_, "C", dir_ + "/hello.com", "--yes"}).status, 0);

  // .COM: Z80-Code from 0100h is the view offered first.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"view", image_, "C:HELLO.COM"},
        {"view", image_, "c:hello.com", "--as", "z80"}}) {
    CliRun r = Cli(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // Compares up to 011B, the first address past the 27 assembled bytes; CP/M counts a file in
    // 128-byte records, so more can follow. Relative jumps appear with their targets: 28 0B at
    // 0108 gives 010Ah + 0Bh = 0115h. The three bytes of MSG are decoded as instructions too,
    // since nothing in the file marks them as data.
    EXPECT_EQ(r.out.substr(0, r.out.find("011B")),
              "0100  31 00 F0     LD   SP,0F000h\n"
              "0103  21 18 01     LD   HL,0118h\n"
              "0106  7E           LD   A,(HL)\n"
              "0107  B7           OR   A\n"
              "0108  28 0B        JR   Z,0115h\n"
              "010A  5F           LD   E,A\n"
              "010B  0E 02        LD   C,02h\n"
              "010D  E5           PUSH HL\n"
              "010E  CD 05 00     CALL 0005h\n"
              "0111  E1           POP  HL\n"
              "0112  23           INC  HL\n"
              "0113  18 F1        JR   0106h\n"
              "0115  C3 00 00     JP   0000h\n"
              "0118  48           LD   C,B\n"
              "0119  69           LD   L,C\n"
              "011A  00           NOP\n");
  }
  // The offsets of a CP/M file start at 0000 in this view, not at the 0100h of the code view.
  CliRun hex = Cli({"view", image_, "C:HELLO.COM", "--as", "hex"});
  EXPECT_EQ(hex.out.substr(0, hex.out.find('\n')),
            "0000:  31 00 F0 21 18 01 7E B7 28 0B 5F 0E 02 E5 CD 05 | 1..!..~.(._.....");
  CliRun json = Cli({"view", image_, "C:HELLO.COM", "--json"});
  const nlohmann::json doc = nlohmann::json::parse(json.out);
  EXPECT_EQ(doc["view"], "z80");
  EXPECT_EQ(doc["code_address"], 256);
  EXPECT_EQ(doc["lines"][0], "0100  31 00 F0     LD   SP,0F000h");
}

TEST_F(ViewCommandTest, TextAndDvhdFilesAndRefusals) {
  // The escape ends before the x, which is no hex digit; the x stands behind the end mark and must
  // not be printed.
  ASSERT_TRUE(WriteFile(dir_ + "/read.me", std::string("eins\r\nzwei\x1Ax")));
  ASSERT_EQ(
      Cli({"cpm-put", image_, "C", dir_ + "/read.me", "--name", "README.TXT", "--yes"})
          .status,
      0);
  CliRun text = Cli({"view", image_, "C:README.TXT"});
  EXPECT_EQ(text.status, 0) << text.err;
  EXPECT_EQ(text.out, "eins\nzwei\n");  // 0x1A ends a CP/M text

  // A DVHD program: Z80-Code from its load address; --as text on any file.
  ASSERT_TRUE(
      WriteFile(dir_ + "/P_2000_2002_2000.bin", std::vector<uint8_t>{0xC3, 0x00, 0x20}));
  // Load address 2000 and end 2002 come from the file name. The end is inclusive, so the view has
  // three bytes and no record padding.
  ASSERT_EQ(Cli({"add", image_, dir_ + "/P_2000_2002_2000.bin", "--yes"}).status, 0);
  EXPECT_EQ(Cli({"view", image_, "1"}).out, "2000  C3 00 20     JP   2000h\n");
  // Unlike the CP/M file above, a DVHD file is dumped from its load address.
  EXPECT_EQ(Cli({"view", image_, "1", "--as", "hex"}).out.substr(0, 12), "2000:  C3 00");

  struct Refusal {
    std::string file;
    std::string message;
  };
  for (const Refusal& c : std::vector<Refusal>{
           {"7", "Fehler: Keine Datei mit der Nummer 7 im DVHD-Bereich.\n"},
           {"C:NONE.COM", "Fehler: Keine Datei NONE.COM auf Laufwerk C:.\n"},
           {"C:*.TXT", "Fehler: view zeigt eine Datei; * und ? gelten hier nicht.\n"},
           {"E:X.COM", "Fehler: Laufwerk E: nicht gefunden.\n"}}) {
    CliRun r = Cli({"view", image_, c.file});
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.out, "") << c.file;
    // Compares only the end of the message, so text ahead of it is accepted. The length test must
    // come first: with a shorter message the subtraction would wrap and compare would throw.
    EXPECT_TRUE(
        r.err.size() >= c.message.size() &&
        r.err.compare(r.err.size() - c.message.size(), std::string::npos, c.message) == 0)
        << c.file << ": " << r.err;
  }
  // A value that --as does not take is a wrong call and gives 2, while the refusals above give 1.
  EXPECT_EQ(Cli({"view", image_, "1", "--as", "basic"}).status, 2);
}

}  // namespace
}  // namespace sektorix
