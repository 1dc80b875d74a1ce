/*
 * Gives tests their media, byte patterns and files, with paths held as UTF-8 strings and turned
 * into library paths by FsPath() at the file calls that need them. Folders from TempDir() are
 * noted in one registry that deletes them at program exit. File helpers report failure by their
 * result instead of throwing on file system errors; TempDir() and SpecialFile() mark the running
 * test as failed and still return a name.
 */
#include "tests/support/core/fixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

namespace sektorix {
namespace {

// Removes the folders made by TempDir() at the end of the program.
class TempDirRegistry {
 public:
  ~TempDirRegistry() {
    for (const std::string& dir : dirs_) {
      // The error_code overload keeps a folder that cannot be removed from throwing out of a
      // destructor, and the loop goes on to the next one.
      std::error_code ec;
      std::filesystem::remove_all(FsPath(dir), ec);
    }
  }
  void Add(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    dirs_.push_back(dir);
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> dirs_;
};

TempDirRegistry& Registry() {
  // Built on first use and destroyed at normal program exit, which is what triggers the removal.
  static TempDirRegistry registry;
  return registry;
}

}  // namespace

std::unique_ptr<MemoryDevice> MakeMemoryDevice(size_t size, bool read_only) {
  return std::make_unique<MemoryDevice>(size, read_only);
}

std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed) {
  std::vector<uint8_t> bytes(size);
  // A linear congruential generator, wrapping modulo 2^32. The bytes come from bits 16 to 23
  // because the low bits of such a generator repeat after short periods. With seed 0 the state
  // starts at 1, becomes 0x41C67EA6, and the first byte is 0xC6.
  uint32_t state = seed * 2654435761u + 1;
  for (size_t i = 0; i < size; ++i) {
    state = state * 1103515245u + 12345u;
    bytes[i] = static_cast<uint8_t>(state >> 16);
  }
  return bytes;
}

std::filesystem::path FsPath(const std::string& utf8) {
#ifdef _WIN32
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
#else
  return std::filesystem::path(utf8);
#endif
}

std::string Utf8Path(const std::filesystem::path& path) {
#ifdef _WIN32
  const std::u8string utf8 = path.u8string();
  return std::string(utf8.begin(), utf8.end());
#else
  return path.string();
#endif
}

std::string TempDir() {
  std::string base = ::testing::TempDir();
  if (base.empty()) base = "/tmp/";
  if (base.back() != '/') base += '/';
  std::string pattern = base + "sektorix_test_XXXXXX";
  // mkdtemp fills in the X's in place, so `pattern` holds the real name afterwards. Only a folder
  // that was made gets registered for removal.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed for " << pattern;
    return pattern;
  }
  Registry().Add(pattern);
  return pattern;
}

bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so the state is tested after it. A failed open or write leaves the
  // stream failed, and this one test covers them all.
  out.close();
  return static_cast<bool>(out);
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  return WriteFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::vector<uint8_t> ReadFile(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  if (!in) return {};
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in),
                              std::istreambuf_iterator<char>());
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(FsPath(path), ec);
}

namespace {

// Sets the length of an existing file. On Windows through SetEndOfFile: the
// C library's resize (ftruncate64) first wants the whole growth as free disk
// space, which under Wine fails a sparse image of 5 GiB on a fuller disk.
bool Resize(const std::string& path, uint64_t size) {
#ifdef _WIN32
  // Share mode 0 asks for the file alone, so the open fails while another handle to it exists.
  HANDLE file = CreateFileW(FsPath(path).c_str(), GENERIC_WRITE, 0, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool done =
      SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return done;
#else
  std::error_code ec;
  std::filesystem::resize_file(FsPath(path), size, ec);
  return !ec;
#endif
}

}  // namespace

bool WriteSparseFile(const std::string& path, uint64_t size, uint64_t offset,
                     const std::vector<uint8_t>& bytes) {
  {
    // The inner block closes the stream before Resize() opens the file again.
    std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
    if (!out) return false;
  }
  // The size is set first and the bytes go in afterwards. Bytes reaching past `size` lengthen the
  // file: 100 bytes at 1000 in a file of 1024 make it 1100 long.
  return Resize(path, size) && (bytes.empty() || WriteFileAt(path, offset, bytes));
}

bool WriteFileAt(const std::string& path, uint64_t offset,
                 const std::vector<uint8_t>& bytes) {
  // Opening for both in and out keeps the contents and does not create a missing file; out alone
  // would truncate it.
  std::fstream out(FsPath(path), std::ios::binary | std::ios::in | std::ios::out);
  out.seekp(static_cast<std::streamoff>(offset));
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

std::vector<uint8_t> ReadFileAt(const std::string& path, uint64_t offset, size_t size) {
  std::vector<uint8_t> bytes(size);
  std::ifstream in(FsPath(path), std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  // A short read sets the fail state, and gcount() tells what arrived: 20 bytes asked at 90 of a
  // 100-byte file give 10. A failed open or seek gives none.
  bytes.resize(in ? size
                  : static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  return bytes;
}

uint64_t FileSize(const std::string& path) {
  std::error_code ec;
  const uintmax_t size = std::filesystem::file_size(FsPath(path), ec);
  return ec ? 0 : static_cast<uint64_t>(size);
}

bool MakeSymlink(const std::string& target, const std::string& path) {
#ifdef _WIN32
  const std::wstring wide_path = FsPath(path).wstring();
  std::wstring wide_target = FsPath(target).wstring();
  // Windows does not follow forward slashes stored in a link's target.
  for (wchar_t& c : wide_target) {
    if (c == L'/') c = L'\\';
  }
  ::CreateSymbolicLinkW(wide_path.c_str(), wide_target.c_str(),
                        SYMBOLIC_LINK_FLAG_ALLOW_UNPRIVILEGED_CREATE);
  // Some systems report success and make nothing.
  const DWORD attributes = ::GetFileAttributesW(wide_path.c_str());
  // The attributes are those of the link itself, so a missing target does not matter.
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
#else
  return symlink(target.c_str(), path.c_str()) == 0;
#endif
}

std::string NullDevice() {
#ifdef _WIN32
  return "NUL";
#else
  return "/dev/null";
#endif
}

bool HaveLinuxPrograms(const std::string& programs) {
#ifdef _WIN32
  (void)programs;
  return false;
#else
  // Starting with "true" lets each name be appended with "&&", and an empty list succeeds. "pasmo
  // z80asm" gives "true && command -v pasmo ... && command -v z80asm ...", which returns 0 only if
  // both are found.
  std::string probe = "true";
  size_t begin = 0;
  while (begin < programs.size()) {
    // For the last name find() returns npos, which is cut to the string's end. Repeated blanks
    // give empty names, skipped below.
    size_t end = std::min(programs.find(' ', begin), programs.size());
    if (end > begin) {
      probe +=
          " && command -v " + programs.substr(begin, end - begin) + " >/dev/null 2>&1";
    }
    begin = end + 1;
  }
  return std::system(probe.c_str()) == 0;
#endif
}

std::string LinuxProgramsMissing(const std::string& programs) {
#ifdef _WIN32
  return programs + ": Linux only, not run in the Windows build";
#else
  return programs + " not installed";
#endif
}

std::string SpecialFile(const std::string& dir) {
#ifdef _WIN32
  return dir + "/NUL.BIN";
#else
  const std::string fifo = dir + "/fifo";
  // mkfifo fails if the name exists, so a second call for the same `dir` fails the test.
  if (mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo failed for " << fifo;
  return fifo;
#endif
}

}  // namespace sektorix
