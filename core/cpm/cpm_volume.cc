#include "core/cpm/cpm_volume.h"

#include <cerrno>

namespace sektorix {

bool CpmVolume::Read() {
  dir_.assign(layout_.dir_entries, CpmDirEntry{});
  read_ok_ = false;
  if (device_ != nullptr) {
    const IoResult io = ReadCpmDirectory(*device_, layout_, dir_);
    read_ok_ = CpmTransferComplete(io, layout_.DirectoryBytes());
  }
  return read_ok_;
}

CpmWrite CpmVolume::Write() {
  CpmWrite out;
  if (device_ == nullptr || !read_ok_) {
    out.status = CpmWriteStatus::kNotRead;
    return out;
  }
  out.refusal = CheckAreaWrite(map_, CpmDriveArea(layout_.index), DirectorySectors());
  if (!out.refusal.ok()) {
    out.status = CpmWriteStatus::kRefused;
    return out;
  }
  const IoResult io = WriteCpmDirectory(*device_, layout_, dir_);
  const int flush = device_->Flush();
  if (!CpmTransferComplete(io, layout_.DirectoryBytes()) || flush != 0) {
    out.status = CpmWriteStatus::kFailed;
  }
  return out;
}

CpmFileData CpmVolume::ReadFile(const CpmFileGroup& group, uint64_t limit) const {
  if (device_ == nullptr) return {CpmReadStatus::kIoError, IoResult{0, EBADF}, {}};
  return ReadCpmFile(*device_, layout_, dir_, group, limit);
}

CpmAddWrite CpmVolume::Add(const CpmAddPlan& plan, std::span<const uint8_t> data) {
  CpmAddWrite out;
  const SectorRange blocks{
      layout_.first_sector + BlockSectorOffset(layout_, plan.first_block),
      plan.DataBytes(layout_) / kSectorSize};
  for (const SectorRange& range : {blocks, DirectorySectors()}) {
    out.refusal = CheckAreaWrite(map_, CpmDriveArea(layout_.index), range);
    if (!out.refusal.ok()) {
      out.guard = CpmWriteStatus::kRefused;
      return out;
    }
  }
  if (device_ == nullptr) {
    out.outcome.status = CpmAddWriteStatus::kBadPlan;
    return out;
  }
  out.outcome = ExecuteCpmAdd(*device_, layout_, dir_, plan, data);
  return out;
}

}  // namespace sektorix
