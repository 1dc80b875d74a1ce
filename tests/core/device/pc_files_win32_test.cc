// The PC files where Windows differs: UTF-16 names, files held open by
// other programs, the read-only attribute, device names and the characters
// Windows refuses, the console check.
#include "core/device/pc_files_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cwctype>
#include <filesystem>
#include <string>
#include <vector>

#include "core/device/pc_files.h"
#include "core/device/terminal.h"
#include "core/device/win32_api.h"
#include "tests/core/device/fake_win32_api.h"
#include "tests/core/device/pc_files_test_util.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

using pc_files_test::Text;
using pc_files_test::Write;

// The names in a folder as the system lists them (UTF-16).
std::vector<std::wstring> WideNames(const std::string& dir) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW data;
  HANDLE find = ::FindFirstFileW((*WidePath(dir) + L"\\*").c_str(), &data);
  if (find == INVALID_HANDLE_VALUE) return names;
  do {
    std::wstring name = data.cFileName;
    if (name != L"." && name != L"..") names.push_back(name);
  } while (::FindNextFileW(find, &data));
  ::FindClose(find);
  std::sort(names.begin(), names.end());
  return names;
}

class PcFilesWin32Test : public ::testing::Test {
 protected:
  void TearDown() override {
    // Read-only files would stay behind.
    for (const std::wstring& name : WideNames(dir_)) {
      ::SetFileAttributesW((*WidePath(dir_) + L"\\" + name).c_str(),
                           FILE_ATTRIBUTE_NORMAL);
    }
  }
  std::string dir_ = TempDir();
};

TEST_F(PcFilesWin32Test, NamesWithUmlautsReachTheSystemAsUnicode) {
  const std::string name = "Gr\u00FC\u00DFe \u00C4\u20AC.bin";  // Grüße Ä€.bin
  const std::string path = dir_ + "/" + name;
  ASSERT_TRUE(Write(path, "eins").ok());
  ASSERT_TRUE(Write(path, "zwei").ok());  // and replaced
  EXPECT_EQ(WideNames(dir_),
            std::vector<std::wstring>{L"Gr\u00FC\u00DFe \u00C4\u20AC.bin"});
  PcPathInfo info = PcPathStatus(path);
  EXPECT_EQ(info.kind, PcPathKind::kFile);
  EXPECT_EQ(info.size, 4u);
  PcReaderOpen opened = PcFileReader::Open(dir_ + "\\" + name);  // either separator
  ASSERT_TRUE(opened.reader) << opened.error;
  std::vector<uint8_t> bytes(4);
  EXPECT_EQ(opened.reader->ReadAt(0, bytes.data(), 4).bytes, 4u);
  EXPECT_EQ(Text(bytes), "zwei");
  // Text that is no UTF-8 names nothing.
  EXPECT_EQ(PcPathStatus(dir_ + "/\xFC").error, EINVAL);
  EXPECT_EQ(PcFileWriter::Create(dir_ + "/\xFC").status.error, EINVAL);
}

// Another program holding the old file open without letting it be deleted
// (as editors do) keeps it under its name: the new file is not put there,
// and nothing is left beside it.
TEST_F(PcFilesWin32Test, AFileHeldOpenStaysAsItWas) {
  const std::string path = dir_ + "/HELD.BIN";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  HANDLE held = ::CreateFileW(WidePath(path)->c_str(), GENERIC_READ,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  PcFileStatus s = Write(path, "new");
  const bool refused = !s.ok();
  if (refused) {
    EXPECT_EQ(s.step, PcFileStep::kRename);
    EXPECT_TRUE(s.error == EACCES || s.error == EBUSY) << s.error;
  }
  ::CloseHandle(held);
  EXPECT_EQ(WideNames(dir_), std::vector<std::wstring>{L"HELD.BIN"});
  if (!refused) {
    // Wine renames like POSIX over an open file.
    EXPECT_EQ(Text(ReadFile(path)), "new");
    GTEST_SKIP() << "this system replaces files that are held open";
  }
  EXPECT_EQ(Text(ReadFile(path)), "old");
}

// The read-only attribute protects a file: it is not replaced, and nothing
// is left beside it, also when it is set while the new file is written.
TEST_F(PcFilesWin32Test, AReadOnlyFileIsNotReplaced) {
  const std::string path = dir_ + "/KEEP.LCI";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  ASSERT_TRUE(::SetFileAttributesW(WidePath(path)->c_str(), FILE_ATTRIBUTE_READONLY));
  PcFileStatus s = Write(path, "new");
  EXPECT_EQ(s.error, EACCES);
  EXPECT_EQ(s.step, PcFileStep::kCreate);
  EXPECT_EQ(Text(ReadFile(path)), "old");

  ASSERT_TRUE(::SetFileAttributesW(WidePath(path)->c_str(), FILE_ATTRIBUTE_NORMAL));
  PcWriterCreate created = PcFileWriter::Create(path);
  ASSERT_TRUE(created.writer);
  ASSERT_TRUE(created.writer->Append("new", 3).ok());
  ASSERT_TRUE(::SetFileAttributesW(WidePath(path)->c_str(), FILE_ATTRIBUTE_READONLY));
  s = created.writer->Commit();
  EXPECT_EQ(s.error, EACCES);
  EXPECT_EQ(s.step, PcFileStep::kRename);
  created.writer.reset();
  EXPECT_EQ(Text(ReadFile(path)), "old");
  EXPECT_EQ(WideNames(dir_), std::vector<std::wstring>{L"KEEP.LCI"});
}

// A device name leads to the device in every folder: it is never examined
// as a file, read or replaced, and no file of that name appears.
TEST_F(PcFilesWin32Test, DeviceNamesAreNeverFiles) {
  for (const char* name : {"CON", "con.bin", "NUL", "NUL .txt", "AUX.HEX", "PRN", "COM1",
                           "com9.z80", "LPT1", "LPT1.PIX"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_ + "/" + name;
    EXPECT_EQ(PcPathStatus(path).kind, PcPathKind::kOther);
    EXPECT_EQ(PcPathTarget(path).kind, PcPathKind::kOther);
    PcFileStatus s = Write(path, "data");
    EXPECT_EQ(s.error, EINVAL);
    EXPECT_EQ(s.step, PcFileStep::kCreate);
    PcReaderOpen opened = PcFileReader::Open(path);
    EXPECT_FALSE(opened.reader);
    EXPECT_TRUE(opened.not_regular);
    EXPECT_EQ(opened.error, EINVAL);
  }
  for (const char* path : {"NUL", "\\\\.\\NUL", "\\\\.\\PhysicalDrive0", "//./COM1"}) {
    EXPECT_EQ(PcPathStatus(path).kind, PcPathKind::kOther) << path;
    EXPECT_EQ(Write(path, "x").error, EINVAL) << path;
  }
  EXPECT_TRUE(WideNames(dir_).empty());
}

// No file name holds < > : " | ? * or a control character; such a name is
// refused before anything is created (a colon would otherwise write a stream
// of another file).
TEST_F(PcFilesWin32Test, CharactersWindowsRefusesCreateNothing) {
  for (const char* name : {"a<b", "a>b", "a:b", "a\"b", "a|b", "a?b", "a*b",
                           "a\x01"
                           "b",
                           "a\tb"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_ + "/" + name;
    PcFileStatus s = Write(path, "data");
    EXPECT_EQ(s.error, EINVAL);
    EXPECT_EQ(s.step, PcFileStep::kCreate);
    EXPECT_EQ(PcPathStatus(path).error, EINVAL);
    EXPECT_EQ(PcFileReader::Open(path).error, EINVAL);
  }
  EXPECT_TRUE(WideNames(dir_).empty());
  // The colon of a drive letter belongs to the folder.
  ASSERT_EQ(dir_.substr(1, 1), ":");
  ASSERT_TRUE(Write(dir_ + "/ok", "data").ok());
  EXPECT_EQ(PcPathStatus(dir_ + "/ok").kind, PcPathKind::kFile);
}

// The final rename goes through the fake, which refuses as a virus scanner
// or Controlled Folder Access would; the files are real.
class PcFileRenameWin32Test : public PcFilesWin32Test {
 protected:
  void SetUp() override { SetPcFilesWin32ApiForTesting(&api_); }
  void TearDown() override {
    SetPcFilesWin32ApiForTesting(nullptr);
    PcFilesWin32Test::TearDown();
  }
  FakeWin32Api api_;
};

// A new file held for a moment: the rename is tried again with growing
// waits, and the file gets its name.
TEST_F(PcFileRenameWin32Test, ARenameRefusedForAMomentIsTriedAgain) {
  const std::string path = dir_ + "\\B.LCI";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  api_.move_errors = {ERROR_SHARING_VIOLATION, ERROR_ACCESS_DENIED,
                      ERROR_SHARING_VIOLATION};
  const uint64_t start = api_.TickCount();
  EXPECT_TRUE(Write(path, "new").ok());
  EXPECT_EQ(api_.move_calls, 4);
  EXPECT_EQ(api_.TickCount() - start, 50u + 100u + 200u);
  EXPECT_EQ(Text(ReadFile(path)), "new");
  EXPECT_EQ(WideNames(dir_), std::vector<std::wstring>{L"B.LCI"});
}

// Refused for longer than the retries last, or for good: the old file
// stays, nothing is left beside it, and a refusal in a folder Controlled
// Folder Access guards says so.
TEST_F(PcFileRenameWin32Test, ARenameRefusedForGoodKeepsTheOldFile) {
  const std::string path = dir_ + "\\B.LCI";
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  api_.move_errors.assign(20, ERROR_ACCESS_DENIED);
  PcFileStatus status = Write(path, "new");
  EXPECT_EQ(status.error, EACCES);
  EXPECT_EQ(status.step, PcFileStep::kRename);
  EXPECT_EQ(status.cause, PcFileCause::kSystem);
  EXPECT_GE(api_.TickCount(), kPcRenameRetryMs);
  EXPECT_LT(api_.move_calls, 20);
  EXPECT_EQ(Text(ReadFile(path)), "old");
  EXPECT_EQ(WideNames(dir_), std::vector<std::wstring>{L"B.LCI"});

  // The same in a guarded folder (named in another letter case).
  std::wstring guarded = *WidePath(dir_);
  std::transform(guarded.begin(), guarded.end(), guarded.begin(), ::towupper);
  api_.protected_folders = {guarded};
  api_.move_errors.assign(20, ERROR_ACCESS_DENIED);
  status = Write(path, "new");
  EXPECT_EQ(status.cause, PcFileCause::kProtectedFolder);
  EXPECT_EQ(Text(ReadFile(path)), "old");
  // Another error is not tried again.
  api_.move_errors = {ERROR_DISK_FULL};
  const int calls = api_.move_calls;
  EXPECT_EQ(Write(path, "new").error, ENOSPC);
  EXPECT_EQ(api_.move_calls, calls + 1);
}

// A file open in a writer (shared for reading only, as a writer holds its
// temporary file) stays, however old it looks; once let go it is removed.
TEST_F(PcFilesWin32Test, TheSweepLeavesAFileAWriterHolds) {
  const std::string path = dir_ + "\\.G.BIN.sektorix-abc123.tmp";
  ASSERT_TRUE(WriteFile(path, std::string("g")));
  std::filesystem::last_write_time(
      FsPath(path),
      std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  HANDLE held = ::CreateFileW(WidePath(path)->c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(RemoveStaleTempFiles(dir_), 0u);
  ::CloseHandle(held);
  EXPECT_EQ(RemoveStaleTempFiles(dir_), 1u);
  EXPECT_TRUE(WideNames(dir_).empty());
}

TEST(TerminalWin32Test, OnlyAConsoleIsATerminal) {
  HANDLE saved = ::GetStdHandle(STD_ERROR_HANDLE);
  const std::string file = TempDir() + "/stderr.txt";
  HANDLE to_file = ::CreateFileW(WidePath(file)->c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                 nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE to_nul = ::CreateFileW(L"NUL", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  HANDLE to_console = ::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(to_file, INVALID_HANDLE_VALUE);
  ASSERT_NE(to_nul, INVALID_HANDLE_VALUE);
  ::SetStdHandle(STD_ERROR_HANDLE, to_file);
  EXPECT_FALSE(StandardErrorIsTerminal());
  ::SetStdHandle(STD_ERROR_HANDLE, to_nul);  // a character device, yet no terminal
  EXPECT_FALSE(StandardErrorIsTerminal());
  if (to_console != INVALID_HANDLE_VALUE) {
    ::SetStdHandle(STD_ERROR_HANDLE, to_console);
    EXPECT_TRUE(StandardErrorIsTerminal());
    ::CloseHandle(to_console);
  }
  ::SetStdHandle(STD_ERROR_HANDLE, saved);
  ::CloseHandle(to_file);
  ::CloseHandle(to_nul);
}

}  // namespace
}  // namespace sektorix
