/*
 * Moves single 512-byte sectors and turns each device result into a status. WriteOwnedSector adds
 * a guarded update on top: area check, fresh read, comparison, then WriteOneSector, and the first
 * step that fails returns before anything is written.
 */
#include "core/medium/sector_io.h"

namespace sektorix {

SectorIo ReadOneSector(SectorDevice* device, uint32_t sector, SectorBytes& bytes) {
  // Sector 4194303 starts at byte 2147483136, the last sector start below 2^31.
  if (device == nullptr || sector > kLastAddressableSector) return SectorIo::kNoSector;
  // Read into a local buffer, because a failed or short read may already have overwritten part of
  // it.
  SectorBytes read;
  const IoResult r =
      device->Read(uint64_t{sector} * kSectorSize, read.data(), read.size());
  if (!r.ok()) return SectorIo::kReadFailed;
  if (r.bytes == 0) return SectorIo::kAtEnd;
  if (r.bytes != kSectorSize) return SectorIo::kShortRead;
  bytes = read;
  return SectorIo::kOk;
}

SectorIo WriteOneSector(SectorDevice* device, uint32_t sector, const SectorBytes& bytes) {
  if (device == nullptr || sector > kLastAddressableSector) return SectorIo::kNoSector;
  const IoResult r =
      device->Write(uint64_t{sector} * kSectorSize, bytes.data(), bytes.size());
  if (!r.ok()) return SectorIo::kWriteFailed;
  if (r.bytes != kSectorSize) return SectorIo::kShortWrite;
  return SectorIo::kOk;
}

OwnedWrite WriteOwnedSector(SectorDevice* device, const AreaMap& map, Area area,
                            uint32_t sector, const SectorBytes& bytes,
                            std::span<const ByteSpan> owned) {
  OwnedWrite out;
  out.sector = sector;
  out.refusal = CheckAreaWrite(map, area, {sector, 1});
  if (!out.refusal.ok()) {
    out.status = OwnedWriteStatus::kRefused;
    return out;
  }
  SectorBytes on_medium;
  if (device == nullptr) {
    out.status = OwnedWriteStatus::kNotReadBack;
    return out;
  }
  const IoResult r =
      device->Read(uint64_t{sector} * kSectorSize, on_medium.data(), on_medium.size());
  if (!r.ok() || r.bytes != kSectorSize) {
    out.status = OwnedWriteStatus::kNotReadBack;
    return out;
  }
  // Compared with the fresh read, not with the caller's earlier copy, so that a change made in
  // between shows up as a foreign byte.
  if (const std::optional<size_t> byte = ChangeOutside(on_medium, bytes, owned)) {
    out.status = OwnedWriteStatus::kForeignChange;
    out.foreign_byte = *byte;
    return out;
  }
  out.io = WriteOneSector(device, sector, bytes);
  // The status starts as kWritten, so only a failure has to set it.
  if (out.io != SectorIo::kOk) out.status = OwnedWriteStatus::kWriteFailed;
  return out;
}

}  // namespace sektorix
