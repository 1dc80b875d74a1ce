// The platform-neutral part of core/device/pc_files.h: the device names,
// the temporary file's name, the writer's transfers and the fault hook.
#include "core/device/pc_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <utility>
#include <vector>

namespace sektorix {
namespace {

std::mutex& FaultMutex() {
  static std::mutex mutex;
  return mutex;
}

PcFileFault& FaultHook() {
  static PcFileFault hook;
  return hook;
}

std::mutex& ClaimMutex() {
  static std::mutex mutex;
  return mutex;
}

// The files of the open media; one entry per claim (a file may be open
// twice).
std::vector<PcFileId>& Claims() {
  static std::vector<PcFileId> claims;
  return claims;
}

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace

MediumFileClaim::MediumFileClaim(PcFileId id) : id_(id) {
  std::lock_guard<std::mutex> lock(ClaimMutex());
  Claims().push_back(id);
}

MediumFileClaim::~MediumFileClaim() {
  std::lock_guard<std::mutex> lock(ClaimMutex());
  std::vector<PcFileId>& claims = Claims();
  for (auto it = claims.begin(); it != claims.end(); ++it) {
    if (*it == id_) {
      claims.erase(it);
      break;
    }
  }
}

bool IsOpenMediumFile(const std::string& path) {
  {
    std::lock_guard<std::mutex> lock(ClaimMutex());
    if (Claims().empty()) return false;
  }
  const std::optional<PcFileId> id = PcFileIdOf(path);
  if (!id) return false;
  std::lock_guard<std::mutex> lock(ClaimMutex());
  for (const PcFileId& claimed : Claims()) {
    if (claimed == *id) return true;
  }
  return false;
}

bool IsPcDeviceName(std::string_view file_name) {
  std::string_view base = file_name.substr(0, file_name.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"}) {
    if (EqualsNoCase(base, device)) return true;
  }
  if (base.size() < 4) return false;
  const std::string_view port = base.substr(0, 3);
  if (!EqualsNoCase(port, "COM") && !EqualsNoCase(port, "LPT")) return false;
  const std::string_view digit = base.substr(3);
  if (digit.size() == 1) return digit[0] >= '0' && digit[0] <= '9';
  return digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3";  // ¹ ² ³
}

std::string PcFileWriter::TempNameFor(const std::string& name, uint64_t salt) {
  static std::atomic<uint64_t> counter{0};
  uint64_t x =
      salt * 0x9E3779B97F4A7C15ull ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (counter.fetch_add(1) << 40);
  // splitmix64
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  static constexpr char kDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    suffix += kDigits[x % 36];
    x /= 36;
  }
  const std::string base = name.size() <= 200 ? name : std::string("sektorix");
  return "." + base + "." + suffix + ".tmp";
}

PcFileStatus PcFileWriter::WriteAt(uint64_t offset, const void* data, size_t length) {
  PcFileStatus status;
  status.step = PcFileStep::kWrite;
  if (closed_) {
    status.error = EBADF;
    return status;
  }
  status = Fault(final_path_, PcFileStep::kWrite, offset, length);
  if (!status.ok()) return status;
  IoResult r = WriteHandle(*handle_, offset, data, length);
  // A write that stops short without an error is a full disk in practice.
  status.error = !r.ok() ? r.error : r.bytes < length ? ENOSPC : 0;
  return status;
}

PcFileStatus PcFileWriter::Append(const void* data, size_t length) {
  PcFileStatus status = WriteAt(appended_, data, length);
  if (status.ok()) appended_ += length;
  return status;
}

IoResult PcFileWriter::ReadAt(uint64_t offset, void* buffer, size_t length) {
  if (closed_) return {0, EBADF};
  return ReadHandle(*handle_, offset, buffer, length);
}

void SetPcFileFaultForTesting(PcFileFault fault) {
  std::lock_guard<std::mutex> lock(FaultMutex());
  FaultHook() = std::move(fault);
}

PcFileStatus PcFileWriter::Fault(const std::string& final_path, PcFileStep step,
                                 uint64_t offset, size_t length) {
  PcFileFault hook;
  {
    std::lock_guard<std::mutex> lock(FaultMutex());
    hook = FaultHook();
  }
  PcFileStatus status;
  status.step = step;
  if (hook) status.error = hook(final_path, step, offset, length);
  return status;
}

}  // namespace sektorix
