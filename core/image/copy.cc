#include "core/image/copy.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

#include "core/image/pass_digest.h"

namespace sektorix {
namespace {

constexpr size_t kPass = static_cast<size_t>(kMegabyte);
constexpr size_t kPage = 4096;
// A backup's read-back behind the copy: a pass's pages are refetched from
// the disk this many passes after it was written (its writeback has had that
// long), and checked this many passes after that (the disk has had that long
// to bring them).
constexpr uint32_t kRefetchLag = 4;
// What a restore's comparison reads of a pass first.
constexpr size_t kProbe = 4096;
constexpr uint32_t kCheckLag = 4;

uint64_t Digest(const uint8_t* data, size_t length) { return PassDigest(data, length); }

// The first sector of the span's pass `index` with the byte `at` of it.
uint32_t SectorOf(const ImageSpan& span, uint32_t index, size_t at) {
  return span.first_sector +
         static_cast<uint32_t>((uint64_t{index} * kPass + at) / kSectorSize);
}

// Where two passes first differ (`length` when they do not).
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t length) {
  return static_cast<size_t>(std::mismatch(a, a + length, b).first - a);
}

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

// The image as a restore writes it, one pass at a time: the file's bytes up
// to the length it was recognized with, `fill` behind that length and in
// place of a trailer.
class ImageReader {
 public:
  ImageReader(PcFileReader& file, const ImageSpan& span) : file_(file), span_(span) {}

  // Pass `index` into `buffer`: kOk, kFileReadFailed (errno in `error`), or
  // kFileShort when the file gave fewer bytes than its length promises.
  CopyStatus ReadPass(uint32_t index, uint8_t* buffer, int& error) const {
    const uint64_t start = span_.file_offset + uint64_t{index} * kPass;
    const uint64_t size = span_.image_size;
    const size_t expected =
        start >= size ? 0 : static_cast<size_t>(std::min<uint64_t>(kPass, size - start));
    if (expected > 0) {
      IoResult r = file_.ReadAt(start, buffer, expected);
      if (!r.ok()) {
        error = r.error;
        return CopyStatus::kFileReadFailed;
      }
      if (r.bytes < expected) return CopyStatus::kFileShort;
    }
    if (expected < kPass) std::memset(buffer + expected, span_.fill, kPass - expected);
    if (span_.has_trailer && size >= kTrailerSize) {
      const uint64_t trailer = size - kTrailerSize;
      const uint64_t from = std::max(trailer, start);
      const uint64_t to = std::min(size, start + kPass);
      if (from < to) {
        std::memset(buffer + (from - start), span_.fill, static_cast<size_t>(to - from));
      }
    }
    return CopyStatus::kOk;
  }

 private:
  PcFileReader& file_;
  const ImageSpan& span_;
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

// Reads the medium and the file back pass by pass and compares them; the
// medium's last 5 bytes are compared as the trailer the backup wrote over
// them.
CopyResult Compare(SectorDevice& device, const ImageSpan& span, uint8_t* region,
                   const FilePass& file_pass, const CopyProgress& progress) {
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
    if (span.has_trailer && i + 1 == total) {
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

uint32_t PassDigests::Count() const {
  return static_cast<uint32_t>(std::count(written.begin(), written.end(), true));
}

bool PassDigests::ToCheck(uint32_t pass) const {
  return pass < written.size() && written[pass] &&
         !(pass < read_back.size() && read_back[pass]);
}

uint32_t PassDigests::CountToCheck() const {
  uint32_t n = 0;
  for (uint32_t i = 0; i < written.size(); ++i) n += ToCheck(i) ? 1 : 0;
  return n;
}

CopyResult BackupToFile(SectorDevice& device, const ImageSpan& span, PcFileWriter& file,
                        std::span<uint8_t> bulk, const CopyProgress& progress,
                        PassDigests* digests) {
  const uint32_t total = span.mb_count;
  uint8_t* buffer = AlignedRegion(bulk, digests != nullptr ? 2 * kPass : kPass);
  if (buffer == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  uint8_t* check = buffer + kPass;  // with digests
  if (digests != nullptr) {
    *digests = PassDigests{};
    digests->digest.assign(total, 0);
  }
  // Reading back behind the copy, while the system allows it and what comes
  // back is what was written.
  bool behind = digests != nullptr;
  const auto file_offset = [&span](uint32_t pass) {
    return span.file_offset + uint64_t{pass} * kPass;
  };

  if (span.file_offset > 0) {
    std::array<uint8_t, kCompleteImageHeader> zeros{};
    const size_t n = std::min<size_t>(zeros.size(), span.file_offset);
    PcFileStatus w = file.WriteAt(0, zeros.data(), n);
    if (!w.ok()) return Failure(CopyStatus::kFileWriteFailed, w.error, 0, total);
  }

  CopyResult ok;
  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t pos = uint64_t{i} * kPass;
    if (i + 1 < total) device.Prefetch(span.DeviceOffset() + pos + kPass, kPass);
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
    if (digests != nullptr) digests->digest[i] = Digest(buffer, kPass);
    PcFileStatus w = file.WriteAt(span.file_offset + pos, buffer, kPass);
    if (!w.ok()) return Failure(CopyStatus::kFileWriteFailed, w.error, i, total);
    if (behind) behind = file.StartWriteback(file_offset(i), kPass);
    if (behind && i >= kRefetchLag) {
      // Every pass up to i is written, so the page pass i - kRefetchLag shares
      // with the next one is whole.
      const uint32_t j = i - kRefetchLag;
      behind = file.RefetchFromDisk(file_offset(j), kPass);
      if (behind) digests->refetched_below = file_offset(j + 1);
    }
    if (behind && i >= kRefetchLag + kCheckLag) {
      const uint32_t k = i - kRefetchLag - kCheckLag;
      IoResult f = file.ReadAt(file_offset(k), check, kPass);
      behind = f.ok() && f.bytes == kPass && Digest(check, kPass) == digests->digest[k];
      if (behind) digests->checked = k + 1;  // else VerifyBackupFile names it
    }
    Report(progress, i + 1, total);
  }
  ok.mb_done = total;
  ok.mb_total = total;
  return ok;
}

CopyResult VerifyBackupFile(SectorDevice& device, const ImageSpan& span,
                            PcFileWriter& file, const PassDigests& digests,
                            std::span<uint8_t> bulk, const CopyProgress& progress) {
  const uint32_t total = span.mb_count;
  uint8_t* region = AlignedRegion(bulk, 2 * kPass);
  if (region == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  uint8_t* in_file = region;
  uint8_t* medium = region + kPass;
  auto mismatch = [&](uint32_t index, uint32_t sector) {
    CopyResult m = Failure(CopyStatus::kMismatch, 0, index, total);
    m.sector = sector;
    return m;
  };
  // What the copy refetched from the disk stays; the rest is put there and
  // read from there now.
  const uint64_t from = digests.refetched_below;
  if (from == 0 || !file.RefetchFromDisk(from, span.FileSize() - from)) {
    file.DropCache(0, span.FileSize());
  }
  const uint32_t first = std::min(digests.checked, total);
  const auto report = [&](uint32_t done) {
    Report(progress, done - first, total - first);
  };
  if (span.file_offset > 0) {
    const size_t n = static_cast<size_t>(std::min<uint64_t>(kPass, span.file_offset));
    IoResult h = file.ReadAt(0, in_file, n);
    if (!h.ok()) return Failure(CopyStatus::kFileReadFailed, h.error, 0, total);
    if (h.bytes < n ||
        std::any_of(in_file, in_file + n, [](uint8_t b) { return b != 0; })) {
      return mismatch(0, span.first_sector);
    }
  }
  for (uint32_t i = first; i < total; ++i) {
    IoResult f = file.ReadAt(span.file_offset + uint64_t{i} * kPass, in_file, kPass);
    if (!f.ok()) return Failure(CopyStatus::kFileReadFailed, f.error, i, total);
    if (f.bytes == kPass && i < digests.digest.size() &&
        Digest(in_file, kPass) == digests.digest[i]) {
      report(i + 1);
      continue;
    }
    // The medium names the first differing sector (it is read only here).
    size_t at = f.bytes;
    IoResult r =
        ReadDeviceFull(device, span.DeviceOffset() + uint64_t{i} * kPass, medium, kPass);
    if (r.ok() && r.bytes == kPass) {
      if (span.has_trailer && i + 1 == total) {
        std::memcpy(medium + kPass - kTrailerSize, span.trailer.data(), kTrailerSize);
      }
      at = std::min(at, FirstDifference(medium, in_file, f.bytes));
      if (at == kPass) at = 0;  // the file holds what the medium holds now
    } else if (f.bytes == kPass) {
      at = 0;
    }
    return mismatch(i, SectorOf(span, i, at));
  }
  CopyResult ok;
  ok.mb_done = total;
  ok.mb_total = total;
  return ok;
}

CopyResult RestoreFromFile(SectorDevice& device, const ImageSpan& span,
                           PcFileReader& image, std::span<uint8_t> bulk,
                           const RestoreOptions& options, PassDigests* digests) {
  const uint32_t total = span.mb_count;
  const bool compare = !options.write_all;
  uint8_t* buffer =
      AlignedRegion(bulk, compare || digests != nullptr ? 2 * kPass : kPass);
  if (buffer == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  uint8_t* medium = buffer + kPass;  // when comparing or reading back
  std::optional<uint64_t> length = device.Length();
  if (!length || span.DeviceOffset() > *length ||
      span.DataBytes() > *length - span.DeviceOffset()) {
    return Failure(CopyStatus::kDoesNotFit, 0, 0, total);
  }
  const ImageReader reader(image, span);
  if (digests != nullptr) {
    *digests = PassDigests{};
    digests->digest.assign(total, 0);
    digests->written.assign(total, false);
    digests->read_back.assign(total, false);
  }
  // Reading back behind the writes, while the device allows it and what
  // comes back is what was written: `behind` holds the passes written, in
  // the order written, with the step each was written at; the first
  // `refetched` of them have been refetched from the medium, the first
  // `next` checked.
  bool reading_back = digests != nullptr;
  struct Written {
    uint32_t pass;
    uint32_t step;
  };
  std::vector<Written> behind;
  size_t refetched = 0;
  size_t next = 0;
  uint8_t* check = medium;  // the comparison's buffer is free again by then
  const auto read_back = [&](uint32_t step) {
    while (reading_back && refetched < behind.size() &&
           behind[refetched].step + kRefetchLag <= step) {
      const uint32_t j = behind[refetched++].pass;
      reading_back =
          device.RefetchFromMedium(span.DeviceOffset() + uint64_t{j} * kPass, kPass);
    }
    while (reading_back && next < refetched &&
           behind[next].step + kRefetchLag + kCheckLag <= step) {
      const uint32_t k = behind[next++].pass;
      IoResult r =
          ReadDeviceFull(device, span.DeviceOffset() + uint64_t{k} * kPass, check, kPass);
      reading_back =
          r.ok() && r.bytes == kPass && Digest(check, kPass) == digests->digest[k];
      // A pass that reads back otherwise is left to the check after the copy,
      // which names its sector.
      if (reading_back) digests->read_back[k] = true;
    }
  };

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
    if (CopyStatus read = reader.ReadPass(i, buffer, error); read != CopyStatus::kOk) {
      return result(read, error);
    }
    if (digests != nullptr) digests->digest[i] = Digest(buffer, kPass);
    bool write = true;
    bool unread = false;  // what the medium holds is not known: written
    if (compare) {
      // The pass's first 4 KB first: where they differ, the pass is written
      // without reading the rest (an image wholly unlike the medium costs
      // 4 KB of reading per MB, not 1 MB); where they agree, the rest is read
      // and compared.
      if (i + 1 < total) device.Prefetch(offset + kPass, kProbe);
      IoResult r = ReadDeviceFull(device, offset, medium, kProbe);
      unread = !r.ok() || r.bytes < kProbe;
      write = unread || std::memcmp(medium, buffer, kProbe) != 0;
      if (!write) {
        r = ReadDeviceFull(device, offset + kProbe, medium + kProbe, kPass - kProbe);
        unread = !r.ok() || r.bytes < kPass - kProbe;
        write =
            unread || std::memcmp(medium + kProbe, buffer + kProbe, kPass - kProbe) != 0;
      }
    }
    if (write) {
      IoResult w = WriteDeviceFull(device, offset, buffer, kPass);
      if (digests != nullptr) digests->written[i] = true;  // even partly: read back
      if (!w.ok() || w.bytes < kPass) {
        return result(CopyStatus::kMediumWriteFailed, w.error);
      }
      ++tally.mb_written;
      if (unread) ++tally.mb_unread;
      if (reading_back) {
        reading_back = device.StartWriteback(offset, kPass);
        behind.push_back({i, n});
      }
    } else {
      ++tally.mb_unchanged;
    }
    read_back(n);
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
                           const RestoreOptions& options) {
  PcReaderOpen opened = PcFileReader::Open(path);
  if (!opened.reader) {
    return Failure(CopyStatus::kOpenFailed, opened.error, 0, span.mb_count);
  }
  return RestoreFromFile(device, span, *opened.reader, bulk, options);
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

CopyResult VerifyWrittenPasses(SectorDevice& device, const ImageSpan& span,
                               const PassDigests& digests, PcFileReader* image,
                               std::span<uint8_t> bulk, const CopyProgress& progress) {
  const uint32_t total = digests.CountToCheck();
  uint8_t* region = AlignedRegion(bulk, 2 * kPass);
  if (region == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  uint8_t* medium = region;
  uint8_t* from_image = region + kPass;
  if (int error = device.Flush(); error != 0) {
    return Failure(CopyStatus::kMediumWriteFailed, error, 0, total);
  }
  device.DropCache(span.DeviceOffset(), span.DataBytes());
  uint32_t done = 0;
  const uint32_t passes =
      std::min<uint32_t>(span.mb_count, static_cast<uint32_t>(digests.written.size()));
  // The next pass to read back, read ahead.
  const auto next_written = [&](uint32_t from) {
    while (from < passes && !digests.ToCheck(from)) ++from;
    return from;
  };
  for (uint32_t i = next_written(0); i < passes; i = next_written(i + 1)) {
    if (const uint32_t next = next_written(i + 1); next < passes) {
      device.Prefetch(span.DeviceOffset() + uint64_t{next} * kPass, kPass);
    }
    IoResult r =
        ReadDeviceFull(device, span.DeviceOffset() + uint64_t{i} * kPass, medium, kPass);
    if (!r.ok() || r.bytes < kPass) {
      return Failure(CopyStatus::kMediumReadFailed, r.error, done, total);
    }
    const uint64_t expected = i < digests.digest.size() ? digests.digest[i] : 0;
    if (Digest(medium, kPass) != expected) {
      // The image names the first differing sector, if it still reads as
      // it did.
      size_t at = 0;
      int error = 0;
      if (image != nullptr &&
          ImageReader(*image, span).ReadPass(i, from_image, error) == CopyStatus::kOk &&
          Digest(from_image, kPass) == expected) {
        at = FirstDifference(medium, from_image, kPass);
        if (at == kPass) at = 0;
      }
      CopyResult m = Failure(CopyStatus::kMismatch, 0, done, total);
      m.sector = SectorOf(span, i, at);
      return m;
    }
    ++done;
    Report(progress, done, total);
  }
  CopyResult ok;
  ok.mb_done = done;
  ok.mb_total = total;
  return ok;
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
      progress);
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
