/*
 * Works out which sectors of a medium and which bytes of a file a backup or restore moves, and
 * judges what an image file holds. Spans come from a target and the geometry, with a 5-byte
 * trailer on larger backups. Recognition reverses this: the file size picks the route, then the
 * trailer or an ID sector names the kind, and for files with a trailer the content must agree. The
 * result feeds RestoreSpanFor, which builds the span from the size and letter found, and
 * ApplyFitRules, which compares it with the chosen target and the medium's capacity. Nothing here
 * writes to a file or medium.
 */
#include "core/image/lci.h"

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/cpm/cpm_drive.h"
#include "core/device/pc_files.h"
#include "core/medium/disk_id.h"
#include "core/medium/module_class.h"
#include "core/medium/recognize.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// From this size up RecognizeImage demands a trailer; below it, sizes of exactly 2 or 4 MB are the
// ones it looks into.
constexpr uint64_t kTrailerMinimumSize = 8 * kMegabyte;
constexpr uint32_t kTrailerFirstSector = 5120;

std::string_view View(const uint8_t* bytes, size_t n) {
  return {reinterpret_cast<const char*>(bytes), n};
}

bool SameNoCase(std::string_view a, std::string_view b) {
  return CompareNoCase(a, b, static_cast<int>(b.size())) == 0;
}

// The first sector behind track `track` (head = number of heads, sector 1).
uint32_t SectorBehindTrack(const LogicalGeometry& g, uint32_t track) {
  // The track's low 8 bits and the bits above them go in separately: track 427 (0x1AB) becomes 171
  // and 1. The result is an exclusive end.
  return ChsToSector(g, track & 0xFFu, track >> 8, g.heads, 1);
}

ImageSpan AreaSpan(ImageTarget target, const LogicalGeometry& g) {
  ImageSpan span;
  span.first_sector = TrackStart(g, AreaStartTrack(target));
  span.end_sector = SectorBehindTrack(g, AreaEndTrack(target));
  // C, D and E move 16 MB whatever the geometry says; otherwise the division rounds down, so an
  // end sector of 5000 gives 2 MB.
  span.mb_count = IsCpmDrive(target) ? 16u : span.end_sector / 2048u;
  span.fill = 0xE5;
  return span;
}

// The data of a complete image (behind its 256 leading bytes) as a medium of
// its own, for reading only: what the recognition of a medium is run on.
class ImageData : public SectorDevice {
 public:
  // Keeps a reference, so the reader must outlive this object.
  ImageData(PcFileReader& file, uint64_t length) : file_(file), length_(length) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    if (offset >= length_) return {};
    // The check above keeps this subtraction from wrapping; a read across the end is cut short,
    // not refused.
    const size_t n = static_cast<size_t>(std::min<uint64_t>(length, length_ - offset));
    return file_.ReadAt(kCompleteImageHeader + offset, buffer, n);
  }
  IoResult Write(uint64_t, const void*, size_t) override { return {0, EBADF}; }
  std::optional<uint64_t> Length() const override { return length_; }
  std::optional<DriveGeometry> Geometry() const override { return std::nullopt; }
  bool ReadOnly() const override { return true; }

 private:
  PcFileReader& file_;
  uint64_t length_;
};

// A failed read is kept apart from wrong content because RecognizeImage reports the first as
// kCannotOpen and the second as kUnrecognized.
enum class Content : uint8_t { kAgrees, kDiffers, kUnreadable };

// A drive image begins with a directory the CP/M detection takes for one.
Content DriveContent(PcFileReader& file) {
  std::array<uint8_t, kSectorSize> first{};
  const IoResult r = file.ReadAt(0, first.data(), first.size());
  if (!r.ok() || r.bytes != first.size()) return Content::kUnreadable;
  return IsCpmDrive(first) ? Content::kAgrees : Content::kDiffers;
}

// A complete image holds a DiskID sector of either machine type where the
// recognition of a medium of its size looks: the candidate sector first,
// then the search.
Content CompleteContent(PcFileReader& file, uint64_t size) {
  // The caller has already required 8 MB, so the subtraction cannot wrap. A partial megabyte is
  // dropped: 16 MB plus 256 bytes gives 16, a bare 16 MB gives 15.
  const uint64_t mb = (size - kCompleteImageHeader) / kMegabyte;
  const uint32_t capacity_mb =
      static_cast<uint32_t>(std::min<uint64_t>(mb, std::numeric_limits<uint32_t>::max()));
  ImageData data(file, mb * kMegabyte);
  // Matters only when no DiskID sector is found: then a noted problem means the answer is unknown,
  // not that the content differs.
  bool unreadable = false;
  RecognitionEvents events;
  events.note = [&unreadable](RecognitionNote note) {
    if (note != RecognitionNote::kCannotSetSector) unreadable = true;
  };
  constexpr MachineType kTypes[] = {MachineType::kLlc2, MachineType::kAc1};
  const uint32_t candidate = CandidateDiskIdSector(capacity_mb);
  // Both machine types are tried at the candidate sector before either search starts, so a hit
  // there saves searching the image.
  for (MachineType type : kTypes) {
    if (ProbeDiskIdSector(&data, type, candidate, events).found) return Content::kAgrees;
  }
  for (MachineType type : kTypes) {
    if (SearchDiskIdSector(&data, type, events).found) return Content::kAgrees;
  }
  return unreadable ? Content::kUnreadable : Content::kDiffers;
}

}  // namespace

// Pairs with AreaEndTrack, whose track is the last one inside the area. The 0 for kComplete is a
// filler: BackupSpan and RestoreSpan handle that target without asking for tracks.
uint32_t AreaStartTrack(ImageTarget target) {
  switch (target) {
    case ImageTarget::kDvhd:
      return kDvhdFirstTrack;
    case ImageTarget::kDriveC:
      return kCpmFirstTrackC;
    case ImageTarget::kDriveD:
      return kCpmFirstTrackD;
    case ImageTarget::kDriveE:
      return kCpmFirstTrackE;
    case ImageTarget::kComplete:
      break;
  }
  return 0;
}

uint32_t AreaEndTrack(ImageTarget target) {
  switch (target) {
    case ImageTarget::kDvhd:
      return kDvhdLastTrack;
    case ImageTarget::kDriveC:
      return 74;
    case ImageTarget::kDriveD:
      return 213;
    case ImageTarget::kDriveE:
      return 427;
    case ImageTarget::kComplete:
      break;
  }
  return 0;
}

// RecognizeImage turns the letter back with letter - 'A', so the numeric values of ImageTarget are
// part of the file format; renumbering them would break existing images.
std::array<uint8_t, kTrailerSize> ImageTrailer(ImageTarget target, uint32_t capacity_mb) {
  uint8_t letter = target == ImageTarget::kComplete
                       ? uint8_t{'K'}
                       : static_cast<uint8_t>('A' + static_cast<int>(target));
  return {'R', 'W', 'T', LayoutClassOf(capacity_mb).trailer_spt_byte, letter};
}

ImageSpan BackupSpan(ImageTarget target, const LogicalGeometry& geometry,
                     uint32_t capacity_mb) {
  ImageSpan span;
  if (target == ImageTarget::kComplete) {
    span.end_sector = capacity_mb * 2048u;
    span.mb_count = capacity_mb;
    span.file_offset = kCompleteImageHeader;
    span.has_trailer = true;
  } else {
    span = AreaSpan(target, geometry);
    span.has_trailer = span.first_sector >= kTrailerFirstSector;
  }
  // A trailer needs 5 bytes of data to lie over.
  if (span.FileSize() < kTrailerSize) span.has_trailer = false;
  if (span.has_trailer) span.trailer = ImageTrailer(target, capacity_mb);
  return span;
}

ImageSpan RestoreSpan(ImageTarget target, const LogicalGeometry& geometry,
                      uint64_t image_size, bool trailer_at_end) {
  ImageSpan span;
  if (target != ImageTarget::kComplete) {
    span = AreaSpan(target, geometry);
  } else {
    uint64_t mb = image_size / kMegabyte;
    // The limit is 2097151 MB, the largest count whose product with 2048 still fits the 32-bit
    // end_sector.
    span.mb_count = static_cast<uint32_t>(
        std::min<uint64_t>(mb, std::numeric_limits<uint32_t>::max() / 2048u));
    span.end_sector = span.mb_count * 2048u;
    span.file_offset = kCompleteImageHeader;
    span.fill = 0;
  }
  // For a restore this marks the file's last 5 bytes as trailer, so that the copy puts fill on the
  // medium in their place.
  span.has_trailer = trailer_at_end && image_size >= kTrailerSize;
  span.image_size = image_size;
  return span;
}

ImageSpan RestoreSpanFor(ImageTarget target, const LogicalGeometry& geometry,
                         const ImageRecognition& recognition) {
  // A letter is present exactly when the trailer mark was found and the content could be read, so
  // it stands for the trailer, even if the image stayed unrecognized.
  return RestoreSpan(target, geometry, recognition.size, recognition.letter.has_value());
}

std::string LciFileName(std::string_view chosen) {
  std::string path(chosen);
  // The length test must come first, or the substr offset would wrap. "disk.lci" stays as it is,
  // "disk" becomes "disk.LCI".
  if (chosen.size() < 3 || !SameNoCase(chosen.substr(chosen.size() - 3), "LCI")) {
    path += ".LCI";
  }
  return path;
}

ImageRecognition RecognizeImage(const std::string& path, uint32_t capacity_mb,
                                std::string_view signature_key) {
  PcReaderOpen opened = PcFileReader::Open(path);
  if (!opened.reader) {
    ImageRecognition rec;
    rec.state = ImageState::kCannotOpen;
    return rec;
  }
  return RecognizeImage(*opened.reader, capacity_mb, signature_key);
}

ImageRecognition RecognizeImage(PcFileReader& file, uint32_t capacity_mb,
                                std::string_view signature_key) {
  // Success never sets the state, so the default of ImageRecognition is what a recognized image
  // returns.
  ImageRecognition rec;
  rec.size = file.size();

  if (rec.size >= kTrailerMinimumSize) {
    std::array<uint8_t, kTrailerSize> tail{};
    IoResult r = file.ReadAt(rec.size - kTrailerSize, tail.data(), tail.size());
    if (!r.ok() || r.bytes != tail.size()) {
      rec.state = ImageState::kCannotOpen;
      return rec;
    }
    if (!SameNoCase(View(tail.data(), 3), "RWT")) {
      rec.state = ImageState::kUnrecognized;
      return rec;
    }
    // Letter and sectors per track are stored before they are judged, so they survive a
    // kUnrecognized result and still reach the fit rules and the restore span.
    rec.letter = tail[4];
    rec.sectors_per_track = TrailerSectorsPerTrack(capacity_mb, tail[3]);
    uint8_t letter = tail[4];
    if (letter == 'C' || letter == 'D' || letter == 'E') {
      rec.kind = static_cast<ImageTarget>(letter - 'A');
    } else if (letter == 'K') {
      rec.kind = ImageTarget::kComplete;
    } else {
      rec.state = ImageState::kUnrecognized;
      return rec;
    }
    const Content content = rec.kind == ImageTarget::kComplete
                                ? CompleteContent(file, rec.size)
                                : DriveContent(file);
    if (content == Content::kUnreadable) {
      // Everything found so far is discarded, the letter included, because an unreadable file
      // proves nothing; only the size is put back.
      rec = ImageRecognition{};
      rec.state = ImageState::kCannotOpen;
      rec.size = file.size();
    } else if (content == Content::kDiffers) {
      rec.kind.reset();
      rec.state = ImageState::kUnrecognized;
    }
    return rec;
  }

  if (rec.size == 4 * kMegabyte || rec.size == 2 * kMegabyte) {
    std::array<uint8_t, 512> sector{};
    IoResult r = file.ReadAt(kDvhdImageDiskIdOffset, sector.data(), sector.size());
    if (!r.ok() || r.bytes != sector.size()) {
      rec.state = ImageState::kCannotOpen;
      return rec;
    }
    // The key is compared before the mark, so a sector with a foreign key gives kOtherMachine
    // whether or not "RWT" follows.
    if (CompareNoCase(View(sector.data() + 80, 6), signature_key, 6) != 0) {
      rec.state = ImageState::kOtherMachine;
    } else if (!SameNoCase(View(sector.data() + 128, 3), "RWT")) {
      rec.state = ImageState::kUnrecognized;
    } else {
      // Taken as it stands, whereas the trailer's byte goes through TrailerSectorsPerTrack.
      rec.sectors_per_track = sector[134];
      rec.kind = ImageTarget::kDvhd;
    }
    return rec;
  }

  rec.state = ImageState::kUnrecognized;
  return rec;
}

bool IsCompleteLciImage(uint64_t size, const std::array<uint8_t, kTrailerSize>& tail) {
  // The minimum keeps the subtraction below from wrapping. 16 MB plus 256 bytes passes, a bare 16
  // MB does not.
  if (size < kCompleteImageHeader + kMegabyte ||
      (size - kCompleteImageHeader) % kMegabyte != 0) {
    return false;
  }
  return SameNoCase(View(tail.data(), 3), "RWT") && tail[4] == 'K';
}

// Class 0 means the size says nothing about a module; ApplyFitRules then skips its class rule.
int ImageClass(uint64_t size) {
  if (size <= kLargestNonModuleImage) return 0;
  const uint64_t m = (size - kCompleteImageHeader) / kMegabyte;
  return RestoreClassOf(static_cast<uint32_t>(
                            std::min<uint64_t>(m, std::numeric_limits<uint32_t>::max())))
      .restore_class;
}

int MediumClass(uint32_t capacity_mb) {
  return RestoreClassOf(capacity_mb).restore_class;
}

FitResult ApplyFitRules(ImageTarget target, const ImageRecognition& recognition,
                        uint32_t capacity_mb) {
  FitResult fit;
  fit.state = recognition.state;
  // All rules run, so several can be listed. One hit replaces whatever state recognition gave;
  // without a hit that state stays.
  auto rule = [&fit](bool applies, FitRule which) {
    if (!applies) return;
    fit.rules.push_back(which);
    fit.state = ImageState::kDoesNotFit;
  };
  const uint64_t size = recognition.size;
  const uint32_t spt = recognition.sectors_per_track;
  // An image without a letter compares as false. A 4 MB image meant for drive C therefore breaks
  // both kDvhdImageOnCpm and kDriveCNeedsC.
  const bool letter_c = recognition.letter == uint8_t{'C'};
  const int image_class = ImageClass(size);

  rule(target == ImageTarget::kDvhd && size >= 16 * kMegabyte, FitRule::kCpmImageOnDvhd);
  rule(IsCpmDrive(target) && size <= 4 * kMegabyte, FitRule::kDvhdImageOnCpm);
  rule(OtherModuleSectorsPerTrack(capacity_mb, spt), FitRule::kSectorsPerTrack);
  rule(target == ImageTarget::kDriveC && !letter_c, FitRule::kDriveCNeedsC);
  rule((target == ImageTarget::kDriveD || target == ImageTarget::kDriveE) && letter_c,
       FitRule::kCOnDOrE);
  rule(target == ImageTarget::kComplete && size <= 4 * kMegabyte, FitRule::kNotComplete);
  rule(image_class > 0 && image_class != MediumClass(capacity_mb), FitRule::kClass);
  return fit;
}

RestoreMessage ComposeRestoreMessage(std::string_view /*shown_path*/,
                                     const ImageRecognition& recognition,
                                     ImageTarget target, uint32_t capacity_mb) {
  RestoreMessage msg;
  msg.fit = ApplyFitRules(target, recognition, capacity_mb);
  msg.state = msg.fit.state;
  // An unrecognized image may still be offered, but only if it broke no fit rule, since a broken
  // rule has already turned the state into kDoesNotFit.
  msg.ask = msg.state == ImageState::kFits || msg.state == ImageState::kUnrecognized;
  return msg;
}

}  // namespace sektorix
