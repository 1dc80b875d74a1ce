// Small helpers of the PC-file tests of both platforms.
#ifndef SEKTORIX_TESTS_CORE_DEVICE_PC_FILES_TEST_UTIL_H_
#define SEKTORIX_TESTS_CORE_DEVICE_PC_FILES_TEST_UTIL_H_

#include <cstdint>
#include <string>
#include <vector>

#include "core/device/pc_files.h"

namespace sektorix::pc_files_test {

inline std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// Writes `text` as `path` through a PcFileWriter; the status of the first
// failing step.
inline PcFileStatus Write(const std::string& path, const std::string& text) {
  PcWriterCreate created = PcFileWriter::Create(path);
  if (!created.writer) return created.status;
  PcFileStatus status = created.writer->Append(text.data(), text.size());
  if (!status.ok()) return status;
  return created.writer->Commit();
}

}  // namespace sektorix::pc_files_test

#endif  // SEKTORIX_TESTS_CORE_DEVICE_PC_FILES_TEST_UTIL_H_
