// Small helpers for tests: in-memory media, patterned bytes and files in
// temporary folders.
#ifndef SEKTORIX_TESTS_SUPPORT_CORE_FIXTURES_H_
#define SEKTORIX_TESTS_SUPPORT_CORE_FIXTURES_H_

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/device/memory_device.h"

namespace sektorix {

// A zero-filled in-memory medium of `size` bytes.
std::unique_ptr<MemoryDevice> MakeMemoryDevice(size_t size, bool read_only = false);
// `size` bytes of a repeatable pattern that differs per `seed` and per
// sector (no two 512-byte sectors of one pattern are equal).
std::vector<uint8_t> PatternBytes(size_t size, uint32_t seed = 1);

// A UTF-8 path (the program's own form) as the standard library's path:
// UTF-16 on Windows, the bytes as they are elsewhere.
std::filesystem::path FsPath(const std::string& utf8);
// A path of the standard library in the program's form (UTF-8).
std::string Utf8Path(const std::filesystem::path& path);

// A new, empty folder; it and its contents are removed when the test
// program ends.
std::string TempDir();
// Writes (replaces) the file; false on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFile(const std::string& path, const std::string& bytes);
// The file's contents; empty when it cannot be read (see FileExists).
std::vector<uint8_t> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

// Makes (replaces) a file of `size` bytes: zeros, sparse where the file
// system allows, but for `bytes` at `offset`. False on failure.
bool WriteSparseFile(const std::string& path, uint64_t size, uint64_t offset = 0,
                     const std::vector<uint8_t>& bytes = {});
// Writes `bytes` at `offset` of an existing file.
bool WriteFileAt(const std::string& path, uint64_t offset,
                 const std::vector<uint8_t>& bytes);
// Up to `size` bytes at `offset` (fewer at the end of the file).
std::vector<uint8_t> ReadFileAt(const std::string& path, uint64_t offset, size_t size);
// The length of a file; 0 when there is none.
uint64_t FileSize(const std::string& path);

// A symbolic link at `path` to `target` (which need not exist); false where
// the system makes none (Windows without the right to, Wine).
bool MakeSymlink(const std::string& target, const std::string& path);
// The system's null device: /dev/null, NUL.
std::string NullDevice();

// The Linux programs some tests hold the results against (srec_cat,
// cpmtools, z80asm, pasmo): whether the shell finds every one of `programs`
// (names, blank-separated); always false in the Windows build, which does
// not run Linux programs.
bool HaveLinuxPrograms(const std::string& programs);
// Why such a test skips: "PROGRAMS not installed", in the Windows build
// "PROGRAMS: Linux only, not run in the Windows build".
std::string LinuxProgramsMissing(const std::string& programs);

// A name in `dir` under which something stands that is neither a file nor
// a folder: a new FIFO on POSIX, a device name (NUL.BIN) on Windows.
std::string SpecialFile(const std::string& dir);

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_SUPPORT_CORE_FIXTURES_H_
