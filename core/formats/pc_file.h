// PC files: reading a whole file of at most 64 KB, writing exact bytes, and
// the safe file-name rule for names that come from the medium or are typed.
// Every PC file is written to a temporary file beside its name and put
// under the name only when it is complete (core/device/pc_files.h): a
// failed or interrupted write leaves the name as it was, and a link under
// the name is replaced as a name, never followed.
//
// Usage:
//   PcFileRead r = ReadPcFile(path);          // r.error, r.data
//   int error = 0;
//   WriteResult w = WritePcFile(path, data, size, &error);
//   if (PcPathExists(path)) ... ask before replacing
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

class PcFileBatch;  // core/device/pc_files.h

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
  kCannotCreate,  // the file could not be created or put under its name
  kShortWrite,    // "Scheibfehler": its bytes could not all be written
  kBadAddresses,  // end below load or more bytes than given: nothing created
  // The name is a file of the medium this program has open
  // (MediumFileClaim of core/device/pc_files.h): nothing created.
  kTargetIsMedium,
  // Windows refused the file in a folder its Controlled Folder Access
  // guards: nothing created.
  kProtectedFolder,
};

struct PcFileRead {
  ReadError error = ReadError::kOk;
  int os_error = 0;           // errno of a kCannotOpen or kReadError, when known
  std::vector<uint8_t> data;  // the whole file when error is kOk
};

// Reads a regular file of at most `limit` bytes (kTooLong beyond). An empty
// file is not refused here; the format readers decide.
PcFileRead ReadPcFile(const std::string& path, size_t limit = kPcFileLimit);

// Writes exactly `size` bytes as the file `path`, replacing a file or link
// of that name only when all of them are written and flushed. On any
// failure nothing under `path` changes; `error` (when given) gets the errno
// of the cause (e.g. ENOSPC). With `batch` the complete file is staged
// there: it is flushed and put under its name by the batch's Commit, which
// reports the outcome of those last steps (core/device/pc_files.h).
WriteResult WritePcFile(const std::string& path, const uint8_t* data, size_t size,
                        int* error = nullptr, PcFileBatch* batch = nullptr);
WriteResult WritePcFile(const std::string& path, std::string_view text,
                        int* error = nullptr, PcFileBatch* batch = nullptr);

// Whether anything stands under the name: a file, a folder, a link (also a
// dangling one). Writing there replaces it, so it is asked about first.
bool PcPathExists(const std::string& path);

// The size of the entry the path leads to (links followed); nullopt when
// there is none or it cannot be examined.
std::optional<uint64_t> PcFileSize(const std::string& path);

// A name from the medium or typed by the user made into one file name that
// stays in its folder: / \ : * ? " < > | and control bytes (below 0x20, DEL
// and the Windows-1252 bytes that decode to control characters) become
// '_', a name of dots only ("." or "..") becomes "_", and a name Windows
// takes for a device (IsPcDeviceName of core/device/pc_files.h: CON, NUL,
// COM1, "AUX.X" ...) gets a leading '_'. An empty name stays empty (the
// callers always append a suffix). The name is Windows-1252.
std::string SafePcFileName(std::string_view name);
// The same rule for a name typed by the user (UTF-8) that names only the PC
// file: characters Windows-1252 lacks stay as typed (the PC's file systems
// take them); C1 controls become '_' as well. Text that is not UTF-8 is
// taken as Windows-1252. The result is UTF-8.
std::string SafeTypedPcFileName(std::string_view utf8);

// folder + "/" + file name; no second separator when the folder already ends
// with one. An empty folder gives the file name alone (the caller refuses an
// empty folder first: "Speicherort fehlt.").
std::string JoinPcPath(std::string_view folder, std::string_view file_name);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_FORMATS_PC_FILE_H_
