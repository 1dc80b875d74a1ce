// Intel HEX output with 16-bit addresses: data records of at most 16 bytes
// from the load address on, then ":00000001FF". Lines end with "\r\n",
// digits are upper case.
//
// Usage:
//   std::string text = FormatIntelHex(info.load, buffer, ExtractDataLength(info));
//   WriteResult w = WriteIntelHex(path, info, buffer, 65536);
#ifndef SEKTORIX_CORE_FORMATS_INTEL_HEX_H_
#define SEKTORIX_CORE_FORMATS_INTEL_HEX_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/dvhd/listing.h"
#include "core/formats/pc_file.h"

namespace sektorix {

// Records for `length` bytes at `data` with addresses from `load` (kept to
// 16 bits), then the end record.
std::string FormatIntelHex(uint32_t load, const uint8_t* data, size_t length);

// Writes end - load + 1 bytes of `data` from the load address of `info`.
// kBadAddresses (nothing created) when end < load or `size` is too small; a
// failed write is reported as kShortWrite. With `batch`, the file is put
// under its name by the batch's Commit.
WriteResult WriteIntelHex(const std::string& path, const FileInfo& info,
                          const uint8_t* data, size_t size, int* error = nullptr,
                          PcFileBatch* batch = nullptr);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_FORMATS_INTEL_HEX_H_
