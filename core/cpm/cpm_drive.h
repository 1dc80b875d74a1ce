// The three CP/M drives of the medium (C:, D:, E:), their 32-byte directory
// entries and the directory transfer.
//
//   CpmDriveLayout c = CpmLayoutFor(geometry, kCpmDriveC);
//   CpmDirectory dir;
//   IoResult io = ReadCpmDirectory(device, c, dir);   // app reports !io.ok()
//   uint64_t data = (c.first_sector + BlockSectorOffset(c, 16)) * 512ull;
//   bool cpm = IsCpmDrive(first_sector_bytes);
#ifndef SEKTORIX_CORE_CPM_CPM_DRIVE_H_
#define SEKTORIX_CORE_CPM_CPM_DRIVE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "core/device/sector_device.h"
#include "core/medium/geometry.h"

namespace sektorix {

inline constexpr int kCpmDriveC = 0;
inline constexpr int kCpmDriveD = 1;
inline constexpr int kCpmDriveE = 2;
inline constexpr int kCpmDriveCount = 3;

// Blocks 0 to 15 hold the directory; block 16 is the first data block.
inline constexpr uint32_t kCpmFirstDataBlock = 16;
inline constexpr uint32_t kCpmDriveBytes = 16u * 1024u * 1024u;
inline constexpr uint32_t kCpmDriveSectors = kCpmDriveBytes / kSectorSize;
inline constexpr uint32_t kCpmRecordSize = 128;
inline constexpr uint8_t kCpmFreeUser = 0xE5;

// One row of the fixed drive table.
struct CpmDriveInfo {
  char letter;
  uint32_t first_track;
  uint32_t block_size;         // bytes
  uint32_t dir_entries;        // directory = dir_entries * 32 bytes
  uint32_t data_offset_63;     // sectors from the drive start to block 16 (63 spt)
  uint32_t data_offset_other;  // the same for every other sectors-per-track value
  uint32_t capacity_mb;
};

inline constexpr std::array<CpmDriveInfo, kCpmDriveCount> kCpmDriveTable = {{
    {'C', kCpmFirstTrackC, 4096, 2048, 252, 128, 16},
    {'D', kCpmFirstTrackD, 8192, 4096, 504, 256, 16},
    {'E', kCpmFirstTrackE, 8192, 4096, 504, 256, 16},
}};

// One drive resolved for one medium's LogicalGeometry.
struct CpmDriveLayout {
  int index = 0;
  char letter = 'C';
  uint32_t first_sector = 0;  // track start (head 0, sector 1)
  uint32_t block_size = 0;
  uint32_t dir_entries = 0;
  uint32_t data_offset = 0;  // sectors from first_sector to block 16
  uint32_t max_block = 0;    // highest block lying wholly inside the 16 MB drive
  uint32_t capacity_mb = 16;
  uint32_t SectorsPerBlock() const { return block_size / kSectorSize; }
  size_t DirectoryBytes() const { return size_t{dir_entries} * 32u; }
};

// `drive` is clamped to 0..2.
CpmDriveLayout CpmLayoutFor(const LogicalGeometry& geometry, int drive);

// Sector offset of data block `block` (>= 16) from the drive's first sector:
// DataOffset + (block - 16) * BlockSize / 512. Blocks below 16 give the
// directory's own sectors (block * BlockSize / 512).
uint64_t BlockSectorOffset(const CpmDriveLayout& drive, uint32_t block);

// The 16 KB extents one directory entry stands for (its 8 block numbers
// times BlockSize): 2 on C:, 4 on D: and E:. Entry k of a file holds extents
// k * CpmExtentsPerEntry up to the next; EX names the last one it holds.
inline constexpr uint32_t kCpmExtentBytes = 16384;
inline uint32_t CpmExtentsPerEntry(const CpmDriveLayout& drive) {
  const uint32_t extents = drive.block_size * 8u / kCpmExtentBytes;
  return extents == 0 ? 1 : extents;
}

// True when `block` is a data block wholly inside the drive (16..max_block).
inline bool CpmBlockInsideDrive(const CpmDriveLayout& drive, uint32_t block) {
  return block >= kCpmFirstDataBlock && block <= drive.max_block;
}

// The CP/M 2.2 directory entry with 16-bit block numbers, as it lies on the
// medium (little-endian, unaligned).
struct CpmDirEntry {
  std::array<uint8_t, 32> bytes{};
  bool operator==(const CpmDirEntry&) const = default;

  uint8_t user() const { return bytes[0]; }
  // Name (8) and type (3) bytes as they are, no attribute bits masked.
  std::array<uint8_t, 11> name11() const;
  // EX + 32 * (S2 & 0x3F); S1 (byte 13) is not part of it.
  uint32_t extent() const { return bytes[12] + 32u * (bytes[14] & 0x3Fu); }
  uint8_t rc() const { return bytes[15]; }
  uint16_t block(int i) const {
    return static_cast<uint16_t>(bytes[16 + 2 * i] | (bytes[17 + 2 * i] << 8));
  }
  // Not listed: first name byte 0xE5 or 0.
  bool listed() const { return bytes[1] != kCpmFreeUser && bytes[1] != 0; }
  // Occupies its position and its blocks: user byte other than 0xE5.
  bool live() const { return bytes[0] != kCpmFreeUser; }

  void set_user(uint8_t user) { bytes[0] = user; }
  void set_name11(std::span<const uint8_t, 11> name);
  // Writes EX and S2 from `extent` (EX = low 5 bits, S2 = the rest); S1 = 0.
  void set_extent(uint32_t extent);
  void set_rc(uint8_t rc) { bytes[15] = rc; }
  void set_block(int i, uint16_t block) {
    bytes[16 + 2 * i] = static_cast<uint8_t>(block & 0xFF);
    bytes[17 + 2 * i] = static_cast<uint8_t>(block >> 8);
  }
};
static_assert(sizeof(CpmDirEntry) == 32);

// A directory image: dir_entries entries in directory order.
using CpmDirectory = std::vector<CpmDirEntry>;

// Reads DirEntries * 32 bytes at the drive's first sector in one transfer.
// `dir` always ends with dir_entries entries; what was not read stays zero.
// The result is an error, or a short count when the medium ended early.
IoResult ReadCpmDirectory(SectorDevice& device, const CpmDriveLayout& drive,
                          CpmDirectory& dir);
// Writes the image (dir_entries entries; a different size is refused with
// EINVAL and nothing written) in one transfer at the drive's first sector.
IoResult WriteCpmDirectory(SectorDevice& device, const CpmDriveLayout& drive,
                           const CpmDirectory& dir);
// True when the transfer moved exactly `expected` bytes.
inline bool CpmTransferComplete(const IoResult& io, size_t expected) {
  return io.ok() && io.bytes == expected;
}

// Detection from the drive's first sector: the first entry's user byte is not
// 0xE5, its first name byte is not 0, and its type is COM, OVR, MSG, BAS, TXT,
// DAT or HLP (case-insensitive). Fewer than 12 bytes: false.
bool IsCpmDrive(std::span<const uint8_t> first_sector);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_DRIVE_H_
