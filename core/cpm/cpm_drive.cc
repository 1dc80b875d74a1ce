/*
 * Turns a row of the fixed drive table into sector positions for one medium, and moves the
 * directory between device and memory. CpmLayoutFor comes first, since the block arithmetic and
 * both transfers take their start, sizes and limits from the layout it returns. The entry setters
 * change only the image in memory; WriteCpmDirectory puts it on the medium. IsCpmDrive needs no
 * layout, just the bytes of the drive's first sector.
 */
#include "core/cpm/cpm_drive.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sektorix {

CpmDriveLayout CpmLayoutFor(const LogicalGeometry& geometry, int drive) {
  const int index = std::clamp(drive, 0, kCpmDriveCount - 1);
  const CpmDriveInfo& info = kCpmDriveTable[static_cast<size_t>(index)];
  CpmDriveLayout layout;
  layout.index = index;
  layout.letter = info.letter;
  layout.first_sector = TrackStart(geometry, info.first_track);
  layout.block_size = info.block_size;
  layout.dir_entries = info.dir_entries;
  layout.data_offset =
      geometry.sectors_per_track == 63 ? info.data_offset_63 : info.data_offset_other;
  // The division drops a partly fitting last block. Drive C with 63 sectors per track: (32768 -
  // 252) / 8 = 4064 whole blocks, so the highest is 16 + 4064 - 1 = 4079.
  layout.max_block = kCpmFirstDataBlock +
                     (kCpmDriveSectors - layout.data_offset) / layout.SectorsPerBlock() -
                     1;
  layout.capacity_mb = info.capacity_mb;
  return layout;
}

uint64_t BlockSectorOffset(const CpmDriveLayout& drive, uint32_t block) {
  const uint64_t per_block = drive.SectorsPerBlock();
  // Directory blocks count from the drive start, data blocks from data_offset. The two ranges need
  // not join: on C with 63 sectors per track block 15 ends at sector 128, while block 16 starts at
  // 252.
  if (block < kCpmFirstDataBlock) return uint64_t{block} * per_block;
  return drive.data_offset + uint64_t{block - kCpmFirstDataBlock} * per_block;
}

std::array<uint8_t, 11> CpmDirEntry::name11() const {
  std::array<uint8_t, 11> name{};
  std::copy(bytes.begin() + 1, bytes.begin() + 12, name.begin());
  return name;
}

void CpmDirEntry::set_name11(std::span<const uint8_t, 11> name) {
  std::copy(name.begin(), name.end(), bytes.begin() + 1);
}

// Extent 37 is stored as EX 5 and S2 1, which extent() reads back as 5 + 32. Eleven bits are kept,
// so values above 2047 do not survive.
void CpmDirEntry::set_extent(uint32_t extent) {
  bytes[12] = static_cast<uint8_t>(extent & 0x1F);
  bytes[13] = 0;
  bytes[14] = static_cast<uint8_t>((extent >> 5) & 0x3F);
}

IoResult ReadCpmDirectory(SectorDevice& device, const CpmDriveLayout& drive,
                          CpmDirectory& dir) {
  // Clears what an earlier read left, so after a short read the remaining entries have a 0 name
  // byte and are not listed.
  dir.assign(drive.dir_entries, CpmDirEntry{});
  return device.Read(uint64_t{drive.first_sector} * kSectorSize, dir.data(),
                     drive.DirectoryBytes());
}

IoResult WriteCpmDirectory(SectorDevice& device, const CpmDriveLayout& drive,
                           const CpmDirectory& dir) {
  // The transfer length comes from the layout, not from dir, so a smaller image would be read past
  // its end.
  if (dir.size() != drive.dir_entries) return IoResult{0, EINVAL};
  return device.Write(uint64_t{drive.first_sector} * kSectorSize, dir.data(),
                      drive.DirectoryBytes());
}

bool IsCpmDrive(std::span<const uint8_t> first_sector) {
  if (first_sector.size() < 12) return false;
  if (first_sector[0] == kCpmFreeUser || first_sector[1] == 0) return false;
  static constexpr char kTypes[] = "COMOVRMSGBASTXTDATHLP";
  // Steps through the type list three letters at a time; the - 1 leaves out the terminating 0.
  for (size_t t = 0; t + 3 <= sizeof(kTypes) - 1; t += 3) {
    bool match = true;
    for (size_t i = 0; i < 3; ++i) {
      uint8_t c = first_sector[9 + i];
      if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - ('a' - 'A'));
      if (c != static_cast<uint8_t>(kTypes[t + i])) match = false;
    }
    if (match) return true;
  }
  return false;
}

}  // namespace sektorix
