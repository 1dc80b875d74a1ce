/*
 * Checks what happens to PC files on their way into and out of the DVHD area, apart from
 * headersave. For an add, the file name decides the kind and, for BIN and PIX, supplies a proposal
 * of name and addresses, while ReadPlainFile loads the bytes and their CRC. For an export,
 * ExportFileName builds the name that JoinPcPath and WritePcFile then use. BIN files carry no
 * header, so their addresses travel in the file name in both directions.
 */
#include "core/formats/bin_pix.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/texts/dvhd_texts.h"
#include "core/util/crc.h"
#include "tests/core/formats/formats_test_util.h"

namespace sektorix {
namespace {

using testing_util::ReadBytes;
using testing_util::TempFolder;
using testing_util::WriteBytes;

TEST(KindOfAddFileTest, ByTheLastThreeCharacters) {
  EXPECT_EQ(KindOfAddFile("prog.Z80"), AddFileKind::kHeadersave);
  EXPECT_EQ(KindOfAddFile("prog.z80"), AddFileKind::kHeadersave);
  EXPECT_EQ(KindOfAddFile("a.hex"), AddFileKind::kHex);
  EXPECT_EQ(KindOfAddFile("GAME_8000.bin"), AddFileKind::kBin);
  EXPECT_EQ(KindOfAddFile("bild.pix"), AddFileKind::kPix);
  // The dot isn't required, just the last three letters in either case. A name shorter than three
  // characters has no kind.
  EXPECT_EQ(KindOfAddFile("xPIX"), AddFileKind::kPix);
  EXPECT_EQ(KindOfAddFile("text.txt"), AddFileKind::kOther);
  EXPECT_EQ(KindOfAddFile("IX"), AddFileKind::kOther);
}

TEST(ProposeFromBinNameTest, Cases) {
  struct Case {
    std::string file;
    std::string name, load, end, start;
    bool complete;
  };
  // The name is what precedes the first underscore, and each of the first three underscores starts
  // a field of up to four characters. In "A_1_2_3.BIN" the fields overlap: "1_2_", "2_3." and
  // "3.BI". The third underscore makes the proposal complete even when nothing follows it.
  for (const Case& c : {
           Case{"TEST_1000_1FFF_1000.BIN", "TEST", "1000", "1FFF", "1000", true},
           Case{"GAME_8000.bin", "GAME", "8000", "", "", false},
           Case{"DATA.BIN", "", "", "", "", false},
           // Four characters taken as they are, whatever they are.
           Case{"X_12.BIN", "X", "12.B", "", "", false},
           Case{"A_1_2_3.BIN", "A", "1_2_", "2_3.", "3.BI", true},
           Case{"_0100_01FF_0100.BIN", "", "0100", "01FF", "0100", true},
           // Fewer than four characters left: what exists.
           Case{"N_1_2_", "N", "1_2_", "2_", "", true},
       }) {
    AddProposal p = ProposeFromBinName(c.file);
    EXPECT_EQ(p.name, c.name) << c.file;
    EXPECT_EQ(p.load_text, c.load) << c.file;
    EXPECT_EQ(p.end_text, c.end) << c.file;
    EXPECT_EQ(p.start_text, c.start) << c.file;
    EXPECT_EQ(p.complete, c.complete) << c.file;
    EXPECT_EQ(p.type_index, 0) << c.file;
  }
}

TEST(ProposeForPixTest, SizeAndName) {
  // A picture has exactly 16384 = 0x4000 bytes, so loading at 8000 ends at BFFF. One byte more or
  // less is refused.
  PixProposal x = ProposeForPix("bild.pix", 16384);
  ASSERT_TRUE(x.size_ok);
  EXPECT_EQ(x.proposal.name, "BILD");
  EXPECT_EQ(x.proposal.load_text, "8000");
  EXPECT_EQ(x.proposal.end_text, "BFFF");
  EXPECT_EQ(x.proposal.start_text, "0000");
  EXPECT_EQ(x.proposal.type_index, 4);
  EXPECT_FALSE(ProposeForPix("bild.pix", 16000).size_ok);
  EXPECT_FALSE(ProposeForPix("bild.pix", 16385).size_ok);
  // The extension is dropped, the rest is put in capitals and cut to the 16 characters of a
  // directory name.
  EXPECT_EQ(ProposeForPix("ein_langer_bildname.PIX", 16384).proposal.name,
            "EIN_LANGER_BILDN");
  EXPECT_EQ(ProposeForPix("PIX", 16384).proposal.name, "");
}

TEST(ReadPlainFileTest, LimitsAndCrc) {
  TempFolder dir;
  WriteBytes(dir.File("digits"), {'1', '2', '3', '4', '5', '6', '7', '8', '9'});
  PlainFile f = ReadPlainFile(dir.File("digits"));
  ASSERT_EQ(f.error, ReadError::kOk);
  EXPECT_EQ(f.data.size(), 9u);
  // 29B1 is the well-known check value over the digits 1 to 9 for the CRC-16 with polynomial
  // 0x1021 and start value 0xFFFF.
  EXPECT_EQ(f.crc_text, "29B1");
  WriteBytes(dir.File("zero"), {0});
  EXPECT_EQ(ReadPlainFile(dir.File("zero")).crc_text, "E1F0");

  // 65536 bytes is the largest size accepted; the extra byte pushed below makes the file too long.
  std::vector<uint8_t> big(65536, 0x11);
  WriteBytes(dir.File("max"), big);
  f = ReadPlainFile(dir.File("max"));
  ASSERT_EQ(f.error, ReadError::kOk);
  EXPECT_EQ(f.data, big);
  big.push_back(0);
  WriteBytes(dir.File("long"), big);
  EXPECT_EQ(ReadPlainFile(dir.File("long")).error, ReadError::kTooLong);
  WriteBytes(dir.File("empty"), {});
  EXPECT_EQ(ReadPlainFile(dir.File("empty")).error, ReadError::kEmpty);
  EXPECT_EQ(ReadPlainFile(dir.File("missing")).error, ReadError::kCannotOpen);
}

TEST(ExportFormatTest, TextsAndRecognition) {
  EXPECT_EQ(ExportFormatText(ExportFormat::kBin),
            "BIN - reines Bin\xE4rformat, Adressen im Dateinamen");
  for (ExportFormat f :
       {ExportFormat::kBin, ExportFormat::kHex, ExportFormat::kZ80, ExportFormat::kPix}) {
    // Every text must lead back to its own format. Recognition needs the whole text, so a familiar
    // start such as "Z80 - " isn't enough.
    EXPECT_EQ(ExportFormatOfText(ExportFormatText(f)), f);
  }
  EXPECT_FALSE(ExportFormatOfText("Z80 - anders"));
  EXPECT_FALSE(ExportFormatOfText(""));
}

TEST(ExportFileNameTest, SuffixesAndSafeNames) {
  FileInfo info;
  info.load_text = "1000";
  info.end_text = "1FFF";
  info.start_text = "1000";
  EXPECT_EQ(ExportFileName(ExportFormat::kBin, "TEST", info), "TEST_1000_1FFF_1000.BIN");
  EXPECT_EQ(ExportFileName(ExportFormat::kHex, "TEST", info), "TEST.HEX");
  EXPECT_EQ(ExportFileName(ExportFormat::kZ80, "TEST", info), "TEST.z80");
  EXPECT_EQ(ExportFileName(ExportFormat::kPix, "TEST", info), "TEST.PIX");
  EXPECT_EQ(ExportFileName(ExportFormat::kBin, "", info), "_1000_1FFF_1000.BIN");
  EXPECT_EQ(ExportFileName(ExportFormat::kHex, "", info), ".HEX");
  // Slashes become underscores, so a stored name can't add path parts. A name of just ".." is
  // replaced as a whole.
  EXPECT_EQ(ExportFileName(ExportFormat::kZ80, "../../x", info), ".._.._x.z80");
  EXPECT_EQ(ExportFileName(ExportFormat::kPix, "..", info), "_.PIX");
}

TEST(ExportFileNameTest, TraversalNameStaysInTheFolder) {
  TempFolder dir;
  std::filesystem::create_directory(dir.File("out"));
  FileInfo info;
  info.load_text = "0000";
  info.end_text = "0003";
  info.start_text = "0000";
  const std::string path =
      JoinPcPath(dir.File("out"), ExportFileName(ExportFormat::kBin, "../../x", info));
  const std::vector<uint8_t> data = {1, 2, 3, 4};
  ASSERT_EQ(WritePcFile(path, data.data(), data.size()), WriteResult::kOk);
  EXPECT_EQ(ReadBytes(dir.File("out/.._.._x_0000_0003_0000.BIN")), data);
  int files = 0;
  // The walk includes subfolders, so a second file anywhere in the temporary folder would raise
  // the count.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path())) {
    if (e.is_regular_file()) ++files;
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace sektorix
