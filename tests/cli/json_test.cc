// --json of info, dir, cpm-dir and check, parsed back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/cli.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

using nlohmann::json;

// Runs commands in process with --json, parses what they print and compares single fields with the
// known content of a test image. The fixture builds that image through the same commands: one DVHD
// file and one file on CP/M drive C:. This helper returns the exit status, hands out standard
// output on request and drops standard error. The argument pointers refer to the strings in args,
// so they are collected after the program name has been inserted.
int Cli(std::vector<std::string> args, std::string* out = nullptr) {
  args.insert(args.begin(), "sektorix-cli");
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream o, e;
  const int status = RunCli(static_cast<int>(argv.size()), argv.data(), o, e);
  if (out) *out = o.str();
  return status;
}

class JsonTest : public ::testing::Test {
 protected:
  // The order counts: the medium is initialized before a file is added, and the CP/M area is
  // erased before a file is put on drive C:.
  void SetUp() override {
    dir_ = TempDir();
    image_ = dir_ + "/m.img";
    { std::ofstream(image_, std::ios::binary); }
    std::filesystem::resize_file(image_, 128000000);
    ASSERT_EQ(Cli({"init", image_, "--yes"}), 0);
    WriteFile(dir_ + "/TEST_1000_11FF_1000.BIN", std::vector<uint8_t>(512, 7));
    ASSERT_EQ(Cli({"add", image_, dir_ + "/TEST_1000_11FF_1000.BIN", "--name", "Grüße"}),
              0);
    ASSERT_EQ(Cli({"erase", image_, "cpm", "--yes"}), 0);
    WriteFile(dir_ + "/hello.com", std::vector<uint8_t>(300, 0xC9));
    ASSERT_EQ(Cli({"cpm-put", image_, "C", dir_ + "/hello.com", "--yes"}), 0);
  }
  json Parse(std::vector<std::string> args, int expected_status = 0) {
    std::string out;
    // A wrong status is noted but does not stop the test. Output that is not valid JSON makes
    // parse throw, so commands that exit with 1 must print a complete document too.
    EXPECT_EQ(Cli(std::move(args), &out), expected_status);
    return json::parse(out);
  }
  std::string dir_, image_;
};

TEST_F(JsonTest, InfoCarriesTheFieldsAsNumbers) {
  json info = Parse({"info", image_, "--json"});
  EXPECT_TRUE(info["recognized"]);
  // 128000000 / 1048576 is 122.07, reported as the whole number 122.
  EXPECT_EQ(info["medium"]["capacity_mb"], 122);
  EXPECT_EQ(info["medium"]["bytes_per_sector"], 512);
  EXPECT_EQ(info["medium"]["chs"]["heads"], 16);
  EXPECT_EQ(info["dvhd"]["disk_id_sector"], 1031);
  EXPECT_EQ(info["dvhd"]["files"], 1);
  EXPECT_EQ(info["dvhd"]["deleted"], 0);
  EXPECT_EQ(info["dvhd"]["free_kbyte"], 2047);
  EXPECT_EQ(info["dvhd"]["disk_name"], "LLC2-DISK");
  EXPECT_EQ(info["cpm"]["C"]["files"], 1);
  EXPECT_EQ(info["cpm"]["C"]["capacity_mb"], 16);
  EXPECT_TRUE(info["cpm"]["D"].is_null());
  EXPECT_EQ(info["log"].back(), "Daten ok.");

  // The same image read as an AC1 medium is not recognized: the status is 1, yet the report is
  // still printed.
  json ac1 = Parse({"--ac1", "info", image_, "--json"}, 1);
  EXPECT_FALSE(ac1["recognized"]);
  EXPECT_TRUE(ac1["dvhd"].is_null());
}

TEST_F(JsonTest, DirAndCpmDirListTheFiles) {
  json dir = Parse({"dir", image_, "--json"});
  ASSERT_EQ(dir["files"].size(), 1u);
  // Through a const reference nlohmann's operator[] requires that the key exists; it does not add
  // a null as it would on a mutable object.
  const json& f = dir["files"][0];
  EXPECT_EQ(f["name"], "Grüße");  // the medium's Windows-1252 bytes, as UTF-8
  // The addresses come from the file name TEST_1000_11FF_1000.BIN, although --name replaced the
  // name itself. The range 1000 to 11FF covers the 512 bytes written.
  EXPECT_EQ(f["load"], 0x1000);
  EXPECT_EQ(f["end"], 0x11FF);
  EXPECT_EQ(f["blocks"], 1);
  // This is the sector right after the DiskID at 1031.
  EXPECT_EQ(f["first_sector"], 1032);
  EXPECT_EQ(f["type"], "P");
  EXPECT_FALSE(f["marked"]);
  EXPECT_EQ(dir["status"], "files");

  json cpm = Parse({"cpm-dir", image_, "C", "--json"});
  ASSERT_EQ(cpm["files"].size(), 1u);
  EXPECT_EQ(cpm["files"][0]["display_name"], "HELLO.COM");
  // CP/M counts file sizes in records of 128 bytes: 300 bytes need 3 of them, hence the size of
  // 384.
  EXPECT_EQ(cpm["files"][0]["records"], 3);
  EXPECT_EQ(cpm["files"][0]["size"], 384);
  EXPECT_EQ(cpm["files"][0]["first_block"], 16);
  EXPECT_EQ(cpm["summary"]["files"], 1);
  // A drive without files is no failure here: the status stays 0 and the list is empty, while info
  // gives null for the same drive.
  json empty = Parse({"cpm-dir", image_, "D", "--json"});
  EXPECT_EQ(empty["status"], "empty");
  EXPECT_TRUE(empty["files"].empty());
}

TEST_F(JsonTest, CheckReportsFindingsByKind) {
  json clean = Parse({"check", image_, "--json"});
  EXPECT_TRUE(clean["clean"]);
  EXPECT_TRUE(clean["findings"].empty());
  // Two names alike: a finding of its own kind.
  WriteFile(dir_ + "/b.bin", std::vector<uint8_t>(10, 1));
  ASSERT_EQ(Cli({"add", image_, dir_ + "/b.bin", "--name", "Grüße", "--yes"}), 0);
  // Findings change the exit status to 1, so a script can tell without reading the JSON.
  json found = Parse({"check", image_, "--json"}, 1);
  EXPECT_FALSE(found["clean"]);
  ASSERT_FALSE(found["findings"].empty());
  EXPECT_EQ(found["findings"][0]["kind"], "dvhd_duplicate_name");
}

// diagnose reads only: the image opened for reading as the program opens
// it, recognized as LLC2, and unchanged afterwards.
TEST_F(JsonTest, DiagnoseReportsTheMediumAndChangesNothing) {
  const std::vector<uint8_t> before = ReadFile(image_);
  json report = Parse({"diagnose", image_, "--json"});
  EXPECT_EQ(report["medium"], image_);
  EXPECT_FALSE(report["groups"].empty());
  ASSERT_EQ(report["openings"].size(), 2u);
  EXPECT_TRUE(report["openings"][0]["recognized"]);
  EXPECT_FALSE(report["openings"][1]["recognized"]);
  EXPECT_EQ(ReadFile(image_), before);
#ifndef _WIN32
  // Without a medium every disk of the system is asked; under Wine no test
  // may touch the host's drives, so only here.
  std::string text;
  EXPECT_EQ(Cli({"diagnose"}, &text), 0);
  // rfind with position 0 can match at the very start alone, which makes this a test of the
  // prefix.
  EXPECT_EQ(text.rfind("Sektorix-Diagnose ", 0), 0u);
#endif
}

}  // namespace
}  // namespace sektorix
