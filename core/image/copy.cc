#include "core/image/copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>

#include "core/device/posix_io.h"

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

// An existing regular file opened for reading, its size in `size`; -errno
// otherwise.
int OpenImageForReading(const std::string& path, uint64_t& size) {
  int fd = OpenNoBlock(path, O_RDONLY);
  if (fd < 0) return fd;
  struct stat st {};
  int error = 0;
  if (fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = EINVAL;
  }
  if (error != 0) {
    close(fd);
    return -error;
  }
  size = static_cast<uint64_t>(st.st_size);
  return fd;
}

// The image as a restore writes it, one pass at a time: the file's bytes, the
// rest of a pass behind the end of the file `fill`, and `fill` in place of a
// trailer.
class ImageReader {
 public:
  ImageReader(int fd, const ImageSpan& span, uint64_t file_size)
      : fd_(fd), span_(span), file_size_(file_size) {}

  // Pass `index` into `buffer`; false (errno in `error`) when the read fails.
  bool ReadPass(uint32_t index, uint8_t* buffer, int& error) const {
    const uint64_t start = span_.file_offset + uint64_t{index} * kPass;
    IoResult r = PreadFull(fd_, start, buffer, kPass);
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
  int fd_;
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

enum class VerifyMode { kRestore, kBackup };

CopyResult Compare(SectorDevice& device, const ImageSpan& span, const std::string& path,
                   std::span<uint8_t> bulk, const CopyProgress& progress,
                   VerifyMode mode) {
  const uint32_t total = span.mb_count;
  uint8_t* region = AlignedRegion(bulk, 2 * kPass);
  if (region == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  uint64_t file_size = 0;
  int fd = OpenImageForReading(path, file_size);
  if (fd < 0) return Failure(CopyStatus::kOpenFailed, -fd, 0, total);
  const ImageReader reader(fd, span, file_size);

  if (int error = device.Flush(); error != 0) {
    close(fd);
    return Failure(CopyStatus::kMediumWriteFailed, error, 0, total);
  }
  device.DropCache(span.DeviceOffset(), span.DataBytes());
  DropFdCache(fd, span.file_offset, span.DataBytes());

  uint8_t* medium = region;
  uint8_t* file = region + kPass;
  CopyResult result;
  result.mb_total = total;
  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t pos = uint64_t{i} * kPass;
    IoResult r = ReadDeviceFull(device, span.DeviceOffset() + pos, medium, kPass);
    if (!r.ok() || r.bytes < kPass) {
      close(fd);
      return Failure(CopyStatus::kMediumReadFailed, r.error, i, total);
    }
    size_t file_bytes = kPass;
    if (mode == VerifyMode::kRestore) {
      int error = 0;
      if (!reader.ReadPass(i, file, error)) {
        close(fd);
        return Failure(CopyStatus::kFileReadFailed, error, i, total);
      }
    } else {
      IoResult f = PreadFull(fd, span.file_offset + pos, file, kPass);
      if (!f.ok()) {
        close(fd);
        return Failure(CopyStatus::kFileReadFailed, f.error, i, total);
      }
      file_bytes = f.bytes;
      // The backup file holds the trailer over the medium's last 5 bytes.
      if (span.has_trailer && i + 1 == total) {
        std::memcpy(medium + kPass - kTrailerSize, span.trailer.data(), kTrailerSize);
      }
    }
    if (file_bytes < kPass || std::memcmp(medium, file, kPass) != 0) {
      size_t at = static_cast<size_t>(
          std::mismatch(medium, medium + file_bytes, file).first - medium);
      close(fd);
      CopyResult m = Failure(CopyStatus::kMismatch, 0, i, total);
      m.sector = span.first_sector + static_cast<uint32_t>((pos + at) / kSectorSize);
      return m;
    }
    result.mb_done = i + 1;
    Report(progress, i + 1, total);
  }
  close(fd);
  return result;
}

}  // namespace

CopyResult BackupToFile(SectorDevice& device, const ImageSpan& span,
                        const std::string& path, std::span<uint8_t> bulk,
                        const CopyProgress& progress) {
  const uint32_t total = span.mb_count;
  uint8_t* buffer = AlignedRegion(bulk, kPass);
  if (buffer == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);

  // O_NONBLOCK keeps a FIFO without a reader from blocking the open.
  int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return Failure(CopyStatus::kCreateFailed, errno, 0, total);
  struct stat st {};
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    // Not a file of ours: leave whatever it is in place.
    close(fd);
    return Failure(CopyStatus::kCreateFailed, EINVAL, 0, total);
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);

  auto fail = [&](CopyStatus status, int error, uint32_t done) {
    close(fd);
    unlink(path.c_str());
    return Failure(status, error, done, total);
  };

  if (span.file_offset > 0) {
    std::array<uint8_t, kCompleteImageHeader> zeros{};
    IoResult w =
        PwriteFull(fd, 0, zeros.data(), std::min<size_t>(zeros.size(), span.file_offset));
    if (!w.ok() || w.bytes < std::min<size_t>(zeros.size(), span.file_offset)) {
      return fail(CopyStatus::kFileWriteFailed, w.error, 0);
    }
  }

  CopyResult ok;
  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t pos = uint64_t{i} * kPass;
    IoResult r = ReadDeviceFull(device, span.DeviceOffset() + pos, buffer, kPass);
    if (!r.ok() || r.bytes < kPass) {
      return fail(CopyStatus::kMediumReadFailed, r.error, i);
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
    IoResult w = PwriteFull(fd, span.file_offset + pos, buffer, kPass);
    if (!w.ok() || w.bytes < kPass) {
      return fail(CopyStatus::kFileWriteFailed, w.error, i);
    }
    Report(progress, i + 1, total);
  }

  if (int error = SyncFd(fd); error != 0) {
    return fail(CopyStatus::kFileWriteFailed, error, total);
  }
  if (close(fd) != 0) {
    int error = errno;
    unlink(path.c_str());
    return Failure(CopyStatus::kFileWriteFailed, error, total, total);
  }
  ok.mb_done = total;
  ok.mb_total = total;
  return ok;
}

CopyResult RestoreFromFile(SectorDevice& device, const ImageSpan& span,
                           const std::string& path, std::span<uint8_t> bulk,
                           const CopyProgress& progress) {
  const uint32_t total = span.mb_count;
  uint8_t* buffer = AlignedRegion(bulk, kPass);
  if (buffer == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  std::optional<uint64_t> length = device.Length();
  if (!length || span.DeviceOffset() > *length ||
      span.DataBytes() > *length - span.DeviceOffset()) {
    return Failure(CopyStatus::kDoesNotFit, 0, 0, total);
  }
  uint64_t file_size = 0;
  int fd = OpenImageForReading(path, file_size);
  if (fd < 0) return Failure(CopyStatus::kOpenFailed, -fd, 0, total);
  const ImageReader reader(fd, span, file_size);

  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t pos = uint64_t{i} * kPass;
    int error = 0;
    if (!reader.ReadPass(i, buffer, error)) {
      close(fd);
      return Failure(CopyStatus::kFileReadFailed, error, i, total);
    }
    IoResult w = WriteDeviceFull(device, span.DeviceOffset() + pos, buffer, kPass);
    if (!w.ok() || w.bytes < kPass) {
      close(fd);
      return Failure(CopyStatus::kMediumWriteFailed, w.error, i, total);
    }
    Report(progress, i + 1, total);
  }
  close(fd);
  if (int error = device.Flush(); error != 0) {
    return Failure(CopyStatus::kMediumWriteFailed, error, total, total);
  }
  CopyResult ok;
  ok.mb_done = total;
  ok.mb_total = total;
  return ok;
}

CopyResult VerifyRestore(SectorDevice& device, const ImageSpan& span,
                         const std::string& path, std::span<uint8_t> bulk,
                         const CopyProgress& progress) {
  return Compare(device, span, path, bulk, progress, VerifyMode::kRestore);
}

CopyResult VerifyBackup(SectorDevice& device, const ImageSpan& span,
                        const std::string& path, std::span<uint8_t> bulk,
                        const CopyProgress& progress) {
  return Compare(device, span, path, bulk, progress, VerifyMode::kBackup);
}

}  // namespace sektorix
