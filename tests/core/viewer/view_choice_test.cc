/*
 * Checks which view a file opens in and which of its bytes that view shows. ChooseDvhdView decides
 * by type letter, load and end address and the bytes; ChooseCpmView by the 11-character directory
 * name and, for .Z80 files, a 32-byte Headersave header. Both return a ViewChoice whose skip and
 * length are applied later, when Shown gets the same bytes again. The helpers build directory
 * names, filler data and headers for the cases.
 */
#include "core/viewer/view_choice.h"

#include <gtest/gtest.h>

#include <array>
#include <string_view>
#include <vector>

namespace sektorix {
namespace {

// Takes the directory form: 8 characters of name and 3 of type, padded with blanks and without a
// dot. The loop reads 11 characters unchecked, so a shorter literal would be read past its end.
std::array<uint8_t, 11> Name(std::string_view name11) {
  std::array<uint8_t, 11> out{};
  for (size_t i = 0; i < 11; ++i) out[i] = static_cast<uint8_t>(name11[i]);
  return out;
}

ViewChoice Dvhd(uint8_t type, uint16_t load, uint16_t end, size_t size,
                const ViewDefaults& machine = {}) {
  // C9h throughout forms no BASIC chain, so type, addresses and size alone decide. The bytes are
  // gone on return; callers may read the choice's fields but have nothing left to pass to Shown.
  const std::vector<uint8_t> data(size, 0xC9);
  return ChooseDvhdView(type, load, end, data, machine);
}

TEST(ViewChoiceTest, DvhdTypeDecidesAndCodeStartsAtTheLoadAddress) {
  struct Case {
    uint8_t type;
    FileView first;
  };
  for (const Case& c : {Case{'P', FileView::kZ80}, Case{'T', FileView::kText},
                        Case{'B', FileView::kBasic}, Case{'Q', FileView::kHex},
                        Case{'H', FileView::kPicture}, Case{'p', FileView::kHex},
                        Case{0, FileView::kHex}}) {
    const ViewChoice v = Dvhd(c.type, 0x4000, 0x4FFF, 4096);
    EXPECT_EQ(v.first, c.first) << c.type;
    EXPECT_EQ(v.code_address, 0x4000);
    EXPECT_EQ(v.basic_address, 0x4000);
    EXPECT_EQ(v.skip, 0u);
    EXPECT_FALSE(v.stop_at_eof_mark);
  }
  // The views end at the end address; the rest of the last block is filler.
  EXPECT_EQ(Dvhd('P', 0x4000, 0x4FFF, 4096).length, 4096u);
  EXPECT_EQ(Dvhd('P', 0x4000, 0x4010, 512).length, 0x11u);
  // An end address that does not fit: all bytes read.
  EXPECT_EQ(Dvhd('P', 0x4000, 0x3FFF, 512).length, 512u);
  // 4000h to FFFFh would be 49152 bytes, more than the 512 at hand, so the length falls back to
  // the data's size.
  EXPECT_EQ(Dvhd('P', 0x4000, 0xFFFF, 512).length, 512u);
  EXPECT_EQ(Dvhd('T', 0xFFFF, 0xFFFF, 512).length, 1u);
  // The machine's set and interpreter.
  const ViewDefaults ac1{Charset::kAc1, BasicDialect::kAc1_8k};
  EXPECT_EQ(Dvhd('T', 0x4000, 0x4FFF, 4096, ac1).charset, Charset::kAc1);
  EXPECT_EQ(Dvhd('B', 0x60F7, 0x60F8, 512, ac1).basic, BasicDialect::kAc1_8k);
}

TEST(ViewChoiceTest, PicturesAndProgramsAreFoundByWhereTheyLie) {
  // 32 blocks at 8000h, as the extract dialog proposes PIX: 31 or 33 blocks
  // or another address are not.
  EXPECT_EQ(Dvhd('P', 0x8000, 0xBFFF, 16384).first, FileView::kPicture);
  EXPECT_EQ(Dvhd('P', 0x8000, 0xBDFF, 15872).first, FileView::kZ80);
  EXPECT_EQ(Dvhd('P', 0x8000, 0xC1FF, 16896).first, FileView::kZ80);
  // 8001h to C000h is again 16384 bytes, so here the load address alone rules the picture out.
  EXPECT_EQ(Dvhd('?', 0x8001, 0xC000, 16384).first, FileView::kHex);
  // At 60F7h a chain that lists as a program; other bytes there stay hex.
  std::vector<uint8_t> program = {0xFD, 0x60, 10, 0, 0x80, 0, 0, 0};
  program.resize(512, 0xE5);
  EXPECT_EQ(ChooseDvhdView('?', 0x60F7, 0x60FE, program).first, FileView::kBasic);
  EXPECT_EQ(ChooseDvhdView('P', 0x60F7, 0x60FE, program).first, FileView::kBasic);
  program[5] = 'X';  // the line's 00h
  EXPECT_EQ(ChooseDvhdView('?', 0x60F7, 0x60FE, program).first, FileView::kHex);
  // The first link reads C9C9h, far outside 60F7h to 62F6h, so the chain breaks at once.
  EXPECT_EQ(Dvhd('?', 0x60F7, 0x62F6, 512).first, FileView::kHex);
}

TEST(ViewChoiceTest, EveryViewShowsAtMost64KB) {
  const std::vector<uint8_t> big(kViewLimit + 32 + 1, 0x41);
  const ViewChoice v = ChooseCpmView(Name("BIG     TXT"), big);
  EXPECT_EQ(v.Shown(big).size(), kViewLimit);
  EXPECT_TRUE(v.Cut(big));
  EXPECT_FALSE(v.Cut(std::span(big).first(kViewLimit)));
  // A Headersave header before the data counts for nothing.
  std::vector<uint8_t> z80(kViewLimit + 32, 0);
  // Load 0000h and end FFFFh give 65536 bytes, a length that 16 bits could not hold. The file is
  // 32 bytes over the limit, yet nothing is cut because the header is skipped first.
  z80[0] = 0x00, z80[1] = 0x00, z80[2] = 0xFF, z80[3] = 0xFF, z80[12] = 'P';
  z80[13] = z80[14] = z80[15] = 0xD3;
  const ViewChoice h = ChooseCpmView(Name("BIG     Z80"), z80);
  EXPECT_EQ(h.Shown(z80).size(), kViewLimit);
  EXPECT_FALSE(h.Cut(z80));
}

TEST(ViewChoiceTest, CpmTypeDecidesAndComStartsAt0100) {
  const std::vector<uint8_t> data(256, 0xC9);
  struct Case {
    const char* name11;
    FileView first;
    uint16_t address;
  };
  const Case cases[] = {
      {"PIP     COM", FileView::kZ80, 0x0100},    {"pip     com", FileView::kZ80, 0x0100},
      {"PIP     C\xCFM", FileView::kZ80, 0x0100},  // read-only attribute bit
      {"README  TXT", FileView::kText, 0},        {"BRIEF   DOC", FileView::kText, 0},
      {"BIOS    ASM", FileView::kText, 0},        {"BDOS    MAC", FileView::kText, 0},
      {"SPIEL   BAS", FileView::kText, 0},        {"SPIEL   Bas", FileView::kText, 0},
      {"DATEN   DAT", FileView::kHex, 0},         {"COM        ", FileView::kHex, 0},
      {"PROG    CO ", FileView::kHex, 0},         {"PROG    Z80", FileView::kHex, 0},
      {"BILD    PIX", FileView::kHex, 0},  // 256 bytes: no picture
  };
  for (const Case& c : cases) {
    const ViewChoice v = ChooseCpmView(Name(c.name11), data);
    EXPECT_EQ(v.first, c.first) << c.name11;
    EXPECT_EQ(v.code_address, c.address) << c.name11;
    EXPECT_EQ(v.skip, 0u);
    EXPECT_EQ(v.length, data.size());
    EXPECT_TRUE(v.stop_at_eof_mark);
    EXPECT_EQ(v.charset, Charset::kAscii);
    EXPECT_EQ(v.basic_address, 0x60F7);
  }
  const std::vector<uint8_t> pix(16384, 0);
  EXPECT_EQ(ChooseCpmView(Name("BILD    PIX"), pix).first, FileView::kPicture);
}

// Addresses are stored low byte first, and the three D3h bytes are the signature. The data
// parameter is the number of bytes behind the header; they and the unused header bytes are 1Ah.
std::vector<uint8_t> Headersave(uint16_t load, uint16_t end, uint8_t type, size_t data) {
  std::vector<uint8_t> file(32 + data, 0x1A);
  file[0] = static_cast<uint8_t>(load);
  file[1] = static_cast<uint8_t>(load >> 8);
  file[2] = static_cast<uint8_t>(end);
  file[3] = static_cast<uint8_t>(end >> 8);
  file[12] = type;
  file[13] = file[14] = file[15] = 0xD3;
  return file;
}

TEST(ViewChoiceTest, AHeadersaveFileOnCpmShowsItsDataAtItsAddress) {
  const std::vector<uint8_t> program = Headersave(0x8000, 0x8009, 'P', 96);
  const ViewChoice p = ChooseCpmView(Name("SPIEL   Z80"), program);
  EXPECT_EQ(p.first, FileView::kZ80);
  EXPECT_EQ(p.code_address, 0x8000);
  EXPECT_EQ(p.skip, 32u);
  EXPECT_EQ(p.length, 10u);  // end - load + 1; the record's filler left out
  EXPECT_FALSE(p.stop_at_eof_mark);
  EXPECT_EQ(p.charset, Charset::kLlc2);  // a machine's file: the machine's set
  const std::span<const uint8_t> shown = p.Shown(program);
  // Shown points into the caller's bytes and copies nothing, so the file data must outlive the
  // span.
  EXPECT_EQ(shown.data(), program.data() + 32);
  EXPECT_EQ(shown.size(), 10u);

  EXPECT_EQ(ChooseCpmView(Name("TEXT    Z80"), Headersave(0x1000, 0x1FFF, 'T', 96)).first,
            FileView::kText);
  const ViewChoice basic =
      ChooseCpmView(Name("PROG    z80"), Headersave(0x1000, 0x0FFF, 'B', 96));
  EXPECT_EQ(basic.first, FileView::kBasic);
  EXPECT_EQ(basic.basic_address, 0x1000);
  EXPECT_EQ(basic.length, 96u);  // end address below the load address
  // With no usable end address the length includes the filler, so the 1Ah mark must end the text.
  // The program above had an exact length and did not need it.
  EXPECT_TRUE(basic.stop_at_eof_mark);
  // Not a Headersave file: no signature, or nothing behind the header.
  std::vector<uint8_t> unsigned_file = program;
  unsigned_file[14] = 0;
  EXPECT_EQ(ChooseCpmView(Name("SPIEL   Z80"), unsigned_file).skip, 0u);
  // Equal addresses promise one byte, but the file stops after its header, so it is treated as
  // plain data.
  EXPECT_EQ(ChooseCpmView(Name("SPIEL   Z80"), Headersave(0x8000, 0x8000, 'P', 0)).skip,
            0u);
  // The header is only looked for in .Z80 files.
  EXPECT_EQ(ChooseCpmView(Name("SPIEL   DAT"), program).skip, 0u);
}

TEST(ViewChoiceTest, ShownStaysInsideTheData) {
  ViewChoice v;
  v.skip = 32;
  v.length = 100;
  const std::vector<uint8_t> small(40, 0);
  // 40 - 32 leaves 8 of the 100 bytes asked for. With only 10 bytes the skip passes the end, and
  // the result must be empty, not a wrapped-around size.
  EXPECT_EQ(v.Shown(small).size(), 8u);
  EXPECT_EQ(v.Shown(std::span<const uint8_t>(small).first(10)).size(), 0u);
}

}  // namespace
}  // namespace sektorix
