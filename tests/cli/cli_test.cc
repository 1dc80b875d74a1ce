// sektorix-cli on image files: the opening sequence's lines and fields, the
// dump, init, the DVHD commands and the --yes rules.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/medium/disk_id.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// A sparse image file with a DiskID sector.
std::string MakeImage(const std::string& name, uint64_t size, MachineType type,
                      uint32_t sector, LogicalGeometry geometry, bool with_id = true) {
  const std::string path = TempDir() + "/" + name;
  EXPECT_TRUE(WriteSparseFile(path, size));
  // Without an id the image stays all zeros, and type, sector and geometry have no effect.
  if (with_id) {
    SectorBytes id = ComposeDiskId(
        type, {geometry, sector, geometry.sectors_per_track == 63 ? 4096u : 2048u});
    // Opened for reading and writing, because std::ios::out alone would cut the file to zero
    // length and lose the size just set.
    std::fstream f(path, std::ios::in | std::ios::out | std::ios::binary);
    // The cast widens the number before the product. Sector 1031, for example, starts at byte 1031
    // * 512 = 527872.
    f.seekp(static_cast<std::streamoff>(sector) * 512);
    f.write(reinterpret_cast<const char*>(id.data()), 512);
  }
  return path;
}

std::vector<uint8_t> Bytes(const std::string& path) { return ReadFile(path); }

TEST(CliTest, InfoShowsTheOpeningSequenceAndTheFields) {
  // 128000000 bytes are 250000 sectors, fewer than the 500 * 16 * 32 = 256000 of the geometry in
  // the DiskID, and info accepts that. The capacity follows the file size: 128000000 / 1048576 =
  // 122.07, shown as 122.
  const std::string image =
      MakeImage("llc2.img", 128000000, MachineType::kLlc2, 1031, {500, 16, 32});
  CliRun r = Cli({"info", image});
  EXPECT_EQ(r.status, 0);
  // Compared as a whole, so a changed field, an extra line or another order fails here; the later
  // tests look for single pieces.
  EXPECT_EQ(r.out,
            "Gültige Laufwerke (128MB-512MB): 1\n"
            "LW wurde automatisch ausgewählt\n"
            "Laufwerk erkannt\n"
            "Geometrie erkannt\n"
            "Daten ok.\n"
            "\n"
            "Typ: Imagedatei\n"
            "C/H/S: 500/16/32\n"
            "Bytes/Sektor: 512\n"
            "Kapazität: ca. 122 MB\n"
            "Kennung: LLC2 D/RWT\n"
            "Disk-Name: LLC2-DISK\n"
            "Startspur: 2\n"
            "Dateien: -\n"
            "gelöscht: -\n"
            "kByte frei: 2048\n"
            "C: ---\n"
            "D: ---\n"
            "E: ---\n"
            "DiskID-Sektor=1031\n");

  // The same medium in AC1 mode, with --ac1 before or after the command.
  for (auto args : {std::vector<std::string>{"--ac1", "info", image},
                    std::vector<std::string>{"info", image, "--ac1"}}) {
    // An LLC2 DiskID does not count in AC1 mode: the search ends without a find and the status
    // becomes 1.
    CliRun ac1 = Cli(args);
    EXPECT_EQ(ac1.status, 1);
    EXPECT_NE(ac1.out.find("Geometrie erkannt\nsuchen...\nkein gültiges AC1-Medium\n"
                           "'DVHD' nicht gefunden\n"),
              std::string::npos);
    EXPECT_EQ(ac1.out.find("DiskID-Sektor"), std::string::npos);
  }
}

TEST(CliTest, InfoFindsLargeMedia) {
  // The id sits where AC1 mode finds it at once, hence no "suchen..." line in the output.
  const std::string ac1 =
      MakeImage("ac1.img", 512483328, MachineType::kAc1, 2023, {1015, 16, 63});
  CliRun r = Cli({"--ac1", "info", ac1});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.find("suchen..."), std::string::npos);
  EXPECT_NE(r.out.find("Kennung: DVHD 3/RWT\n"), std::string::npos);
  EXPECT_NE(r.out.find("Kapazität: ca. 488 MB\n"), std::string::npos);
  EXPECT_NE(r.out.find("kByte frei: 4032\n"), std::string::npos);
  EXPECT_NE(r.out.find("DiskID-Sektor=2023\n"), std::string::npos);

  // Same size, but this LLC2 id at sector 1031 is found only by the search. "suchen..." between
  // two success lines is therefore part of a good run and not a sign of failure.
  const std::string low =
      MakeImage("low.img", 512483328, MachineType::kLlc2, 1031, {984, 16, 32});
  r = Cli({"info", low});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Geometrie erkannt\nsuchen...\nDaten ok.\n"), std::string::npos);
  EXPECT_NE(r.out.find("DiskID-Sektor=1031\n"), std::string::npos);
}

TEST(CliTest, BadMediaAreReportedNotCrashedOn) {
  const std::string dir = TempDir();
  WriteFile(dir + "/one.img", std::vector<uint8_t>{0x42});
  CliRun r = Cli({"info", dir + "/one.img"});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("kein gültiges LLC2-Medium"), std::string::npos);

  // A medium that does not open: why, on stderr, without the window's
  // advice to start the program again.
  for (const char* command : {"info", "init"}) {
    r = Cli({command, dir});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("nicht öffnen: Der Pfad ist ein Ordner."), std::string::npos);
    EXPECT_EQ(r.err.find("Programm neu starten!"), std::string::npos) << r.err;
  }

  // A device or console is no medium, whatever it lets itself be opened for.
#ifdef _WIN32
  const std::vector<std::string> devices = {"NUL", "CONIN$", "conout$",
                                            "CON", "COM1",   dir + "\\nul.img"};
#else
  const std::vector<std::string> devices = {"/dev/null", "/dev/zero"};
#endif
  for (const std::string& device : devices) {
    r = Cli({"info", device});
    EXPECT_EQ(r.status, 1) << device;
    EXPECT_NE(r.err.find("Kann " + device + " nicht öffnen: Ungültiger Parameter."),
              std::string::npos)
        << r.err;
  }

  const std::string huge =
      MakeImage("huge.img", uint64_t{5} << 30, MachineType::kLlc2, 0, {},
                /*with_id=*/false);
  r = Cli({"info", huge});
  EXPECT_NE(r.out.find("Kapazität: > 4 GB!\n"), std::string::npos);
}

TEST(CliTest, DumpPrintsSectorsUpToTheEnd) {
  const std::string image =
      MakeImage("d.img", 128000000, MachineType::kLlc2, 1031, {500, 16, 32});
  CliRun r = Cli({"dump", image, "1031"});
  EXPECT_EQ(r.status, 0);
  std::istringstream lines(r.out);
  std::string header, first;
  std::getline(lines, header);
  std::getline(lines, first);
  EXPECT_EQ(header, "        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
  EXPECT_EQ(first,
            "0000:  4C 4C 43 32 2D 44 49 53 4B 20 20 20 20 20 20 20 | LLC2-DISK       ");
  // Sector 249999 is the last of 250000, so one of the two sectors asked for is printed, then the
  // end notice, and the status is 1.
  r = Cli({"dump", image, "249999", "2"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.substr(r.out.size() - 13), "Disk zuende.\n");
  // The header and 512 / 16 = 32 rows make 33 lines; the end notice is one more.
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 33 + 1);
}

// Without --yes the first question is refused and the second never asked.
TEST(CliTest, InitAsksBothQuestionsAndWritesOnlyWithYes) {
  const std::string image = MakeImage("blank.img", 128000000, MachineType::kLlc2, 0, {},
                                      /*with_id=*/false);
  CliRun r = Cli({"init", image});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Anfrage: Der Datenträger ist nicht für LLC2 eingerichtet/formatiert.\n"
            "Soll dies jetzt erfolgen?\n");
  const std::vector<uint8_t> bytes = Bytes(image);
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0; }));

  r = Cli({"init", image, "--yes"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Daten ok."), std::string::npos);
  EXPECT_NE(r.err.find("Anfrage: Wirklich einrichten?"), std::string::npos);
  EXPECT_EQ(Cli({"info", image}).status, 0);
  // An AC1 medium needs --ac1 to be set up again as AC1.
  EXPECT_EQ(Cli({"--ac1", "init", image, "-y"}).status, 0);
  EXPECT_EQ(Cli({"--ac1", "info", image}).status, 0);
}

TEST(CliTest, WrongUsageExitsTwo) {
  // Status 2 stands for a wrong call, 1 for a command that was understood but refused or failed.
  // The test creates no image "x", so the arguments have to be judged before the image is opened.
  EXPECT_EQ(Cli({}).status, 2);
  EXPECT_EQ(Cli({"nosuchcommand", "x"}).status, 2);
  EXPECT_EQ(Cli({"dump", "x"}).status, 2);
  EXPECT_EQ(Cli({"erase", "x", "half"}).status, 2);
  EXPECT_EQ(Cli({"add", "x", "f", "--type", "Z"}).status, 2);
  CliRun r = Cli({"info"});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("Falscher Aufruf"), std::string::npos);
}

// A path that begins with a slash ("/Module/m.img", root-relative on
// Windows) is an argument, never an option: on Windows too, options are
// only the ones with - and --. The medium lies below the current folder, so
// that the path without its drive names it on Windows (and under Wine, which
// reads such a path as one of the host's).
TEST(CliTest, APathThatStartsWithASlashIsAnArgument) {
  const std::filesystem::path folder = std::filesystem::absolute("cli_slash_test");
  std::filesystem::create_directories(folder);
  const std::string rooted = "/" + folder.relative_path().generic_string();
  ASSERT_TRUE(WriteSparseFile(folder.string() + "/m.img", 128000000));
  WriteFile(folder.string() + "/TEST_1000_1FFF_1000.BIN",
            std::vector<uint8_t>(0x1000, 0x55));
  const CliRun init = Cli({"init", rooted + "/m.img", "--yes"});
  const CliRun added =
      Cli({"add", rooted + "/m.img", rooted + "/TEST_1000_1FFF_1000.BIN", "--yes"});
  const CliRun listed = Cli({"dir", rooted + "/m.img"});
  std::filesystem::remove_all(folder);
  EXPECT_EQ(init.status, 0) << init.err;
  EXPECT_EQ(added.status, 0) << added.err;
  EXPECT_EQ(listed.out.substr(0, 22), "001   TEST            ") << listed.err;
}

TEST(CliTest, APcFileThatCannotBeReadIsReportedWithItsCause) {
  const std::string image =
      MakeImage("m.img", 128000000, MachineType::kLlc2, 1031, {500, 16, 32});
  const std::string dir = TempDir();
  const std::string missing = dir + "/fehlt_1000_1FFF_1000.bin";
  CliRun r = Cli({"add", image, missing, "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Fehler: " + missing + "\nDie Datei oder das Gerät wurde nicht gefunden.\n");
  r = Cli({"add", image, dir, "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Fehler: Lesefehler: Der Pfad ist ein Ordner.\n");
  // Not "too long" for want of a size: CP/M names the cause too.
  ASSERT_EQ(Cli({"erase", image, "cpm", "--yes"}).status, 0);
  r = Cli({"cpm-put", image, "C", missing, "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Fehler: Die Datei kann nicht gelesen werden: " + missing +
                       "\nDie Datei oder das Gerät wurde nicht gefunden.\n");
}

// A name taken from the PC file's name is converted once to Windows-1252, as
// a typed one is; a character Windows-1252 lacks becomes '?'.
TEST(CliTest, NamesFromPcFileNamesAreStoredInWindows1252) {
  const struct {
    std::string file;
    size_t size;
    std::string stored;  // the name bytes in the entry, without the padding
  } cases[] = {
      {"Gr\u00FC\u00DFe_3000_3FFF_3000.bin", 0x1000,
       "Gr\xFC\xDF"
       "e"},
      {"\u00C4rger.PIX", 16384, "\xC4RGER"},  // a picture's name in capitals
      {"\u65E5\u672C_1000_10FF_1000.bin", 0x100, "??"},
  };
  for (const auto& c : cases) {
    const std::string image =
        MakeImage("m.img", 128000000, MachineType::kLlc2, 1031, {500, 16, 32});
    const std::string path = TempDir() + "/" + c.file;
    WriteFile(path, std::vector<uint8_t>(c.size, 0x11));
    const CliRun r = Cli({"add", image, path, "--yes"});
    EXPECT_EQ(r.status, 0) << c.file << "\n" << r.err;
    const std::vector<uint8_t> bytes = Bytes(image);
    const std::string name(bytes.begin() + 1024 * 512, bytes.begin() + 1024 * 512 + 16);
    EXPECT_EQ(name, c.stored + std::string(16 - c.stored.size(), ' ')) << c.file;
  }
}

// A second file of a name already listed is added only after a Yes: two
// files of one name are what check reports.
TEST(CliTest, ASecondFileOfOneNameNeedsYes) {
  const std::string image =
      MakeImage("m.img", 128000000, MachineType::kLlc2, 1031, {500, 16, 32});
  const std::string file = TempDir() + "/TEST_1000_1FFF_1000.BIN";
  WriteFile(file, std::vector<uint8_t>(0x1000, 0x55));
  ASSERT_EQ(Cli({"add", image, file}).status, 0);
  CliRun again = Cli({"add", image, file});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err,
            "Anfrage: Datei mit diesem Namen ist schon vorhanden: TEST\n\n"
            "Trotzdem hinzufügen?\n");
  EXPECT_EQ(Cli({"check", image}).status, 0);
  EXPECT_EQ(Cli({"add", image, file, "--yes"}).status, 0);
  const CliRun check = Cli({"check", image});
  EXPECT_EQ(check.status, 1);
  EXPECT_NE(check.out.find("tragen denselben Namen"), std::string::npos) << check.out;
  // Another name goes in without a question.
  EXPECT_EQ(Cli({"add", image, file, "--name", "ANDERS"}).status, 0);
}

TEST(CliTest, DvhdCommandsKeepTheRulesOfTheWindow) {
  const std::string image =
      MakeImage("m.img", 128000000, MachineType::kLlc2, 1031, {500, 16, 32});
  const std::string dir = TempDir();
  // The size has to match the addresses in the file name below: 1FFF - 1000 + 1 is 1000 hex, or
  // 4096 bytes.
  std::vector<uint8_t> data(4096);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i);
  WriteFile(dir + "/TEST_1000_1FFF_1000.BIN", data);
  // No options are given here; name and addresses come from the file name.
  CliRun r = Cli({"add", image, dir + "/TEST_1000_1FFF_1000.BIN"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.substr(0, 37), "001   TEST             1000 1FFF 1000");
  WriteFile(dir + "/note.txt", std::vector<uint8_t>(100, 'a'));
  // This file name carries no addresses, which brings the notice on stderr but no failure. 100
  // bytes from address 0 end at 99, which is 63 hex.
  r = Cli(
      {"add", image, "--type", "T", dir + "/note.txt", "--name", "NOTIZ", "--end", "63"});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.err.find("keine Adressangaben verfügbar: Alle Angaben händisch eintragen"),
            std::string::npos);
  r = Cli({"dir", image});
  // A listing line takes 67 bytes with its newline, so the second entry starts at offset 67.
  EXPECT_EQ(r.out.substr(67, 37), "002   NOTIZ            0000 0063 0000");

  // A refused add changes nothing.
  const std::vector<uint8_t> before = Bytes(image);
  WriteFile(dir + "/empty.bin", std::vector<uint8_t>{});
  EXPECT_EQ(Cli({"add", image, dir + "/empty.bin"}).status, 1);
  // Comparing the whole image also catches writes that the listing would not show.
  EXPECT_EQ(Bytes(image), before);

  // The mark needs --yes.
  r = Cli({"delete", image, "1"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Löschmarkierung setzen?: 001   TEST            \n");
  EXPECT_EQ(Bytes(image), before);
  // "001" and "1" name the same entry. The "*" of a marked entry stands in the columns between
  // number and name.
  EXPECT_EQ(Cli({"delete", image, "001", "--yes"}).status, 0);
  EXPECT_EQ(Cli({"dir", image}).out.substr(0, 6), "001 * ");
  // --yes answers questions but does not override a state that forbids the command.
  EXPECT_EQ(Cli({"delete", image, "1", "--yes"}).status, 1);  // marked already
  EXPECT_EQ(Cli({"undelete", image, "1"}).status, 0);
  EXPECT_EQ(Cli({"undelete", image, "1"}).status, 1);
  EXPECT_EQ(Cli({"delete", image, "7", "--yes"}).status, 1);  // no such line

  // Extracting: a new file is written; an existing one only with --yes.
  const std::string out = TempDir();
  r = Cli({"extract", image, "1", "--format", "bin", "-o", out});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, out + "/TEST_1000_1FFF_1000.BIN\n");
  EXPECT_EQ(ReadFile(out + "/TEST_1000_1FFF_1000.BIN"), data);
  WriteFile(out + "/TEST_1000_1FFF_1000.BIN", std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(Cli({"extract", image, "1", "--format", "bin", "-o", out}).status, 1);
  // Still the three bytes written above, so the refused run did not even truncate the file.
  EXPECT_EQ(ReadFile(out + "/TEST_1000_1FFF_1000.BIN").size(), 3u);
  EXPECT_EQ(Cli({"extract", image, "1", "--format", "bin", "-o", out, "--yes"}).status,
            0);
  EXPECT_EQ(ReadFile(out + "/TEST_1000_1FFF_1000.BIN"), data);
  // The slashes of the name become underscores, so the file stays in `out` instead of landing two
  // directories higher.
  r = Cli({"extract", image, "1", "--format", "z80", "-o", out, "--name", "../../weg"});
  ASSERT_EQ(r.status, 0);
  EXPECT_TRUE(std::filesystem::exists(out + "/.._.._weg.z80"));

  // Rename and rename-disk ask nothing.
  EXPECT_EQ(Cli({"rename", image, "2", "neu", "--type", "Q"}).status, 0);
  // Offset 67 skips the first line and 6 the number and mark columns. The 16-character name field
  // shows "neu" in capitals, while the disk name below keeps its small letters.
  EXPECT_EQ(Cli({"dir", image}).out.substr(67 + 6, 16), "NEU             ");
  r = Cli({"rename-disk", image, "Meine Disk"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(Cli({"info", image}).out.find("Disk-Name: Meine Disk\n"), std::string::npos);
}

TEST(CliTest, EraseNeedsYes) {
  const std::string image =
      MakeImage("e.img", 128000000, MachineType::kLlc2, 1031, {500, 16, 32});
  const std::vector<uint8_t> before = Bytes(image);
  CliRun r = Cli({"erase", image, "all"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Warnung!: Diese Funktion löscht den Datenträger komplett.\n"
            "Soll das ausgeführt werden?\n");
  EXPECT_EQ(Bytes(image), before);
  r = Cli({"erase", image, "all", "--yes"});
  EXPECT_EQ(r.status, 0) << r.err;
  const std::vector<uint8_t> after = Bytes(image);
  EXPECT_TRUE(std::all_of(after.begin(), after.begin() + (122 << 20),
                          [](uint8_t b) { return b == 0xE5; }));
  EXPECT_EQ(Cli({"info", image}).status, 1);  // not initialized again
}

}  // namespace
}  // namespace sektorix
