// sektorix-cli view: a program assembled with Debian's z80asm comes back as
// its instructions, a text as its lines, a BASIC program as its listing, a
// picture as PNG, and every file in the hex dump; the view offered first
// follows the file's type. Pictures from the PC are added as PIX.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/texts/viewer_texts.h"
#include "core/device/pc_files.h"
#include "core/formats/pc_file.h"
#include "core/formats/picture_file.h"
#include "core/util/text.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/view_fixtures.h"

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
  ASSERT_EQ(Cli({"add", image_, dir_ + "/P_2000_2002_2000.bin", "--yes"}).status, 0);
  EXPECT_EQ(Cli({"view", image_, "1"}).out, "2000  C3 00 20     JP   2000h\n");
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
    EXPECT_TRUE(
        r.err.size() >= c.message.size() &&
        r.err.compare(r.err.size() - c.message.size(), std::string::npos, c.message) == 0)
        << c.file << ": " << r.err;
  }
  EXPECT_EQ(Cli({"view", image_, "1", "--as", "bild"}).status, 2);
  EXPECT_EQ(Cli({"view", image_, "1", "--basic", "qbasic"}).status, 2);
}

TEST_F(ViewCommandTest, ABasicProgramListsInItsInterpreter) {
  const std::vector<uint8_t> program = BasicProgram(FixtureBasicLines());
  const std::string bin =
      dir_ + "/PROG_60F7_" +
      FormatHex(static_cast<uint32_t>(0x60F7 + program.size() - 1), 4) + "_0000.bin";
  ASSERT_TRUE(WriteFile(bin, program));
  ASSERT_EQ(Cli({"add", image_, bin, "--type", "B", "--yes"}).status, 0);
  // Type B: the listing first, SCCH-BASIC and the LLC2's characters.
  CliRun basic = Cli({"view", image_, "1"});
  EXPECT_EQ(basic.status, 0) << basic.err;
  EXPECT_EQ(basic.out,
            "10 PRINT\"○ HALLO ━\"\n"
            "20 FOR I=1 TO10:PRINT I:NEXT\n"
            "30 IF X=Y THEN GOTO10\n"
            "40 PRINT\"äöüßÄÖÜ§\"\n");
  const nlohmann::json doc =
      nlohmann::json::parse(Cli({"view", image_, "1", "--json"}).out);
  EXPECT_EQ(doc["view"], "basic");
  EXPECT_EQ(doc["interpreter"], "SCCH-BASIC");
  EXPECT_EQ(doc["charset"], "LLC2");
  EXPECT_EQ(doc["chain"], "end");
  EXPECT_EQ(doc["lines"][2]["number"], 30);
  EXPECT_EQ(doc["lines"][2]["text"], "IF X=Y THEN GOTO10");
  // Another set and interpreter; on the AC1 its own ones.
  EXPECT_EQ(Cli({"view", image_, "1", "--charset", "ascii"}).out.substr(0, 17),
            "10 PRINT\"Š HALLO");  // the PC's 8Ah
  const std::string ac1_image = dir_ + "/ac1.img";
  ASSERT_TRUE(WriteSparseFile(ac1_image, 128000000));
  ASSERT_EQ(Cli({"--ac1", "init", ac1_image, "--yes"}).status, 0);
  ASSERT_EQ(Cli({"--ac1", "add", ac1_image, bin, "--type", "B", "--yes"}).status, 0);
  const nlohmann::json ac1 =
      nlohmann::json::parse(Cli({"--ac1", "view", ac1_image, "1", "--json"}).out);
  EXPECT_EQ(ac1["interpreter"], "AC1-8K-BASIC");
  EXPECT_EQ(ac1["charset"], "AC1");
  const nlohmann::json six = nlohmann::json::parse(
      Cli({"view", image_, "1", "--basic", "basic6", "--json"}).out);
  EXPECT_EQ(six["lines"][0]["text"], "LPRINT\"○ HALLO ━\"");

  // -o: the listing as a UTF-8 text file, lines ended as the PC ends them.
  CliRun saved = Cli({"view", image_, "1", "-o", dir_ + "/prog.txt"});
  EXPECT_EQ(saved.status, 0) << saved.err;
  const std::vector<uint8_t> text = ReadFile(dir_ + "/prog.txt");
  const std::string nl = kPcLineEnd;
  EXPECT_EQ(std::string(text.begin(), text.end()),
            "10 PRINT\"○ HALLO ━\"" + nl + "20 FOR I=1 TO10:PRINT I:NEXT" + nl +
                "30 IF X=Y THEN GOTO10" + nl + "40 PRINT\"äöüßÄÖÜ§\"" + nl);
  // Written again only with --yes.
  EXPECT_EQ(Cli({"view", image_, "1", "-o", dir_ + "/prog.txt"}).status, 1);
  EXPECT_EQ(Cli({"view", image_, "1", "-o", dir_ + "/prog.txt", "--yes"}).status, 0);
}

TEST_F(ViewCommandTest, PicturesGoOutAsPngAndComeBackAsPix) {
  const std::vector<uint8_t> grid = GridPix();
  ASSERT_TRUE(WriteFile(dir_ + "/gitter.pix", grid));
  ASSERT_EQ(Cli({"add", image_, dir_ + "/gitter.pix", "--yes"}).status, 0);
  CliRun out = Cli({"view", image_, "1", "--as", "picture", "-o", dir_ + "/g.png"});
  ASSERT_EQ(out.status, 0) << out.err;
  // The PNG's pixels follow the layout: every eighth line and column lit.
  const DecodedImage png = DecodePictureFile(ReadFile(dir_ + "/g.png"));
  ASSERT_EQ(png.error, PictureReadError::kOk);
  ASSERT_EQ(png.image.width, 512);
  ASSERT_EQ(png.image.height, 256);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 512; ++x) {
      ASSERT_EQ(png.image.pixels[static_cast<size_t>(y) * 512 + x],
                x % 8 == 0 || y % 8 == 0 ? 255 : 0)
          << x << "," << y;
    }
  }
  // The PNG added: converted to PIX and proposed as one; extracted again as
  // PIX it is the same file, as PNG the same picture.
  CliRun add = Cli({"add", image_, dir_ + "/g.png", "--yes"});
  ASSERT_EQ(add.status, 0) << add.err;
  EXPECT_NE(add.out.find("G                8000 BFFF 0000"), std::string::npos)
      << add.out;
  EXPECT_NE(add.out.find("(H)ires PIC"), std::string::npos) << add.out;
  ASSERT_EQ(Cli({"extract", image_, "2", "--format", "pix", "-o", dir_}).status, 0);
  EXPECT_EQ(ReadFile(dir_ + "/G.PIX"), grid);
  ASSERT_EQ(Cli({"extract", image_, "1", "--format", "png", "-o", dir_}).status, 0);
  EXPECT_EQ(ReadFile(dir_ + "/GITTER.png"), ReadFile(dir_ + "/g.png"));
  // Without -o the terminal gets the picture in block characters; the view
  // offered first for a type H file is the picture.
  CliRun shown = Cli({"view", image_, "1"});
  EXPECT_EQ(shown.out.substr(0, 6), "█▀");
  const nlohmann::json doc =
      nlohmann::json::parse(Cli({"view", image_, "1", "--json"}).out);
  EXPECT_EQ(doc["view"], "picture");
  EXPECT_EQ(doc["lines"].size(), 32u);
  // Not a picture: refused with the reason, nothing added.
  ASSERT_TRUE(WriteFile(dir_ + "/kaputt.png", std::string("\x89PNG\r\n\x1A\n kaputt")));
  CliRun bad = Cli({"add", image_, dir_ + "/kaputt.png", "--yes"});
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.err.find("Kein lesbares Bild"), std::string::npos) << bad.err;
  EXPECT_EQ(Cli({"add", image_, dir_ + "/g.png", "--dither", "fein", "--yes"}).status, 2);
}

// A C: group of 2048 entries that all name the same 8 blocks: 32 MB as
// listed. Every view shows its first 64 KB and says that it is cut.
TEST_F(ViewCommandTest, AHugeCraftedFileIsShownCut) {
  ASSERT_TRUE(WriteFile(dir_ + "/big.com", PatternBytes(32768)));
  ASSERT_EQ(Cli({"cpm-put", image_, "C", dir_ + "/big.com", "--yes"}).status, 0);
  constexpr uint64_t kDriveC = 5632ull * 512;
  std::vector<uint8_t> entry = ReadFileAt(image_, kDriveC, 32);
  std::vector<uint8_t> dir;
  for (int i = 0; i < 2048; ++i) {
    const int extent = 2 * i + 1;
    entry[12] = static_cast<uint8_t>(extent & 0x1F);
    entry[14] = static_cast<uint8_t>((extent >> 5) & 0x3F);
    entry[15] = 128;
    dir.insert(dir.end(), entry.begin(), entry.end());
  }
  ASSERT_TRUE(WriteFileAt(image_, kDriveC, dir));
  for (const char* view : {"z80", "text", "hex", "basic", "picture"}) {
    CliRun r = Cli({"view", image_, "C:BIG.COM", "--as", view, "--json"});
    ASSERT_EQ(r.status, 0) << view << r.err;
    EXPECT_LT(r.out.size(), 4u << 20) << view;
    const nlohmann::json doc = nlohmann::json::parse(r.out);
    EXPECT_EQ(doc["complete"], false) << view;
    if (std::string(view) != "basic") {
      EXPECT_EQ(doc["lines"].back(), ViewCutLine(65536, 33554432)) << view;
    }
  }
}

}  // namespace
}  // namespace sektorix
