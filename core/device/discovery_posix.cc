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

// Compares beginnings only, so "loop0" and "md127" are both skipped; a name shorter than a prefix
// cannot equal it.
bool SkippedName(std::string_view name) {
  constexpr std::array<std::string_view, 6> kPrefixes = {"loop", "ram", "zram",
                                                         "dm-",  "md",  "sr"};
  if (name.empty() || name[0] == '.') return true;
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

std::vector<DiscoveredDisk> DiscoverDisks(const std::string& sysfs_root,
                                          const std::string& dev_root) {
  std::vector<DiscoveredDisk> disks;
  std::error_code ec;
  fs::directory_iterator it(fs::path(sysfs_root) / "block", ec);
  if (ec) return disks;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    std::string name = it->path().filename().string();
    if (SkippedName(name)) continue;
    fs::path entry = it->path();
    fs::path device = entry / "device";
    std::error_code dir_ec;
    if (!fs::is_directory(device, dir_ec)) continue;

    // A missing attribute counts as not removable, which leaves the USB test to decide.
    bool removable = ReadAttribute(entry / "removable").value_or("") == "1";
    if (!removable && !ResolvesThroughUsb(entry) && !ResolvesThroughUsb(device)) {
      continue;
    }

    std::string vendor = CleanDeviceText(ReadAttribute(device / "vendor").value_or(""));
    std::string model = CleanDeviceText(ReadAttribute(device / "model").value_or(""));
    std::string friendly_name = vendor;
    if (!vendor.empty() && !model.empty()) friendly_name += ' ';
    friendly_name += model;
    if (friendly_name.empty()) continue;

    std::optional<uint64_t> sectors =
        ParseUnsigned(ReadAttribute(entry / "size").value_or(""));
    // The limit keeps the multiplication below from wrapping round to a small size that would pass
    // as a module. 500,736 sectors give 256,376,832 bytes, which is 244 whole MiB and accepted.
    if (!sectors || *sectors > (uint64_t{1} << 40)) continue;
    uint64_t bytes = *sectors * 512;
    if (!IsModuleSize(bytes)) continue;

    disks.push_back({friendly_name, dev_root + "/" + name, bytes});
  }
  // Directory iteration has no defined order. The paths share one prefix, so comparing them as
  // text orders by kernel name, with "sdaa" before "sdb".
  std::sort(disks.begin(), disks.end(),
            [](const DiscoveredDisk& a, const DiscoveredDisk& b) {
              return a.device_path < b.device_path;
            });
  return disks;
}

}  // namespace sektorix
