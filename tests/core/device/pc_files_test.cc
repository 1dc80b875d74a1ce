/*
 * Exercises the writer, reader, batch and path helpers of the PC files against real files in
 * temporary folders. A writer fills a hidden temporary file beside the final name, and Commit puts
 * it there by a rename, so most tests check the same two things after success, refusal or
 * abandonment: what the name holds and what the folder lists. Batches take over finished writers
 * and commit them together. A fault hook shared by the whole program lets a test fail a chosen
 * step; the fixture clears it after each test. The remaining tests check name rules on plain
 * strings and touch no disk.
 */
#include "core/device/pc_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/core/device/pc_files_test_util.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

using pc_files_test::Text;
using pc_files_test::Write;

// Everything in a folder, by name.
std::vector<std::string> Names(const std::string& dir) {
  // Hidden names are listed too, so a leftover temporary file makes a comparison fail. The
  // directory iterator gives its entries in no fixed order, hence the sort; expected lists must be
  // sorted the same way.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(dir))) {
    names.push_back(Utf8Path(entry.path().filename()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

class PcFilesTest : public ::testing::Test {
 protected:
  // The hook outlives the test that set it, and its lambda refers to local variables of that test.
  // Without this reset a later writer would call into a dead stack frame.
  void TearDown() override { SetPcFileFaultForTesting(nullptr); }
  std::string dir_ = TempDir();
};

TEST_F(PcFilesTest, PathStatusDoesNotFollowTheLastLink) {
  ASSERT_TRUE(WriteFile(dir_ + "/file", std::string("12345")));
  const std::string special = SpecialFile(dir_);
  struct Case {
    std::string path;
    PcPathKind status;
    PcPathKind target;
  };
  // The second column is what the name itself is, the third what is found after following links.
  // Without links the two agree.
  std::vector<Case> cases = {
      {dir_ + "/file", PcPathKind::kFile, PcPathKind::kFile},
      {special, PcPathKind::kOther, PcPathKind::kOther},
      {dir_ + "/missing", PcPathKind::kNone, PcPathKind::kNone},
      {dir_ + "/.", PcPathKind::kFolder, PcPathKind::kFolder},
      {dir_, PcPathKind::kFolder, PcPathKind::kFolder},
  };
  // Where the system has symbolic links.
  if (MakeSymlink(dir_ + "/file", dir_ + "/live") &&
      MakeSymlink(dir_ + "/nowhere", dir_ + "/dangling")) {
    // Only links make the two answers differ: a live one is kLink itself and kFile behind it, a
    // dangling one has kNone behind it.
    cases.push_back({dir_ + "/live", PcPathKind::kLink, PcPathKind::kFile});
    cases.push_back({dir_ + "/dangling", PcPathKind::kLink, PcPathKind::kNone});
    // The 5 is the length of "12345" in the target, so the size too comes from behind the link.
    EXPECT_EQ(PcPathTarget(dir_ + "/live").size, 5u);
  }
  for (const Case& c : cases) {
    EXPECT_EQ(PcPathStatus(c.path).kind, c.status) << c.path;
    EXPECT_EQ(PcPathTarget(c.path).kind, c.target) << c.path;
  }
  EXPECT_EQ(PcPathStatus(dir_ + "/file").size, 5u);
  EXPECT_EQ(PcPathStatus(dir_ + "/missing").error, ENOENT);
  EXPECT_EQ(PcPathStatus(dir_ + "/missing/x").error, ENOENT);
}

TEST_F(PcFilesTest, TheNameShowsTheOldFileUntilCommit) {
  const std::string path = dir_ + "/OUT.BIN";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  {
    PcWriterCreate created = PcFileWriter::Create(path);
    ASSERT_TRUE(created.writer) << created.status.error;
    PcFileWriter& file = *created.writer;
    ASSERT_TRUE(file.Append("new ", 4).ok());
    ASSERT_TRUE(file.Append("data", 4).ok());
    // Written beside the name, hidden, in the same folder.
    EXPECT_EQ(Text(ReadFile(path)), "old");
    // rfind with start position 0 can match only at the very beginning, so a result of 0 means
    // "starts with". The temporary name is a dot, the final name, another dot and a suffix. Being
    // in the same folder matters, as a rename does not work across file systems.
    EXPECT_EQ(file.temp_path().rfind(dir_ + "/.OUT.BIN.", 0), 0u) << file.temp_path();
    // Read through a second open while the writer is still open: appended bytes must have reached
    // the file by then and not wait in a buffer until Commit.
    EXPECT_EQ(Text(ReadFile(file.temp_path())), "new data");
    std::vector<uint8_t> back(8);
    EXPECT_EQ(file.ReadAt(0, back.data(), back.size()).bytes, 8u);
    EXPECT_EQ(Text(back), "new data");
    file.DropCache(0, 8);
    ASSERT_TRUE(file.Commit().ok());
    EXPECT_TRUE(file.Commit().ok());  // only the first call does anything
  }
  EXPECT_EQ(Text(ReadFile(path)), "new data");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"OUT.BIN"});

  // Given up before Commit: the temporary file goes, the name keeps its file.
  {
    // The end of this block destroys the writer without a Commit, and that alone must remove the
    // temporary file. The listing below therefore has to stay outside the block.
    PcWriterCreate created = PcFileWriter::Create(path);
    ASSERT_TRUE(created.writer);
    ASSERT_TRUE(created.writer->Append("xx", 2).ok());
  }
  EXPECT_EQ(Text(ReadFile(path)), "new data");
  EXPECT_EQ(Names(dir_), std::vector<std::string>{"OUT.BIN"});

  // Written at offsets, with a gap that reads as zeros.
  {
    PcWriterCreate created = PcFileWriter::Create(path);
    ASSERT_TRUE(created.writer);
    // Nothing is written at 0 to 3, so the file is 4 zero bytes plus the 4 of "tail", 8 in all.
    ASSERT_TRUE(created.writer->WriteAt(4, "tail", 4).ok());
    ASSERT_TRUE(created.writer->Commit().ok());
    EXPECT_EQ(created.writer->Append("x", 1).error, EBADF);  // closed by Commit
  }
  // The length 8 has to be given: a string built from the bare literal would end at its first zero
  // byte and be empty.
  EXPECT_EQ(Text(ReadFile(path)), std::string("\0\0\0\0tail", 8));
}

// A link under the name is replaced as a name: its target, existing or not,
// is never written.
TEST_F(PcFilesTest, LinksAreReplacedNeverFollowed) {
  // The targets live in a folder of their own, so a write that followed a link would show there,
  // either as changed content or as a new entry.
  const std::string outside = TempDir();
  ASSERT_TRUE(WriteFile(outside + "/target", std::string("keep")));
  if (!MakeSymlink(outside + "/target", dir_ + "/live") ||
      !MakeSymlink(outside + "/new", dir_ + "/dangling")) {
    GTEST_SKIP() << "the system makes no symbolic links here";
  }
  for (const char* name : {"live", "dangling"}) {
    ASSERT_TRUE(Write(dir_ + "/" + name, "data").ok()) << name;
    EXPECT_EQ(PcPathStatus(dir_ + "/" + name).kind, PcPathKind::kFile) << name;
    EXPECT_EQ(Text(ReadFile(dir_ + "/" + name)), "data");
  }
  EXPECT_EQ(Text(ReadFile(outside + "/target")), "keep");
  // "new" is absent: writing over the dangling link did not create the file it points to.
  EXPECT_EQ(Names(outside), std::vector<std::string>{"target"});
}

TEST_F(PcFilesTest, FoldersAndSpecialFilesAreNeverReplaced) {
  ASSERT_TRUE(std::filesystem::create_directory(FsPath(dir_ + "/folder")));
  const std::string special = SpecialFile(dir_);
  // Taken after the folder and the special file exist, so the comparison after the refused writes
  // shows that none of them left anything in the folder.
  const std::vector<std::string> before = Names(dir_);
  PcFileStatus s = Write(dir_ + "/folder", "x");
  // A folder is told apart from other things that are no regular file: EISDIR here, EINVAL for the
  // special file and the null device. The step is kCreate, so the refusal comes before any data is
  // accepted.
  EXPECT_EQ(s.error, EISDIR);
  EXPECT_EQ(s.step, PcFileStep::kCreate);
  EXPECT_EQ(Write(special, "x").error, EINVAL);
  EXPECT_EQ(Write(dir_ + "/no/such/folder/x", "x").error, ENOENT);
  EXPECT_EQ(Write(NullDevice(), "x").error, EINVAL);
  EXPECT_EQ(Names(dir_), before);

  // One that appears while the file is written is not replaced either.
  PcWriterCreate created = PcFileWriter::Create(dir_ + "/late");
  ASSERT_TRUE(created.writer);
  // The name was free when Create looked at it, so only Commit can notice the folder. That is why
  // the same EISDIR now comes with kRename instead of kCreate.
  ASSERT_TRUE(std::filesystem::create_directory(FsPath(dir_ + "/late")));
  s = created.writer->Commit();
  EXPECT_EQ(s.error, EISDIR);
  EXPECT_EQ(s.step, PcFileStep::kRename);
  // The writer goes before the folder is listed, so that its temporary file is no longer due to be
  // there.
  created.writer.reset();
  std::vector<std::string> expected = before;
  expected.push_back("late");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir_), expected);
}

// Every step can fail (the hook stands in for a full disk, a failing flush,
// a rename that is refused): the name keeps its old file, nothing is left.
TEST_F(PcFilesTest, AFailingStepLeavesTheOldFile) {
  const std::string path = dir_ + "/X.HEX";
  for (PcFileStep step : {PcFileStep::kCreate, PcFileStep::kWrite, PcFileStep::kFlush,
                          PcFileStep::kRename}) {
    SCOPED_TRACE(static_cast<int>(step));
    // Each round starts from the same old content, so a round cannot pass on what the one before
    // it left.
    ASSERT_TRUE(WriteFile(path, std::string("old")));
    int calls = 0;
    // The hook is asked before a step is carried out: 0 lets it go on, an errno value makes it
    // fail with that error. Setting it again replaces the hook of the round before, whose captured
    // variables are gone.
    SetPcFileFaultForTesting(
        [&](const std::string& final_path, PcFileStep at, uint64_t offset, size_t) {
          EXPECT_EQ(final_path, path);
          if (at != step) return 0;
          // The second write fails: some bytes are in the file already.
          if (at == PcFileStep::kWrite && offset == 0) return 0;
          ++calls;
          return ENOSPC;
        });
    PcWriterCreate created = PcFileWriter::Create(path);
    // When kCreate fails there is no writer, and the error is found only here. Otherwise the
    // status is replaced by that of the first later call that fails.
    PcFileStatus s = created.status;
    if (created.writer) {
      s = created.writer->Append("first", 5);
      if (s.ok()) s = created.writer->Append("second", 6);
      if (s.ok()) s = created.writer->Commit();
      created.writer.reset();
    }
    // Exactly one call means that the chosen step was reached and was not tried again after its
    // failure.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(s.error, ENOSPC);
    EXPECT_EQ(s.step, step);
    EXPECT_EQ(Text(ReadFile(path)), "old");
    EXPECT_EQ(Names(dir_), std::vector<std::string>{"X.HEX"});
  }
}

TEST_F(PcFilesTest, ReaderOpensRegularFilesOnly) {
  ASSERT_TRUE(WriteFile(dir_ + "/file", std::string("0123456789")));
  const std::string special = SpecialFile(dir_);
  PcReaderOpen opened = PcFileReader::Open(dir_ + "/file");
  ASSERT_TRUE(opened.reader);
  EXPECT_EQ(opened.reader->size(), 10u);
  std::vector<uint8_t> buffer(8);
  // Asks for 8 bytes at offset 4 of a 10-byte file: 6 are left, so the read is short without being
  // an error. The last two bytes of the buffer are not file data, hence the substr below.
  IoResult r = opened.reader->ReadAt(4, buffer.data(), buffer.size());
  EXPECT_EQ(r.bytes, 6u);
  EXPECT_EQ(Text(buffer).substr(0, 6), "456789");
  // A read that starts at the end of the file gives 0 bytes.
  EXPECT_EQ(opened.reader->ReadAt(10, buffer.data(), buffer.size()).bytes, 0u);
  opened.reader->DropCache(0, 10);
  if (MakeSymlink(dir_ + "/file", dir_ + "/link")) {
    PcReaderOpen linked = PcFileReader::Open(dir_ + "/link");  // followed
    ASSERT_TRUE(linked.reader);
    EXPECT_EQ(linked.reader->size(), 10u);
  }

  for (const std::string& path : {special, NullDevice()}) {
    PcReaderOpen other = PcFileReader::Open(path);  // must not block
    EXPECT_FALSE(other.reader) << path;
    EXPECT_TRUE(other.not_regular) << path;
    EXPECT_EQ(other.error, EINVAL) << path;
  }
  // A folder also counts as not regular but keeps its own error, while a missing file is no such
  // case: callers can tell "wrong kind" from "not there".
  PcReaderOpen folder = PcFileReader::Open(dir_);
  EXPECT_EQ(folder.error, EISDIR);
  EXPECT_TRUE(folder.not_regular);
  PcReaderOpen missing = PcFileReader::Open(dir_ + "/missing");
  EXPECT_EQ(missing.error, ENOENT);
  EXPECT_FALSE(missing.not_regular);
}

// Paths that name one file under a rule have one key.
TEST(PcNameKeyTest, WindowsFoldsCaseSeparatorsAndTrailingDotsLinuxKeepsBytes) {
  struct Case {
    const char* a;
    const char* b;
    bool one_file_on_windows;
  };
  // Under the Windows rule "out/ABC. ." and "out\abc" meet: the last name loses its trailing dots
  // and spaces, the separators are made equal and case is folded. The pair ÷ and × guards against
  // folding by arithmetic: they lie 0x20 apart just as é and É do, yet are no letters. ÿ and Ÿ lie
  // further apart, so one fixed distance would not do either.
  for (const Case& c : {
           Case{"out/hallo.HEX", "out/HALLO.HEX", true},
           Case{"out/ABC.", "out/ABC..", true}, Case{"out/ABC. .", "out\\abc", true},
           Case{"out/Grüße", "OUT/GRÜßE", true},              // ß has no capital
           Case{"o/\u00E9t\u00E9", "o/\u00C9T\u00C9", true},  // é É
           Case{"o/\u00FF\u0161\u0153\u017E", "o/\u0178\u0160\u0152\u017D", true},
           Case{"out/A.B", "out/A.B.", true}, Case{"out/A B", "out/AB", false},
           Case{"out./A", "out/A", false},  // only the last name loses its dots
           Case{"out/ABC", "out/ABD", false},
           Case{"o/\u00F7", "o/\u00D7", false},  // ÷ is no letter
       }) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    // Only the equality of two keys is checked, not their spelling, so the form of a key may
    // change freely. Under kExact the key is the path itself.
    EXPECT_EQ(
        PcNameKey(c.a, PcNameRule::kWindows) == PcNameKey(c.b, PcNameRule::kWindows),
        c.one_file_on_windows);
    EXPECT_EQ(PcNameKey(c.a, PcNameRule::kExact), c.a);
  }
}

// A batch: every name keeps its old file until Commit, then each holds its
// new one; a file that cannot go under its name (a folder stands there now)
// fails alone, and what was never committed leaves nothing behind.
TEST_F(PcFilesTest, ABatchPutsItsFilesUnderTheirNamesTogether) {
  const std::string a = dir_ + "/A.BIN";
  const std::string b = dir_ + "/B.BIN";
  const std::string c = dir_ + "/C.BIN";
  ASSERT_TRUE(WriteFile(a, std::string("old a")));
  {
    PcFileBatch batch;
    for (const std::string& path : {a, b, c}) {
      PcWriterCreate created = PcFileWriter::Create(path);
      ASSERT_TRUE(created.writer);
      // The last five characters of the path are its file name, so A gets "new A.BIN": 4 + 5 = 9
      // bytes, the number StagedBytes is checked for below.
      const std::string text = "new " + path.substr(path.size() - 5);
      ASSERT_TRUE(created.writer->Append(text.data(), text.size()).ok());
      // The batch now owns the writer; created.writer is empty after the move.
      ASSERT_TRUE(batch.Stage(std::move(created.writer)).ok());
    }
    EXPECT_EQ(batch.staged(), 3u);
    EXPECT_EQ(batch.StagedBytes(b), 9u);
    EXPECT_EQ(Text(ReadFile(a)), "old a");
    EXPECT_FALSE(std::filesystem::exists(FsPath(b)));
    // C was free when its writer was created and staged, so the batch meets the folder only at the
    // rename.
    std::filesystem::create_directory(FsPath(c));
    // Results come in the order of staging, so index 2 is C. Its failure holds back neither A nor
    // B.
    const std::vector<PcFileBatch::Result> results = batch.Commit();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[0].status.ok());
    EXPECT_TRUE(results[1].status.ok());
    EXPECT_EQ(results[2].final_path, c);
    EXPECT_EQ(results[2].status.error, EISDIR);
    EXPECT_EQ(results[2].status.step, PcFileStep::kRename);
    EXPECT_EQ(Text(ReadFile(a)), "new A.BIN");
    EXPECT_EQ(Text(ReadFile(b)), "new B.BIN");
    EXPECT_EQ(batch.staged(), 0u);
  }
  // C.BIN is the folder made above. The new file meant for that name is gone together with its
  // temporary name.
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"A.BIN", "B.BIN", "C.BIN"}));
  {
    // Staged but never committed: the end of this block destroys the batch, and the writer it owns
    // must take its temporary file along.
    PcFileBatch dropped;
    PcWriterCreate created = PcFileWriter::Create(a);
    ASSERT_TRUE(created.writer);
    ASSERT_TRUE(created.writer->Append("x", 1).ok());
    ASSERT_TRUE(dropped.Stage(std::move(created.writer)).ok());
  }
  EXPECT_EQ(Text(ReadFile(a)), "new A.BIN");
  EXPECT_EQ(Names(dir_), (std::vector<std::string>{"A.BIN", "B.BIN", "C.BIN"}));
}

TEST(PcTempNameTest, OnlyThisProgramsTemporaryNamesAreItsOwn) {
  // The accepted form is a dot, optionally the final name and a dot, then the program's marker,
  // six lower-case letters or digits and ".tmp".
  for (const char* name : {".A.BIN.sektorix-abc123.tmp", ".sektorix-000000.tmp",
                           ".x.y.z.sektorix-zzzzzz.tmp"}) {
    EXPECT_TRUE(IsPcTempName(name)) << name;
  }
  // Each name misses the form in one place, such as the leading dot, the marker, the dot before
  // it, a sixth character or the lower case. The sweep deletes by this test, so a name accepted
  // wrongly could cost a user's file.
  for (const char* name : {".A.BIN.abc123.tmp", "A.BIN.sektorix-abc123.tmp",
                           ".A.BIN.sektorix-ABC123.tmp", ".A.BINsektorix-abc123.tmp",
                           ".A.BIN.sektorix-abc12.tmp", ".A.sektorix-abc123.TMP",
                           ".A.sektorix-abc123.tmp~", "..sektorix-abc123.tmp", ""}) {
    EXPECT_FALSE(IsPcTempName(name)) << name;
  }
}

// What a killed writer left is removed by the next writer of the folder:
// this program's temporary files only, last written before the run.
// Nothing else. (That a file held by a writer stays: the platform tests.)
TEST_F(PcFilesTest, TheNextWriterRemovesWhatAKilledWriterLeft) {
  // Backdating by two hours puts a file before the start of this run, which is what makes it
  // stale. The lambda uses EXPECT_TRUE because ASSERT_TRUE returns without a value and would not
  // compile in a function that returns a string.
  auto file_at = [&](const std::string& name, bool old) {
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(WriteFile(path, std::string("left")));
    if (old) {
      std::filesystem::last_write_time(
          FsPath(path),
          std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    }
    return path;
  };
  file_at(".A.BIN.sektorix-abc123.tmp", true);   // left by a killed writer
  file_at(".B.BIN.sektorix-abc123.tmp", false);  // of a writer of this run
  file_at(".C.BIN.abc123.tmp", true);            // not this program's name
  file_at("D.sektorix-abc123.tmp", true);
  std::filesystem::create_directory(FsPath(dir_ + "/.E.sektorix-abc123.tmp"));
  const bool links =
      MakeSymlink(dir_ + "/.C.BIN.abc123.tmp", dir_ + "/.F.sektorix-abc123.tmp");
  // Only .A.BIN has both the program's name form and an old time, so the count is 1 and the other
  // entries are expected back.
  EXPECT_EQ(RemoveStaleTempFiles(dir_), 1u);
  std::vector<std::string> expected = {".B.BIN.sektorix-abc123.tmp", ".C.BIN.abc123.tmp",
                                       ".E.sektorix-abc123.tmp", "D.sektorix-abc123.tmp"};
  if (links) expected.push_back(".F.sektorix-abc123.tmp");
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Names(dir_), expected);

  // The first writer of a folder in a run sweeps it by itself.
  const std::string other = TempDir();
  // The leftover must be in place before the folder's first writer is created, as it is that
  // writer that sweeps.
  ASSERT_TRUE(WriteFile(other + "/.X.sektorix-abc123.tmp", std::string("left")));
  std::filesystem::last_write_time(
      FsPath(other + "/.X.sektorix-abc123.tmp"),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  ASSERT_TRUE(Write(other + "/X", "x").ok());
  EXPECT_EQ(Names(other), std::vector<std::string>{"X"});
}

TEST(PcDeviceNameTest, TheNamesWindowsTakesForDevices) {
  // What counts is the part before the first dot or colon, without trailing spaces and in either
  // case: "NUL .txt" is NUL. The superscript digits ¹ and ³ count as port digits after COM and
  // LPT.
  for (const char* name : {"CON", "con", "Prn", "AUX", "NUL", "CON.BIN", "nul.tar.gz",
                           "NUL .txt", "COM1", "com9.hex", "LPT0", "LPT1:", "COM\u00B9",
                           "LPT\u00B3.TXT", "AUX:stream", "CONIN$", "conout$"}) {
    EXPECT_TRUE(IsPcDeviceName(name)) << name;
  }
  // Near misses: a longer word, two digits as in COM10, no digit at all, or ´, which follows ³ in
  // Unicode but is no digit. In ".CON" the part before the first dot is empty.
  for (const char* name :
       {"", "CO", "CONSOLE", "_CON", "XCON.BIN", "CON_1000.BIN", "COM10", "COM", "LPTX",
        "COM1A", "COM\u00B4", ".CON", "\u00B9COM"}) {
    EXPECT_FALSE(IsPcDeviceName(name)) << name;
  }
}

}  // namespace
}  // namespace sektorix
