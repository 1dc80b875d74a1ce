// The copies between the medium and an LCI file: backup, restore and the
// checks after either. They move 1 MB per pass through the caller's
// BulkBuffer, report progress through a callback and return a result; they
// never show anything.
//
// Each copy takes a digest of every pass it moves (XXH3, 64 bits), so that
// its check reads back only what it wrote, once, and compares digests: a
// backup reads the medium once and its file back once; a restore reads the
// image once and the medium where it wrote.
//
// Usage:
//   ImageSpan span = BackupSpan(target, geometry, capacity_mb);      // lci.h
//   PcWriterCreate file = PcFileWriter::Create(path);                // pc_files.h
//   PassDigests digests;
//   CopyResult r = BackupToFile(device, span, *file.writer, bulk, progress, &digests);
//   if (r.ok()) r = VerifyBackupFile(device, span, *file.writer, digests, bulk);
//   // (or, reading the medium a second time: VerifyBackup(device, span, ...))
//   if (r.ok()) ... file.writer->Commit(): only now is the backup under `path`
//
//   PcReaderOpen image = PcFileReader::Open(path);   // the one opening of the image
//   ImageRecognition rec = RecognizeImage(*image.reader, ...);        // lci.h
//   ImageSpan span = RestoreSpanFor(target, geometry, rec);  // holds rec.size
//   RestoreOptions options;         // writes only the megabytes that differ,
//   options.write_all = write_all;  // or every megabyte (the user asked so)
//   options.progress = [&](const RestoreTally& t) {
//     ... t.mb_done of t.mb_total passes; t.mb_written written, t.mb_unchanged skipped
//   };
//   PassDigests written;
//   CopyResult r = RestoreFromFile(device, span, *image.reader, bulk, options, &written);
//   if (r.status == CopyStatus::kDoesNotFit) ... "Image passt nicht"
//   ... r.mb_written MB written, r.mb_unchanged MB unchanged (also after a failure)
//   if (r.ok() && written.Count() > 0)
//     r = VerifyWrittenPasses(device, span, written, image.reader.get(), bulk, progress);
#ifndef SEKTORIX_CORE_IMAGE_COPY_H_
#define SEKTORIX_CORE_IMAGE_COPY_H_

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "core/device/pc_files.h"
#include "core/device/sector_device.h"
#include "core/image/lci.h"

namespace sektorix {

// Called after every megabyte: mb_done of mb_total passes finished.
using CopyProgress = std::function<void(uint32_t mb_done, uint32_t mb_total)>;

enum class CopyStatus : uint8_t {
  kOk,
  kBadBuffer,     // the bulk buffer is too small (1 MB; 2 MB to verify or to
                  // restore comparing)
  kCreateFailed,  // backup file not created ("Kann Image-Datei nicht schreiben";
                  // PcFileWriter::Create is the caller's)
  kOpenFailed,    // image file not opened, or not a regular file
  kMediumReadFailed,
  kMediumWriteFailed,  // includes a failed flush at the end of a restore
  kFileReadFailed,
  // Restore: the image file ended before the length it was recognized with
  // (it shrank meanwhile); nothing of that pass or behind it was written.
  kFileShort,
  kFileWriteFailed,  // includes a failed fsync or close of the backup file
  kDoesNotFit,       // the restore would run past the end of the medium; for a
                     // complete image this is size / 1 MB > CapacityMB
  kMismatch,         // verification: medium and file differ
};

// The digests of the passes a copy moved, in pass order: of the bytes as
// they went into the file (a backup: the trailer over the last 5) or onto
// the medium (a restore: the fill where it stands). A restore also marks
// the passes it wrote; only those are read back.
struct PassDigests {
  std::vector<uint64_t> digest;
  std::vector<bool> written;
  // Restore: the passes written that the copy read back from the medium
  // behind its writes and found as written; the check after the copy reads
  // the others.
  std::vector<bool> read_back;
  // Backup: the passes at the front that the copy read back from the disk
  // behind its writes and found as written, and the file offset below which
  // the file's pages were dropped and read from the disk again; the check
  // after the copy reads the rest.
  uint32_t checked = 0;
  uint64_t refetched_below = 0;
  // The passes marked written.
  uint32_t Count() const;
  // Restore: whether the check after the copy reads pass `pass` (written,
  // not read back behind the writes), and how many it reads.
  bool ToCheck(uint32_t pass) const;
  uint32_t CountToCheck() const;
};

struct CopyResult {
  CopyStatus status = CopyStatus::kOk;
  int error = 0;  // errno of the failing call; 0 for a short transfer
  // Whole megabytes finished; a failure lies in MB mb_done (in a restore from
  // sector 0 on, which writes its first MB last, in MB (mb_done + 1) % mb_total).
  uint32_t mb_done = 0;
  uint32_t mb_total = 0;
  uint32_t sector = 0;  // kMismatch: the first differing sector of the medium
  // Restore: the passes written, and those not written because the medium
  // already held them; on a failure the counts up to it. mb_unread: of the
  // written, those whose comparison read failed (written without comparing).
  uint32_t mb_written = 0;
  uint32_t mb_unchanged = 0;
  uint32_t mb_unread = 0;
  // Backup with a trailer: the medium's 5 bytes the trailer lies over in the
  // file, and whether they held anything but a blank fill (all 0xE5 or all
  // 0x00). Such bytes come back as the trailer after a restore.
  std::array<uint8_t, kTrailerSize> covered{};
  bool trailer_over_data = false;
  bool ok() const { return status == CopyStatus::kOk; }
};

// Copies the span into the new file: the 256 zero bytes of a complete image,
// then mb_count megabytes from the medium, the trailer over the last 5
// bytes; with `digests`, the digest of every pass as written. The file is
// neither committed nor removed here: without its Commit (after the
// verification) it never appears under its name. The medium is read a pass
// ahead (SectorDevice::Prefetch). With `digests`, and where the system
// allows it (PcFileWriter::RefetchFromDisk), the file is read back behind
// the copy: each pass put on the disk as soon as it is written, its pages
// dropped and read from the disk again a few passes later, and checked
// against its digest a few passes after that, so that reading it back
// overlaps the copy; VerifyBackupFile checks what is left. Needs 2 MB of
// bulk buffer with `digests`, else 1 MB.
CopyResult BackupToFile(SectorDevice& device, const ImageSpan& span, PcFileWriter& file,
                        std::span<uint8_t> bulk, const CopyProgress& progress = {},
                        PassDigests* digests = nullptr);

// The check of a backup that does not read the medium again: the file's
// data are flushed and their cached pages dropped (PcFileWriter::DropCache;
// on Windows the file is read through an unbuffered handle; only the part
// the copy did not refetch from the disk), then every pass the copy did not
// check yet is read back and compared with its digest, and the 256 leading
// bytes of a complete image with zeros. Progress counts the passes left. Only where a
// pass differs is the medium read, to name the first differing sector (kMismatch). Needs
// 2 MB of bulk buffer.
CopyResult VerifyBackupFile(SectorDevice& device, const ImageSpan& span,
                            PcFileWriter& file, const PassDigests& digests,
                            std::span<uint8_t> bulk, const CopyProgress& progress = {});

// How far a restore has come, after each pass.
struct RestoreTally {
  uint32_t mb_done = 0;  // passes finished
  uint32_t mb_total = 0;
  uint32_t mb_written = 0;    // written onto the medium
  uint32_t mb_unchanged = 0;  // the medium held them already: not written
  uint32_t mb_unread = 0;     // of mb_written: the comparison read failed
};
using RestoreProgress = std::function<void(const RestoreTally& tally)>;

// Passed by name (RestoreOptions{} rather than a bare {}, which would also
// match the CopyProgress overload).
struct RestoreOptions {
  // Every pass is written, without reading the medium first.
  bool write_all = false;
  // Called after every pass.
  RestoreProgress progress;
};

// Writes mb_count megabytes from the image (from span.file_offset) onto the
// medium at span.first_sector, reading the file once; a span from sector 0
// on writes its first MB last (where a partition table would be). The file is held to
// span.image_size, the length it was recognized with: bytes behind it are
// never read, and where the image legitimately ends early (a short image)
// the rest of a pass is span.fill; so are the 5 trailer bytes of a file with
// a trailer. A read that brings less than that length promises (the file
// shrank) stops the restore with kFileShort, a failing read with
// kFileReadFailed, before that pass is written. Nothing is written when the
// span does not lie inside the medium (kDoesNotFit). The device is flushed at
// the end. With `digests`, the digest of every pass read and which passes
// were written (for VerifyWrittenPasses); and where the device allows it
// (SectorDevice::RefetchFromMedium) the passes written are read back behind
// the writes, as a backup reads its file back (BackupToFile), so that the
// check after the copy has only the last few left (PassDigests::read_back).
//
// Unless options.write_all, each pass is first read from the medium and
// written only when it differs from the pass as it would be written (file
// bytes, fill, fill for the trailer): the medium ends up byte for byte as
// after writing everything, and a restore of what the medium holds writes
// nothing. A pass whose read fails or brings less than asked is written as
// ever (counted in mb_unread). The comparison reads a pass's first 4 KB and
// only where they agree the rest: at most one read of the span, and 4 KB per
// MB where the medium differs from the start of each MB.
//
// Before the first read the device's cached pages of the span are dropped
// (DropCache: fdatasync and posix_fadvise DONTNEED on Linux), so that the
// comparison sees the medium and not pages an earlier read left in the cache:
// a block device's cache does not follow writes that reach the medium another
// way (another program writing past the cache, a module changed behind the
// device). On an image file the cache is the file's content; dropping it
// costs only the time to read it again. (A Windows drive is read unbuffered.) Each pass
// is compared before it is written, so no pass is read after this restore wrote it. The
// flush at the end is made also when nothing was written.
CopyResult RestoreFromFile(SectorDevice& device, const ImageSpan& span,
                           PcFileReader& image, std::span<uint8_t> bulk,
                           const RestoreOptions& options, PassDigests* digests = nullptr);
// The same on the file at `path` (opened here; kOpenFailed when it cannot
// be, or is no regular file).
CopyResult RestoreFromFile(SectorDevice& device, const ImageSpan& span,
                           const std::string& path, std::span<uint8_t> bulk,
                           const RestoreOptions& options);
// Every pass written without comparing (as with write_all), progress as
// passes done of all.
CopyResult RestoreFromFile(SectorDevice& device, const ImageSpan& span,
                           const std::string& path, std::span<uint8_t> bulk,
                           const CopyProgress& progress = {});

// The check of a restore: flushes the device, drops its cached pages of the
// span, reads back the passes `digests` marks written that the copy has not
// read back behind its writes (PassDigests::ToCheck) and compares each with
// its digest; progress counts those passes (mb_total = their number). Where
// a pass differs, the image's pass is read again (when `image` is given and
// still gives its digest) to name the first differing sector; otherwise the
// pass's first sector is named. Needs 2 MB of bulk buffer.
CopyResult VerifyWrittenPasses(SectorDevice& device, const ImageSpan& span,
                               const PassDigests& digests, PcFileReader* image,
                               std::span<uint8_t> bulk,
                               const CopyProgress& progress = {});

// The check of a backup that reads both again: flushes the device, drops the
// cached pages of the range on the device and in the file, reads both back
// and compares; the file must hold what BackupToFile wrote (the medium's
// bytes, the trailer over the last 5). Needs 2 MB of bulk buffer.
CopyResult VerifyBackup(SectorDevice& device, const ImageSpan& span, PcFileWriter& file,
                        std::span<uint8_t> bulk, const CopyProgress& progress = {});
// The same for a backup file that is already under its name.
CopyResult VerifyBackup(SectorDevice& device, const ImageSpan& span,
                        const std::string& path, std::span<uint8_t> bulk,
                        const CopyProgress& progress = {});

}  // namespace sektorix

#endif  // SEKTORIX_CORE_IMAGE_COPY_H_
