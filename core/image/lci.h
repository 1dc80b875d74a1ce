// The LCI image file: a raw copy of one area of the medium (the DVHD area, one
// CP/M drive, or the whole medium behind 256 zero bytes), with a 5-byte
// trailer over the last bytes of the data for CP/M drives and complete images.
// Layout in docs/formats/lci.md.
//
// Usage:
//   ImageSpan span = BackupSpan(ImageTarget::kDriveC, geometry, capacity_mb);
//   ... BackupToFile(device, span, file, ...) (core/image/copy.h)
//   ImageRecognition rec = RecognizeImage(path, capacity_mb, SignatureKey(type));
//   RestoreMessage msg = ComposeRestoreMessage(shown_path, rec, target, capacity_mb);
//   if (msg.ask) { ... question box "Anfrage" ... } else { ... "Fehler" box ... }
//   (the box's text: RestoreMessageText, app/texts/image_texts.h)
//   ImageSpan span = RestoreSpanFor(target, geometry, rec);
//
// The texts of the questions and refusals, and the description of a
// recognized image, are the app's (app/texts/image_texts.h).
#ifndef SEKTORIX_CORE_IMAGE_LCI_H_
#define SEKTORIX_CORE_IMAGE_LCI_H_

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/medium/geometry.h"

namespace sektorix {

class PcFileReader;

inline constexpr uint64_t kMegabyte = 1048576;
// The zero bytes in front of the data of a complete image.
inline constexpr uint64_t kCompleteImageHeader = 256;
inline constexpr size_t kTrailerSize = 5;
// Offset of the DiskID sector inside a DVHD image (its eighth sector).
inline constexpr uint64_t kDvhdImageDiskIdOffset = 3584;

// What an image is taken from or written to. The numbers are the target codes
// of the restore commands; the drive letter is 'A' plus the code.
enum class ImageTarget : uint8_t {
  kDvhd = 0,
  kComplete = 1,
  kDriveC = 2,
  kDriveD = 3,
  kDriveE = 4,
};

inline bool IsCpmDrive(ImageTarget t) {
  return t == ImageTarget::kDriveC || t == ImageTarget::kDriveD ||
         t == ImageTarget::kDriveE;
}

// The part of the medium an image copies and where it lies in the file.
struct ImageSpan {
  uint32_t first_sector = 0;  // on the medium
  uint32_t end_sector = 0;    // first sector behind the area's last track
                              // (CapacityMB * 2048 for a complete image)
  uint32_t mb_count = 0;      // megabytes copied, 1,048,576 bytes each
  uint64_t file_offset = 0;   // where the data starts in the file (256 or 0)
  uint8_t fill = 0;           // what a restore writes where a short image gives nothing
  // Backup: the trailer is written over the last 5 bytes of the data.
  // Restore: the file's last 5 bytes are a trailer and are written as `fill`.
  bool has_trailer = false;
  std::array<uint8_t, kTrailerSize> trailer{};  // "RWT", spt byte, letter
  // Restore: the image file's length as it was recognized. It is what the
  // restore writes: bytes behind it are never read (a file that grew since
  // changes nothing), and a file that ends before it stops the restore (it
  // shrank); the fill byte stands only behind this length.
  uint64_t image_size = 0;

  uint64_t DataBytes() const { return uint64_t{mb_count} * kMegabyte; }
  uint64_t FileSize() const { return file_offset + DataBytes(); }
  uint64_t DeviceOffset() const { return uint64_t{first_sector} * 512; }
};

// The area's first and last track (a complete image: 0 and 0).
uint32_t AreaStartTrack(ImageTarget target);
uint32_t AreaEndTrack(ImageTarget target);

// The trailer: "RWT", 0x3F ('?') when CapacityMB is above 400 else 0x20, and
// the kind letter ('K' complete, 'C'/'D'/'E' for a drive, 'B' for a DVHD area
// that starts at or above sector 5,120).
std::array<uint8_t, kTrailerSize> ImageTrailer(ImageTarget target, uint32_t capacity_mb);

// What a backup of `target` copies: DVHD area E / 2048 MB from track 2 (E =
// first sector of track 10), a drive 16 MB from its first track, a complete
// image CapacityMB MB from sector 0 behind 256 zero bytes. The trailer is
// set for complete images and areas starting at sector 5,120 or higher.
ImageSpan BackupSpan(ImageTarget target, const LogicalGeometry& geometry,
                     uint32_t capacity_mb);

// What a restore of an image of `image_size` bytes onto `target` writes: the
// same area and length as the backup, but for a complete image size / 1 MB
// megabytes read from file offset 256. Fill 0xE5 for an area, 0 for a
// complete image. `trailer_at_end`: the file's last 5 bytes are a trailer
// ("RWT" found there), which is not medium data; the restore writes the fill
// byte in its place. (Whether the span fits the medium is checked by the copy.)
// The span keeps `image_size` as the length the restore holds the file to.
ImageSpan RestoreSpan(ImageTarget target, const LogicalGeometry& geometry,
                      uint64_t image_size, bool trailer_at_end);

// Whether a file of `size` bytes ending with `tail` is a complete LCI image
// as a backup writes it, to be opened as a medium: CapacityMB whole MiB
// behind the 256 leading bytes, ending with "RWT" (any letter case), a
// sectors-per-track byte and "K".
bool IsCompleteLciImage(uint64_t size, const std::array<uint8_t, kTrailerSize>& tail);

// The backup file name: ".LCI" appended unless the last three characters are
// "LCI" in any letter case.
std::string LciFileName(std::string_view chosen);

// The result of looking at an image file before a restore.
enum class ImageState : uint8_t {
  kFits = 0,
  kCannotOpen = 1,
  kUnrecognized = 2,
  kDoesNotFit = 3,
  kOtherMachine = 4,  // a DVHD image of the other machine type
};

struct ImageRecognition {
  ImageState state = ImageState::kFits;
  // What the image is a copy of: kDriveC/D/E (trailer letter 'C', 'D', 'E'),
  // kComplete ('K'), kDvhd (a DiskID sector of this machine type in a file of
  // 2 or 4 MB). None while it is not recognized.
  // A trailer's claim counts only when the content agrees: a drive image
  // begins with a CP/M directory as the drive detection sees one
  // (core/cpm/cpm_drive.h IsCpmDrive), a complete image holds a DiskID
  // sector (of either machine type) where the recognition of a medium of its
  // size finds one. Otherwise the image is kUnrecognized ("unbekannt"), with
  // its letter and sectors per track kept for the fit rules.
  std::optional<ImageTarget> kind;
  uint32_t sectors_per_track = 0;  // 0 until known
  std::optional<uint8_t> letter;   // last trailer byte; none without trailer
  uint64_t size = 0;
};

// RestoreSpan for a recognized image (a trailer was found when it has a letter).
ImageSpan RestoreSpanFor(ImageTarget target, const LogicalGeometry& geometry,
                         const ImageRecognition& recognition);

// Recognizes an image file by its size, its trailer (8 MB or more) and the
// content the trailer claims (see ImageRecognition::kind), or its DiskID
// sector at offset 3,584 (exactly 2 or 4 MB). `signature_key` is the
// SignatureKey of the current machine type. A file that cannot be opened or
// read gives kCannotOpen. Reads a few sectors; a complete image without a
// DiskID sector at its candidate sector costs the search's 2.3 MB per machine
// type.
ImageRecognition RecognizeImage(const std::string& path, uint32_t capacity_mb,
                                std::string_view signature_key);
// The same on a file opened for reading (a regular file).
ImageRecognition RecognizeImage(PcFileReader& file, uint32_t capacity_mb,
                                std::string_view signature_key);

// The size class of fit rule 7: 0 for an image of at most 117,440,512 bytes,
// otherwise the class of the medium it came from (m = (size - 256) / 1 MB).
int ImageClass(uint64_t size);
// 1 when CapacityMB is below 200, 2 below 400, else 3.
int MediumClass(uint32_t capacity_mb);

// The seven fit rules, in their order.
enum class FitRule : uint8_t {
  kCpmImageOnDvhd,   // 1: target DVHD and size >= 16 MB
  kDvhdImageOnCpm,   // 2: target a CP/M drive and size <= 4 MB
  kSectorsPerTrack,  // 3: the image is of the other module geometry
  kDriveCNeedsC,     // 4: target C: and the letter is not 'C'
  kCOnDOrE,          // 5: target D: or E: and the letter is 'C'
  kNotComplete,      // 6: target complete and size <= 4 MB
  kClass,            // 7: image class > 0 and not the medium's class
};

struct FitResult {
  std::vector<FitRule> rules;            // the rules that apply, in order
  ImageState state = ImageState::kFits;  // kDoesNotFit when any rule applied
};
// Applies the seven fit rules in their order to `recognition`.
FitResult ApplyFitRules(ImageTarget target, const ImageRecognition& recognition,
                        uint32_t capacity_mb);

// What the restore box decides. `ask`: question box "Anfrage" (Yes/No, No
// default); otherwise the refusal box "Fehler" with the stop icon. Its text
// is the app's (app/texts/image_texts.h).
struct RestoreMessage {
  ImageState state = ImageState::kFits;  // after the fit rules
  bool ask = false;
  FitResult fit;
};
// Not meaningful for kCannotOpen (nothing is shown then).
RestoreMessage ComposeRestoreMessage(std::string_view shown_path,
                                     const ImageRecognition& recognition,
                                     ImageTarget target, uint32_t capacity_mb);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_IMAGE_LCI_H_
