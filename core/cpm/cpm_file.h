// Reading a listed CP/M file's data (for saving and for the viewer) and the
// PC file name made from its DisplayName.
//
//   CpmFileData file = ReadCpmFile(device, layout, dir, group);
//   if (file.status == CpmReadStatus::kOk) write file.bytes (records * 128 bytes)
//   std::string pc = CpmPcFileName(CpmDisplayName(group.Key()));
#ifndef SEKTORIX_CORE_CPM_CPM_FILE_H_
#define SEKTORIX_CORE_CPM_CPM_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_drive.h"

namespace sektorix {

enum class CpmReadStatus {
  kOk,
  kGroupChanged,       // the group's positions no longer match the image
  kBlockOutsideDrive,  // a block number below 16 or past the drive's end
  kMissingBlocks,      // the entries hold fewer blocks than records * 128 bytes need
  kIoError,            // a device transfer failed or came back short
};
struct CpmFileData {
  CpmReadStatus status = CpmReadStatus::kOk;
  IoResult io;                 // for kIoError
  std::vector<uint8_t> bytes;  // records * 128 bytes when kOk, else empty
};

// The block numbers a group's data lie in, in file order: its entries by
// extent, each entry's numbers up to its first 0, as many as records * 128
// bytes need (all there are when there are fewer). Positions not in `dir`
// give nothing.
std::vector<uint32_t> CpmFileBlocks(const CpmDriveLayout& drive, const CpmDirectory& dir,
                                    const CpmFileGroup& group);
// Blocks records * 128 bytes take: the group's size / BlockSize rounded up.
uint64_t CpmBlocksNeeded(const CpmDriveLayout& drive, const CpmFileGroup& group);

// Reads the blocks of CpmFileBlocks for records * 128 bytes, or only the
// first `limit` of them (the viewer's); runs of consecutive blocks move in
// one transfer. Every block of the file is checked to lie inside the drive,
// and fewer blocks than CpmBlocksNeeded are refused, before anything is read;
// nothing outside the drive is ever read.
CpmFileData ReadCpmFile(SectorDevice& device, const CpmDriveLayout& drive,
                        const CpmDirectory& dir, const CpmFileGroup& group,
                        uint64_t limit = UINT64_MAX);

// A PC file name from a DisplayName: / \ : * ? " < > | and control bytes
// (IsControlByte: below 0x20, DEL, the undefined Windows-1252 bytes) become
// '_'; a name of points only ("." or "..") has its points replaced;
// a device name of the PC (CON, PRN, AUX, NUL, COM1-9, LPT1-9 before the first
// point) gets a leading '_'; an empty name becomes "_".
std::string CpmPcFileName(std::string_view display_name);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_FILE_H_
