/*
 * Reads and writes whole PC files on top of PcFileReader and PcFileWriter and makes names fit for
 * one folder. A write runs through create, append and then either commit or staging in a batch,
 * and the first step that fails decides the result. The name functions work on text alone: a name
 * is cleaned first and then joined to the folder, since JoinPcPath itself checks nothing in it.
 */
#include "core/formats/pc_file.h"

#include "core/device/pc_files.h"
#include "core/util/text.h"
#include "core/util/utf16.h"

namespace sektorix {

PcFileRead ReadPcFile(const std::string& path, size_t limit) {
  PcFileRead result;
  PcReaderOpen opened = PcFileReader::Open(path);
  if (!opened.reader) {
    result.error = opened.not_regular ? ReadError::kReadError : ReadError::kCannotOpen;
    result.os_error = opened.error;
    return result;
  }
  PcFileReader& file = *opened.reader;
  // The size known at opening spares the read of a file that is too long; the byte count after the
  // read is tested again.
  if (file.size() > limit) {
    result.error = ReadError::kTooLong;
    return result;
  }
  // Read up to one byte more than the limit: a file that grew since it was
  // opened is still caught.
  result.data.resize(limit + 1);
  const IoResult r = file.ReadAt(0, result.data.data(), result.data.size());
  if (!r.ok()) {
    result.data.clear();
    result.error = ReadError::kReadError;
    result.os_error = r.error;
    return result;
  }
  if (r.bytes > limit) {
    result.data.clear();
    result.error = ReadError::kTooLong;
    return result;
  }
  result.data.resize(r.bytes);
  return result;
}

WriteResult WritePcFile(const std::string& path, const uint8_t* data, size_t size,
                        int* error, PcFileBatch* batch) {
  // A cause that has its own WriteResult wins over the result of the step that failed; a plain
  // system error keeps the step's result.
  auto failed = [error](WriteResult result, const PcFileStatus& status) {
    if (error != nullptr) *error = status.error;
    switch (status.cause) {
      case PcFileCause::kIsMedium:
        return WriteResult::kTargetIsMedium;
      case PcFileCause::kProtectedFolder:
        return WriteResult::kProtectedFolder;
      case PcFileCause::kSystem:
        break;
    }
    return result;
  };
  PcWriterCreate created = PcFileWriter::Create(path);
  if (!created.writer) return failed(WriteResult::kCannotCreate, created.status);
  PcFileStatus status = created.writer->Append(data, size);
  if (!status.ok()) return failed(WriteResult::kShortWrite, status);
  // Staging hands the writer over to the batch. kOk then means staged, and the caller still has to
  // commit the batch.
  status = batch != nullptr ? batch->Stage(std::move(created.writer))
                            : created.writer->Commit();
  // A failed rename means the bytes were written but the name could not be taken, hence
  // kCannotCreate.
  if (!status.ok()) {
    return failed(status.step == PcFileStep::kRename ? WriteResult::kCannotCreate
                                                     : WriteResult::kShortWrite,
                  status);
  }
  if (error != nullptr) *error = 0;
  return WriteResult::kOk;
}

WriteResult WritePcFile(const std::string& path, std::string_view text, int* error,
                        PcFileBatch* batch) {
  return WritePcFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size(),
                     error, batch);
}

bool PcPathExists(const std::string& path) {
  return PcPathStatus(path).kind != PcPathKind::kNone;
}

std::optional<uint64_t> PcFileSize(const std::string& path) {
  const PcPathInfo info = PcPathTarget(path);
  if (info.kind == PcPathKind::kNone) return std::nullopt;
  return info.size;
}

std::string SafePcFileName(std::string_view name) {
  std::string safe(name);
  // Starts false for an empty name, so that it stays empty instead of becoming "_".
  bool only_dots = !safe.empty();
  for (char& c : safe) {
    if (IsControlByte(static_cast<uint8_t>(c)) ||
        std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      // One '_' for each replaced byte: "A:B/C" becomes "A_B_C". The dot test below sees the
      // replaced character, and the device test runs on the finished name.
      c = '_';
    }
    if (c != '.') only_dots = false;
  }
  if (only_dots) return "_";
  // Windows opens its device instead of a file of such a name (CON.HEX is
  // the console); with a leading '_' it is a file on every system.
  if (IsPcDeviceName(Cp1252ToUtf8(safe))) safe.insert(safe.begin(), '_');
  return safe;
}

std::string SafeTypedPcFileName(std::string_view utf8) {
  if (!Utf8ToUtf16(utf8)) return Cp1252ToUtf8(SafePcFileName(Utf8ToCp1252(utf8)));
  std::string safe;
  safe.reserve(utf8.size());
  bool only_dots = !utf8.empty();
  for (size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // C1 controls are the pairs C2 80 to C2 9F. The text is known to be valid UTF-8 here, so the
    // second byte is at least 80 and the upper bound is enough.
    const bool c1 = c == 0xC2 && i + 1 < utf8.size() &&
                    static_cast<unsigned char>(utf8[i + 1]) <= 0x9F;
    if (c1) {
      safe += '_';
      // Skips the second byte, so that the pair becomes a single '_'.
      ++i;
    } else if (c < 0x20 || c == 0x7F ||
               std::string_view("/\\:*?\"<>|").find(static_cast<char>(c)) !=
                   std::string_view::npos) {
      safe += '_';
    } else {
      // Bytes from 0x80 on pass unchanged, which keeps multi-byte characters whole; the forbidden
      // characters are all ASCII.
      safe += static_cast<char>(c);
    }
    // Each branch above has appended a character, so back() is valid.
    if (safe.back() != '.') only_dots = false;
  }
  if (only_dots) return "_";
  if (IsPcDeviceName(safe)) safe.insert(safe.begin(), '_');
  return safe;
}

std::string JoinPcPath(std::string_view folder, std::string_view file_name) {
  std::string path(folder);
  if (!path.empty() && !IsPcPathSeparator(path.back())) path += PcSeparatorAfter(folder);
  path += file_name;
  return path;
}

}  // namespace sektorix
