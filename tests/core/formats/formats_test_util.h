// A fresh temporary folder per test and small file helpers.
#ifndef SEKTORIX_TESTS_CORE_FORMATS_FORMATS_TEST_UTIL_H_
#define SEKTORIX_TESTS_CORE_FORMATS_FORMATS_TEST_UTIL_H_

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/core/fixtures.h"

namespace sektorix::testing_util {

// Owns the folder and deletes it with its contents on destruction. Keep it in one object and pass
// references, because a copy would delete the same folder.
class TempFolder {
 public:
  TempFolder() {
    // mkdtemp replaces the X characters in place, so the pattern must be a writable string.
    std::string pattern = ::testing::TempDir() + "sektorix_formats_XXXXXX";
    if (char* made = ::mkdtemp(pattern.data())) path_ = made;
  }
  ~TempFolder() {
    // The overload with an error code reports failures without throwing, which matters in a
    // destructor.
    std::error_code ignored;
    std::filesystem::remove_all(FsPath(path_), ignored);
  }
  std::string File(const std::string& name) const { return path_ + "/" + name; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(FsPath(path), std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

// A file that can't be opened gives an empty vector, the same as an empty file.
inline std::vector<uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(FsPath(path), std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

}  // namespace sektorix::testing_util

#endif  // SEKTORIX_TESTS_CORE_FORMATS_FORMATS_TEST_UTIL_H_
