// The batch forms of sektorix-cli on an image file: several files added,
// extracted, saved by CP/M pattern, marked and unmarked; one line per file,
// the summary, the exit status, --json, and the refusals that leave the
// other files done.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "core/device/pc_files.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

// A plain substring search: a caller that needs a line start or end pinned puts the \n into the
// part itself, as with "\n3 Dateien extrahiert".
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Looks at one directory level only. The set makes the comparison independent of the order in
// which the file system lists entries, yet still fails on a surplus file.
std::set<std::string> FilesIn(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    names.insert(Utf8Path(e.path().filename()));
  return names;
}

// Every test starts from its own initialized image with an erased CP/M area and an empty output
// directory, so file numbers begin at 001 in each.
class BatchCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = TempDir();
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    fs::resize_file(image_, 128000000);  // sparse
    // init must come first: it makes the blank image a medium, which erase then works on. A failed
    // ASSERT in SetUp keeps the test body from running on a half-prepared image.
    ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).status, 0);
    out_ = dir_ + "/out";
    fs::create_directory(out_);
  }
  // The name may carry a subdirectory, which is created; that allows two PC files of one name.
  // Different seeds give different contents, so a later comparison shows which file was kept.
  std::string PcFile(const std::string& name, size_t size, uint32_t seed = 1) {
    const std::string path = dir_ + "/" + name;
    fs::create_directories(fs::path(path).parent_path());
    EXPECT_TRUE(WriteFile(path, PatternBytes(size, seed)));
    return path;
  }
  std::string dir_, image_, out_;
};

// The steps build on each other: the listing kept in dir is the reference for later ones, and the
// marks left by one command are the input of the next.
TEST_F(BatchCommandsTest, DvhdAddExtractAndMarksOfSeveralFiles) {
  // The size fits the addresses in the name: 1000 to 12FF hex, both included, is 300 hex or 768
  // bytes. Likewise 2000 to 20FF is 256.
  const std::string a = PcFile("A_1000_12FF_1000.bin", 768, 1);
  const std::string nameless = PcFile("noname.bin", 100, 2);
  const std::string pic = PcFile("BILD.PIX", 16384, 3);
  const std::string b = PcFile("B_2000_20FF_2000.bin", 256, 4);

  // The refused file in the middle leaves the others added, in order.
  CliRun add = Cli({"add", image_, a, nameless, pic, b, "--yes"});
  EXPECT_EQ(add.status, 1);
  // Compared as a whole, so the order of the lines and the absence of further ones are checked
  // too. Progress and summary go to err, the list lines to out.
  EXPECT_EQ(add.err, a + ": hinzugefügt\n" + nameless +
                         ": übersprungen: Der Dateiname fehlt; die Datei wird nicht "
                         "hinzugefügt.\n" +
                         pic + ": hinzugefügt\n" + b + ": hinzugefügt\n" +
                         "3 Dateien hinzugefügt, 1 übersprungen\n");
  CliRun dir = Cli({"dir", image_});
  ASSERT_EQ(dir.status, 0);
  // Equality holds only because the DVHD area was empty before: the lines of the added files are
  // then the entire listing.
  EXPECT_EQ(add.out, dir.out);  // each added file's list line
  EXPECT_TRUE(Has(dir.out, "001   A ") && Has(dir.out, "002   BILD") &&
              Has(dir.out, "003   B "));

  // All, each in its proposed format; a number twice is taken once, a
  // missing number is refused and the rest still extracted.
  CliRun all = Cli({"extract", image_, "all", "2", "7", "-o", out_});
  // The status comes from number 7 alone. "all" covers 1 to 3, and the repeated 2 is dropped
  // without counting as skipped, hence 3 extracted and 1 skipped below.
  EXPECT_EQ(all.status, 1);
  // The PC files were given with .bin and come back with .BIN: the extension is written in upper
  // case.
  EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"A_1000_12FF_1000.BIN", "BILD.PIX",
                                                  "B_2000_20FF_2000.BIN"}));
  EXPECT_EQ(ReadFile(out_ + "/BILD.PIX"), ReadFile(pic));
  EXPECT_EQ(ReadFile(out_ + "/A_1000_12FF_1000.BIN"), ReadFile(a));
  EXPECT_TRUE(
      Has(all.err, "7: übersprungen: Keine Datei mit der Nummer 7 im DVHD-Bereich.\n"));
  EXPECT_TRUE(Has(all.err, "002: extrahiert -> " + out_ + "/BILD.PIX\n"));
  EXPECT_TRUE(Has(all.err, "\n3 Dateien extrahiert, 1 übersprungen\n"));

  // The files exist now: replaced only with --yes; --format for all.
  CliRun again = Cli({"extract", image_, "1", "3", "-o", out_});
  EXPECT_EQ(again.status, 1);
  EXPECT_TRUE(Has(again.err, "001: übersprungen: Unter diesem Namen steht schon etwas"));
  EXPECT_TRUE(Has(again.err, "0 Dateien extrahiert, 2 übersprungen\n"));
  EXPECT_EQ(Cli({"extract", image_, "1", "3", "-o", out_, "--yes"}).status, 0);
  // Needs no --yes, since the .HEX names do not exist yet.
  EXPECT_EQ(Cli({"extract", image_, "all", "--format", "hex", "-o", out_}).status, 0);
  EXPECT_TRUE(fs::exists(out_ + "/BILD.HEX"));

  // Marks: nothing without --yes; then set, and a second time refused.
  CliRun no = Cli({"delete", image_, "1", "3"});
  EXPECT_EQ(no.status, 1);
  EXPECT_TRUE(
      Has(no.err, "001: übersprungen: nicht bestätigt; geändert wird nur mit --yes."));
  // An unchanged listing shows that the refused delete set no mark.
  EXPECT_EQ(Cli({"dir", image_}).out, dir.out);
  CliRun del = Cli({"delete", image_, "1", "3", "--yes"});
  EXPECT_EQ(del.status, 0) << del.err;
  EXPECT_TRUE(Has(del.err, "2 Dateien mit Löschmarkierung versehen\n"));
  // File 1 is already marked and file 2 is not, so one call covers a refusal and a success. All
  // three files carry the mark afterwards.
  CliRun twice = Cli({"delete", image_, "1", "2", "--yes"});
  EXPECT_EQ(twice.status, 1);
  EXPECT_TRUE(
      Has(twice.err, "001: übersprungen: Die Datei trägt schon die Löschmarkierung.\n"));
  EXPECT_TRUE(Has(Cli({"dir", image_}).out, "002 * BILD"));  // 2 was marked
  // Takes the marks off 1 and 3 but leaves 2 marked, so that the next call again meets one file to
  // refuse and one to restore.
  EXPECT_EQ(Cli({"undelete", image_, "1", "3", "--yes"}).status, 0);
  CliRun undel = Cli({"undelete", image_, "1", "2", "--yes"});
  EXPECT_EQ(undel.status, 1);
  EXPECT_TRUE(
      Has(undel.err, "001: übersprungen: Die Datei trägt keine Löschmarkierung.\n"));
  EXPECT_TRUE(Has(undel.err, "1 Datei wiederhergestellt, 1 übersprungen\n"));
  // With the last mark gone the listing must equal the first one, so marking and unmarking leave
  // no trace in it.
  EXPECT_EQ(Cli({"dir", image_}).out, dir.out);
}

// Two files of one name on the medium: a batch never overwrites the PC file
// it wrote itself, not even with --yes.
TEST_F(BatchCommandsTest, ABatchKeepsTwoFilesOfOneNameApart) {
  // Same file name in two directories, but different seeds: only the contents can tell which of
  // the two ended up in out_.
  const std::string first = PcFile("one/X_1000_10FF_1000.bin", 256, 1);
  const std::string second = PcFile("two/X_1000_10FF_1000.bin", 256, 2);
  ASSERT_EQ(Cli({"add", image_, first, second, "--yes"}).status, 0);
  CliRun r = Cli({"extract", image_, "all", "-o", out_, "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(Has(r.err,
                  "002: übersprungen: Eine Datei dieses Namens wurde in diesem "
                  "Durchgang schon geschrieben; sie wird nicht ersetzt.\n"));
  // File 001 is extracted first and stays; 002 would have replaced it under --yes.
  EXPECT_EQ(ReadFile(out_ + "/X_1000_10FF_1000.BIN"), ReadFile(first));
}

// Names that differ only in letter case land in one PC file on Windows: the
// batch writes the first and refuses the second there, while Linux keeps
// both apart as two files.
TEST_F(BatchCommandsTest, NamesOneFileSystemTakesForOneAreWrittenOnce) {
  const std::string a = PcFile("a.bin", 256, 1);
  const std::string b = PcFile("b.bin", 256, 2);
  for (const auto& [file, name] : {std::pair{a, "hallo"}, std::pair{b, "HALLO"}}) {
    ASSERT_EQ(Cli({"add", image_, file, "--name", name, "--load", "1000", "--end", "10FF",
                   "--yes"})
                  .status,
              0);
  }
  CliRun r = Cli({"extract", image_, "all", "--format", "hex", "-o", out_, "--yes"});
  if (kPcNameRule == PcNameRule::kWindows) {
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(Has(r.err, "002: übersprungen: Eine Datei dieses Namens"));
    EXPECT_EQ(FilesIn(out_).size(), 1u);
  } else {
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(FilesIn(out_), (std::set<std::string>{"HALLO.HEX", "hallo.HEX"}));
  }
}

TEST_F(BatchCommandsTest, CpmPutAndPatterns) {
  std::vector<std::string> files;
  for (const char* name : {"a.com", "ab.com", "b.txt", "c.asm", "x1y.asm", "noext"}) {
    files.push_back(PcFile(name, 300));
  }
  files.push_back(PcFile("big.com", 70000));
  files.push_back(PcFile("again/A.COM", 10));  // the name is taken by then
  std::vector<std::string> args = {"cpm-put", image_, "C"};
  args.insert(args.end(), files.begin(), files.end());
  args.push_back("--yes");
  CliRun put = Cli(args);
  EXPECT_EQ(put.status, 1);
  EXPECT_TRUE(Has(put.err, files[5] +
                               ": übersprungen: Aus dem Dateinamen lässt sich kein "
                               "CP/M-Name bilden.\n"));
  EXPECT_TRUE(Has(put.err, files[6] + ": übersprungen: Ausgewählte Datei zu lang"));
  EXPECT_TRUE(Has(put.err, files[7] + ": übersprungen: Name bereits vorhanden, anderen "
                                      "verwenden.\n"));
  EXPECT_TRUE(Has(put.err, "5 Dateien hinzugefügt, 3 übersprungen\n"));
  EXPECT_EQ(std::count(put.out.begin(), put.out.end(), '\n'), 5);

  // Which files the patterns save (letter case ignored); a refused pattern
  // and one without a match make the status 1, the rest is saved.
  struct Case {
    std::vector<std::string> patterns;
    std::set<std::string> saved;
    int status;
  };
  const std::vector<Case> cases = {
      {{"*.com"}, {"A.COM", "AB.COM"}, 0},
      {{"A?.*"}, {"A.COM", "AB.COM"}, 0},
      {{"?.*"}, {"A.COM", "B.TXT", "C.ASM"}, 0},
      {{"*.ASM", "x*.*"}, {"C.ASM", "X1Y.ASM"}, 0},
      {{"*"}, {"A.COM", "AB.COM", "B.TXT", "C.ASM", "X1Y.ASM"}, 0},
      {{"*."}, {}, 1},
      {{"*.com", "zz*"}, {"A.COM", "AB.COM"}, 1},
      {{"*c*", "b.txt"}, {"B.TXT"}, 1},
  };
  for (const Case& c : cases) {
    const std::string into = dir_ + "/get" + std::to_string(&c - cases.data());
    fs::create_directory(into);
    args = {"cpm-get", image_, "C"};
    args.insert(args.end(), c.patterns.begin(), c.patterns.end());
    args.insert(args.end(), {"-o", into});
    CliRun get = Cli(args);
    EXPECT_EQ(get.status, c.status) << c.patterns[0] << "\n" << get.err;
    EXPECT_EQ(FilesIn(into), c.saved) << c.patterns[0];
  }
  CliRun bad = Cli({"cpm-get", image_, "C", "*c*", "zz*", "-o", out_});
  EXPECT_TRUE(Has(bad.err,
                  "*c*: übersprungen: Dateiname \"*c*\": nach * darf in Name "
                  "oder Typ nichts folgen.\n"));
  EXPECT_TRUE(Has(bad.err, "zz*: übersprungen: Keine Datei zz* auf Laufwerk C:.\n"));
  EXPECT_TRUE(Has(bad.err, "0 Dateien gespeichert, 2 übersprungen\n"));
  // Every line in the order the patterns were given, the files of one
  // pattern in list order.
  const std::string into = dir_ + "/ordered";
  fs::create_directory(into);
  CliRun ordered =
      Cli({"cpm-get", image_, "C", "zz*", "*.asm", "q*", "b.txt", "-o", into});
  EXPECT_EQ(ordered.err,
            "zz*: übersprungen: Keine Datei zz* auf Laufwerk C:.\n"
            "C.ASM: gespeichert -> " +
                into +
                "/C.ASM\n"
                "X1Y.ASM: gespeichert -> " +
                into +
                "/X1Y.ASM\n"
                "q*: übersprungen: Keine Datei q* auf Laufwerk C:.\n"
                "B.TXT: gespeichert -> " +
                into +
                "/B.TXT\n"
                "3 Dateien gespeichert, 2 übersprungen\n");

  // Marks by pattern, and back.
  CliRun del = Cli({"cpm-delete", image_, "C", "*.asm", "--yes"});
  EXPECT_EQ(del.status, 0) << del.err;
  EXPECT_TRUE(Has(del.err,
                  "C.ASM: Löschmarkierung gesetzt\nX1Y.ASM: Löschmarkierung "
                  "gesetzt\n2 Dateien mit Löschmarkierung versehen\n"));
  CliRun dir = Cli({"cpm-dir", image_, "C"});
  EXPECT_TRUE(Has(dir.out, "004 * C       .ASM"));
  // Saving skips marked files; undelete picks only them.
  CliRun live = Cli({"cpm-get", image_, "C", "*.ASM", "-o", out_});
  EXPECT_EQ(live.status, 1);
  CliRun undel = Cli({"cpm-undelete", image_, "C", "*.*", "--yes"});
  EXPECT_EQ(undel.status, 0) << undel.err;
  EXPECT_TRUE(Has(undel.err, "2 Dateien wiederhergestellt\n"));
  EXPECT_TRUE(Has(Cli({"cpm-dir", image_, "C"}).out, "004   C       .ASM"));
}

TEST_F(BatchCommandsTest, JsonOfABatchComesFromTheOutcome) {
  const std::string a = PcFile("A_1000_10FF_1000.bin", 256);
  ASSERT_EQ(Cli({"add", image_, a, a, "--yes"}).status, 0);  // two entries "A"
  CliRun r = Cli({"extract", image_, "1", "2", "5", "-o", out_, "--json"});
  EXPECT_EQ(r.status, 1);
  const nlohmann::json doc = nlohmann::json::parse(r.out);
  EXPECT_EQ(doc["kind"], "extract-dvhd");
  EXPECT_EQ(doc["done"], 1);
  EXPECT_EQ(doc["skipped"], 2);
  EXPECT_EQ(doc["bytes"], 256);
  EXPECT_EQ(doc["summary"], "1 Datei extrahiert, 2 übersprungen");
  // In the order named: the number without a file stands where it was given.
  ASSERT_EQ(doc["files"].size(), 3u);
  EXPECT_EQ(doc["files"][0]["status"], "done");
  EXPECT_EQ(doc["files"][0]["format"], "bin");
  EXPECT_EQ(doc["files"][0]["path"], out_ + "/A_1000_10FF_1000.BIN");
  EXPECT_EQ(doc["files"][1]["status"], "refused");  // the same PC name again
  EXPECT_EQ(doc["files"][2]["name"], "5");
  EXPECT_EQ(doc["files"][2]["status"], "refused");
}

TEST_F(BatchCommandsTest, OptionsForOneFileAreRefusedForSeveral) {
  const std::string a = PcFile("a.com", 10);
  // The first element spells out its type so that the loop can deduce an initializer list. The
  // same path twice is enough to count as several files.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"add", image_, a, a, "--name", "X"},
        {"add", image_, a, a, "--type", "P"},
        {"cpm-put", image_, "C", a, a, "--name", "X.COM"},
        {"extract", image_, "1", "2", "--name", "X"}}) {
    CliRun r = Cli(args);
    // Status 2 stands for a wrong call, unlike the 1 of a batch with skipped files.
    EXPECT_EQ(r.status, 2) << args[0];
    EXPECT_TRUE(Has(r.err, "Falscher Aufruf: ")) << r.err;
    EXPECT_TRUE(Has(r.err, "nur für eine Datei.")) << r.err;
  }
  // Drive C: is still empty, so the cpm-put call was refused before it wrote either file.
  EXPECT_EQ(Cli({"cpm-dir", image_, "C"}).out, "Disk nicht belegt.\n");
}

}  // namespace
}  // namespace sektorix
