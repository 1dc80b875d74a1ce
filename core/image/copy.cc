#include "core/image/copy.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/image/pass_digest.h"

namespace sektorix {
namespace {

constexpr size_t kPass = static_cast<size_t>(kMegabyte);
constexpr size_t kPage = 4096;
// What a restore's comparison reads of a pass first.
constexpr size_t kProbe = 4096;
// How many passes ahead of the comparison its first 4 KB are asked for.
constexpr uint32_t kProbeAhead = 8;

// The room the read-back behind a copy needs beside the copy's own passes:
// a pass with a unit of room on either side; it reads runs of up to
// kLongestRun passes where the bulk buffer has room for them.
constexpr size_t kBehindRoom = kPass + 2 * kDirectUnit;
constexpr uint32_t kLongestRun = 8;
// The passes a backup reads ahead of its writes, at most, and in one read.
constexpr uint32_t kAheadSlots = 8;
constexpr uint32_t kAheadRun = 4;

uint64_t Digest(const uint8_t* data, size_t length) { return PassDigest(data, length); }

// Reads the passes a copy wrote back from the medium or the disk while the
// copy goes on, in the order written, on two threads of its own: one calls
// `start` for every pass as soon as it is written (to start putting it on
// the disk) and `refetch` (when given) kRefetchLag passes behind the copy
// (the disk has had that long to take it; false: it cannot, and the passes
// from there on are not read back); the other calls `check` for runs
// of up to `run` consecutive passes kCheckLag passes behind that (the disk
// has had that long to bring them), and for all the rest after Finish. A run
// is longer where the checks fall behind, so that more of the disk's work is
// under way at once. The first check that fails ends the refetching and the
// checking; the passes left are the check's after the copy. Destroyed
// before Finish (the copy failed), it stops after the calls under way.
class ReadBehind {
 public:
  using Step = std::function<void(uint32_t pass)>;
  using Refetch = std::function<bool(uint32_t pass)>;
  using Check = std::function<bool(uint32_t first, uint32_t count)>;
  static constexpr size_t kRefetchLag = 4;
  static constexpr size_t kCheckLag = 4;

  ReadBehind(Step start, Refetch refetch, Check check, uint32_t run)
      : start_(std::move(start)),
        refetch_(std::move(refetch)),
        check_(std::move(check)),
        run_(std::max<uint32_t>(run, 1)),
        writer_([this] { RunWriteback(); }),
        checker_([this] { RunChecks(); }) {}
  ~ReadBehind() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    Join();
  }
  ReadBehind(const ReadBehind&) = delete;
  ReadBehind& operator=(const ReadBehind&) = delete;

  void Written(uint32_t pass) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      written_.push_back(pass);
    }
    changed_.notify_all();
  }
  // Every pass is written: reads back the rest and returns when done.
  void Finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    changed_.notify_all();
    Join();
  }

 private:
  void Join() {
    if (writer_.joinable()) writer_.join();
    if (checker_.joinable()) checker_.join();
  }

  // The writeback thread: starts, and refetches while checking.
  void RunWriteback() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      bool refetch = false;
      changed_.wait(lock, [&] {
        if (stop_ || started_ < written_.size()) return true;
        refetch = refetch_ && refetching_ && checking_ && refetched_ < started_ &&
                  (finished_ || refetched_ + kRefetchLag < written_.size());
        return refetch || finished_;
      });
      if (stop_) return;
      if (started_ < written_.size()) {
        const uint32_t pass = written_[started_];
        lock.unlock();
        start_(pass);
        lock.lock();
        ++started_;
      } else if (refetch) {
        const uint32_t pass = written_[refetched_];
        lock.unlock();
        const bool ok = refetch_(pass);
        lock.lock();
        if (ok) {
          ++refetched_;
        } else {
          refetching_ = false;
        }
      } else {
        return;  // finished: every pass started and refetched
      }
      changed_.notify_all();
    }
  }

  // The checking thread.
  void RunChecks() {
    const size_t lag = refetch_ ? kRefetchLag + kCheckLag : kCheckLag;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      uint32_t count = 0;
      changed_.wait(lock, [&] {
        if (stop_ || !checking_) return true;
        const size_t ready = refetch_ ? refetched_ : started_;
        count = 0;
        while (checked_ + count < ready && count < run_ &&
               (finished_ || checked_ + count + lag < written_.size()) &&
               written_[checked_ + count] == written_[checked_] + count) {
          ++count;
        }
        // Nothing more comes: every pass is checked, or refetching ended
        // and every pass refetched is.
        const bool rest = finished_ && refetch_ && !refetching_;
        return count > 0 || (finished_ && checked_ == written_.size()) ||
               (rest && checked_ == ready);
      });
      if (stop_ || !checking_ || count == 0) return;
      const uint32_t first = written_[checked_];
      checked_ += count;
      lock.unlock();
      const bool ok = check_(first, count);
      lock.lock();
      if (!ok) {
        checking_ = false;
        changed_.notify_all();
      }
    }
  }

  Step start_;
  Refetch refetch_;
  Check check_;
  uint32_t run_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<uint32_t> written_;
  size_t started_ = 0;
  size_t refetched_ = 0;
  size_t checked_ = 0;
  bool checking_ = true;
  bool refetching_ = true;
  bool finished_ = false;
  bool stop_ = false;
  // Last: they start when the rest is set up.
  std::thread writer_;
  std::thread checker_;
};

// Reads the passes of a copy ahead of it on a thread of its own, into a
// ring of `slots` passes at `ring`: pass i goes to slot i % slots once the
// copy has released the pass that held it, in runs of up to `run`
// consecutive passes. `read` reads a run and tells whether it brought it
// whole; the first run it does not ends the reading ahead, and the copy
// reads that pass and the rest itself (Take), where a failure is found and
// told as ever. Destroyed before the end, it stops after the read under
// way.
class ReadAhead {
 public:
  using Read = std::function<bool(uint32_t first, uint32_t count, uint8_t* buffer)>;

  ReadAhead(Read read, uint8_t* ring, uint32_t slots, uint32_t run, uint32_t total)
      : read_(std::move(read)),
        ring_(ring),
        slots_(std::max<uint32_t>(slots, 1)),
        run_(std::clamp<uint32_t>(run, 1, slots_)),
        total_(total),
        thread_([this] { Run(); }) {}
  ~ReadAhead() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    changed_.notify_all();
    thread_.join();
  }
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  // Waits for pass `pass` (the passes are taken in order) and returns its
  // slot; `read` tells whether the pass is in it, or is for the copy to
  // read there (the reading ahead has ended).
  uint8_t* Take(uint32_t pass, bool& read) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return read_up_to_ > pass || ended_; });
    read = pass < read_up_to_;
    return Slot(pass);
  }
  // The copy is done with pass `pass`: its slot is free for the next.
  void Release(uint32_t pass) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      released_ = pass + 1;
    }
    changed_.notify_all();
  }

 private:
  uint8_t* Slot(uint32_t pass) const { return ring_ + size_t{pass % slots_} * kPass; }

  void Run() {
    uint32_t first = 0;
    while (first < total_) {
      // A run ends at the end of the ring.
      const uint32_t count = std::min({run_, total_ - first, slots_ - first % slots_});
      {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stop_ || first + count <= released_ + slots_; });
        if (stop_) return;
      }
      const bool whole = read_(first, count, Slot(first));
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (whole) read_up_to_ = first + count;
        ended_ = !whole;
      }
      changed_.notify_all();
      if (!whole) return;
      first += count;
    }
  }

  Read read_;
  uint8_t* ring_;
  uint32_t slots_;
  uint32_t run_;
  uint32_t total_;
  std::mutex mutex_;
  std::condition_variable changed_;
  uint32_t read_up_to_ = 0;  // passes read whole
  uint32_t released_ = 0;    // passes the copy is done with
  bool ended_ = false;       // read_up_to_ is as far as it goes
  bool stop_ = false;
  std::thread thread_;  // last: starts when the rest is set up
};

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
  // The outer modulo turns a full page into 0 for an address already aligned. An address 4,000
  // bytes into a page gives (4096 - 4000) % 4096 = 96 bytes to skip.
  size_t skip = (kPage - address % kPage) % kPage;
  // The first test keeps the subtraction in the second from wrapping below zero. An unaligned
  // buffer loses up to 4,095 bytes here, so one of exactly `needed` bytes is refused unless it
  // starts on a page.
  if (bulk.size() < skip || bulk.size() - skip < needed) return nullptr;
  return bulk.data() + skip;
}

// The longest run the read-back can take in the bulk buffer behind `used`
// bytes of the aligned region at `region`.
uint32_t RunRoom(std::span<uint8_t> bulk, const uint8_t* region, size_t used) {
  const size_t rest = static_cast<size_t>(bulk.data() + bulk.size() - region) - used;
  const size_t passes = rest < 2 * kDirectUnit ? 0 : (rest - 2 * kDirectUnit) / kPass;
  return static_cast<uint32_t>(std::min<size_t>(passes, kLongestRun));
}

// Moves a whole pass, repeating short transfers until the device moves
// nothing more. Returns the bytes moved and the errno of a failure.
IoResult ReadDeviceFull(SectorDevice& device, uint64_t offset, uint8_t* buffer,
                        size_t length) {
  size_t done = 0;
  while (done < length) {
    IoResult r = device.Read(offset + done, buffer + done, length - done);
    if (!r.ok()) return {done, r.error};
    // A transfer of 0 bytes without an error would repeat forever. The caller sees this end as
    // fewer bytes than asked with error 0, so it has to test the count as well as ok().
    if (r.bytes == 0) break;
    done += r.bytes;
  }
  return {done, 0};
}

// The counterpart of ReadDeviceFull with the same contract: a short count with error 0 means that
// the device took no more.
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

// The callback may be empty, and calling an empty std::function throws.
void Report(const CopyProgress& progress, uint32_t done, uint32_t total) {
  if (progress) progress(done, total);
}

// `mb_done` counts the passes finished before the failure, which is also the index of the pass
// that failed.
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
  const size_t behind_room = digests != nullptr ? kBehindRoom : 0;
  uint8_t* ring = AlignedRegion(bulk, kPass + behind_room);
  if (ring == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  // The medium is read a few passes ahead, into a ring of passes; the
  // read-back behind the copy takes what is left.
  const uint32_t slots =
      std::clamp<uint32_t>(RunRoom(bulk, ring, behind_room), 1, kAheadSlots);
  if (digests != nullptr) {
    *digests = PassDigests{};
    digests->digest.assign(total, 0);
  }
  const auto file_offset = [&span](uint32_t pass) {
    return span.file_offset + uint64_t{pass} * kPass;
  };

  if (span.file_offset > 0) {
    std::array<uint8_t, kCompleteImageHeader> zeros{};
    const size_t n = std::min<size_t>(zeros.size(), span.file_offset);
    PcFileStatus w = file.WriteAt(0, zeros.data(), n);
    if (!w.ok()) return Failure(CopyStatus::kFileWriteFailed, w.error, 0, total);
  }

  // Reading the file back behind the copy, on a thread of its own: each
  // pass put on the disk as soon as it is written, its pages dropped and
  // read from the disk again a few passes later (when every pass up to it
  // is written, so that the page it shares with the next one is whole), and
  // checked against its digest a few passes after that. The first pass that
  // cannot be read so, or reads back otherwise, ends it; VerifyBackupFile
  // checks the rest.
  uint8_t* check = ring + slots * kPass;
  uint32_t checked = 0;
  uint64_t refetched_below = 0;
  std::optional<ReadBehind> behind;
  if (digests != nullptr) {
    behind.emplace(
        [&file, file_offset, total](uint32_t pass) {
          // Up to the page this pass shares with the next one, which the
          // copy is about to write into (a page under writeback would make
          // it wait): that page goes with the next pass.
          const uint64_t from = file_offset(pass) / kPage * kPage;
          const uint64_t to = pass + 1 == total ? file_offset(total)
                                                : file_offset(pass + 1) / kPage * kPage;
          file.StartWriteback(from, to - from);
        },
        [&](uint32_t pass) {
          if (!file.RefetchFromDisk(file_offset(pass), kPass)) return false;
          refetched_below = file_offset(pass + 1);
          return true;
        },
        [&](uint32_t first, uint32_t count) {
          IoResult f = file.ReadAt(file_offset(first), check, count * kPass);
          for (uint32_t j = 0; j < count; ++j) {
            if (f.ok() && f.bytes >= (j + 1) * kPass &&
                Digest(check + j * kPass, kPass) == digests->digest[first + j]) {
              checked = first + j + 1;
            } else {
              return false;
            }
          }
          return true;
        },
        RunRoom(bulk, ring, slots * kPass));
  }

  // Ahead of the copy where the device reads past its cache (what the
  // medium holds, and none of its pages kept), in runs of several passes so
  // that the medium has several requests at once. Only such reads run on
  // the thread: where the device cannot (Windows, a medium in memory), or a
  // read fails, the copy reads through Read as ever, on its own thread.
  const bool direct = span.DeviceOffset() % kDirectUnit == 0;
  ReadAhead ahead(
      [&device, &span, direct](uint32_t first, uint32_t count, uint8_t* into) {
        if (!direct) return false;
        IoResult r = device.ReadFromMedium(span.DeviceOffset() + uint64_t{first} * kPass,
                                           into, count * kPass);
        return r.ok() && r.bytes == count * kPass;
      },
      ring, slots, kAheadRun, total);
  CopyResult ok;
  for (uint32_t i = 0; i < total; ++i) {
    const uint64_t pos = uint64_t{i} * kPass;
    bool read = false;
    uint8_t* buffer = ahead.Take(i, read);
    if (!read) {
      IoResult r = ReadDeviceFull(device, span.DeviceOffset() + pos, buffer, kPass);
      if (!r.ok() || r.bytes < kPass) {
        return Failure(CopyStatus::kMediumReadFailed, r.error, i, total);
      }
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
    ahead.Release(i);
    if (behind) behind->Written(i);
    Report(progress, i + 1, total);
  }
  if (behind) {
    behind->Finish();
    digests->checked = checked;
    digests->refetched_below = refetched_below;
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
  const size_t own = compare ? 2 * kPass : kPass;
  uint8_t* buffer = AlignedRegion(bulk, digests != nullptr ? own + kBehindRoom : own);
  if (buffer == nullptr) return Failure(CopyStatus::kBadBuffer, EINVAL, 0, total);
  uint8_t* medium = buffer + kPass;  // when comparing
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
  // Reading back behind the writes, on a thread of its own, while the
  // device allows it and what comes back is what was written (a pass that
  // reads back otherwise is left to the check after the copy, which names
  // its sector). `read_back` is the thread's until Finish.
  const auto device_offset = [&span](uint32_t pass) {
    return span.DeviceOffset() + uint64_t{pass} * kPass;
  };
  uint8_t* check = buffer + own + span.DeviceOffset() % kDirectUnit;
  std::vector<uint32_t> read_back;
  std::optional<ReadBehind> behind;
  if (digests != nullptr) {
    behind.emplace(
        [&device, device_offset](uint32_t pass) {
          device.StartWriteback(device_offset(pass), kPass);
        },
        nullptr,
        [&](uint32_t first, uint32_t count) {
          IoResult r = device.ReadFromMedium(device_offset(first), check, count * kPass);
          for (uint32_t j = 0; j < count; ++j) {
            if (!r.ok() || r.bytes < (j + 1) * kPass ||
                Digest(check + j * kPass, kPass) != digests->digest[first + j]) {
              return false;
            }
            read_back.push_back(first + j);
          }
          return true;
        },
        RunRoom(bulk, buffer, own));
  }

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
  uint32_t probed = 0;     // the comparison has asked for the passes up to it
  bool differing = false;  // the last pass compared differed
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
      // Where the passes differ, the first 4 KB of several passes ahead
      // are asked for, so that the next ones are there when needed; where
      // they agree, only the next pass's (the reading of whole passes runs
      // ahead on its own, which more requests in between would disturb).
      const uint32_t ahead = std::min(total - 1, n + (differing ? kProbeAhead : 1));
      for (; probed < ahead; ++probed) {
        const uint32_t m = probed + 1;
        device.Prefetch(device_offset(first_last ? (m + 1) % total : m), kProbe);
      }
      IoResult r = ReadDeviceFull(device, offset, medium, kProbe);
      unread = !r.ok() || r.bytes < kProbe;
      write = unread || std::memcmp(medium, buffer, kProbe) != 0;
      if (!write) {
        r = ReadDeviceFull(device, offset + kProbe, medium + kProbe, kPass - kProbe);
        unread = !r.ok() || r.bytes < kPass - kProbe;
        write =
            unread || std::memcmp(medium + kProbe, buffer + kProbe, kPass - kProbe) != 0;
      }
      differing = write;
    }
    if (write) {
      IoResult w = WriteDeviceFull(device, offset, buffer, kPass);
      if (digests != nullptr) digests->written[i] = true;  // even partly: read back
      if (!w.ok() || w.bytes < kPass) {
        return result(CopyStatus::kMediumWriteFailed, w.error);
      }
      ++tally.mb_written;
      if (unread) ++tally.mb_unread;
      if (behind) behind->Written(i);
    } else {
      ++tally.mb_unchanged;
    }
    tally.mb_done = n + 1;
    if (options.progress) options.progress(tally);
  }
  if (behind) {
    behind->Finish();
    for (uint32_t pass : read_back) digests->read_back[pass] = true;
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
    // Holds the caller's callback by reference, which is enough because `options` does not outlive
    // this call.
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
  if (total > 0) device.DropCache(span.DeviceOffset(), span.DataBytes());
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

// Reads back through the writer that is still open, so the check can run before the caller commits
// the file.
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
