// Small helpers for tests: in-memory media, patterned bytes and files in
// temporary folders.
#ifndef SEKTORIX_TESTS_SUPPORT_CORE_FIXTURES_H_
#define SEKTORIX_TESTS_SUPPORT_CORE_FIXTURES_H_

#include <cstddef>
#include <cstdint>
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

// A new, empty folder; it and its contents are removed when the test
// program ends.
std::string TempDir();
// Writes (replaces) the file; false on failure.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteFile(const std::string& path, const std::string& bytes);
// The file's contents; empty when it cannot be read (see FileExists).
std::vector<uint8_t> ReadFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_SUPPORT_CORE_FIXTURES_H_
