/*
 * Forwards system calls through the Win32Api interface and builds whole transfers, errno values
 * and UTF-8 conversion on top of it. RealApi has no data of its own, and RealWin32Api hands out
 * one shared instance. ReadFullAt and WriteFullAt work on whichever Win32Api they are given and
 * advance by the byte counts it reports. After a failed call LastError must be asked on the same
 * thread before another system call replaces the code; ErrnoFromWin32 then translates it. Queries
 * that return strings or lists answer with an empty one on failure.
 */
#include "core/device/win32_api.h"

#include <objbase.h>
#include <shlobj.h>

#include <algorithm>
#include <cerrno>
#include <limits>

#include "core/util/utf16.h"

namespace sektorix {
namespace {

// One ReadFile/WriteFile moves at most a DWORD; stay well below.
constexpr size_t kMaxChunk = size_t{1} << 30;
// Win32 file offsets are signed 64-bit numbers. The limit also keeps an offset of all ones away
// from WriteFile, which would take it as "append".
constexpr uint64_t kMaxOffset =
    static_cast<uint64_t>(std::numeric_limits<int64_t>::max());

// Splits the offset into the two halves Win32 wants: 0x123456789 gives Offset 0x23456789 and
// OffsetHigh 1. The event handle stays null.
OVERLAPPED At(uint64_t offset) {
  OVERLAPPED overlapped{};
  overlapped.Offset = static_cast<DWORD>(offset);
  overlapped.OffsetHigh = static_cast<DWORD>(offset >> 32);
  return overlapped;
}

class RealApi : public Win32Api {
 public:
  HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
              DWORD flags) override {
    return ::CreateFileW(path.c_str(), access, share, nullptr, disposition, flags,
                         nullptr);
  }
  bool Close(HANDLE handle) override { return ::CloseHandle(handle) != 0; }
  bool ReadAt(HANDLE handle, uint64_t offset, void* buffer, DWORD length,
              DWORD* done) override {
    // The structure lives on the stack and is gone when the method returns, so the handle must be
    // opened without FILE_FLAG_OVERLAPPED; a read still pending would write into dead memory. The
    // same holds for WriteAt, Lock and Unlock.
    OVERLAPPED overlapped = At(offset);
    return ::ReadFile(handle, buffer, length, done, &overlapped) != 0;
  }
  bool WriteAt(HANDLE handle, uint64_t offset, const void* buffer, DWORD length,
               DWORD* done) override {
    OVERLAPPED overlapped = At(offset);
    return ::WriteFile(handle, buffer, length, done, &overlapped) != 0;
  }
  bool FileSize(HANDLE handle, uint64_t* size) override {
    LARGE_INTEGER value;
    // On failure *size keeps its old value.
    if (!::GetFileSizeEx(handle, &value)) return false;
    *size = static_cast<uint64_t>(value.QuadPart);
    return true;
  }
  DWORD FileType(HANDLE handle) override { return ::GetFileType(handle); }
  DWORD FileAttributes(const std::wstring& path) override {
    return ::GetFileAttributesW(path.c_str());
  }
  bool Flush(HANDLE handle) override { return ::FlushFileBuffers(handle) != 0; }
  bool Lock(HANDLE handle, DWORD flags, uint64_t offset, uint64_t length) override {
    OVERLAPPED overlapped = At(offset);
    // Without LOCKFILE_FAIL_IMMEDIATELY in `flags` this call blocks until the range is free.
    return ::LockFileEx(handle, flags, 0, static_cast<DWORD>(length),
                        static_cast<DWORD>(length >> 32), &overlapped) != 0;
  }
  bool Unlock(HANDLE handle, uint64_t offset, uint64_t length) override {
    OVERLAPPED overlapped = At(offset);
    // Windows releases a range only when offset and length match those of the lock exactly; part
    // of a locked range cannot be freed.
    return ::UnlockFileEx(handle, 0, static_cast<DWORD>(length),
                          static_cast<DWORD>(length >> 32), &overlapped) != 0;
  }
  bool Ioctl(HANDLE handle, DWORD code, const void* in, DWORD in_size, void* out,
             DWORD out_size, DWORD* returned) override {
    // With no OVERLAPPED the call is synchronous, and `returned` must then not be null. The cast
    // is needed because DeviceIoControl declares its input as non-const.
    return ::DeviceIoControl(handle, code, const_cast<void*>(in), in_size, out, out_size,
                             returned, nullptr) != 0;
  }
  // A file index is unique only within its volume, so two handles are compared by both values
  // together.
  bool FileId(HANDLE handle, uint64_t* volume, uint64_t* file) override {
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(handle, &info)) return false;
    *volume = info.dwVolumeSerialNumber;
    *file = (uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
    return true;
  }
  DWORD LastError() override { return ::GetLastError(); }

  // Each name ends in a backslash. It has to be cut off before the volume itself is opened,
  // because with it the path means the root directory.
  std::vector<std::wstring> VolumeNames() override {
    std::vector<std::wstring> names;
    wchar_t name[MAX_PATH + 1];
    HANDLE find = ::FindFirstVolumeW(name, MAX_PATH + 1);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      names.emplace_back(name);
    } while (::FindNextVolumeW(find, name, MAX_PATH + 1));
    ::FindVolumeClose(find);
    return names;
  }
  std::wstring VolumeOfPath(const std::wstring& path) override {
    wchar_t mount_point[MAX_PATH + 1];
    wchar_t volume[MAX_PATH + 1];
    if (!::GetVolumePathNameW(path.c_str(), mount_point, MAX_PATH + 1) ||
        !::GetVolumeNameForVolumeMountPointW(mount_point, volume, MAX_PATH + 1)) {
      return {};
    }
    return volume;
  }
  std::wstring WindowsDirectory() override {
    wchar_t path[MAX_PATH + 1];
    UINT length = ::GetSystemWindowsDirectoryW(path, MAX_PATH + 1);
    // On success the length leaves out the terminator; when the buffer is too small it is the size
    // needed, and `path` holds no usable text.
    if (length == 0 || length > MAX_PATH) return {};
    return std::wstring(path, length);
  }
  std::vector<std::wstring> PageFiles() override {
    static constexpr wchar_t kKey[] =
        L"SYSTEM\\CurrentControlSet\\Control\\Session Manager\\Memory Management";
    std::vector<std::wstring> files;
    // The first call fetches the size alone, the second the data. If the value grew in between,
    // the second fails and the list stays empty.
    DWORD size = 0;
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"ExistingPageFiles",
                       RRF_RT_REG_MULTI_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) {
      return files;
    }
    // The registry counts in bytes: 64 bytes make 32 characters, and one more is added as a spare
    // terminator.
    std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"ExistingPageFiles",
                       RRF_RT_REG_MULTI_SZ, nullptr, text.data(),
                       &size) != ERROR_SUCCESS) {
      return files;
    }
    // `size` now holds the bytes really delivered, so the spare characters go.
    text.resize(size / sizeof(wchar_t));
    size_t begin = 0;
    while (begin < text.size()) {
      // Names are separated by NUL and an extra NUL ends the list. "A", NUL, "B", NUL, NUL gives A
      // and B, and the empty rest is skipped below. Without a closing NUL, npos is cut to the
      // text's end.
      size_t end = std::min(text.find(L'\0', begin), text.size());
      std::wstring name = text.substr(begin, end - begin);
      if (name.rfind(L"\\??\\", 0) == 0) name.erase(0, 4);
      if (!name.empty()) files.push_back(name);
      begin = end + 1;
    }
    return files;
  }

  bool VolumeFileSystem(const std::wstring& volume, std::wstring* file_system,
                        std::wstring* label) override {
    std::wstring root = volume;
    // GetVolumeInformationW wants a root path with its trailing backslash; a name without one is
    // accepted here and completed.
    if (root.empty() || root.back() != L'\\') root += L'\\';
    wchar_t name[MAX_PATH + 1] = {};
    wchar_t system[MAX_PATH + 1] = {};
    if (!::GetVolumeInformationW(root.c_str(), name, MAX_PATH + 1, nullptr, nullptr,
                                 nullptr, system, MAX_PATH + 1)) {
      return false;
    }
    // Either output may be null when the caller does not need it.
    if (file_system) *file_system = system;
    if (label) *label = name;
    return true;
  }
  std::vector<std::wstring> VolumeMountPoints(const std::wstring& volume) override {
    std::wstring root = volume;
    if (root.empty() || root.back() != L'\\') root += L'\\';
    std::vector<std::wstring> points;
    // This call is meant to fail and to report the size, here in characters and not in bytes as
    // with the registry.
    DWORD size = 0;
    ::GetVolumePathNamesForVolumeNameW(root.c_str(), nullptr, 0, &size);
    if (size == 0) return points;
    std::wstring names(size, L'\0');
    if (!::GetVolumePathNamesForVolumeNameW(root.c_str(), names.data(), size, &size)) {
      return points;
    }
    // An empty string marks the end of the list, so the loop stops at the first NUL that stands
    // where a name would begin.
    for (size_t begin = 0; begin < names.size() && names[begin] != L'\0';) {
      size_t end = names.find(L'\0', begin);
      if (end == std::wstring::npos) end = names.size();
      points.push_back(names.substr(begin, end - begin));
      begin = end + 1;
    }
    return points;
  }
  Elevation ProcessElevation() override {
    Elevation result;
    HANDLE token = nullptr;
    // Without the token the defaults go back. The three queries below are independent: one that
    // fails leaves its own fields as they were.
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return result;
    TOKEN_ELEVATION elevation{};
    DWORD size = 0;
    if (::GetTokenInformation(token, TokenElevation, &elevation, sizeof(elevation),
                              &size)) {
      result.known = true;
      result.elevated = elevation.TokenIsElevated != 0;
    }
    TOKEN_ELEVATION_TYPE type{};
    if (::GetTokenInformation(token, TokenElevationType, &type, sizeof(type), &size)) {
      result.type = static_cast<DWORD>(type);
    }
    // The system puts the SID behind the structure that points to it, so the buffer must be larger
    // than TOKEN_MANDATORY_LABEL and aligned for it.
    alignas(TOKEN_MANDATORY_LABEL) uint8_t label[64] = {};
    if (::GetTokenInformation(token, TokenIntegrityLevel, label, sizeof(label), &size)) {
      PSID sid = reinterpret_cast<TOKEN_MANDATORY_LABEL*>(label)->Label.Sid;
      if (sid != nullptr && ::IsValidSid(sid)) {
        UCHAR count = *::GetSidSubAuthorityCount(sid);
        // The last subauthority carries the level: S-1-16-12288 has one, so index 0 gives 12288. A
        // count of 0 would make the index wrap.
        if (count > 0) result.integrity = *::GetSidSubAuthority(sid, count - 1);
      }
    }
    ::CloseHandle(token);
    return result;
  }
  // RtlGetVersion reports the running system, whereas GetVersionEx may answer with an older
  // version to a program whose manifest does not name the current one.
  Version SystemVersion() override {
    Version version;
    using RtlGetVersionCall = LONG(WINAPI*)(OSVERSIONINFOW*);
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    if (ntdll == nullptr) return version;
    auto call = reinterpret_cast<RtlGetVersionCall>(
        reinterpret_cast<void*>(::GetProcAddress(ntdll, "RtlGetVersion")));
    OSVERSIONINFOW info{};
    // The size must be set before the call, which tells the structure's variant by it.
    info.dwOSVersionInfoSize = sizeof(info);
    if (call == nullptr || call(&info) != 0) return version;
    version.major = info.dwMajorVersion;
    version.minor = info.dwMinorVersion;
    version.build = info.dwBuildNumber;
    return version;
  }
  std::wstring UiLanguage() override {
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    if (::LCIDToLocaleName(MAKELCID(::GetUserDefaultUILanguage(), SORT_DEFAULT), name,
                           LOCALE_NAME_MAX_LENGTH, 0) == 0) {
      return {};
    }
    return name;
  }
  std::optional<DWORD> MachinePolicy(const std::wstring& key,
                                     const std::wstring& value) override {
    DWORD data = 0;
    DWORD size = sizeof(data);
    // A missing value, one of another type and one that may not be read all end as nullopt.
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, key.c_str(), value.c_str(), RRF_RT_REG_DWORD,
                       nullptr, &data, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    return data;
  }
  std::string ErrorMessage(DWORD error) override {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the function stores a pointer it allocated, hence the cast of &text and
    // the LocalFree. IGNORE_INSERTS leaves placeholders such as %1 alone, for which no arguments
    // are passed here.
    DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    if (length == 0 || text == nullptr) return {};
    std::wstring message(text, length);
    ::LocalFree(text);
    // System messages end in a line break. Turning breaks into spaces and trimming the end makes
    // "Access is denied." plus CR LF a single clean line.
    for (wchar_t& c : message) {
      if (c == L'\r' || c == L'\n') c = L' ';
    }
    while (!message.empty() && message.back() == L' ') message.pop_back();
    return Utf8FromWide(message);
  }
  bool MoveFile(const std::wstring& from, const std::wstring& to, DWORD flags) override {
    return ::MoveFileExW(from.c_str(), to.c_str(), flags) != 0;
  }
  // A value read as 0 is the one case that returns early with nothing. A missing value makes the
  // query fail too and so counts as possibly switched on.
  std::vector<std::wstring> ProtectedFolders() override {
    static constexpr wchar_t kKey[] =
        L"SOFTWARE\\Microsoft\\Windows Defender\\Windows Defender Exploit "
        L"Guard\\Controlled Folder Access";
    DWORD enabled = 0;
    DWORD size = sizeof enabled;
    // Unreadable (no right to it) counts as possibly switched on.
    if (::RegGetValueW(HKEY_LOCAL_MACHINE, kKey, L"EnableControlledFolderAccess",
                       RRF_RT_REG_DWORD, nullptr, &enabled, &size) == ERROR_SUCCESS &&
        enabled == 0) {
      return {};
    }
    std::vector<std::wstring> folders;
    // Asking the system for the current user's folders finds them where they really are, also
    // after they were moved.
    for (const GUID* id : {&FOLDERID_Documents, &FOLDERID_Desktop, &FOLDERID_Pictures,
                           &FOLDERID_Music, &FOLDERID_Videos, &FOLDERID_Favorites}) {
      // Has to be freed whether or not the call succeeds; CoTaskMemFree accepts null.
      PWSTR path = nullptr;
      if (::SHGetKnownFolderPath(*id, 0, nullptr, &path) == S_OK && path != nullptr) {
        folders.emplace_back(path);
      }
      ::CoTaskMemFree(path);
    }
    return folders;
  }

  // Milliseconds since the system started; 64 bits do not wrap after 49.7 days as the 32-bit
  // counter does.
  uint64_t TickCount() override { return ::GetTickCount64(); }
  void Sleep(DWORD milliseconds) override { ::Sleep(milliseconds); }
};

}  // namespace

Win32Api& RealWin32Api() {
  // Built at the first call, which C++ makes safe between threads, and kept until the program
  // ends.
  static RealApi api;
  return api;
}

// Several codes share one errno, so the way back is lost; the transfers below therefore keep the
// Win32 code in IoResult::native as well.
int ErrnoFromWin32(DWORD error) {
  switch (error) {
    case ERROR_SUCCESS:
      return 0;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
      return EACCES;
    case ERROR_SHARING_VIOLATION:
    case ERROR_BUSY:
    case ERROR_DRIVE_LOCKED:
      return EBUSY;
    // Kept apart from the EBUSY group: a locked byte range gives EWOULDBLOCK, the same errno that
    // the POSIX locks report.
    case ERROR_LOCK_VIOLATION:
      return EWOULDBLOCK;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_READY:
    case ERROR_NO_MEDIA_IN_DRIVE:
    case ERROR_DEVICE_NOT_CONNECTED:
    case ERROR_DEV_NOT_EXIST:
      return ENXIO;
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    case ERROR_NOT_SAME_DEVICE:
      return EXDEV;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY:
      return ENOMEM;
    case ERROR_INVALID_PARAMETER:
    case ERROR_INVALID_NAME:
    case ERROR_NEGATIVE_SEEK:
      return EINVAL;
    case ERROR_INVALID_HANDLE:
      return EBADF;
    case ERROR_INVALID_FUNCTION:
    case ERROR_NOT_SUPPORTED:
      return ENOTSUP;
    case ERROR_NO_UNICODE_TRANSLATION:
      return EILSEQ;
    default:
      return EIO;
  }
}

std::optional<std::wstring> WidePath(std::string_view utf8) {
  // A NUL inside would end the path early at c_str(), and another file than the one named would be
  // opened.
  if (utf8.find('\0') != std::string_view::npos) return std::nullopt;
  std::optional<std::u16string> utf16 = Utf8ToUtf16(utf8);
  if (!utf16) return std::nullopt;
  // wchar_t has 16 bits on Windows, so the UTF-16 units are copied one to one, surrogate pairs
  // included.
  return std::wstring(utf16->begin(), utf16->end());
}

std::string Utf8FromWide(std::wstring_view wide) {
  return Utf16ToUtf8(std::u16string(wide.begin(), wide.end()));
}

IoResult ReadFullAt(Win32Api& api, HANDLE handle, uint64_t offset, void* buffer,
                    size_t length) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    uint64_t position = offset + done;
    // A sum that wrapped or passed the limit ends the read like the end of the file, with what has
    // arrived so far.
    if (position < offset || position > kMaxOffset) break;
    auto chunk = static_cast<DWORD>(std::min(length - done, kMaxChunk));
    DWORD moved = 0;
    if (!api.ReadAt(handle, position, bytes + done, chunk, &moved)) {
      DWORD error = api.LastError();
      // A read at an explicit offset behind the end fails with ERROR_HANDLE_EOF, which counts as
      // success here. After some bytes have moved, other errors are held back too, and the caller
      // gets a short transfer.
      if (error == ERROR_HANDLE_EOF || done > 0) break;
      return {0, ErrnoFromWin32(error), error};
    }
    if (moved == 0) break;
    // Capped at the chunk, so that a count too large from `api` cannot push `done` past `length`
    // and the next pointer out of the buffer.
    done += std::min<size_t>(moved, chunk);
  }
  return {done, 0};
}

IoResult WriteFullAt(Win32Api& api, HANDLE handle, uint64_t offset, const void* buffer,
                     size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    uint64_t position = offset + done;
    // With nothing written yet this must be an error, since 0 bytes without one would read as the
    // end of the medium.
    if (position < offset || position > kMaxOffset) {
      if (done > 0) break;
      return {0, EINVAL};
    }
    auto chunk = static_cast<DWORD>(std::min(length - done, kMaxChunk));
    DWORD moved = 0;
    if (!api.WriteAt(handle, position, bytes + done, chunk, &moved)) {
      DWORD error = api.LastError();
      if (done > 0) break;
      return {0, ErrnoFromWin32(error), error};
    }
    // A call that succeeds without moving anything would otherwise repeat forever.
    if (moved == 0) break;
    done += std::min<size_t>(moved, chunk);
  }
  return {done, 0};
}

}  // namespace sektorix
