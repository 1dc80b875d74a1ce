#include "core/medium/erase.h"

#include <cerrno>
#include <cstring>

namespace sektorix {
namespace {

bool WriteBlock(SectorDevice& device, uint64_t offset, const uint8_t* block,
                IoResult& failure) {
  size_t done = 0;
  while (done < kEraseBlock) {
    IoResult r = device.Write(offset + done, block + done, kEraseBlock - done);
    if (!r.ok()) {
      failure = r;
      return false;
    }
    if (r.bytes == 0) {
      failure = IoResult{};
      return false;
    }
    done += r.bytes;
  }
  return true;
}

// Writes `count` blocks from `first` on, the first block last when
// `first_last` (below); `remaining(offset)` gives the figure reported after
// the block at `offset`.
template <typename Remaining>
EraseResult WriteBlocks(SectorDevice& device, uint64_t first, uint64_t count,
                        bool first_last, std::span<uint8_t> bulk,
                        const EraseProgress& progress, Remaining remaining) {
  EraseResult result;
  if (bulk.size() < kEraseBlock) {
    result.bad_buffer = true;
    return result;
  }
  std::memset(bulk.data(), kEraseFill, kEraseBlock);
  for (uint64_t n = 0; n < count; ++n) {
    const uint64_t i = first_last && count > 1 ? (n + 1) % count : n;
    const uint64_t offset = first + i * kEraseBlock;
    IoResult failure;
    if (!WriteBlock(device, offset, bulk.data(), failure)) {
      result.written = false;
      result.failed_at_mb = static_cast<uint32_t>(offset / kEraseBlock);
      result.error = failure.error;
      result.native = failure.native;
      return result;
    }
    ++result.blocks_written;
    if (progress) progress(remaining(offset, n));
  }
  return result;
}

// The byte offset of the first block and the number of blocks: blocks start
// at offsets up to and including (CapacityMB - 2) MB.
struct CpmEraseBlocks {
  uint64_t first = 0;
  uint64_t count = 0;
};
// With 16 heads, 63 sectors and 64 MB, `first` is 11088 * 512 = 5677056 and `last` is 62 MB,
// giving 56 + 1 = 57 blocks. The guard on `first <= last` keeps the subtraction from wrapping on a
// small medium.
CpmEraseBlocks CpmBlocksOf(const LogicalGeometry& geometry, uint32_t capacity_mb) {
  const uint64_t first = uint64_t{TrackStart(geometry, kCpmFirstTrackC)} * kSectorSize;
  const uint64_t last = uint64_t{CpmEraseBarRange(capacity_mb)} * kEraseBlock;
  return {first,
          capacity_mb >= 2 && first <= last ? (last - first) / kEraseBlock + 1 : 0};
}

}  // namespace

SectorRange CpmEraseSectors(const LogicalGeometry& geometry, uint32_t capacity_mb) {
  const CpmEraseBlocks blocks = CpmBlocksOf(geometry, capacity_mb);
  return {blocks.first / kSectorSize, blocks.count * (kEraseBlock / kSectorSize)};
}

EraseResult EraseCpmArea(SectorDevice& device, const LogicalGeometry& geometry,
                         uint32_t capacity_mb, std::span<uint8_t> bulk,
                         const EraseProgress& progress) {
  const CpmEraseBlocks blocks = CpmBlocksOf(geometry, capacity_mb);
  const uint64_t first = blocks.first;
  const uint64_t count = blocks.count;
  const uint32_t last_mb = CpmEraseBarRange(capacity_mb);
  return WriteBlocks(device, first, count, /*first_last=*/false, bulk, progress,
                     [last_mb](uint64_t offset, uint64_t /*written*/) {
                       return last_mb - static_cast<uint32_t>(offset / kEraseBlock);
                     });
}

EraseResult EraseWholeMedium(SectorDevice& device, uint32_t capacity_mb,
                             std::span<uint8_t> bulk, const EraseProgress& progress) {
  // The first megabyte holds sector 0, where Windows looks for a partition
  // table: written last, the medium shows no half-written table meanwhile.
  return WriteBlocks(device, 0, capacity_mb, /*first_last=*/true, bulk, progress,
                     [capacity_mb](uint64_t /*offset*/, uint64_t written) {
                       return capacity_mb - 1 - static_cast<uint32_t>(written);
                     });
}

}  // namespace sektorix
