#include "core/image/copy.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace sektorix {
namespace {

constexpr size_t kPass = static_cast<size_t>(kMegabyte);
constexpr size_t kPage = 4096;

// The passes use page-aligned regions of the bulk buffer: the kernel copies
// to and from aligned memory several times faster.
uint8_t* AlignedRegion(std::span<uint8_t> bulk, size_t needed) {
  auto address = reinterpret_cast<uintptr_t>(bulk.data());
  size_t skip = (kPage - address % kPage) % kPage;
  if (bulk.size() < skip || bulk.size() - skip < needed) return nullptr;
  return bulk.data() + skip;
}

// Moves a whole pass, repeating short transfers until the device moves
// nothing more. Returns the bytes moved and the errno of a failure.
IoResult ReadDeviceFull(SectorDevice& device, uint64_t offset, uint8_t* buffer,
                        size_t length) {
  size_t done = 0;
  while (done < length) {
    IoResult r = device.Read(offset + done, buffer + done, length - done);
    if (!r.ok()) return {done, r.error};
    if (r.bytes == 0) break;
    done += r.bytes;
  }
  return {done, 0};
}

IoResult WriteDeviceFull(SectorDevice& device, uint64_t offset, const uint8_t* buffer,
                         size_t length) {
  size_t done = 0;
  while (done < length) {
    IoResult r = device.Write(offset + done, buffer + done, length - done);
    if (!r.ok()) return {done, r.error};
    if (r.bytes == 0) break;
    done += r.bytes;
  }
  return {done, 0};
}

// The image as a restore writes it, one pass at a time: the file's bytes, the
// rest of a pass behind the end of the file `fill`, and `fill` in place of a
// trailer.
class ImageReader {
 public:
  ImageReader(PcFileReader& file, const ImageSpan& span)
      : file_(file), span_(span), file_size_(file.size()) {}

  // Pass `index` into `buffer`; false (errno in `error`) when the read fails.
  bool ReadPass(uint32_t index, uint8_t* buffer, int& error) const {
    const uint64_t start = span_.file_offset + uint64_t{index} * kPass;
    IoResult r = file_.ReadAt(start, buffer, kPass);
    if (!r.ok()) {
      error = r.error;
      return false;
    }
    if (r.bytes < kPass) std::memset(buffer + r.bytes, span_.fill, kPass - r.bytes);
    if (span_.has_trailer && file_size_ >= kTrailerSize) {
      const uint64_t trailer = file_size_ - kTrailerSize;
      const uint64_t from = std::max(trailer, start);
      const uint64_t to = std::min(file_size_, start + kPass);
      if (from < to) {
        std::memset(buffer + (from - start), span_.fill, static_cast<size_t>(to - from));
      }
    }
    return true;
  }

 private:
  PcFileReader& file_;
  const ImageSpan& span_;
  uint64_t file_size_;
};

void Report(const CopyProgress& progress, uint32_t done, uint32_t total) {
  if (progress) progress(done, total);
}

CopyResult Failure(CopyStatus status, int error, uint32_t mb_done, uint32_t mb_total) {
  CopyResult r;
  r.status = status;
  r.error = error;
  r.mb_done = mb_done;
  r.mb_total = mb_total;
  return r;
}

// One pass of what the file holds, in `buffer`: false and the errno on a
// read failure; `bytes` is how many bytes it delivered.
using FilePass =
    std::function<bool(uint32_t index, uint8_t* buffer, size_t& bytes, int& error)>;

// Reads the medium and the file back pass by pass and compares them. With
// `trailer_in_file` the medium's last 5 bytes are compared as the trailer
// the backup wrote over them.
CopyResult Compare(SectorDevice& device, const ImageSpan& span, uint8_t* region,
                   const FilePass& file_pass, bool trailer_in_file,
                   const CopyProgress& progress) {
  const uint32_t total = span.mb_count;
  uint8_t* medium = region;
  uint8_t* file = region + kPass;
  CopyResult result;
  result.mb_total = total;
  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t pos = uint64_t{i} * kPass;
    IoResult r = ReadDeviceFull(device, span.DeviceOffset() + pos, medium, kPass);
    if (!r.ok() || r.bytes < kPass) {
      return Failure(CopyStatus::kMediumReadFailed, r.error, i, total);
    }
    size_t file_bytes = kPass;
    int error = 0;
    if (!file_pass(i, file, file_bytes, error)) {
      return Failure(CopyStatus::kFileReadFailed, error, i, total);
    }
    if (trailer_in_file && span.has_trailer && i + 1 == total) {
      std::memcpy(medium + kPass - kTrailerSize, span.trailer.data(), kTrailerSize);
    }
    if (file_bytes < kPass || std::memcmp(medium, file, kPass) != 0) {
      size_t at = static_cast<size_t>(
          std::mismatch(medium, medium + file_bytes, file).first - medium);
      CopyResult m = Failure(CopyStatus::kMismatch, 0, i, total);
      m.sector = span.first_sector + static_cast<uint32_t>((pos + at) / kSectorSize);
      return m;
    }
    result.mb_done = i + 1;
    Report(progress, i + 1, total);
  }
  return result;
}

}  // namespace

CopyResult BackupToFile(SectorDevice& device, const ImageSpan& span, PcFileWriter& file,
                        std::span<uint8_t> bulk, const CopyProgress& progress) {
  const uint32_t total = span.mb_count;
  uint8_t* buffer = AlignedRegion(bulk, kPass);
  if (buffer == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);

  if (span.file_offset > 0) {
    std::array<uint8_t, kCompleteImageHeader> zeros{};
    const size_t n = std::min<size_t>(zeros.size(), span.file_offset);
    PcFileStatus w = file.WriteAt(0, zeros.data(), n);
    if (!w.ok()) return Failure(CopyStatus::kFileWriteFailed, w.error, 0, total);
  }

  CopyResult ok;
  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t pos = uint64_t{i} * kPass;
    IoResult r = ReadDeviceFull(device, span.DeviceOffset() + pos, buffer, kPass);
    if (!r.ok() || r.bytes < kPass) {
      return Failure(CopyStatus::kMediumReadFailed, r.error, i, total);
    }
    if (span.has_trailer && i + 1 == total) {
      uint8_t* tail = buffer + kPass - kTrailerSize;
      std::memcpy(ok.covered.data(), tail, kTrailerSize);
      bool blank =
          std::all_of(tail, tail + kTrailerSize, [](uint8_t b) { return b == 0xE5; }) ||
          std::all_of(tail, tail + kTrailerSize, [](uint8_t b) { return b == 0; });
      ok.trailer_over_data = !blank;
      std::memcpy(tail, span.trailer.data(), kTrailerSize);
    }
    PcFileStatus w = file.WriteAt(span.file_offset + pos, buffer, kPass);
    if (!w.ok()) return Failure(CopyStatus::kFileWriteFailed, w.error, i, total);
    Report(progress, i + 1, total);
  }
  ok.mb_done = total;
  ok.mb_total = total;
  return ok;
}

CopyResult RestoreFromFile(SectorDevice& device, const ImageSpan& span,
                           const std::string& path, std::span<uint8_t> bulk,
                           const RestoreOptions& options) {
  const uint32_t total = span.mb_count;
  const bool compare = !options.write_all;
  uint8_t* buffer = AlignedRegion(bulk, compare ? 2 * kPass : kPass);
  if (buffer == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  uint8_t* medium = buffer + kPass;  // only when comparing
  std::optional<uint64_t> length = device.Length();
  if (!length || span.DeviceOffset() > *length ||
      span.DataBytes() > *length - span.DeviceOffset()) {
    return Failure(CopyStatus::kDoesNotFit, 0, 0, total);
  }
  PcReaderOpen opened = PcFileReader::Open(path);
  if (!opened.reader) return Failure(CopyStatus::kOpenFailed, opened.error, 0, total);
  const ImageReader reader(*opened.reader, span);
  // A page cached before (by this program or through another path to the
  // same medium) must not pass for the medium's content.
  if (compare) device.DropCache(span.DeviceOffset(), span.DataBytes());

  RestoreTally tally;
  tally.mb_total = total;
  auto result = [&](CopyStatus status, int error) {
    CopyResult r = Failure(status, error, tally.mb_done, total);
    r.mb_written = tally.mb_written;
    r.mb_unchanged = tally.mb_unchanged;
    r.mb_unread = tally.mb_unread;
    return r;
  };
  // A complete image begins with sector 0, where Windows looks for a
  // partition table: its first pass is written last, so that no table stands
  // half written while the rest goes on (Windows would mount it and refuse
  // the writes into it).
  const bool first_last = span.DeviceOffset() == 0 && total > 1;
  for (uint32_t n = 0; n < total; ++n) {
    const uint32_t i = first_last ? (n + 1) % total : n;
    const uint64_t offset = span.DeviceOffset() + uint64_t{i} * kPass;
    int error = 0;
    if (!reader.ReadPass(i, buffer, error)) {
      return result(CopyStatus::kFileReadFailed, error);
    }
    bool write = true;
    bool unread = false;  // what the medium holds is not known: written
    if (compare) {
      IoResult r = ReadDeviceFull(device, offset, medium, kPass);
      unread = !r.ok() || r.bytes < kPass;
      write = unread || std::memcmp(medium, buffer, kPass) != 0;
    }
    if (write) {
      IoResult w = WriteDeviceFull(device, offset, buffer, kPass);
      if (!w.ok() || w.bytes < kPass) {
        return result(CopyStatus::kMediumWriteFailed, w.error);
      }
      ++tally.mb_written;
      if (unread) ++tally.mb_unread;
    } else {
      ++tally.mb_unchanged;
    }
    tally.mb_done = n + 1;
    if (options.progress) options.progress(tally);
  }
  if (int error = device.Flush(); error != 0) {
    return result(CopyStatus::kMediumWriteFailed, error);
  }
  return result(CopyStatus::kOk, 0);
}

CopyResult RestoreFromFile(SectorDevice& device, const ImageSpan& span,
                           const std::string& path, std::span<uint8_t> bulk,
                           const CopyProgress& progress) {
  RestoreOptions options;
  options.write_all = true;
  if (progress) {
    options.progress = [&progress](const RestoreTally& t) {
      progress(t.mb_done, t.mb_total);
    };
  }
  return RestoreFromFile(device, span, path, bulk, options);
}

CopyResult VerifyRestore(SectorDevice& device, const ImageSpan& span,
                         const std::string& path, std::span<uint8_t> bulk,
                         const CopyProgress& progress) {
  const uint32_t total = span.mb_count;
  uint8_t* region = AlignedRegion(bulk, 2 * kPass);
  if (region == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  PcReaderOpen opened = PcFileReader::Open(path);
  if (!opened.reader) return Failure(CopyStatus::kOpenFailed, opened.error, 0, total);
  PcFileReader& file = *opened.reader;
  const ImageReader reader(file, span);
  if (int error = device.Flush(); error != 0) {
    return Failure(CopyStatus::kMediumWriteFailed, error, 0, total);
  }
  device.DropCache(span.DeviceOffset(), span.DataBytes());
  file.DropCache(span.file_offset, span.DataBytes());
  return Compare(
      device, span, region,
      [&](uint32_t index, uint8_t* buffer, size_t& bytes, int& error) {
        bytes = kPass;
        return reader.ReadPass(index, buffer, error);
      },
      /*trailer_in_file=*/false, progress);
}

namespace {

// VerifyBackup on whatever reads the file back: a PcFileWriter or a
// PcFileReader.
template <typename File>
CopyResult VerifyBackupIn(SectorDevice& device, const ImageSpan& span, File& file,
                          std::span<uint8_t> bulk, const CopyProgress& progress) {
  const uint32_t total = span.mb_count;
  uint8_t* region = AlignedRegion(bulk, 2 * kPass);
  if (region == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  if (int error = device.Flush(); error != 0) {
    return Failure(CopyStatus::kMediumWriteFailed, error, 0, total);
  }
  device.DropCache(span.DeviceOffset(), span.DataBytes());
  file.DropCache(span.file_offset, span.DataBytes());
  return Compare(
      device, span, region,
      [&](uint32_t index, uint8_t* buffer, size_t& bytes, int& error) {
        IoResult f =
            file.ReadAt(span.file_offset + uint64_t{index} * kPass, buffer, kPass);
        if (!f.ok()) {
          error = f.error;
          return false;
        }
        bytes = f.bytes;
        return true;
      },
      /*trailer_in_file=*/true, progress);
}

}  // namespace

CopyResult VerifyBackup(SectorDevice& device, const ImageSpan& span, PcFileWriter& file,
                        std::span<uint8_t> bulk, const CopyProgress& progress) {
  return VerifyBackupIn(device, span, file, bulk, progress);
}

CopyResult VerifyBackup(SectorDevice& device, const ImageSpan& span,
                        const std::string& path, std::span<uint8_t> bulk,
                        const CopyProgress& progress) {
  PcReaderOpen opened = PcFileReader::Open(path);
  if (!opened.reader) {
    return Failure(CopyStatus::kOpenFailed, opened.error, 0, span.mb_count);
  }
  return VerifyBackupIn(device, span, *opened.reader, bulk, progress);
}

}  // namespace sektorix
