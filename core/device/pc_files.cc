// The platform-neutral part of core/device/pc_files.h: the device names,
// the temporary file's name, the writer's transfers and the fault hook.
#include "core/device/pc_files.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <set>
#include <utility>
#include <vector>

namespace sektorix {
namespace {

// The mark of this program's temporary files and the characters that make
// each name its own.
constexpr char kTempMark[] = "sektorix-";
constexpr char kTempDigits[] = "abcdefghijklmnopqrstuvwxyz0123456789";

// Made when the program starts, with the other statics.
const std::chrono::system_clock::time_point kRunStart = std::chrono::system_clock::now();

// A static inside a function is made on its first call, so other statics may use it while the
// program is still starting.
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

// Changes ASCII letters only, whatever the locale; the device names it is used for need no more.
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
    // Only one entry goes. A file claimed twice has two equal entries, and it stays claimed until
    // the second claim ends as well.
    if (*it == id_) {
      claims.erase(it);
      break;
    }
  }
}

bool IsOpenMediumFile(const std::string& path) {
  {
    // Without claims the path need not be examined at all. The lock must end with this block: the
    // overload called below takes the same mutex, which is not recursive, and would deadlock.
    std::lock_guard<std::mutex> lock(ClaimMutex());
    if (Claims().empty()) return false;
  }
  const std::optional<PcFileId> id = PcFileIdOf(path);
  return id && IsOpenMediumFile(*id);
}

bool IsOpenMediumFile(const PcFileId& id) {
  std::lock_guard<std::mutex> lock(ClaimMutex());
  for (const PcFileId& claimed : Claims()) {
    if (claimed == id) return true;
  }
  return false;
}

namespace {

// The capital of a lower-case letter of Windows-1252 (code points as in
// Unicode); any other code point as it is.
char32_t CapitalOf(char32_t c) {
  // From U+00E0 to U+00FE capitals stand 0x20 lower, é (0xE9) giving É (0xC9). 0xF7 is the
  // division sign and has no capital.
  if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7)) return c - 0x20;
  switch (c) {
    case 0xFF:  // ÿ
      return 0x178;
    case 0x161:  // š
    case 0x153:  // œ
    case 0x17E:  // ž
      return c - 1;
    default:
      return c;
  }
}

// Covers code points up to U+FFFF; PcNameKey passes none above U+07FF. U+0178 becomes the bytes C5
// B8.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

}  // namespace

std::string PcNameKey(std::string_view path, PcNameRule rule) {
  if (rule == PcNameRule::kExact) return std::string(path);
  std::string key;
  key.reserve(path.size());
  for (size_t i = 0; i < path.size();) {
    const auto lead = static_cast<unsigned char>(path[i]);
    // Two-byte sequences hold every letter that changes (up to U+017E);
    // anything else is copied byte by byte.
    if ((lead & 0xE0) == 0xC0 && i + 1 < path.size() &&
        (static_cast<unsigned char>(path[i + 1]) & 0xC0) == 0x80) {
      // Joins five bits of the lead byte with six of the next: C3 A9 gives 0x03 << 6 | 0x29 =
      // 0xE9, whose capital 0xC9 is written as C3 89.
      const char32_t c = (char32_t{lead & 0x1Fu} << 6) |
                         (static_cast<unsigned char>(path[i + 1]) & 0x3Fu);
      // Lead bytes C0 and C1 can only spell values below 0x80. Decoding C1 A1 as "a" would give a
      // malformed name the key of a different one.
      if (c >= 0x80) {
        AppendUtf8(key, CapitalOf(c));
      } else {
        key.append(path.substr(i, 2));  // not well-formed: as it is
      }
      i += 2;
      continue;
    }
    const auto byte = static_cast<unsigned char>(path[i++]);
    if (byte == '/') {
      key += '\\';
    } else {
      key += static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 0x20 : byte);
    }
  }
  // find_last_of returns npos when nothing is found, and npos + 1 wraps to 0, so the whole key
  // counts as the name.
  const size_t name = key.find_last_of('\\') + 1;  // 0 without a separator
  // Trimming stops where the last name begins, so folder names keep their dots: "a./b. ." becomes
  // "A.\B".
  size_t end = key.size();
  while (end > name && (key[end - 1] == '.' || key[end - 1] == ' ')) --end;
  key.resize(end);
  return key;
}

bool IsPcDeviceName(std::string_view file_name) {
  // Cuts at the first dot or colon, then drops blanks: "NUL .txt" becomes "NUL " and then "NUL".
  // With neither character npos keeps the whole name.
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
  // The superscript digits take two bytes each in UTF-8, so they are compared as strings after the
  // one-byte case.
  return digit == "\u00B9" || digit == "\u00B2" || digit == "\u00B3";  // ¹ ² ³
}

std::string PcFileWriter::TempNameFor(const std::string& name, uint64_t salt) {
  static std::atomic<uint64_t> counter{0};
  // The counter, shifted to the high bits, tells apart calls that fall on the same clock tick; the
  // salt does so for processes.
  uint64_t x =
      salt * 0x9E3779B97F4A7C15ull ^
      static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
      (counter.fetch_add(1) << 40);
  // splitmix64
  x += 0x9E3779B97F4A7C15ull;
  // The mixing spreads the high bits downwards, so that a change in the counter also reaches the
  // digits taken from the remainders below.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  std::string suffix;
  for (int i = 0; i < 6; ++i) {
    // Six digits of base 36 give 36^6, about 2.2 billion names: a repeat is unlikely but not ruled
    // out.
    suffix += kTempDigits[x % 36];
    x /= 36;
  }
  // With a name of 200 bytes the result has 1 + 200 + 1 + 9 + 6 + 4 = 221 bytes, under the usual
  // limit of 255. Longer names are left out altogether.
  const std::string prefix = name.size() <= 200 ? "." + name + "." : std::string(".");
  return prefix + kTempMark + suffix + ".tmp";
}

bool IsPcTempName(std::string_view file_name) {
  // "." [NAME "."] "sektorix-" six of [a-z0-9] ".tmp"
  constexpr std::string_view kMark = kTempMark;
  constexpr size_t kTail = kMark.size() + 6 + 4;  // "sektorix-xxxxxx.tmp"
  // The shortest name has 20 characters, the dot and a tail of 19. This check also keeps the
  // substr calls below in range.
  if (file_name.size() < 1 + kTail || file_name[0] != '.') return false;
  const std::string_view tail = file_name.substr(file_name.size() - kTail);
  if (tail.substr(0, kMark.size()) != kMark || tail.substr(kMark.size() + 6) != ".tmp") {
    return false;
  }
  for (char c : tail.substr(kMark.size(), 6)) {
    if (std::string_view(kTempDigits).find(c) == std::string_view::npos) return false;
  }
  const size_t before = file_name.size() - kTail;  // "." or ".NAME."
  // Two characters before the tail would mean an empty NAME; the shortest with a name is ".a.",
  // three characters.
  return before == 1 || (before >= 3 && file_name[before - 1] == '.');
}

std::chrono::system_clock::time_point PcRunStart() { return kRunStart; }

void PcFileWriter::SweepOnce(const std::string& folder) {
  static std::mutex mutex;
  static std::set<std::string> swept;
  {
    std::lock_guard<std::mutex> lock(mutex);
    // The folder is noted before it is swept and the lock is released in between, so a second
    // writer goes on at once, perhaps while the sweep is still running.
    if (!swept.insert(folder).second) return;
  }
  RemoveStaleTempFiles(folder.empty() ? std::string(".") : folder);
}

PcFileStatus PcFileWriter::WriteAt(uint64_t offset, const void* data, size_t length) {
  PcFileStatus status;
  status.step = PcFileStep::kWrite;
  if (closed_) {
    status.error = EBADF;
    return status;
  }
  // Replaces the whole status, step included. An error from the hook returns before any byte is
  // written.
  status = Fault(final_path_, PcFileStep::kWrite, offset, length);
  if (!status.ok()) return status;
  IoResult r = WriteHandle(*handle_, offset, data, length);
  // A write that stops short without an error is a full disk in practice.
  status.error = !r.ok() ? r.error : r.bytes < length ? ENOSPC : 0;
  return status;
}

PcFileStatus PcFileWriter::Append(const void* data, size_t length) {
  // appended_ moves only after a complete write, so an Append after a failed one starts at the
  // same offset again. WriteAt called directly leaves it alone.
  PcFileStatus status = WriteAt(appended_, data, length);
  if (status.ok()) appended_ += length;
  return status;
}

IoResult PcFileWriter::ReadAt(uint64_t offset, void* buffer, size_t length) {
  if (closed_) return {0, EBADF};
  return ReadHandle(*handle_, offset, buffer, length);
}

PcFileBatch::PcFileBatch() = default;

PcFileBatch::~PcFileBatch() = default;  // the writers remove their files

std::vector<PcFileBatch::Result> PcFileBatch::Commit() {
  CommitStaged();
  // Moving the vector out leaves results_ empty, so the next Commit reports only files staged
  // after this one.
  return std::move(results_);
}

uint64_t PcFileBatch::StagedBytes(const std::string& final_path) const {
  // Searches from the back, so that of two files staged for one path the later counts. Paths are
  // compared byte by byte, not by PcNameKey.
  for (auto it = staged_.rbegin(); it != staged_.rend(); ++it) {
    if ((*it)->final_path() == final_path) return (*it)->appended();
  }
  return 0;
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
    // The hook is copied under the lock and called outside it. It may therefore call
    // SetPcFileFaultForTesting itself without a deadlock, and replacing it does not destroy a
    // function that is still running.
    hook = FaultHook();
  }
  PcFileStatus status;
  status.step = step;
  if (hook) status.error = hook(final_path, step, offset, length);
  return status;
}

}  // namespace sektorix
