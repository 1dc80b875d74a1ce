#include "core/formats/pc_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/cpm/cpm_file.h"
#include "core/device/pc_files.h"
#include "core/formats/bin_pix.h"
#include "core/util/text.h"
#include "tests/core/formats/formats_test_util.h"

namespace sektorix {
namespace {

using testing_util::ReadBytes;
using testing_util::TempFolder;
using testing_util::WriteBytes;

TEST(SafePcFileNameTest, Cases) {
  // The separators are replaced, so the result is a single name and cannot lead to another folder.
  // The points themselves may stay.
  EXPECT_EQ(SafePcFileName("../../x"), ".._.._x");
  EXPECT_EQ(SafePcFileName("a/b\\c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
  // The explicit length keeps the NUL inside the string. The NUL, 0x1F and 0x7F each become an
  // underscore, while 0xE4 is a letter in Windows-1252 and stays.
  EXPECT_EQ(SafePcFileName(std::string("a\0b\x1F\x7F\xE4", 6)), "a_b__\xE4");
  // The Windows-1252 bytes without a character decode to C1 controls.
  EXPECT_EQ(SafePcFileName("\x80\x81\x8D\x8E\x8F\x90\x9D\x9F"), "\x80__\x8E___\x9F");
  // A name made of points alone becomes one underscore, however many there are. A point before
  // other characters is kept.
  EXPECT_EQ(SafePcFileName("."), "_");
  EXPECT_EQ(SafePcFileName(".."), "_");
  EXPECT_EQ(SafePcFileName("..."), "_");
  EXPECT_EQ(SafePcFileName(".profile"), ".profile");
  EXPECT_EQ(SafePcFileName("PROG 1  "), "PROG 1  ");
  EXPECT_EQ(SafePcFileName(""), "");
  // Names Windows takes for its devices, also before an extension.
  EXPECT_EQ(SafePcFileName("CON"), "_CON");
  EXPECT_EQ(SafePcFileName("nul.txt"), "_nul.txt");
  EXPECT_EQ(SafePcFileName("COM1 "), "_COM1 ");
  EXPECT_EQ(SafePcFileName("LPT\xB9"), "_LPT\xB9");  // superscript one
  EXPECT_EQ(SafePcFileName("AUX:"), "AUX_");         // the colon is gone first
  // The device name must be the whole part before the extension: a longer word or a second digit
  // makes it an ordinary name.
  EXPECT_EQ(SafePcFileName("CONSOLE"), "CONSOLE");
  EXPECT_EQ(SafePcFileName("COM10"), "COM10");
}

TEST(JoinPcPathTest, OneSeparator) {
  EXPECT_EQ(JoinPcPath("/tmp/x", "A.BIN"), "/tmp/x/A.BIN");
  // The root already ends with a separator, so none is added.
  EXPECT_EQ(JoinPcPath("/", "A.BIN"), "/A.BIN");
#ifdef _WIN32
  // A folder written with backslashes goes on with one.
  EXPECT_EQ(JoinPcPath("C:\\Daten", "A.BIN"), "C:\\Daten\\A.BIN");
  EXPECT_EQ(JoinPcPath("C:\\", "A.BIN"), "C:\\A.BIN");
  EXPECT_EQ(JoinPcPath("Z:/tmp\\x", "A.BIN"), "Z:/tmp\\x/A.BIN");
#else
  // A backslash is part of a name here.
  EXPECT_EQ(JoinPcPath("a\\b", "A.BIN"), "a\\b/A.BIN");
#endif
}

TEST(WritePcFileTest, ReplacesWithTheExactBytes) {
  TempFolder dir;
  const std::string path = dir.File("f");
  // The old file is longer than the new data, so a write that did not shorten it would leave a
  // visible tail.
  WriteBytes(path, std::vector<uint8_t>(1000, 0xEE));
  // NUL and 0xFF must pass unchanged, and CR and LF would show any line end translation.
  const std::vector<uint8_t> data = {0, 1, 0xFF, '\r', '\n'};
  ASSERT_EQ(WritePcFile(path, data.data(), data.size()), WriteResult::kOk);
  EXPECT_EQ(ReadBytes(path), data);
  EXPECT_EQ(WritePcFile(dir.File("missing/f"), data.data(), data.size()),
            WriteResult::kCannotCreate);
  // The target is an existing folder, which cannot be replaced by a file.
  EXPECT_EQ(WritePcFile(dir.path(), data.data(), data.size()),
            WriteResult::kCannotCreate);
}

// A failure at any step leaves the old file and names its cause; a device
// under the name is never written.
TEST(WritePcFileTest, FailuresKeepTheOldFileAndTellTheCause) {
  TempFolder dir;
  const std::string path = dir.File("f");
  WriteBytes(path, std::vector<uint8_t>(3, 0xEE));
  const std::vector<uint8_t> data(4096, 1);
  struct Case {
    PcFileStep step;
    WriteResult result;
  };
  for (const Case& c : {Case{PcFileStep::kCreate, WriteResult::kCannotCreate},
                        Case{PcFileStep::kWrite, WriteResult::kShortWrite},
                        Case{PcFileStep::kFlush, WriteResult::kShortWrite},
                        Case{PcFileStep::kRename, WriteResult::kCannotCreate}}) {
    // The hook is asked at the steps of a write and returns an errno value to fail there, or 0 to
    // go on. It holds c by reference, so it is set anew in each turn and must not outlive the
    // loop.
    SetPcFileFaultForTesting([&](const std::string&, PcFileStep step, uint64_t, size_t) {
      return step == c.step ? ENOSPC : 0;
    });
    int error = 0;
    EXPECT_EQ(WritePcFile(path, data.data(), data.size(), &error), c.result);
    EXPECT_EQ(error, ENOSPC);
    // The three old bytes must survive even a failure in the last step, the rename, when the new
    // data is already written.
    EXPECT_EQ(ReadBytes(path), std::vector<uint8_t>(3, 0xEE));
  }
  // The hook is global to the process; left in place it would also act on later writes.
  SetPcFileFaultForTesting(nullptr);
  int error = 0;
  EXPECT_EQ(WritePcFile(NullDevice(), data.data(), data.size(), &error),
            WriteResult::kCannotCreate);
  EXPECT_EQ(error, EINVAL);
}

TEST(PcPathExistsTest, AnythingUnderTheNameCounts) {
  TempFolder dir;
  // Where links cannot be made, this part is passed over. A dangling link has no target, yet its
  // name is taken, so the existence check must not follow it.
  if (MakeSymlink(dir.File("nowhere"), dir.File("dangling"))) {
    EXPECT_TRUE(PcPathExists(dir.File("dangling")));
    EXPECT_FALSE(PcFileSize(dir.File("dangling")));  // there is nothing to read
  }
  EXPECT_TRUE(PcPathExists(dir.path()));
  EXPECT_FALSE(PcPathExists(dir.File("none")));
}

TEST(ReadPcFileTest, SizeLimitAndSpecialFiles) {
  TempFolder dir;
  WriteBytes(dir.File("ten"), std::vector<uint8_t>(10, 3));
  // The limit is inclusive: 10 bytes pass with a limit of 10 and fail with 9.
  EXPECT_EQ(ReadPcFile(dir.File("ten"), 10).data.size(), 10u);
  EXPECT_EQ(ReadPcFile(dir.File("ten"), 9).error, ReadError::kTooLong);
  EXPECT_EQ(ReadPcFile(NullDevice()).error, ReadError::kReadError);  // not a regular file
  EXPECT_EQ(PcFileSize(dir.File("ten")), 10u);
  // A missing file gives an empty optional, which differs from a size of 0.
  EXPECT_FALSE(PcFileSize(dir.File("none")));
}

// A name typed for the PC file alone keeps what Windows-1252 lacks; the rest
// of the rule is the same.
TEST(SafeTypedPcFileNameTest, KeepsEveryCharacterAFileNameCanHold) {
  const struct {
    std::string typed, file;
  } cases[] = {
      {"\u65E5\u672C\u8A9E", "\u65E5\u672C\u8A9E"},
      {"Gr\u00FC\u00DFe", "Gr\u00FC\u00DFe"},
      {"a/b\\c:d*?\"<>|", "a_b_c_d______"},
      {"x\ty\u0085z\x7F", "x_y_z_"},
      {"..", "_"},
      {"CON", "_CON"},
      {"\xFC", "\u00FC"},  // not UTF-8: taken as Windows-1252
  };
  for (const auto& c : cases) EXPECT_EQ(SafeTypedPcFileName(c.typed), c.file) << c.typed;
}

// The names proposed for files of the medium (Windows-1252) become files of
// exactly those names, also where Windows refuses characters or takes a name
// for a device: each is written, found and read back as its own file.
TEST(ProposedPcNameTest, EveryProposalIsWrittenAndFoundUnderItsName) {
  FileInfo info;
  info.load_text = "1000";
  info.end_text = "1FFF";
  info.start_text = "1000";
  struct Case {
    std::string proposal;  // Windows-1252
    std::string file;      // UTF-8
  };
  // The device check applies to the medium's name before anything is appended: PRN gets its
  // underscore although PRN_1000_1FFF_1000 would be no device name. The literal with \xDF is split
  // because the following e would otherwise be read as another hex digit.
  const std::vector<Case> cases = {
      {ExportFileName(ExportFormat::kHex, "CON", info), "_CON.HEX"},
      {ExportFileName(ExportFormat::kZ80, "nul", info), "_nul.z80"},
      {ExportFileName(ExportFormat::kPix, "COM1", info), "_COM1.PIX"},
      {ExportFileName(ExportFormat::kHex, "LPT9 ", info), "_LPT9 .HEX"},
      {ExportFileName(ExportFormat::kHex, "AUX.X", info), "_AUX.X.HEX"},
      {ExportFileName(ExportFormat::kHex, "COM\xB9", info), "_COM\u00B9.HEX"},
      {ExportFileName(ExportFormat::kBin, "PRN", info), "_PRN_1000_1FFF_1000.BIN"},
      {ExportFileName(ExportFormat::kHex, "A:B*C?D", info), "A_B_C_D.HEX"},
      {ExportFileName(ExportFormat::kHex, "<|>\"\\/", info), "______.HEX"},
      {ExportFileName(ExportFormat::kHex,
                      "Gr\xFC\xDF"
                      "e",
                      info),
       "Gr\u00FC\u00DF"
       "e.HEX"},
      {ExportFileName(ExportFormat::kHex, "CONSOLE", info), "CONSOLE.HEX"},
      {CpmPcFileName("CON.COM"), "_CON.COM"},
      {CpmPcFileName("lpt1.txt"), "_lpt1.txt"},
      {CpmPcFileName("AUX"), "_AUX"},
      {CpmPcFileName("COM0.COM"), "_COM0.COM"},
      {CpmPcFileName("LPT\xB3"), "_LPT\u00B3"},
      {CpmPcFileName("A:B.C*M"), "A_B.C_M"},
      {CpmPcFileName("\xC4RGER.TXT"), "\u00C4RGER.TXT"},
  };
  TempFolder dir;
  std::vector<std::string> expected;
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.file);
    const std::string name = Cp1252ToUtf8(c.proposal);
    EXPECT_EQ(name, c.file);
    const std::string path = JoinPcPath(dir.path(), name);
    // Length and content depend on the index (case 0 is one byte 0, case 1 two bytes 1), so bytes
    // read from another case's file would not match.
    const std::vector<uint8_t> data(i + 1, static_cast<uint8_t>(i));
    ASSERT_EQ(WritePcFile(path, data.data(), data.size()), WriteResult::kOk);
    EXPECT_EQ(PcPathStatus(path).kind, PcPathKind::kFile);
    EXPECT_EQ(ReadPcFile(path).data, data);
    expected.push_back(c.file);
  }
  std::vector<std::string> found;
  // The listing shows the names the file system really stored. It would also reveal a name changed
  // on the way or a temporary file left behind.
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(dir.path()))) {
    found.push_back(Utf8Path(entry.path().filename()));
  }
  // A directory iterator gives no fixed order, so both lists are sorted before they are compared.
  std::sort(found.begin(), found.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(found, expected);
}

}  // namespace
}  // namespace sektorix
