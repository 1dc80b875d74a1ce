// PC files: reading a whole file of at most 64 KB, writing exact bytes, and
// the safe file-name rule for names that come from the medium or are typed.
//
// Usage:
//   PcFileRead r = ReadPcFile(path);          // r.error, r.data
//   WriteResult w = WritePcFile(path, data, size);
//   std::string file = SafePcFileName(dvhd_or_cpm_name);
//   std::string path = JoinPcPath(folder, file);
#ifndef SEKTORIX_CORE_FORMATS_PC_FILE_H_
#define SEKTORIX_CORE_FORMATS_PC_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sektorix {

inline constexpr size_t kPcFileLimit = 65536;  // the FileBuffer

enum class ReadError {
  kOk,
  kCannotOpen,     // message: the path
  kTooLong,        // "Datei zu lang (max.64k)"
  kReadError,      // "Lesefehler" (also: not a regular file)
  kNotHeadersave,  // "Keine (korrekte) Headersave-Datei"
  kEmpty,          // no data byte
};

enum class WriteResult {
  kOk,
  kCannotCreate,  // nothing written, no message
  kShortWrite,    // "Scheibfehler"
  kBadAddresses,  // end below load or more bytes than given: nothing created
};

struct PcFileRead {
  ReadError error = ReadError::kOk;
  std::vector<uint8_t> data;  // the whole file when error is kOk
};

// Reads a regular file of at most `limit` bytes (kTooLong beyond). An empty
// file is not refused here; the format readers decide.
PcFileRead ReadPcFile(const std::string& path, size_t limit = kPcFileLimit);

// Creates or replaces `path` (O_CREAT|O_TRUNC, mode 0666 less umask) and
// writes exactly `size` bytes. A failed write or close gives kShortWrite.
WriteResult WritePcFile(const std::string& path, const uint8_t* data, size_t size);
WriteResult WritePcFile(const std::string& path, std::string_view text);

// The size of an existing file; nullopt when it cannot be examined.
std::optional<uint64_t> PcFileSize(const std::string& path);

// A name from the medium or typed by the user made into one file name that
// stays in its folder: / \ : * ? " < > | and bytes below 0x20 become '_', and
// a name of dots only ("." or "..") becomes "_". An empty name stays empty
// (the callers always append a suffix).
std::string SafePcFileName(std::string_view name);

// folder + "/" + file name; no second separator when the folder already ends
// with one. An empty folder gives the file name alone (the caller refuses an
// empty folder first: "Speicherort fehlt.").
std::string JoinPcPath(std::string_view folder, std::string_view file_name);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_FORMATS_PC_FILE_H_
