// LCI image recognition on arbitrary files, and the fit rules and restore
// messages for every target and a few medium capacities.
//
// Input: byte 0 chooses the file size (see kSizes; 0 = the rest of the input
// is the whole file), byte 1 is added to it in 512-byte steps; the rest of the
// input lies at the end of the file (where the trailer is) or, for files of 2
// and 4 MB, at the DiskID sector's offset. With bit 6 of byte 0 the rest's
// first 512 bytes also lie where a trailer's claim is checked: at the start
// (a drive's directory) and at a complete image's first DiskID candidate.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/texts/image_texts.h"
#include "core/device/pc_files.h"
#include "core/image/lci.h"
#include "core/medium/disk_id.h"
#include "tests/fuzz/fuzz_support.h"

namespace sektorix::fuzz {
namespace {

constexpr uint64_t kSizes[] = {
    0,
    2 * kMegabyte,
    4 * kMegabyte,
    8 * kMegabyte - 512,
    8 * kMegabyte,
    16 * kMegabyte,
    kCompleteImageHeader + 122 * kMegabyte,
    kCompleteImageHeader + 488 * kMegabyte,
};
constexpr uint32_t kCapacities[] = {0, 122, 200, 244, 400, 488, 4095};
constexpr ImageTarget kTargets[] = {ImageTarget::kDvhd, ImageTarget::kComplete,
                                    ImageTarget::kDriveC, ImageTarget::kDriveD,
                                    ImageTarget::kDriveE};

void CheckRecognition(const ImageRecognition& rec, uint64_t size) {
  if (rec.state == ImageState::kCannotOpen) return;
  FUZZ_CHECK(rec.size == size);
  FUZZ_CHECK(!ImageDescription(rec).empty());
  // Only a recognized image has a kind.
  FUZZ_CHECK(rec.kind.has_value() == (rec.state == ImageState::kFits));
  if (rec.letter) FUZZ_CHECK(size >= 8 * kMegabyte);
}

}  // namespace
}  // namespace sektorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  using namespace sektorix::fuzz;
  static ScratchFile file(".LCI");
  InputReader in(data, size);
  const uint8_t size_choice = in.Byte();
  const uint8_t step = in.Byte();
  const std::vector<uint8_t> rest = in.Rest();
  uint64_t total = kSizes[size_choice % std::size(kSizes)];
  if (total == 0) {
    file.Write(rest.data(), rest.size());
    total = rest.size();
  } else {
    // Bit 7 of byte 0 keeps the size exact, so that the size rules are met.
    if (!(size_choice & 0x80)) total += uint64_t{step} * 512;
    const bool at_disk_id = total == 2 * kMegabyte || total == 4 * kMegabyte;
    const size_t count = std::min<size_t>(rest.size(), at_disk_id ? 512 : 4096);
    const uint64_t offset = at_disk_id ? kDvhdImageDiskIdOffset : total - count;
    file.WriteSparse(rest.data(), count, offset, total);
    if ((size_choice & 0x40) && total >= 8 * kMegabyte) {
      const size_t head = std::min<size_t>(rest.size(), 512);
      const uint64_t mb = (total - kCompleteImageHeader) / kMegabyte;
      file.WriteAt(rest.data(), head, 0);
      file.WriteAt(rest.data(), head,
                   kCompleteImageHeader +
                       uint64_t{CandidateDiskIdSector(static_cast<uint32_t>(mb))} * 512);
    }
  }

  PcReaderOpen opened = PcFileReader::Open(file.path());
  FUZZ_CHECK(opened.reader != nullptr);
  for (MachineType type : {MachineType::kLlc2, MachineType::kAc1}) {
    for (uint32_t capacity : kCapacities) {
      const ImageRecognition rec =
          RecognizeImage(*opened.reader, capacity, SignatureKey(type));
      CheckRecognition(rec, total);
      if (capacity == 122) {
        const ImageRecognition by_path =
            RecognizeImage(file.path(), capacity, SignatureKey(type));
        FUZZ_CHECK(by_path.state == rec.state && by_path.size == rec.size &&
                   by_path.letter == rec.letter &&
                   by_path.sectors_per_track == rec.sectors_per_track);
      }
      if (rec.state == ImageState::kCannotOpen) continue;
      const LogicalGeometry geometry = InitLayoutFor(capacity).geometry;
      for (ImageTarget target : kTargets) {
        const FitResult fit = ApplyFitRules(target, rec, capacity);
        FUZZ_CHECK(fit.rules.empty() || fit.state == ImageState::kDoesNotFit);
        const RestoreMessage msg =
            ComposeRestoreMessage("/pfad/x.LCI", rec, target, capacity);
        FUZZ_CHECK(!RestoreMessageText("/pfad/x.LCI", rec, target, capacity).empty());
        // Only an image that fits, or one of unknown origin, leads to the
        // question; every rule that applies refuses.
        if (msg.ask) {
          FUZZ_CHECK(fit.rules.empty());
          FUZZ_CHECK(msg.state == ImageState::kFits ||
                     msg.state == ImageState::kUnrecognized);
        }
        if (!fit.rules.empty() || rec.state == ImageState::kOtherMachine) {
          FUZZ_CHECK(!msg.ask);
        }
        const ImageSpan span = RestoreSpanFor(target, geometry, rec);
        const ImageSpan backup = BackupSpan(target, geometry, capacity);
        FUZZ_CHECK(span.first_sector == backup.first_sector);
      }
    }
  }
  return 0;
}
