// DiscoverDisks on Linux: the whole disks of sysfs.
#include <algorithm>
#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

#include "core/device/discovery.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

// The first line of a sysfs attribute (at most 4 KiB); nullopt when missing.
std::optional<std::string> ReadAttribute(const fs::path& path) {
  // The buffer is filled as far as the attribute goes and then cut to the bytes that arrived.
  // Without a newline, find returns npos, which min turns into the text's end, so erase removes
  // nothing.
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string text(4096, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  text.erase(std::min(text.find('\n'), text.size()));
  return text;
}

bool SkippedName(std::string_view name) {
  constexpr std::array<std::string_view, 6> kPrefixes = {"loop", "ram", "zram",
                                                         "dm-",  "md",  "sr"};
  return std::any_of(kPrefixes.begin(), kPrefixes.end(),
                     [&](std::string_view p) { return name.substr(0, p.size()) == p; });
}

// Entries of /sys/block are links into the device tree, where the path of a USB disk runs through
// a part such as "/usb1". A path that cannot be resolved counts as not USB.
bool ResolvesThroughUsb(const fs::path& path) {
  std::error_code ec;
  fs::path resolved = fs::canonical(path, ec);
  return !ec && resolved.string().find("/usb") != std::string::npos;
}

std::optional<uint64_t> ParseUnsigned(const std::string& text) {
  std::string value = CleanDeviceText(text);
  uint64_t result = 0;
  // from_chars skips no blanks, hence the cleaning above. The whole text must be used up: "12a"
  // gives nullopt, as do an empty text and a number beyond 64 bits.
  auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), result);
  if (ec != std::errc() || end != value.data() + value.size() || value.empty()) {
    return std::nullopt;
  }
  return result;
}

}  // namespace

std::vector<DiskFacts> ExamineBlockDisks(const std::string& sysfs_root,
                                         const std::string& dev_root) {
  std::vector<DiskFacts> disks;
  std::error_code ec;
  fs::directory_iterator it(fs::path(sysfs_root) / "block", ec);
  if (ec) return disks;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (name.empty() || name[0] == '.') continue;
    DiskFacts facts;
    facts.device_path = dev_root + "/" + name;
    disks.push_back(facts);
    DiskFacts& disk = disks.back();
    if (SkippedName(name)) {
      disk.verdict = DiskVerdict::kVirtual;
      continue;
    }
    fs::path entry = it->path();
    fs::path device = entry / "device";
    std::error_code dir_ec;
    if (!fs::is_directory(device, dir_ec)) {
      disk.verdict = DiskVerdict::kNotWholeDisk;
      continue;
    }
    disk.removable = ReadAttribute(entry / "removable").value_or("") == "1";
    disk.usb = ResolvesThroughUsb(entry) || ResolvesThroughUsb(device);
    std::string vendor = CleanDeviceText(ReadAttribute(device / "vendor").value_or(""));
    std::string model = CleanDeviceText(ReadAttribute(device / "model").value_or(""));
    disk.friendly_name = vendor;
    if (!vendor.empty() && !model.empty()) disk.friendly_name += ' ';
    disk.friendly_name += model;
    std::optional<uint64_t> sectors =
        ParseUnsigned(ReadAttribute(entry / "size").value_or(""));
    if (sectors && *sectors <= (uint64_t{1} << 40)) disk.size_bytes = *sectors * 512;

    disk.verdict = ModuleVerdict(disk);
  }
  std::sort(disks.begin(), disks.end(), [](const DiskFacts& a, const DiskFacts& b) {
    return a.device_path < b.device_path;
  });
  return disks;
}

std::vector<DiskFacts> ExamineDisks() {
  std::vector<DiskFacts> disks;
  for (DiscoveredDisk& disk : DiscoverDisks()) {
    DiskFacts facts;
    facts.device_path = std::move(disk.device_path);
    facts.verdict = DiskVerdict::kOffered;
    facts.friendly_name = std::move(disk.friendly_name);
    facts.size_bytes = disk.size_bytes;
    disks.push_back(std::move(facts));
  }
  return disks;
}

std::vector<DiscoveredDisk> DiscoverDisks(const std::string& sysfs_root,
                                          const std::string& dev_root) {
  std::vector<DiscoveredDisk> disks;
  for (const DiskFacts& disk : ExamineBlockDisks(sysfs_root, dev_root)) {
    if (disk.verdict == DiskVerdict::kOffered) {
      disks.push_back({disk.friendly_name, disk.device_path, *disk.size_bytes});
    }
  }
  return disks;
}

}  // namespace sektorix
