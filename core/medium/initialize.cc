#include "core/medium/initialize.h"

#include <utility>

namespace sektorix {

InitializeOutcome InitializeMedium(SectorDevice* device, MachineType type,
                                   uint32_t capacity_mb) {
  InitializeOutcome out;
  out.layout = InitLayoutFor(capacity_mb);
  const InitLayout& layout = out.layout;
  // Initializing rewrites a layout, broken or not: it writes the directory,
  // the DiskID sector and the first data sector of the geometry it writes
  // itself, and they must lie on the medium.
  if (device != nullptr) {
    const AreaMap fresh = AreaMap::Of(layout.disk_id_sector, layout.geometry,
                                      kDvhdFirstTrack, device->Length());
    for (const auto& [area, range] :
         {std::pair{Area::kDvhdDirectory, SectorRange{layout.disk_id_sector - 7u, 8}},
          std::pair{Area::kDvhdData, SectorRange{layout.disk_id_sector + 1u, 1}}}) {
      const WriteCheck check = CheckAreaWrite(fresh, area, range);
      if (!check.ok()) {
        out.status = InitializeStatus::kRefused;
        out.refusal = check;
        return out;
      }
    }
  }
  auto write = [&](uint32_t sector, const SectorBytes& bytes) {
    out.last_sector = sector;
    const SectorIo io = WriteOneSector(device, sector, bytes);
    if (io != SectorIo::kOk) out.failed_writes.push_back({sector, io});
    // Without a medium nothing was written, and nothing failed either.
    return io == SectorIo::kOk || io == SectorIo::kNoSector;
  };
  const SectorBytes zeros{};
  bool all_written = true;
  for (uint32_t s = layout.disk_id_sector - 7; s <= layout.disk_id_sector + 1; ++s) {
    all_written = write(s, zeros) && all_written;
  }
  if (all_written)
    all_written = write(layout.disk_id_sector, ComposeDiskId(type, layout));
  if (!all_written) out.status = InitializeStatus::kWriteFailed;
  return out;
}

}  // namespace sektorix
