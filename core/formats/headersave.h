// Headersave (.z80) files: a 32-byte header (addresses, "LLC2FF", type
// letter, three 0xD3 bytes, 16-byte name) in front of the data.
//
// Usage:
//   HeadersaveFile h = ReadHeadersave(path);
//   if (h.error == ReadError::kOk) { h.data (file size - 32 bytes, copy it
//     into the zero-filled 64 KB FileBuffer), h.load_text ..., h.type_index,
//     h.name, h.crc }
//   WriteResult w = WriteHeadersave(path, info, file_buffer, 65536);
#ifndef SEKTORIX_CORE_FORMATS_HEADERSAVE_H_
#define SEKTORIX_CORE_FORMATS_HEADERSAVE_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/dvhd/listing.h"
#include "core/formats/pc_file.h"

namespace sektorix {

inline constexpr size_t kHeadersaveHeaderSize = 32;

struct HeadersaveFile {
  ReadError error = ReadError::kOk;
  int os_error = 0;           // errno of the cause, as in PcFileRead
  std::vector<uint8_t> data;  // the bytes after the header
  uint16_t load = 0;
  uint16_t end = 0;  // taken over as stored, not compared with the length
  uint16_t start = 0;
  std::string load_text;  // 4 upper-case hex digits
  std::string end_text;
  std::string start_text;
  int type_index = 0;  // HeadersaveTypeIndex of the type byte (core/dvhd/entry.h)
  std::string name;    // the 16 name bytes, trimmed
  uint16_t crc = 0;
  std::string crc_text;
};

// Checks in this order: open (kCannotOpen), more than 65536 bytes with the
// header (kTooLong), read (kReadError), bytes 13-15 not D3 D3 D3 (a file
// shorter than 16 bytes included: kNotHeadersave), 32 bytes or fewer
// (kEmpty).
HeadersaveFile ReadHeadersave(const std::string& path);

// The file image: header from `info` (load, end, start, the type letter at
// position 45 of the line, 'u' for "(unbekannt)", the 16 name bytes; a
// shorter name is padded with blanks) and end - load + 1 bytes of `data`.
// Empty when end < load or `size` holds fewer bytes.
std::vector<uint8_t> ComposeHeadersave(const FileInfo& info, const uint8_t* data,
                                       size_t size);
// kBadAddresses (nothing created) when end < load or `size` is too small.
// With `batch`, the file is put under its name by the batch's Commit.
WriteResult WriteHeadersave(const std::string& path, const FileInfo& info,
                            const uint8_t* data, size_t size, int* error = nullptr,
                            PcFileBatch* batch = nullptr);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_FORMATS_HEADERSAVE_H_
