/*
 * Turns a file's directory entries into its bytes: the entries are put in extent order, their
 * block numbers strung together and checked against the drive, and the data then read run by run.
 * The directory image belongs to the caller and is never changed here. Failures come back as a
 * status with no bytes. The PC file name is made separately, from the display name alone.
 */
#include "core/cpm/cpm_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/device/pc_files.h"
#include "core/util/text.h"

namespace sektorix {

std::vector<uint32_t> CpmFileBlocks(const CpmDriveLayout& drive, const CpmDirectory& dir,
                                    const CpmFileGroup& group) {
  std::vector<size_t> order;
  for (size_t pos : group.entries) {
    if (pos < dir.size()) order.push_back(pos);
  }
  // Stable, so entries with equal extents keep the order they have in the group.
  std::stable_sort(order.begin(), order.end(), [&dir](size_t a, size_t b) {
    return dir[a].extent() < dir[b].extent();
  });
  const uint64_t needed = CpmBlocksNeeded(drive, group);
  std::vector<uint32_t> blocks;
  for (size_t pos : order) {
    for (int i = 0; i < 8 && blocks.size() < needed; ++i) {
      const uint32_t block = dir[pos].block(i);
      // A 0 ends only this entry's numbers; the next entry's follow directly.
      if (block == 0) break;
      blocks.push_back(block);
    }
  }
  return blocks;
}

// Rounds up: 33 records are 4224 bytes, and (4224 + 4095) / 4096 gives 2 blocks. An empty file
// needs 0.
uint64_t CpmBlocksNeeded(const CpmDriveLayout& drive, const CpmFileGroup& group) {
  if (drive.block_size == 0) return 0;
  return (group.size() + drive.block_size - 1) / drive.block_size;
}

CpmFileData ReadCpmFile(SectorDevice& device, const CpmDriveLayout& drive,
                        const CpmDirectory& dir, const CpmFileGroup& group,
                        uint64_t limit) {
  CpmFileData result;
  // The group may stem from an earlier image, so each position must still carry its user byte and
  // name.
  for (size_t pos : group.entries) {
    if (pos >= dir.size() || dir[pos].user() != group.user ||
        dir[pos].name11() != group.name) {
      result.status = CpmReadStatus::kGroupChanged;
      return result;
    }
  }

  // The blocks needed, in file order, checked before anything is read.
  const uint64_t total = std::min(group.size(), limit);
  const std::vector<uint32_t> blocks = CpmFileBlocks(drive, dir, group);
  for (uint32_t block : blocks) {
    if (!CpmBlockInsideDrive(drive, block)) {
      result.status = CpmReadStatus::kBlockOutsideDrive;
      return result;
    }
  }
  if (blocks.size() < CpmBlocksNeeded(drive, group)) {
    result.status = CpmReadStatus::kMissingBlocks;
    return result;
  }

  result.bytes.assign(total, 0);
  uint64_t done = 0;
  size_t i = 0;
  // Blocks 20, 21, 22, 40 of 4096 bytes take two transfers: 12288 bytes from block 20, then the
  // rest from 40. The last length is cut to what is still due.
  while (done < total) {
    size_t run = 1;
    while (i + run < blocks.size() && blocks[i + run] == blocks[i] + run) ++run;
    const uint64_t length =
        std::min<uint64_t>(uint64_t{run} * drive.block_size, total - done);
    const uint64_t offset =
        (uint64_t{drive.first_sector} + BlockSectorOffset(drive, blocks[i])) *
        kSectorSize;
    result.io =
        device.Read(offset, result.bytes.data() + done, static_cast<size_t>(length));
    if (!CpmTransferComplete(result.io, static_cast<size_t>(length))) {
      // A short count without an error becomes EIO, so io names a cause.
      if (result.io.ok()) result.io.error = EIO;
      result.status = CpmReadStatus::kIoError;
      result.bytes.clear();
      return result;
    }
    done += length;
    i += run;
  }
  return result;
}

std::string CpmPcFileName(std::string_view display_name) {
  std::string name;
  for (char c : display_name) {
    const auto byte = static_cast<uint8_t>(c);
    if (IsControlByte(byte) || std::strchr("/\\:*?\"<>|", c) != nullptr) {
      name.push_back('_');
    } else {
      name.push_back(c);
    }
  }
  if (name.empty()) return "_";
  // ".." becomes "__".
  if (name.find_first_not_of('.') == std::string::npos) {
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
  }
  // Windows opens its device instead of a file of such a name (CON.COM is
  // the console); with a leading '_' it is a file on every system.
  if (IsPcDeviceName(Cp1252ToUtf8(name))) name.insert(name.begin(), '_');
  return name;
}

}  // namespace sektorix
