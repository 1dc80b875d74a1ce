/*
 * Builds an image in two steps: a sparse file that has only its tail, then, where the tail's last
 * letter calls for it, one sector written in place at the start or at the DiskID position. The
 * signature and offset helpers also serve tests that build their media themselves.
 */
#include "tests/support/core/image_fixtures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/image/lci.h"
#include "core/medium/module_class.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {

void WriteCpmSignature(std::span<uint8_t> drive_start) {
  // Byte 0 is the user, byte 15 the record count, byte 16 the first block number; the rest of the
  // array is zero.
  static constexpr uint8_t kEntry[32] = {0,   'H', 'E', 'L', 'L', 'O', ' ', ' ', ' ',
                                         'C', 'O', 'M', 0,   0,   0,   1,   16,  0};
  std::memcpy(drive_start.data(), kEntry, std::min(drive_start.size(), sizeof(kEntry)));
}

uint64_t CompleteImageDiskIdOffset(uint64_t image_size) {
  // Rounds down to whole megabytes; the image must be at least as long as its header, or the
  // subtraction wraps.
  const uint64_t mb = (image_size - kCompleteImageHeader) / kMegabyte;
  return kCompleteImageHeader +
         uint64_t{CandidateDiskIdSector(static_cast<uint32_t>(mb))} * 512;
}

bool WriteLciFixture(const std::string& path, uint64_t size, std::string_view tail,
                     LciContent content, MachineType type) {
  if (!WriteSparseFile(path, size, size - tail.size(),
                       std::vector<uint8_t>(tail.begin(), tail.end()))) {
    return false;
  }
  // The length check also keeps back() below from being called on an empty tail.
  if (content != LciContent::kClaimed || tail.size() < 5) return true;
  const char letter = tail.back();
  if (letter == 'C' || letter == 'D' || letter == 'E') {
    // E5h marks an unused directory entry, so the sector holds one file and 15 free entries.
    std::vector<uint8_t> first(512, 0xE5);
    WriteCpmSignature(first);
    return WriteFileAt(path, 0, first);
  }
  // Smaller images keep their zeros and still count as success.
  if (letter == 'K' && size > kCompleteImageHeader + kMegabyte) {
    const uint64_t mb = (size - kCompleteImageHeader) / kMegabyte;
    const SectorBytes id = ComposeDiskId(type, InitLayoutFor(static_cast<uint32_t>(mb)));
    return WriteFileAt(path, CompleteImageDiskIdOffset(size),
                       std::vector<uint8_t>(id.begin(), id.end()));
  }
  return true;
}

}  // namespace sektorix
