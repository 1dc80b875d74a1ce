// The platform-neutral part of core/device/discovery.h; the disks
// themselves are found in discovery_posix.cc and discovery_win32.cc.
#include "core/device/discovery.h"

namespace sektorix {

bool IsModuleSize(uint64_t bytes) {
  if (bytes >= (uint64_t{1} << 32)) return false;
  uint64_t mib = bytes >> 20;
  return mib > 100 && mib < 600;
}

DiskVerdict ModuleVerdict(const DiskFacts& facts) {
  if (!facts.usb && !facts.removable) return DiskVerdict::kNotRemovable;
  if (facts.friendly_name.empty()) return DiskVerdict::kNoName;
  if (!facts.size_bytes) return DiskVerdict::kNoSize;
  if (!IsModuleSize(*facts.size_bytes)) return DiskVerdict::kNotModuleSize;
  return DiskVerdict::kOffered;
}

const char* DiskVerdictName(DiskVerdict verdict) {
  switch (verdict) {
    case DiskVerdict::kOffered:
      return "offered";
    case DiskVerdict::kSystemDisk:
      return "system_disk";
    case DiskVerdict::kSystemUnknown:
      return "system_disks_unknown";
    case DiskVerdict::kNoAnswer:
      return "no_answer";
    case DiskVerdict::kTimedOut:
      return "timed_out";
    case DiskVerdict::kNoDescriptor:
      return "no_descriptor";
    case DiskVerdict::kNotRemovable:
      return "not_removable";
    case DiskVerdict::kNoName:
      return "no_name";
    case DiskVerdict::kNoSize:
      return "no_size";
    case DiskVerdict::kNotModuleSize:
      return "not_module_size";
    case DiskVerdict::kNotWholeDisk:
      return "not_whole_disk";
    case DiskVerdict::kVirtual:
      return "virtual";
  }
  return "unknown";
}

std::string CleanDeviceText(std::string text) {
  for (char& c : text) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return {};
  size_t end = text.find_last_not_of(' ');
  return text.substr(begin, end - begin + 1);
}

}  // namespace sektorix
