// sektorix-cli's help, version and wrong-usage hints: German, with examples
// and exit statuses, status 0 for help and version, 2 for wrong usage.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/dvhd/entry.h"
#include "tests/cli/cli_run.h"

namespace sektorix {
namespace {

// Runs the command line with help, version and faulty arguments and compares the exit status,
// standard output and standard error it returns. Help texts are searched for substrings with this
// helper, so their layout and order may change freely, while the version line and the wrong-usage
// messages are compared whole. Expected texts stand in tables that a loop walks, with the command
// or flag added to each failure message.
bool Has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(HelpTest, TopLevelHelpIsGermanWithCommandsExampleAndExitStatuses) {
  for (const char* flag : {"--help", "-h"}) {
    CliRun r = Cli({flag});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    for (const char* part : {"Aufruf: sektorix-cli [OPTIONEN] BEFEHL",
                             "Optionen:", "Befehle:", "diese Hilfe anzeigen", "--version",
                             "--ac1", "--yes", "info", "cpm-dir", "Beispiel",
                             "Exit-Status", "0  erledigt", "2  falscher Aufruf"}) {
      EXPECT_TRUE(Has(r.out, part)) << flag << ": " << part;
    }
    // A text left untranslated would show up as one of these English words. The search is
    // case-sensitive.
    for (const char* english : {"Usage", "Options:", "Subcommands", "Print this help",
                                "REQUIRED", "Positionals"}) {
      EXPECT_FALSE(Has(r.out, english)) << flag << ": " << english;
    }
  }
}

// Every command's help: its usage, its own options, the common ones, an
// example that calls it, and the exit statuses.
TEST(HelpTest, EachCommandHasGermanHelpWithAnExample) {
  // --type offers the letters of the type table.
  std::string types = "--type {";
  for (const DvhdType& type : kDvhdTypes) {
    // The comma is left out while the string still ends in the opening brace, so letters P and B
    // would give "--type {P,B}". Building it from the type table keeps the expectation in step
    // when a type is added.
    types += std::string(types.back() == '{' ? "" : ",") + type.letter;
  }
  types += "}";
  struct Case {
    const char* command;
    std::vector<const char*> parts;
  };
  // The row for add holds a pointer into types, so that string must outlive the table and stay
  // unchanged from here on.
  const std::vector<Case> cases = {
      {"info", {"Aufruf: sektorix-cli info [OPTIONEN] MEDIUM"}},
      {"dump", {"SEKTOR ZAHL (Pflicht)", "ANZAHL ZAHL"}},
      {"init", {}},
      {"erase", {"BEREICH {dvhd,cpm,all} (Pflicht)"}},
      {"rename-disk", {"NAME (Pflicht)"}},
      {"dir", {}},
      {"add",
       {"--name TEXT", "--load HHHH", "--end HHHH", "--start HHHH", types.c_str()}},
      {"extract", {"--format {bin,hex,z80,pix,png}", "-o,--output TEXT"}},
      {"delete", {}},
      {"undelete", {}},
      {"rename", {"NEUNAME (Pflicht)", "--type"}},
      {"cpm-dir", {"LAUFWERK C|D|E (Pflicht)"}},
      {"cpm-get", {"-o,--output"}},
      {"cpm-put", {"--name TEXT"}},
      {"cpm-delete", {}},
      {"cpm-undelete", {}},
      {"cpm-rename", {"ALT (Pflicht)", "NEU (Pflicht)"}},
      {"backup", {"BEREICH {dvhd,C,D,E,full} (Pflicht)", "--no-verify"}},
      {"restore", {"BEREICH {dvhd,C,D,E,full} (Pflicht)", "--no-verify"}},
      {"check", {"Exit-Status: 0 keine Befunde"}},
      {"view",
       {"DATEI (Pflicht)", "--as {hex,z80,text,basic,picture}",
        "--charset {llc2,ac1,ascii}"}},
  };
  for (const Case& c : cases) {
    CliRun r = Cli({c.command, "--help"});
    EXPECT_EQ(r.status, 0) << c.command;
    std::vector<const char*> parts = c.parts;
    // The blank at the end matters: without it the example of rename-disk would also pass for one
    // of rename.
    const std::string example = std::string("  sektorix-cli ") + c.command + " ";
    for (const char* part :
         {"Positionsargumente:", "MEDIUM (Pflicht)", "Optionen:", "-h,--help",
          "diese Hilfe anzeigen", "Allgemeine Optionen", "--ac1", "-y,--yes", "Beispiel",
          example.c_str(), "Exit-Status: 0"}) {
      parts.push_back(part);
    }
    for (const char* part : parts)
      EXPECT_TRUE(Has(r.out, part)) << c.command << ": " << part;
    EXPECT_FALSE(Has(r.out, "Options:")) << c.command;
    EXPECT_FALSE(Has(r.out, "TEXT REQUIRED")) << c.command;
  }
}

TEST(HelpTest, VersionComesFromTheProject) {
  // The second form names info without its medium: the version request must win over the missing
  // argument.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"},
        std::vector<std::string>{"info", "--version"}}) {
    CliRun r = Cli(args);
    EXPECT_EQ(r.status, 0);
    // SEKTORIX_TEST_VERSION is joined to its neighbours at compile time, so it has to be defined
    // as a string literal.
    EXPECT_EQ(r.out, "sektorix-cli " SEKTORIX_TEST_VERSION "\n");
  }
}

TEST(HelpTest, WrongUsageGivesAGermanHintAndStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    const char* hint;
    const char* help;
  };
  // The overlong names are each one character over the limit: 17 letters or umlauts against 16,
  // and 25 against 24. In the last row the bad option stands before the command, yet the help line
  // still names info.
  const std::vector<Case> cases = {
      {{}, "Es fehlt der Befehl.", "sektorix-cli --help"},
      {{"nosuchcommand", "x"},
       "Unbekannter Befehl: nosuchcommand",
       "sektorix-cli --help"},
      {{"dump", "x"}, "Es fehlt die Angabe SEKTOR.", "sektorix-cli dump --help"},
      {{"extract", "x", "1"},
       "Es fehlt die Angabe --format.",
       "sektorix-cli extract --help"},
      {{"info", "a", "b"}, "Unerwartete Angabe: b", "sektorix-cli info --help"},
      {{"erase", "x", "half"},
       "Ungültiger Wert für BEREICH. Erlaubt: {dvhd,cpm,all}",
       "sektorix-cli erase --help"},
      {{"add", "x", "f", "--name"},
       "Falsche Anzahl von Werten für --name.",
       "sektorix-cli add --help"},
      // Names longer than their field are refused, never cut (umlauts are
      // one character each).
      {{"add", "x", "f", "--name", "ABCDEFGHIJKLMNOPQ"},
       "Ungültiger Wert für --name. Erwartet: höchstens 16 Zeichen.",
       "sektorix-cli add --help"},
      {{"rename", "x", "1",
        "\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC\u00C4\u00D6\u00DC\u00C4"
        "\u00D6\u00DC\u00C4\u00D6"},
       "Ungültiger Wert für NEUNAME. Erwartet: höchstens 16 Zeichen.",
       "sektorix-cli rename --help"},
      {{"rename-disk", "x", std::string(25, 'N')},
       "Ungültiger Wert für NAME. Erwartet: höchstens 24 Zeichen.",
       "sektorix-cli rename-disk --help"},
      {{"--yes=maybe", "info", "x"},
       "Ungültiger Wert für --yes.",
       "sektorix-cli info --help"},
  };
  for (const Case& c : cases) {
    CliRun r = Cli(c.args);
    // front() on an empty vector is undefined, and the first case has no arguments at all.
    const std::string what = c.args.empty() ? "(leer)" : c.args.front();
    EXPECT_EQ(r.status, 2) << what;
    EXPECT_EQ(r.out, "") << what;
    // The whole of standard error is compared, so an extra line or a second hint fails the case
    // too.
    EXPECT_EQ(r.err,
              std::string("Falscher Aufruf: ") + c.hint + "\nHilfe: " + c.help + "\n")
        << what;
  }
}

}  // namespace
}  // namespace sektorix
