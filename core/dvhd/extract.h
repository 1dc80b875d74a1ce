// Extracting a DVHD file: the checks an entry must pass before its data are
// read into the 64 KB file buffer and written to a PC file, and the extract
// dialog's proposals.
//
// Usage:
//   FileInfo info = FileInfoOf(row.entry, geometry);
//   if (CheckExtractable(info) != ExtractCheck::kOk) -> refuse with a message
//   read info.blocks sectors from info.first_data_sector into the buffer;
//   write ExtractDataLength(info) bytes from its start in the chosen format.
#ifndef SEKTORIX_CORE_DVHD_EXTRACT_H_
#define SEKTORIX_CORE_DVHD_EXTRACT_H_

#include <cstdint>
#include <string>

#include "core/dvhd/listing.h"

namespace sektorix {

enum class ExtractCheck {
  kOk,
  kTooManyBlocks,     // more than 128 blocks: more than the file buffer holds
  kEndBeforeLoad,     // end address below the load address: no data
  kDataBeyondBlocks,  // end - load + 1 exceeds blocks * 512
};

ExtractCheck CheckExtractable(const FileInfo& info);

// end - load + 1: the number of data bytes every format writes. Only
// meaningful after CheckExtractable gave kOk (0 when end < load).
uint32_t ExtractDataLength(const FileInfo& info);

// The extract dialog proposes PIX for 32 blocks and load address 8000.
bool ProposesPix(const FileInfo& info);

// The name field's proposal: the 16 name characters without leading blanks
// and tabs and trailing bytes below 0x21.
std::string ExportNameProposal(const FileInfo& info);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_EXTRACT_H_
