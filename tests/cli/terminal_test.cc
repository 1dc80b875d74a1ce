// What sektorix-cli prints never drives the terminal, numbers are decimal
// integers that never wrap, and a CP/M name is found in the form the list
// shows it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/terminal_text.h"
#include "tests/cli/cli_run.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// Any byte below 0x20 but the line feed, DEL, or a C1 control in UTF-8.
bool HasControl(const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 && c != '\n' && c != '\t') || c == 0x7F) return true;
    if (c == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      return true;
    }
  }
  return false;
}

class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    std::filesystem::resize_file(image_, 128000000);  // 500/16/32, DiskID at 1031
    ASSERT_EQ(Cli({"init", image_, "--yes"}).status, 0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}).status, 0);
    ASSERT_TRUE(WriteFile(dir_ + "/x.bin", PatternBytes(256, 5)));
  }
  std::string dir_ = TempDir();
  std::string image_;
};

TEST(TerminalTextTest, ControlsBecomePoints) {
  EXPECT_EQ(TerminalLine("a\x1B]0;x\x07"
                         "b\tc\nd\x7F"
                         "e\xC2\x9D"
                         "f\xC3\xA4"),
            "a.]0;x.b.c.d.e.f\xC3\xA4");
  EXPECT_EQ(TerminalText("a\x1B[2J\tb\nc\r"), "a.[2J\tb\nc.");
  EXPECT_EQ(EscapeJsonControls("\"a\x7F\xC2\x9D\xC2\xA0\""),
            "\"a\\u007f\\u009d\xC2\xA0\"");

  std::ostringstream target;
  {
    TerminalFilter filter(target);
    std::ostream out(&filter);
    out << "a\x1B[2J\x07\r\n\t\xC2"
        << "\x9B"
        << "\xC3\xA4\x7F" << std::flush;
  }
  EXPECT_EQ(target.str(), "a.[2J.\r\n\t.\xC3\xA4.");
}

// What the filter hands on, and when: whole lines (one write each on an
// unbuffered stderr), and what is pending at a flush.
TEST(TerminalTextTest, TheFilterHandsOnLines) {
  class Writes : public std::stringbuf {
   public:
    std::vector<std::string> calls;
    int flushes = 0;

   protected:
    std::streamsize xsputn(const char* s, std::streamsize n) override {
      calls.emplace_back(s, static_cast<size_t>(n));
      return n;
    }
    int sync() override {
      ++flushes;
      return 0;
    }
  };
  Writes writes;
  std::ostream target(&writes);
  TerminalFilter filter(target, /*flush_lines=*/true);
  std::ostream err(&filter);
  err << "001: "
      << "gespeichert"
      << "\n"
      << "002: " << 'x' << "\n";
  err << "\rFortschritt 1 / 2" << std::flush;
  err << "\r   \r"
      << "Ende\n";
  EXPECT_EQ(writes.calls,
            (std::vector<std::string>{"001: gespeichert\n", "002: x\n",
                                      "\rFortschritt 1 / 2", "\r   \rEnde\n"}));
  EXPECT_EQ(writes.flushes, 4);
}

// Escape sequences stored as the disk name (ESC ] 0 ; ... BEL sets the
// terminal title, ESC [ 2 J clears the screen) and in file names.
TEST_F(TerminalTest, NamesFromTheMediumArePrintedWithoutControls) {
  const std::string evil = "\x1B]0;PWNED\x07\x1B[2J\x9D";
  CliRun r = Cli({"rename-disk", image_, evil});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(HasControl(r.out)) << r.out;
  ASSERT_EQ(Cli({"add", image_, dir_ + "/x.bin", "--name", "A\x1B[2JB", "--load", "1000",
                 "--end", "10FF", "--yes"})
                .status,
            0);
  ASSERT_EQ(
      Cli({"cpm-put", image_, "C", dir_ + "/x.bin", "--name", "E\x07V.COM", "--yes"})
          .status,
      0);

  const std::vector<std::vector<std::string>> commands = {
      {"info", image_},
      {"dir", image_},
      {"cpm-dir", image_, "C"},
      {"check", image_},
      {"delete", image_, "1"},                 // the question quotes the line
      {"cpm-delete", image_, "C", "E.V.COM"},  // and the name
  };
  for (const auto& args : commands) {
    r = Cli(args);
    EXPECT_FALSE(HasControl(r.out)) << args[0] << ": " << r.out;
    EXPECT_FALSE(HasControl(r.err)) << args[0] << ": " << r.err;
  }
  r = Cli({"info", image_});
  EXPECT_NE(r.out.find("Disk-Name: .]0;PWNED..[2J.\n"), std::string::npos) << r.out;

  // JSON keeps every byte, escaped.
  r = Cli({"info", image_, "--json"});
  EXPECT_FALSE(HasControl(r.out));
  EXPECT_NE(r.out.find("\\u001b]0;PWNED\\u0007\\u001b[2J\\u009d"), std::string::npos)
      << r.out;
  r = Cli({"cpm-dir", image_, "C", "--json"});
  EXPECT_NE(r.out.find("E\\u0007V"), std::string::npos) << r.out;
}

TEST_F(TerminalTest, NumbersAreDecimalIntegersThatNeverWrap) {
  for (const char* bad : {"1e3", "1000.7", "-1", "0x10", "", " 5", "12a"}) {
    CliRun r = Cli({"dump", image_, bad});
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_EQ(r.err,
              "Falscher Aufruf: Ungültiger Wert für SEKTOR. Erwartet: eine "
              "nicht-negative ganze Dezimalzahl (z. B. 1031).\n"
              "Hilfe: sektorix-cli dump --help\n")
        << bad;
    EXPECT_EQ(Cli({"dump", image_, "0", bad}).status, 2) << bad;
    EXPECT_EQ(Cli({"extract", image_, bad, "--format", "bin"}).status, 2) << bad;
  }
  // 2^32 + 1031 would be sector 1031 in 32 bits: refused, never wrapped.
  for (const char* big : {"4294968327", "4294967296", "99999999999999999999999"}) {
    CliRun r = Cli({"dump", image_, big});
    EXPECT_EQ(r.status, 1) << big;
    EXPECT_EQ(r.err, "Kann Sektor nicht setzen\n") << big;
    EXPECT_EQ(r.out, "Disk zuende.\n") << big;
    EXPECT_EQ(Cli({"dump", image_, "0", big}).status, 1) << big;
  }
  // Past the 32-bit byte offset, as before.
  CliRun r = Cli({"dump", image_, "4294967295"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Kann Sektor nicht setzen\n");
  EXPECT_EQ(Cli({"dump", image_, "0001031"}).status, 0);
}

// A CP/M name with control bytes is listed with '.' in their place; that
// form names the file too, unless it stands for more than one name.
TEST_F(TerminalTest, CpmNamesAreFoundInTheirListedForm) {
  ASSERT_EQ(Cli({"cpm-put", image_, "C", dir_ + "/x.bin", "--name",
                 "A\x01"
                 "B.COM",
                 "--yes"})
                .status,
            0);
  CliRun r = Cli({"cpm-dir", image_, "C"});
  EXPECT_NE(r.out.find("001   A.B     .COM"), std::string::npos) << r.out;

  r = Cli({"cpm-get", image_, "C", "a.b.com", "-o", dir_});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, dir_ + "/A_B.COM\n");
  EXPECT_EQ(ReadFile(dir_ + "/A_B.COM"), PatternBytes(256, 5));
  EXPECT_EQ(Cli({"cpm-rename", image_, "C", "A.B.COM",
                 "A\x02"
                 "C.COM"})
                .status,
            0);
  EXPECT_EQ(Cli({"cpm-delete", image_, "C", "A.C.COM", "--yes"}).status, 0);
  EXPECT_EQ(Cli({"cpm-undelete", image_, "C", "A.C.COM", "--yes"}).status, 0);

  // Two names with the same listed form: refused, nothing changed.
  ASSERT_EQ(Cli({"cpm-put", image_, "C", dir_ + "/x.bin", "--name",
                 "A\x03"
                 "C.COM",
                 "--yes"})
                .status,
            0);
  const std::vector<uint8_t> before = ReadFile(image_);
  r = Cli({"cpm-delete", image_, "C", "A.C.COM", "--yes"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Fehler: Mehrere Dateien auf Laufwerk C: werden als A.C.COM angezeigt; der "
            "Name ist nicht eindeutig.\n");
  EXPECT_TRUE(ReadFile(image_) == before);
  // The exact name still finds its file.
  EXPECT_EQ(Cli({"cpm-delete", image_, "C",
                 "A\x03"
                 "C.COM",
                 "--yes"})
                .status,
            0);
}

}  // namespace
}  // namespace sektorix
