#include "core/medium/sector_io.h"

namespace sektorix {

SectorIo ReadOneSector(SectorDevice* device, uint32_t sector, SectorBytes& bytes) {
  if (device == nullptr || sector > kLastAddressableSector) return SectorIo::kNoSector;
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

}  // namespace sektorix
