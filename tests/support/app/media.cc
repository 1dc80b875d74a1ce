/*
 * Keeps media in memory under their paths and gives each opening a new SharedDevice around the
 * same MemoryDevice, so closing a drive discards only the wrapper. The DiskID helpers write
 * straight into the medium's bytes instead of going through a device.
 */
#include "tests/support/app/media.h"

#include <cerrno>
#include <cstring>

namespace sektorix::testing {
namespace {

// Forwards to a medium owned by the store, so that closing and reopening the
// drive keeps what was written.
class SharedDevice : public SectorDevice {
 public:
  explicit SharedDevice(std::shared_ptr<MemoryDevice> medium)
      : medium_(std::move(medium)) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    return medium_->Read(offset, buffer, length);
  }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    return medium_->Write(offset, buffer, length);
  }
  std::optional<uint64_t> Length() const override { return medium_->Length(); }
  std::optional<DriveGeometry> Geometry() const override { return medium_->Geometry(); }
  int Flush() override { return medium_->Flush(); }
  bool ReadOnly() const override { return medium_->ReadOnly(); }
  void DropCache(uint64_t offset, uint64_t length) override {
    medium_->DropCache(offset, length);
  }

 private:
  std::shared_ptr<MemoryDevice> medium_;
};

}  // namespace

// Adding a path again replaces its medium for later openings, while devices already open hold on
// to the old one.
MemoryDevice& MediaStore::Add(const std::string& path, uint64_t size) {
  auto medium = std::make_shared<MemoryDevice>(static_cast<size_t>(size));
  media_[path] = medium;
  return *medium;
}

DeviceOpener MediaStore::Opener() {
  // The opener refers to this store and must not be used after it is gone. Failed openings are
  // counted too.
  return [this](const std::string& path) {
    ++opens_;
    OpenedDevice opened;
    auto it = media_.find(path);
    if (it == media_.end()) {
      opened.error = ENOENT;
      return opened;
    }
    opened.device = std::make_unique<SharedDevice>(it->second);
    if (wrap) opened.device = wrap(std::move(opened.device));
    opened.read_only = it->second->ReadOnly();
    return opened;
  };
}

void WriteDiskId(MemoryDevice& medium, MachineType type, uint32_t sector,
                 const LogicalGeometry& geometry) {
  InitLayout layout{geometry, sector, geometry.sectors_per_track == 63 ? 4096u : 2048u};
  SectorBytes bytes = ComposeDiskId(type, layout);
  // Nothing checks the range here, so the sector must lie inside the medium. It is widened before
  // multiplying because sector 8388608 already gives 4294967296, one more than 32 bits hold.
  std::memcpy(medium.data().data() + uint64_t{sector} * 512, bytes.data(), bytes.size());
}

uint32_t InitializeStandard(MemoryDevice& medium, MachineType type) {
  const InitLayout layout = InitLayoutFor(CapacityMbOf(medium.data().size()));
  // Clears nine sectors, for a DiskID at sector 100 those from 93 to 101. That includes the DiskID
  // sector itself, so this has to come before WriteDiskId.
  std::memset(medium.data().data() + uint64_t{layout.disk_id_sector - 7} * 512, 0,
              9 * 512);
  WriteDiskId(medium, type, layout.disk_id_sector, layout.geometry);
  return layout.disk_id_sector;
}

std::vector<DriveEntry> NoDrives() { return {}; }

}  // namespace sektorix::testing
