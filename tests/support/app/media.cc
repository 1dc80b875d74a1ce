/*
 * Keeps in-memory media by path and prepares their contents. A device opened through the store is
 * a wrapper around the shared medium, so closing it loses nothing. The preparing functions write
 * directly into the medium's bytes, past those wrappers, so a wrapping device does not see them.
 */
#include "tests/support/app/media.h"

#include <cerrno>
#include <cstring>

#include "core/device/forwarding_device.h"

namespace sektorix::testing {

// Adding a path again replaces its medium, and the earlier reference must no longer be used.
MemoryDevice& MediaStore::Add(const std::string& path, uint64_t size) {
  auto medium = std::make_shared<MemoryDevice>(static_cast<size_t>(size));
  media_[path] = medium;
  return *medium;
}

DeviceOpener MediaStore::Opener() {
  // The opener refers to the store, which must outlive it. Failed openings count in opens_ too.
  return [this](const std::string& path) {
    ++opens_;
    OpenedDevice opened;
    auto it = media_.find(path);
    if (it == media_.end()) {
      opened.error = ENOENT;
      return opened;
    }
    // Shares the store's medium, so that closing and reopening the drive
    // keeps what was written.
    opened.device = std::make_unique<ForwardingDevice>(it->second);
    // Looked up at each opening, so wrap may also be set after Opener() was called.
    if (wrap) opened.device = wrap(std::move(opened.device));
    opened.read_only = it->second->ReadOnly();
    return opened;
  };
}

void WriteDiskId(MemoryDevice& medium, MachineType type, uint32_t sector,
                 const LogicalGeometry& geometry) {
  InitLayout layout{geometry, sector, geometry.sectors_per_track == 63 ? 4096u : 2048u};
  SectorBytes bytes = ComposeDiskId(type, layout);
  std::memcpy(medium.data().data() + uint64_t{sector} * 512, bytes.data(), bytes.size());
}

uint32_t InitializeStandard(MemoryDevice& medium, MachineType type) {
  const InitLayout layout = InitLayoutFor(CapacityMbOf(medium.data().size()));
  // Clears nine sectors, from seven before the DiskID sector to one after it: for sector 10,
  // sectors 3 to 11. The DiskID has to be written afterwards.
  std::memset(medium.data().data() + uint64_t{layout.disk_id_sector - 7} * 512, 0,
              9 * 512);
  WriteDiskId(medium, type, layout.disk_id_sector, layout.geometry);
  return layout.disk_id_sector;
}

bool FormatCpmDrive(MemoryDevice& medium, const LogicalGeometry& geometry, int drive) {
  const CpmDriveLayout layout = CpmLayoutFor(geometry, drive);
  const uint64_t offset = uint64_t{layout.first_sector} * 512;
  // A directory ending exactly at the medium's end still fits.
  if (offset + layout.DirectoryBytes() > medium.data().size()) return false;
  std::memset(medium.data().data() + offset, 0xE5, layout.DirectoryBytes());
  return true;
}

void FormatCpmDrives(MemoryDevice& medium, const LogicalGeometry& geometry) {
  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    FormatCpmDrive(medium, geometry, drive);
  }
}

std::vector<DriveEntry> NoDrives() { return {}; }

}  // namespace sektorix::testing
