#include "core/image/copy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/texts/image_texts.h"
#include "core/device/forwarding_device.h"
#include "core/device/image_file_device.h"
#include "core/device/memory_device.h"
#include "core/image/lci.h"
#include "core/medium/disk_id.h"
#include "tests/support/core/counting_device.h"
#include "tests/support/core/fault_device.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/image_fixtures.h"

namespace sektorix {
namespace {

constexpr LogicalGeometry kGeo63{1015, 16, 63};
constexpr LogicalGeometry kGeo32{500, 16, 32};
constexpr uint64_t kMb = kMegabyte;

std::vector<uint8_t> ReadAt(const std::string& path, uint64_t offset, size_t n) {
  return ReadFileAt(path, offset, n);
}

uint64_t SizeOf(const std::string& path) { return FileSize(path); }

std::string Text(const std::vector<uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// A backup as the program makes it: into a new file beside `path`, put under
// the name when the copy succeeded.
CopyResult Backup(SectorDevice& device, const ImageSpan& span, const std::string& path,
                  std::span<uint8_t> bulk, const CopyProgress& progress = {}) {
  // Nothing is touched under the final name yet. If the writer cannot be made, its error is handed
  // on in the form of a copy result, so callers check one type only.
  PcWriterCreate file = PcFileWriter::Create(path);
  if (!file.writer) {
    CopyResult r;
    r.status = CopyStatus::kCreateFailed;
    r.error = file.status.error;
    return r;
  }
  CopyResult r = BackupToFile(device, span, *file.writer, bulk, progress);
  // Only a complete copy is committed. On a failed one the writer is destroyed without Commit,
  // which leaves the earlier file under the name and no temporary file beside it.
  if (r.ok()) {
    PcFileStatus committed = file.writer->Commit();
    // The copy can succeed and the commit still fail; then the backup as a whole counts as a
    // failed file write.
    if (!committed.ok()) {
      r.status = CopyStatus::kFileWriteFailed;
      r.error = committed.error;
    }
  }
  return r;
}

// The files of a folder whose names begin with a point (left-over
// temporary files).
int HiddenFiles(const std::string& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(dir))) {
    if (Utf8Path(entry.path().filename())[0] == '.') ++n;
  }
  return n;
}

// Gives each test its own folder, a 32 MB bulk buffer and numbered medium files. The buffer is far
// larger than one pass, so tests of the buffer limit pass a smaller one themselves.
class CopyTest : public ::testing::Test {
 protected:
  // A sparse medium file of `size` bytes with `bytes` written at `offset`.
  std::unique_ptr<ImageFileDevice> SparseMedium(uint64_t size, uint64_t offset,
                                                const std::vector<uint8_t>& bytes) {
    // The counter gives a second medium in the same test its own file instead of overwriting the
    // first.
    std::string path = dir_ + "/medium" + std::to_string(media_++) + ".img";
    EXPECT_TRUE(WriteSparseFile(path, size, offset, bytes));
    auto opened = ImageFileDevice::Open(path, false);
    EXPECT_NE(opened.device, nullptr);
    return std::move(opened.device);
  }

  std::string dir_ = TempDir();
  std::vector<uint8_t> bulk_ = std::vector<uint8_t>(32 * kMb);
  int media_ = 0;
};

TEST_F(CopyTest, CompleteImageOf245MbHasHeaderDataAndTrailer) {
  // 245 whole MB and a remainder that is not part of the image.
  const uint64_t length = 245 * kMb + 300000;
  std::vector<uint8_t> head = PatternBytes(kMb, 7);
  auto medium = SparseMedium(length, 0, head);
  std::vector<uint8_t> end = PatternBytes(4096, 8);
  // Puts known data at the very end of the last whole megabyte, where the trailer will cover its
  // last 5 bytes.
  ASSERT_TRUE(medium->Write(245 * kMb - 4096, end.data(), end.size()).ok());

  ImageSpan span = BackupSpan(ImageTarget::kComplete, kGeo32, CapacityMbOf(length));
  std::string path = dir_ + "/full.LCI";
  std::vector<uint32_t> steps;
  // Progress comes once per megabyte, with a total that stays the same throughout.
  CopyResult r = Backup(*medium, span, path, bulk_, [&](uint32_t done, uint32_t total) {
    EXPECT_EQ(total, 245u);
    steps.push_back(done);
  });
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
  EXPECT_EQ(steps.size(), 245u);
  EXPECT_EQ(steps.back(), 245u);

  // 245 * 1048576 = 256901120 bytes of data and a header of 256 bytes. The trailer adds nothing,
  // as it replaces the last 5 data bytes.
  EXPECT_EQ(SizeOf(path), 256901376u);
  EXPECT_EQ(ReadAt(path, 0, 256), std::vector<uint8_t>(256, 0));
  EXPECT_EQ(ReadAt(path, 256, kMb), head);
  std::vector<uint8_t> tail = ReadAt(path, 256901376 - 4096, 4096);
  EXPECT_TRUE(std::equal(tail.begin(), tail.end() - 5, end.begin()));
  EXPECT_EQ(Text(ReadAt(path, 256901376 - 5, 5)), "RWT K");
  // The covered bytes were pattern data, not free space. The result reports this and keeps the 5
  // bytes, since the file no longer has them.
  EXPECT_TRUE(r.trailer_over_data);
  EXPECT_TRUE(std::equal(r.covered.begin(), r.covered.end(), end.end() - 5));

  // The file differs from the medium in the trailer bytes, and verification must not count that as
  // a mismatch.
  EXPECT_TRUE(VerifyBackup(*medium, span, path, bulk_).ok());
}

TEST_F(CopyTest, DriveImageOfLargeMediumEndsWithTrailer) {
  const uint64_t length = 512483328;  // CapacityMB 488
  const uint64_t c_start = 11ull * 16 * 63 * 512;
  std::vector<uint8_t> area = PatternBytes(16 * kMb, 3);
  WriteCpmSignature(area);  // drive C: holds CP/M data
  auto medium = SparseMedium(length, c_start, area);

  ImageSpan span = BackupSpan(ImageTarget::kDriveC, kGeo63, 488);
  std::string path = dir_ + "/c.LCI";
  CopyResult r = Backup(*medium, span, path, bulk_);
  ASSERT_TRUE(r.ok());
  std::vector<uint8_t> file = ReadAt(path, 0, 16 * kMb + 1);
  ASSERT_EQ(file.size(), 16 * kMb);
  EXPECT_EQ(file[0], area[0]);
  EXPECT_TRUE(std::equal(file.begin(), file.end() - 5, area.begin()));
  EXPECT_EQ(Text(std::vector<uint8_t>(file.end() - 5, file.end())), "RWT?C");

  ImageRecognition rec = RecognizeImage(path, 488, SignatureKey(MachineType::kLlc2));
  EXPECT_EQ(ImageDescription(rec), "16MB-CP/M-Laufwerk C:");
  EXPECT_TRUE(VerifyBackup(*medium, span, path, bulk_).ok());
}

TEST_F(CopyTest, DvhdImagesCarryTheDiskIdSectorAndNoTrailer) {
  struct Case {
    LogicalGeometry geometry;
    uint32_t capacity_mb;
    uint64_t size;
    const char* description;
  };
  // The geometry decides the size of the area: 4 MB with 63 sectors per track, 2 MB with 32.
  for (const Case& c : {Case{kGeo63, 488, 4 * kMb, "4MB-DVHD-Laufwerk"},
                        Case{kGeo32, 245, 2 * kMb, "2MB-DVHD-Laufwerk"}}) {
    SCOPED_TRACE(c.description);
    MemoryDevice medium(PatternBytes(12 * kMb, 5));
    InitLayout layout = InitLayoutFor(c.capacity_mb);
    SectorBytes id = ComposeDiskId(MachineType::kLlc2, layout);
    // The pattern medium has no disk ID, so one is put into its sector before the backup; the
    // recognition below needs a plausible image.
    std::memcpy(medium.data().data() + uint64_t{layout.disk_id_sector} * 512, id.data(),
                512);

    ImageSpan span = BackupSpan(ImageTarget::kDvhd, c.geometry, c.capacity_mb);
    std::string path = dir_ + "/dvhd.LCI";
    ASSERT_TRUE(Backup(medium, span, path, bulk_).ok());
    // Reads up to 8 MB, twice the largest case, so a file that is too long fails the size check.
    std::vector<uint8_t> file = ReadAt(path, 0, 8 * kMb);
    ASSERT_EQ(file.size(), c.size);
    // Bytes 3584 to 4095 are sector 7 of the area (7 * 512 = 3584).
    EXPECT_TRUE(std::equal(file.begin() + 3584, file.begin() + 4096, id.begin()));
    const uint8_t* area = medium.data().data() + span.DeviceOffset();
    EXPECT_TRUE(std::equal(file.begin(), file.end(), area));  // no trailer

    ImageRecognition rec =
        RecognizeImage(path, c.capacity_mb, SignatureKey(MachineType::kLlc2));
    EXPECT_EQ(rec.state, ImageState::kFits);
    EXPECT_EQ(ImageDescription(rec), c.description);
    EXPECT_EQ(rec.sectors_per_track, c.geometry.sectors_per_track);
  }
}

// Each kind backed up, its area overwritten, restored: the whole medium is as
// before. The 5 bytes under a trailer hold free space here (0xE5 in an area,
// 0 for the complete image), which the restore writes in the trailer's place.
TEST_F(CopyTest, RoundTripsRestoreTheAreaAndNothingElse) {
  const uint64_t length = 96 * kMb + 1000;
  const std::vector<uint8_t> pattern = PatternBytes(length, 11);
  const std::vector<uint8_t> other = PatternBytes(96 * kMb, 99);
  for (ImageTarget target :
       {ImageTarget::kDvhd, ImageTarget::kDriveC, ImageTarget::kDriveD,
        ImageTarget::kDriveE, ImageTarget::kComplete}) {
    SCOPED_TRACE(static_cast<int>(target));
    MemoryDevice medium(pattern);
    ImageSpan span = BackupSpan(target, kGeo32, 96);
    if (span.has_trailer) {  // free space under the trailer
      std::memset(medium.data().data() + span.DeviceOffset() + span.DataBytes() - 5,
                  span.fill, 5);
    }
    const std::vector<uint8_t> before = medium.data();
    std::string path = dir_ + "/round.LCI";
    ASSERT_TRUE(Backup(medium, span, path, bulk_).ok());
    EXPECT_EQ(SizeOf(path), span.FileSize());

    std::copy(other.begin(), other.begin() + static_cast<ptrdiff_t>(span.DataBytes()),
              medium.data().begin() + span.DeviceOffset());

    ImageRecognition rec = RecognizeImage(path, 96, SignatureKey(MachineType::kLlc2));
    ImageSpan restore = RestoreSpanFor(target, kGeo32, rec);
    EXPECT_EQ(restore.mb_count, span.mb_count);
    EXPECT_EQ(restore.has_trailer, span.has_trailer);
    CopyResult r = RestoreFromFile(medium, restore, path, bulk_);
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
    EXPECT_TRUE(medium.data() == before);
    EXPECT_GE(medium.flush_count(), 1);
  }
}

// Data under the trailer is lost in the file (the backup says so); the restore
// writes the fill byte there, never the trailer.
TEST_F(CopyTest, TrailerBytesAreRestoredAsFill) {
  MemoryDevice medium(PatternBytes(40 * kMb, 4));
  ImageSpan span = BackupSpan(ImageTarget::kDriveC, kGeo32, 40);
  const std::vector<uint8_t> before = medium.data();
  std::string path = dir_ + "/c.LCI";
  CopyResult r = Backup(medium, span, path, bulk_);
  ASSERT_TRUE(r.ok());
  EXPECT_TRUE(r.trailer_over_data);
  ImageRecognition rec = RecognizeImage(path, 40, SignatureKey(MachineType::kLlc2));
  ImageSpan restore = RestoreSpanFor(ImageTarget::kDriveC, kGeo32, rec);
  ASSERT_TRUE(RestoreFromFile(medium, restore, path, bulk_).ok());
  const uint64_t end = span.DeviceOffset() + span.DataBytes() - 5;
  EXPECT_EQ(std::string(medium.data().begin() + end, medium.data().begin() + end + 5),
            "\xE5\xE5\xE5\xE5\xE5");
  EXPECT_TRUE(std::equal(before.begin(), before.begin() + end, medium.data().begin()));
}

// The image of a 512 MB module (CapacityMB 488) goes back onto it.
TEST_F(CopyTest, CompleteImageOf488MbModuleFitsItsModule) {
  const uint64_t length = 512483328;
  auto medium = SparseMedium(length, 100 * kMb, PatternBytes(kMb, 2));
  const SectorBytes id = ComposeDiskId(MachineType::kLlc2, InitLayoutFor(488));
  ASSERT_TRUE(medium->Write(2023 * 512, id.data(), id.size()).ok());
  ImageSpan span = BackupSpan(ImageTarget::kComplete, kGeo63, 488);
  std::string path = dir_ + "/m488.LCI";
  ASSERT_TRUE(Backup(*medium, span, path, bulk_).ok());

  ImageRecognition rec = RecognizeImage(path, 488, SignatureKey(MachineType::kLlc2));
  EXPECT_EQ(ImageDescription(rec), "Komplett-Image");
  RestoreMessage msg = ComposeRestoreMessage(path, rec, ImageTarget::kComplete, 488);
  EXPECT_TRUE(msg.ask);
  EXPECT_EQ(msg.state, ImageState::kFits);
  ImageSpan restore = RestoreSpanFor(ImageTarget::kComplete, kGeo63, rec);
  EXPECT_EQ(restore.mb_count, 488u);
  EXPECT_TRUE(RestoreFromFile(*medium, restore, path, bulk_).ok());
}

TEST_F(CopyTest, ShortImagesAreFilledWithTheFillByte) {
  MemoryDevice medium(PatternBytes(12 * kMb, 6));
  const std::vector<uint8_t> before = medium.data();

  // 1.5 MB into the 4 MB DVHD area: the rest is 0xE5, not stale bytes, and
  // not what the file gained since it was recognized.
  std::string dvhd = dir_ + "/short.LCI";
  std::vector<uint8_t> data = PatternBytes(3 * kMb / 2, 21);
  ASSERT_TRUE(WriteFile(dvhd, data));
  ImageSpan span = RestoreSpan(ImageTarget::kDvhd, kGeo63, data.size(), false);
  ASSERT_TRUE(WriteFileAt(dvhd, data.size(), std::vector<uint8_t>(kMb, 0x77)));
  ASSERT_TRUE(RestoreFromFile(medium, span, dvhd, bulk_).ok());
  const uint8_t* area = medium.data().data() + span.DeviceOffset();
  EXPECT_TRUE(std::equal(data.begin(), data.end(), area));
  EXPECT_TRUE(std::all_of(area + data.size(), area + 4 * kMb,
                          [](uint8_t b) { return b == 0xE5; }));
  EXPECT_TRUE(std::equal(before.begin() + span.DeviceOffset() + 4 * kMb, before.end(),
                         medium.data().begin() + span.DeviceOffset() + 4 * kMb));

  // A complete image of 3 MB + 100 bytes: 3 MB from offset 256, the last 156
  // bytes zero.
  std::string full = dir_ + "/short_full.LCI";
  std::vector<uint8_t> image = PatternBytes(3 * kMb + 100, 22);
  ASSERT_TRUE(WriteFile(full, image));
  ImageSpan complete = RestoreSpan(ImageTarget::kComplete, kGeo63, image.size(), false);
  ASSERT_EQ(complete.mb_count, 3u);
  const uint8_t after_3mb = medium.data()[3 * kMb];
  ASSERT_TRUE(RestoreFromFile(medium, complete, full, bulk_).ok());
  EXPECT_TRUE(std::equal(image.begin() + 256, image.end(), medium.data().begin()));
  EXPECT_TRUE(std::all_of(medium.data().begin() + 3 * kMb - 156,
                          medium.data().begin() + 3 * kMb,
                          [](uint8_t b) { return b == 0; }));
  EXPECT_EQ(medium.data()[3 * kMb], after_3mb);
}

// A backup reads the medium once: its check reads the file back against the
// digests of the copy and touches the medium only to name a difference.
// A backup reads the medium once: its check reads the file back against the
// digests of the copy (behind the copy where the system allows it, the rest
// afterwards) and touches the medium only to name a difference. The file
// changes on the disk while the copy goes on (before the copy has read that
// pass back) or after it (before the check).
TEST_F(CopyTest, BackupCheckReadsTheFileBackNotTheMedium) {
  MemoryDevice inner(PatternBytes(40 * kMb, 9));
  ImageSpan span = BackupSpan(ImageTarget::kComplete, kGeo32, 40);
  auto counts = std::make_shared<DeviceCounts>();
  CountingDevice medium(&inner, counts);
  struct Case {
    const char* what;
    uint64_t at;          // file offset changed (0: nothing)
    uint64_t cut = 0;     // the file cut to this size (0: not)
    uint32_t sector = 0;  // the first differing sector named
    bool during = false;  // changed while the copy goes on (after pass 3)
  };
  const uint32_t bad = 5000;  // a sector of the medium, at file offset 256 + bad * 512
  const Case cases[] = {
      {"intact", 0},
      {"a byte of sector 5000, during the copy", 256 + uint64_t{bad} * 512 + 17, 0, bad,
       true},
      {"a byte of sector 5000, afterwards", 256 + uint64_t{bad} * 512 + 17, 0, bad},
      {"a byte of the 256 leading zeros", 100, 0, 0},
      {"a byte of the last MB", 256 + 39 * kMb + 1000, 0, 39 * 2048 + 1},
      {"cut inside MB 10", 0, 256 + 10 * kMb + 700, 10 * 2048 + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
#ifdef _WIN32
    // Windows lets no other writer at the file while it is written.
    if (c.at != 0 || c.cut != 0) continue;
#endif
    counts->Reset();
    PcWriterCreate file = PcFileWriter::Create(dir_ + "/check.LCI");
    ASSERT_TRUE(file.writer);
    const std::string temp = file.writer->temp_path();
    const auto change = [&] {
      if (c.at != 0) {
        std::vector<uint8_t> byte = ReadFileAt(temp, c.at, 1);
        byte[0] ^= 0x10;
        ASSERT_TRUE(WriteFileAt(temp, c.at, byte));
      }
      if (c.cut != 0) std::filesystem::resize_file(FsPath(temp), c.cut);
    };
    PassDigests digests;
    ASSERT_TRUE(BackupToFile(
                    medium, span, *file.writer, bulk_,
                    [&](uint32_t done, uint32_t) {
                      if (c.during && done == 3) change();
                    },
                    &digests)
                    .ok());
    EXPECT_EQ(counts->read.bytes, 40 * kMb);
    ASSERT_EQ(digests.digest.size(), 40u);
    if (!c.during) {
      // Changed after the copy read it back: as if the system had let it
      // read nothing back behind the copy.
      if (c.at != 0 || c.cut != 0) digests.checked = 0, digests.refetched_below = 0;
      change();
    }
    counts->Reset();
    uint32_t steps = 0;
    CopyResult r = VerifyBackupFile(medium, span, *file.writer, digests, bulk_,
                                    [&](uint32_t, uint32_t) { ++steps; });
    if (c.at == 0 && c.cut == 0) {
      EXPECT_TRUE(r.ok()) << static_cast<int>(r.status);
      EXPECT_EQ(steps, 40u - digests.checked);
#ifndef _WIN32
      EXPECT_GT(digests.checked, 30u);  // read back behind the copy
#endif
      EXPECT_EQ(counts->read.calls, 0u);  // the medium is not read again
      EXPECT_TRUE(file.writer->Commit().ok());
    } else {
      EXPECT_EQ(r.status, CopyStatus::kMismatch);
      EXPECT_EQ(r.sector, c.sector);
      EXPECT_LE(counts->read.bytes, kMb);  // only to name the sector
    }
  }
  // The double read of the medium stays for those who want it.
  EXPECT_TRUE(VerifyBackup(inner, span, dir_ + "/check.LCI", bulk_).ok());
}

// On a medium that lets it (an image file; a block device), the restore reads
// back what it wrote behind its writes; the check after the copy reads only
// the rest. A pass that reads back otherwise is left to that check, which
// names its sector.
TEST_F(CopyTest, RestoreReadsBackBehindItsWrites) {
  const std::vector<uint8_t> image = PatternBytes(16 * kMb, 12);
  const std::string path = dir_ + "/behind.LCI";
  ASSERT_TRUE(WriteFile(path, image));
  const ImageSpan span = RestoreSpan(ImageTarget::kDriveC, kGeo32, image.size(), false);
  for (bool changed : {false, true}) {
    SCOPED_TRACE(changed ? "a written pass changes behind the device" : "intact");
    const std::string medium_path = dir_ + "/medium" + std::to_string(media_) + ".img";
    auto medium = SparseMedium(40 * kMb, 0, {});
    CountingDevice counted(medium.get());
    PcReaderOpen file = PcFileReader::Open(path);
    ASSERT_TRUE(file.reader);
    const uint64_t bad = span.DeviceOffset() + 1 * kMb + 4321;
    RestoreOptions write_all;
    write_all.write_all = true;
    write_all.progress = [&](const RestoreTally& t) {
      if (changed && t.mb_done == 2) {
        std::vector<uint8_t> byte = ReadFileAt(medium_path, bad, 1);
        byte[0] ^= 0x01;
        ASSERT_TRUE(WriteFileAt(medium_path, bad, byte));
      }
    };
    PassDigests written;
    ASSERT_TRUE(
        RestoreFromFile(counted, span, *file.reader, bulk_, write_all, &written).ok());
    EXPECT_EQ(written.Count(), 16u);
#ifndef _WIN32
    if (!changed) {  // all but the last few read back behind the writes
      EXPECT_GE(written.Count() - written.CountToCheck(), 8u);
    }
#endif
    if (changed) {
      EXPECT_TRUE(written.ToCheck(1));  // not read back as written
    }
    counted.counts().Reset();
    CopyResult r = VerifyWrittenPasses(counted, span, written, file.reader.get(), bulk_);
    EXPECT_EQ(r.mb_total, written.CountToCheck());
    // Changed: the passes not read back up to the one that differs.
    EXPECT_EQ(counted.counts().read.bytes / kMb,
              changed ? (written.ToCheck(0) ? 2u : 1u) : r.mb_total);
    if (changed) {
      EXPECT_EQ(r.status, CopyStatus::kMismatch);
      EXPECT_EQ(r.sector, bad / 512);
    } else {
      EXPECT_TRUE(r.ok()) << static_cast<int>(r.status);
    }
  }
}

TEST_F(CopyTest, VerificationFindsTheFirstDifferingSector) {
  MemoryDevice medium(PatternBytes(40 * kMb, 9));
  ImageSpan span = BackupSpan(ImageTarget::kDriveC, kGeo32, 40);
  std::string path = dir_ + "/v.LCI";
  ASSERT_TRUE(Backup(medium, span, path, bulk_).ok());
  ImageSpan restore = RestoreSpan(ImageTarget::kDriveC, kGeo32, span.FileSize(), true);
  PcReaderOpen image = PcFileReader::Open(path);
  ASSERT_TRUE(image.reader);
  PassDigests written;
  RestoreOptions write_all;
  write_all.write_all = true;
  ASSERT_TRUE(
      RestoreFromFile(medium, restore, *image.reader, bulk_, write_all, &written).ok());

  // A byte changed on the medium between writing and reading back.
  const uint32_t bad = span.first_sector + 5000;
  medium.data()[uint64_t{bad} * 512 + 17] ^= 0xFF;
  medium.data()[uint64_t{bad + 3000} * 512] ^= 0xFF;
  int drops = medium.drop_cache_count();
  CopyResult r = VerifyWrittenPasses(medium, restore, written, image.reader.get(), bulk_);
  EXPECT_EQ(r.status, CopyStatus::kMismatch);
  EXPECT_EQ(r.sector, bad);
  EXPECT_EQ(medium.drop_cache_count(), drops + 1);
  // Without the image only the megabyte is known.
  r = VerifyWrittenPasses(medium, restore, written, nullptr, bulk_);
  EXPECT_EQ(r.sector, span.first_sector + 4096);
  r = VerifyBackup(medium, span, path, bulk_);
  EXPECT_EQ(r.status, CopyStatus::kMismatch);
  EXPECT_EQ(r.sector, bad);

  // A backup file cut short differs where it ends.
  medium.data()[uint64_t{bad} * 512 + 17] ^= 0xFF;
  medium.data()[uint64_t{bad + 3000} * 512] ^= 0xFF;
  std::filesystem::resize_file(FsPath(path), 10 * kMb);
  r = VerifyBackup(medium, span, path, bulk_);
  EXPECT_EQ(r.status, CopyStatus::kMismatch);
  EXPECT_EQ(r.sector, span.first_sector + 10 * 2048);
}

TEST_F(CopyTest, BackupFailuresStopAndLeaveTheFileOfThatName) {
  MemoryDevice inner(PatternBytes(96 * kMb, 1));
  ImageSpan span = BackupSpan(ImageTarget::kDriveD, kGeo32, 96);
  std::string path = dir_ + "/fail.LCI";

  FaultDevice failing(&inner);
  // One read per megabyte: the third fails, two megabytes are done, and the read count of 3 shows
  // that nothing is tried again.
  failing.FailNthRead(3);
  ASSERT_TRUE(WriteFile(path, std::string("old")));
  CopyResult r = Backup(failing, span, path, bulk_);
  EXPECT_EQ(r.status, CopyStatus::kMediumReadFailed);
  EXPECT_EQ(r.error, EIO);
  EXPECT_EQ(r.mb_done, 2u);
  EXPECT_EQ(failing.reads(), 3);
  // The file of that name is as it was; nothing is left beside it.
  EXPECT_EQ(Text(ReadFile(path)), "old");
  EXPECT_EQ(HiddenFiles(dir_), 0);
  // Removed so that the next backup is shown to work without an earlier file.
  ASSERT_TRUE(std::filesystem::remove(FsPath(path)));

  // A read cut short is completed, not taken as the whole pass.
  FaultDevice short_reads(&inner);
  // The second read brings only part of its megabyte. The verification against the inner device
  // shows that the rest was fetched and no stale buffer bytes went into the file.
  short_reads.ShortNthRead(2);
  ASSERT_TRUE(Backup(short_reads, span, path, bulk_).ok());
  EXPECT_TRUE(VerifyBackup(inner, span, path, bulk_).ok());

  // The medium ends inside the area: the good backup made before stays.
  const std::vector<uint8_t> good = ReadFile(path);
  // The span is made for a 40 MB medium, but the device has only 37 MB, so a read runs past the
  // end.
  MemoryDevice small(PatternBytes(37 * kMb, 1));
  r = Backup(small, BackupSpan(ImageTarget::kDriveE, kGeo32, 40), path, bulk_);
  EXPECT_EQ(r.status, CopyStatus::kMediumReadFailed);
  EXPECT_TRUE(ReadFile(path) == good);
  EXPECT_EQ(HiddenFiles(dir_), 0);

  EXPECT_EQ(Backup(inner, span, dir_ + "/no/such/dir.LCI", bulk_).status,
            CopyStatus::kCreateFailed);
  // A FIFO or device, or a folder, under the name is never replaced.
  std::string special = SpecialFile(dir_);
  EXPECT_EQ(Backup(inner, span, special, bulk_).status, CopyStatus::kCreateFailed);
  EXPECT_EQ(PcPathStatus(special).kind, PcPathKind::kOther);
  EXPECT_EQ(Backup(inner, span, dir_, bulk_).error, EISDIR);
  // 1000 bytes cannot hold a single pass of 1 MB.
  EXPECT_EQ(Backup(inner, span, path, std::span<uint8_t>(bulk_).first(1000)).status,
            CopyStatus::kBadBuffer);
}

// A medium that reads past the cache for its first `whole` runs and then
// fails every time, or comes back short with half the run; either way it has
// scribbled over the run it was asked for. Read keeps working.
class ReadAheadFailing : public ForwardingDevice {
 public:
  ReadAheadFailing(SectorDevice* inner, int whole, bool cut_short)
      : ForwardingDevice(inner), whole_(whole), cut_short_(cut_short) {}

  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    const IoResult r = inner().Read(offset, buffer, length);
    read_bytes += r.bytes;
    return r;
  }
  IoResult ReadFromMedium(uint64_t offset, void* buffer, size_t length) override {
    if (++runs <= whole_) return inner().Read(offset, buffer, length);
    auto* bytes = static_cast<uint8_t*>(buffer);
    std::memset(bytes, 0xA5, length);
    if (!cut_short_) return {0, EIO};
    return inner().Read(offset, bytes, length / 2 / kDirectUnit * kDirectUnit);
  }

  int runs = 0;
  uint64_t read_bytes = 0;

 private:
  int whole_;
  bool cut_short_;
};

// The backup reads ahead in runs of 4 MB; the first run that fails or comes
// back short ends that, and the copy reads that run and the rest itself,
// into the same slots of its ring. 22 MB: five runs of 4 MB and one of 2.
TEST_F(CopyTest, BackupReadsItselfFromTheRunTheReadingAheadFailedAt) {
  const uint32_t mb = 22;
  MemoryDevice inner(PatternBytes(mb * kMb, 21));
  const ImageSpan span = BackupSpan(ImageTarget::kComplete, kGeo32, mb);
  std::vector<uint8_t> expected(256, 0);
  expected.insert(expected.end(), inner.data().begin(), inner.data().end());
  std::copy(span.trailer.begin(), span.trailer.end(), expected.end() - 5);
  struct Case {
    int whole;  // runs read ahead before the failure
    bool cut_short;
  };
  const Case cases[] = {{0, false}, {0, true}, {2, false}, {2, true},
                        {5, false}, {5, true}, {6, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.whole << " runs whole, then " << (c.cut_short ? "short" : "EIO"));
    ReadAheadFailing medium(&inner, c.whole, c.cut_short);
    const std::string path = dir_ + "/ahead.LCI";
    CopyResult r = Backup(medium, span, path, bulk_);
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
    // The runs read ahead are not read again; the rest is read once.
    const uint32_t ahead = std::min<uint32_t>(4 * c.whole, mb);
    EXPECT_EQ(medium.runs, std::min(c.whole + 1, 6));
    EXPECT_EQ(medium.read_bytes, (mb - ahead) * kMb);
    const std::vector<uint8_t> file = ReadFile(path);
    ASSERT_EQ(file.size(), expected.size());
    const auto differs = std::mismatch(file.begin(), file.end(), expected.begin()).first;
    EXPECT_EQ(differs - file.begin(), static_cast<ptrdiff_t>(file.size()))
        << "first difference in MB " << (differs - file.begin() - 256) / kMb;
  }
}

TEST_F(CopyTest, RestoreFailuresStopAndNeverPassTheEnd) {
  std::vector<uint8_t> image = PatternBytes(16 * kMb, 30);
  std::string path = dir_ + "/r.LCI";
  ASSERT_TRUE(WriteFile(path, image));
  MemoryDevice inner(PatternBytes(96 * kMb, 31));
  const std::vector<uint8_t> before = inner.data();
  ImageSpan span = RestoreSpan(ImageTarget::kDriveD, kGeo32, image.size(), false);

  FaultDevice failing(&inner);
  // The first megabyte is written and the second refused. mb_done counts only finished passes, so
  // it is 1 while two writes were tried.
  failing.FailNthWrite(2, ENOSPC);
  CopyResult r = RestoreFromFile(failing, span, path, bulk_);
  EXPECT_EQ(r.status, CopyStatus::kMediumWriteFailed);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(r.mb_done, 1u);
  EXPECT_EQ(failing.writes(), 2);
  // From the second megabyte of the area to the end of the medium nothing may have changed.
  EXPECT_TRUE(std::equal(before.begin() + span.DeviceOffset() + kMb, before.end(),
                         inner.data().begin() + span.DeviceOffset() + kMb));

  FaultDevice flush_fails(&inner);
  // All data was accepted here, but without a successful flush it may not be on the medium, so the
  // restore must not report success.
  flush_fails.FailFlush(EIO);
  EXPECT_EQ(RestoreFromFile(flush_fails, span, path, bulk_).status,
            CopyStatus::kMediumWriteFailed);

  // Larger than the medium: a complete image of 41 MB onto 40 MB, and drive
  // E: behind the end of a 37 MB medium. Nothing is written.
  std::string big = dir_ + "/big.LCI";
  // The 256 bytes are the header, so the image holds exactly 41 MB, one more than the medium.
  ASSERT_TRUE(WriteFile(big, PatternBytes(41 * kMb + 256, 32)));
  MemoryDevice medium(PatternBytes(40 * kMb, 33));
  const std::vector<uint8_t> untouched = medium.data();
  r = RestoreFromFile(medium,
                      RestoreSpan(ImageTarget::kComplete, kGeo32, SizeOf(big), false),
                      big, bulk_);
  EXPECT_EQ(r.status, CopyStatus::kDoesNotFit);
  MemoryDevice small(PatternBytes(37 * kMb, 34));
  EXPECT_EQ(
      RestoreFromFile(small, RestoreSpan(ImageTarget::kDriveE, kGeo32, 16 * kMb, false),
                      path, bulk_)
          .status,
      CopyStatus::kDoesNotFit);
  // The fit is checked before the first write. A check during the copy would leave a partly
  // overwritten medium.
  EXPECT_TRUE(medium.data() == untouched);

  // A new snapshot, because the two restores above wrote to this medium. A folder or a missing
  // file as the source must fail before another write.
  const std::vector<uint8_t> now = inner.data();
  EXPECT_EQ(RestoreFromFile(inner, span, dir_, bulk_).status, CopyStatus::kOpenFailed);
  EXPECT_EQ(RestoreFromFile(inner, span, dir_ + "/missing", bulk_).status,
            CopyStatus::kOpenFailed);
  EXPECT_TRUE(inner.data() == now);
}

// What a restore compares against: a medium restored by writing everything.
class ComparingRestoreTest : public CopyTest {
 protected:
  void SetUp() override {
    // Drive C: (16 MB, trailer) of a 40 MB medium, and an image of 1.5 MB for
    // the 2 MB DVHD area (filled with 0xE5 behind its end).
    MemoryDevice source(PatternBytes(40 * kMb, 40));
    ASSERT_TRUE(
        Backup(source, BackupSpan(ImageTarget::kDriveC, kGeo32, 40), c_path_, bulk_)
            .ok());
    ASSERT_TRUE(WriteFile(dvhd_path_, PatternBytes(3 * kMb / 2, 41)));
    // The source's data is moved, not copied, as the source is no longer needed. Both restores go
    // onto the same medium, and their areas do not overlap.
    MemoryDevice restored(std::move(source.data()));
    ASSERT_TRUE(RestoreFromFile(restored, c_span_, c_path_, bulk_).ok());
    ASSERT_TRUE(RestoreFromFile(restored, dvhd_span_, dvhd_path_, bulk_).ok());
    restored_ = restored.data();
  }

  // Options left at their defaults compare; writing everything has to be asked for with write_all.
  // The tallies, if given, must outlive the restore, as the callback keeps the pointer.
  static RestoreOptions Comparing(std::vector<RestoreTally>* tallies = nullptr) {
    RestoreOptions options;
    if (tallies != nullptr) {
      options.progress = [tallies](const RestoreTally& t) { tallies->push_back(t); };
    }
    return options;
  }

  const std::string c_path_ = dir_ + "/c.LCI";
  const std::string dvhd_path_ = dir_ + "/dvhd.LCI";
  // The image was made with a trailer, so the restore has to replace its last 5 bytes with the
  // fill byte.
  const ImageSpan c_span_ = RestoreSpan(ImageTarget::kDriveC, kGeo32, 16 * kMb, true);
  const ImageSpan dvhd_span_ =
      RestoreSpan(ImageTarget::kDvhd, kGeo32, 3 * kMb / 2, false);
  std::vector<uint8_t> restored_;  // both images restored
};

// Onto every kind of medium the comparing restore leaves what writing
// everything leaves, and writes exactly the passes that differ from it.
TEST_F(ComparingRestoreTest, WritesOnlyWhatDiffersAndEndsAsWritingAll) {
  const uint64_t c = c_span_.DeviceOffset();
  const uint64_t dvhd = dvhd_span_.DeviceOffset();
  const std::vector<uint8_t> other = PatternBytes(16 * kMb, 42);
  struct Case {
    const char* what;
    bool drive_c;  // else the DVHD image
    std::function<void(std::vector<uint8_t>&)> change;
    uint32_t written;
  };
  const std::vector<Case> cases = {
      {"identical", true, [](std::vector<uint8_t>&) {}, 0},
      {"every other MB changed in one byte", true,
       [&](std::vector<uint8_t>& m) {
         for (uint64_t mb = 0; mb < 16; mb += 2) m[c + mb * kMb + mb * 65537] ^= 1;
       },
       8},
      {"last byte of MB 15 changed", true,
       [&](std::vector<uint8_t>& m) { m[c + 16 * kMb - 6] ^= 1; }, 1},
      {"wholly different", true,
       [&](std::vector<uint8_t>& m) {
         std::copy(other.begin(), other.end(), m.begin() + static_cast<ptrdiff_t>(c));
       },
       16},
      // The restore writes the fill byte, not the file's trailer.
      {"the trailer on the medium", true,
       [&](std::vector<uint8_t>& m) { std::memcpy(&m[c + 16 * kMb - 5], "RWT C", 5); },
       1},
      {"changed around the area only", true,
       [&](std::vector<uint8_t>& m) {
         m[c - 1] ^= 1;
         m[c + 16 * kMb] ^= 1;
       },
       0},
      // Behind the end of a short image the restore writes 0xE5.
      {"short image, stale bytes behind its end", false,
       [&](std::vector<uint8_t>& m) { m[dvhd + 3 * kMb / 2 + 100] = 0; }, 1},
      {"short image, identical", false, [](std::vector<uint8_t>&) {}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    const ImageSpan& span = k.drive_c ? c_span_ : dvhd_span_;
    const std::string& path = k.drive_c ? c_path_ : dvhd_path_;
    std::vector<uint8_t> start = restored_;
    k.change(start);
    MemoryDevice all(start);
    RestoreOptions write_all;
    write_all.write_all = true;
    ASSERT_TRUE(RestoreFromFile(all, span, path, bulk_, write_all).ok());

    MemoryDevice medium(start);
    CountingDevice counted(&medium);
    const DeviceCounts& counts = counted.counts();
    PcReaderOpen image = PcFileReader::Open(path);
    ASSERT_TRUE(image.reader);
    std::vector<RestoreTally> tallies;
    PassDigests written;
    CopyResult r = RestoreFromFile(counted, span, *image.reader, bulk_,
                                   Comparing(&tallies), &written);
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
    // The span read once at most to compare (4 KB of a pass that differs
    // there), only the differing passes written.
    EXPECT_LE(counts.read.bytes, span.DataBytes());
    EXPECT_GE(counts.read.bytes, (span.mb_count - k.written) * kMb + k.written * 4096);
    EXPECT_EQ(counts.written.bytes, uint64_t{k.written} * kMb);
    EXPECT_EQ(written.Count(), k.written);
    EXPECT_TRUE(medium.data() == all.data());
    EXPECT_EQ(r.mb_written, k.written);
    EXPECT_EQ(r.mb_unchanged, span.mb_count - k.written);
    EXPECT_EQ(r.mb_unread, 0u);
    EXPECT_EQ(r.mb_done, span.mb_count);
    ASSERT_EQ(tallies.size(), span.mb_count);
    EXPECT_EQ(tallies.back().mb_written, k.written);
    for (size_t i = 0; i < tallies.size(); ++i) {
      EXPECT_EQ(tallies[i].mb_done, i + 1);
      EXPECT_EQ(tallies[i].mb_written + tallies[i].mb_unchanged, i + 1);
    }
    EXPECT_GE(medium.flush_count(), 1);
    // The check reads back exactly the passes written; a medium that held
    // the image already is not read again.
    std::vector<uint64_t> read_back;
    const size_t before = counts.transfers.size();
    r = VerifyWrittenPasses(counted, span, written, image.reader.get(), bulk_);
    EXPECT_TRUE(r.ok()) << static_cast<int>(r.status);
    EXPECT_EQ(r.mb_total, k.written);
    for (size_t i = before; i < counts.transfers.size(); ++i) {
      read_back.push_back((counts.transfers[i].offset - span.DeviceOffset()) / kMb);
      EXPECT_FALSE(counts.transfers[i].write);
    }
    std::vector<uint64_t> marked;
    for (uint32_t i = 0; i < span.mb_count; ++i) {
      if (written.written[i]) marked.push_back(i);
    }
    EXPECT_EQ(read_back, marked);
  }
}

// A pass whose comparison read fails, or brings nothing, is written as
// before; a write that fails still stops the restore.
TEST_F(ComparingRestoreTest, AFailedComparisonReadIsWrittenAnyway) {
  const uint64_t c = c_span_.DeviceOffset();
  MemoryDevice inner(restored_);
  inner.data()[c + 3 * kMb + 700] ^= 1;  // differs where the read fails
  FaultDevice fault(&inner);
  fault.FailRange(c + 3 * kMb + 512, 512, FaultDevice::kReads);
  // The comparison reads 4 KB of a pass, then the rest: reads 1 to 6 are MBs 0
  // to 2, 7 the failing one of MB 3, 8 to 17 MBs 4 to 8; the first read of MB
  // 9 brings no bytes.
  fault.ShortNthRead(18, 0);
  CopyResult r = RestoreFromFile(fault, c_span_, c_path_, bulk_, Comparing());
  ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
  EXPECT_EQ(r.mb_written, 2u);
  EXPECT_EQ(r.mb_unread, 2u);
  EXPECT_EQ(r.mb_unchanged, 14u);
  std::vector<uint64_t> written;
  for (const FaultDevice::Transfer& t : fault.transfers()) {
    if (t.write) written.push_back((t.offset - c) / kMb);
  }
  EXPECT_EQ(written, (std::vector<uint64_t>{3, 9}));
  EXPECT_TRUE(inner.data() == restored_);
  // Cached pages are dropped once, before the first comparison.
  EXPECT_EQ(fault.drop_caches(), 1);
  EXPECT_EQ(fault.transfers().size(), 32u);  // 14 x 2 + 2 reads, 2 writes

  fault.ClearFaults();
  inner.data()[c + 5 * kMb] ^= 1;
  fault.FailRange(c + 5 * kMb, 512, FaultDevice::kWrites, ENOSPC);
  r = RestoreFromFile(fault, c_span_, c_path_, bulk_, Comparing());
  EXPECT_EQ(r.status, CopyStatus::kMediumWriteFailed);
  EXPECT_EQ(r.error, ENOSPC);
  EXPECT_EQ(r.mb_done, 5u);
  EXPECT_EQ(r.mb_written, 0u);
  EXPECT_EQ(r.mb_unchanged, 5u);
}

// write_all (and the call without options) writes every pass, reads
// nothing, and needs only 1 MB of buffer.
TEST_F(ComparingRestoreTest, WriteAllWritesEveryPassWithoutReading) {
  RestoreOptions write_all;
  write_all.write_all = true;
  std::vector<RestoreTally> tallies;
  write_all.progress = [&](const RestoreTally& t) { tallies.push_back(t); };
  // 1.5 MB hold one pass but not two: enough for plain writing, too little for the comparison, as
  // the end of the test shows.
  std::vector<uint8_t> small(3 * kMb / 2);
  // Form 0 uses write_all with the large buffer, form 1 no options at all, form 2 write_all with
  // the small buffer.
  for (int form = 0; form < 3; ++form) {
    SCOPED_TRACE(form);
    // The medium already equals the image, so a comparing restore would write nothing; 16 writes
    // and no read show that nothing was compared.
    MemoryDevice inner(restored_);
    FaultDevice fault(&inner);
    CopyResult r = form == 0 ? RestoreFromFile(fault, c_span_, c_path_, bulk_, write_all)
                   : form == 1
                       ? RestoreFromFile(fault, c_span_, c_path_, bulk_)
                       : RestoreFromFile(fault, c_span_, c_path_, small, write_all);
    ASSERT_TRUE(r.ok()) << static_cast<int>(r.status);
    EXPECT_EQ(r.mb_written, 16u);
    EXPECT_EQ(r.mb_unchanged, 0u);
    EXPECT_EQ(fault.reads(), 0);
    EXPECT_EQ(fault.writes(), 16);
    EXPECT_TRUE(inner.data() == restored_);
  }
  // Forms 0 and 2 report 16 passes each. Form 1 has no options and so no callback.
  ASSERT_EQ(tallies.size(), 32u);
  EXPECT_EQ(tallies.back().mb_written, 16u);
  EXPECT_EQ(tallies.back().mb_done, 16u);

  MemoryDevice medium(restored_);
  EXPECT_EQ(RestoreFromFile(medium, c_span_, c_path_, small, Comparing()).status,
            CopyStatus::kBadBuffer);
}

}  // namespace
}  // namespace sektorix
