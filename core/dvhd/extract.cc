/*
 * Checks a listed file's block count and address range before extraction, and derives its data
 * length and the dialog's proposals.
 */
#include "core/dvhd/extract.h"

#include "core/dvhd/add.h"
#include "core/util/text.h"

namespace sektorix {

ExtractCheck CheckExtractable(const FileInfo& info) {
  if (info.blocks > kMaxFileBlocks) return ExtractCheck::kTooManyBlocks;
  if (info.end < info.load) return ExtractCheck::kEndBeforeLoad;
  // Both ends are inclusive: 8000 to BFFF hex is 16384 bytes and just fits 32 blocks.
  if (uint64_t{info.end} - info.load + 1 > uint64_t{info.blocks} * 512) {
    return ExtractCheck::kDataBeyondBlocks;
  }
  return ExtractCheck::kOk;
}

uint32_t ExtractDataLength(const FileInfo& info) {
  return info.end < info.load ? 0 : info.end - info.load + 1;
}

bool ProposesPix(const FileInfo& info) {
  return info.blocks == 32 && info.load == 0x8000;
}

std::string ExportNameProposal(const FileInfo& info) { return TrimInPlace(info.name); }

}  // namespace sektorix
