#include "app/device_open.h"

#include <array>
#include <cerrno>
#include <functional>
#include <utility>

#include "app/texts/diagnosis_texts.h"
#include "core/device/discovery.h"
#include "core/device/open_medium.h"
#include "core/device/window_device.h"
#include "core/image/lci.h"

namespace sektorix {
namespace {

// A complete LCI backup is a medium too: its data behind the 256 leading
// bytes, for reading only, so that it can be browsed without writing back.
// One opened for writing is opened again for reading only, so that it holds
// only the shared lock of a reader and other readers may browse it as well.
OpenedDevice ToOpenedDevice(OpenedMedium medium,
                            const std::function<OpenedMedium()>& open_read_only) {
  OpenedDevice opened;
  opened.device = std::move(medium.device);
  opened.error = medium.error;
  opened.read_only = medium.read_only;
  opened.write_refused = medium.write_refused;
  opened.native = medium.native;
  opened.refusal = medium.refusal;
  opened.refusal_native = medium.refusal_native;
  if (!opened.device || !opened.device->Geometry().has_value()) return opened;
  if (opened.device->Geometry()->media_type != kMediaImageFile) return opened;
  const uint64_t size = opened.device->Length().value_or(0);
  std::array<uint8_t, kTrailerSize> tail{};
  if (size < kTrailerSize ||
      opened.device->Read(size - kTrailerSize, tail.data(), tail.size()).bytes !=
          tail.size() ||
      !IsCompleteLciImage(size, tail)) {
    return opened;
  }
  if (!opened.read_only) {
    opened.device.reset();  // gives up the writer's lock first
    OpenedMedium again = open_read_only();
    if (!again.device) {
      opened.error = again.error;
      opened.native = again.native;
      return opened;
    }
    opened.device = std::move(again.device);
  }
  const uint64_t length = opened.device->Length().value_or(size);
  if (length != size) {  // changed between the two opens: not the file seen
    opened.device.reset();
    opened.error = EBUSY;
    return opened;
  }
  opened.device =
      std::make_unique<WindowDevice>(std::move(opened.device), 256, size - 256);
  opened.read_only = true;
  opened.lci_backup = true;
  return opened;
}

}  // namespace

OpenedDevice OpenMediumPath(const std::string& path) {
  return ToOpenedDevice(OpenMedium(path), [&] { return OpenMediumReadOnly(path); });
}

OpenedDevice OpenMediumPathReadOnly(const std::string& path) {
  return ToOpenedDevice(OpenMediumReadOnly(path),
                        [&] { return OpenMediumReadOnly(path); });
}

OpenedDevice OpenMediumPathOnDemand(const std::string& path) {
  return ToOpenedDevice(OpenMedium(path, MediumAccess::kOnDemand),
                        [&] { return OpenMediumReadOnly(path); });
}

OpenedDevice OpenMediumPathWaiting(const std::string& path, bool read_only,
                                   const LockWait& wait) {
  auto read_only_open = [&] { return OpenMediumReadOnly(path, wait); };
  return ToOpenedDevice(read_only ? read_only_open() : OpenMedium(path, wait),
                        read_only_open);
}

std::vector<DriveEntry> ListRemovableDrives() {
  std::vector<DriveEntry> drives;
  for (DiskFacts& disk : ExamineDisks()) {
    if (disk.verdict == DiskVerdict::kOffered) {
      drives.push_back({std::move(disk.friendly_name), std::move(disk.device_path), ""});
    } else {
      drives.push_back({"", disk.device_path, SkippedDriveLine(disk)});
    }
  }
  return drives;
}

}  // namespace sektorix
