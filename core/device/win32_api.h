// The Win32 calls of the Windows backends, behind one small interface: the
// real calls (RealWin32Api) for the program, a fake for the tests, so that
// discovery and the opening of physical drives are tested without ever
// touching a real \\.\PhysicalDriveN. Also the one mapping of Win32 errors to
// errno values and the UTF-8/UTF-16 conversion of paths. Windows only.
#ifndef SEKTORIX_CORE_DEVICE_WIN32_API_H_
#define SEKTORIX_CORE_DEVICE_WIN32_API_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <winioctl.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/sector_device.h"

namespace sektorix {

// IOCTL_DISK_GET_DISK_ATTRIBUTES and its answer (GET_DISK_ATTRIBUTES), which
// not every SDK's winioctl.h declares.
inline constexpr DWORD kIoctlDiskGetDiskAttributes =
    CTL_CODE(IOCTL_DISK_BASE, 0x003c, METHOD_BUFFERED, FILE_ANY_ACCESS);
struct DiskAttributesAnswer {
  DWORD version;
  DWORD reserved;
  uint64_t attributes;
};
inline constexpr uint64_t kDiskAttributeOffline = 0x1;
inline constexpr uint64_t kDiskAttributeReadOnly = 0x2;

class Win32Api {
 public:
  virtual ~Win32Api() = default;

  // CreateFileW(path, access, share, no security, disposition, flags, no
  // template); INVALID_HANDLE_VALUE on failure.
  virtual HANDLE Open(const std::wstring& path, DWORD access, DWORD share,
                      DWORD disposition, DWORD flags) = 0;
  // CloseHandle.
  virtual bool Close(HANDLE handle) = 0;
  // ReadFile / WriteFile at `offset` (the offset travels in an OVERLAPPED on
  // a synchronous handle, as pread/pwrite do).
  virtual bool ReadAt(HANDLE handle, uint64_t offset, void* buffer, DWORD length,
                      DWORD* done) = 0;
  virtual bool WriteAt(HANDLE handle, uint64_t offset, const void* buffer, DWORD length,
                       DWORD* done) = 0;
  // GetFileSizeEx.
  virtual bool FileSize(HANDLE handle, uint64_t* size) = 0;
  // GetFileType (FILE_TYPE_DISK for files and disks).
  virtual DWORD FileType(HANDLE handle) = 0;
  // GetFileAttributesW; INVALID_FILE_ATTRIBUTES on failure.
  virtual DWORD FileAttributes(const std::wstring& path) = 0;
  // FlushFileBuffers.
  virtual bool Flush(HANDLE handle) = 0;
  // LockFileEx / UnlockFileEx over `length` bytes at `offset`.
  virtual bool Lock(HANDLE handle, DWORD flags, uint64_t offset, uint64_t length) = 0;
  virtual bool Unlock(HANDLE handle, uint64_t offset, uint64_t length) = 0;
  // DeviceIoControl, synchronous.
  virtual bool Ioctl(HANDLE handle, DWORD code, const void* in, DWORD in_size, void* out,
                     DWORD out_size, DWORD* returned) = 0;
  // GetFileInformationByHandle: the volume serial number and the file index
  // of an open file (false where they cannot be had).
  virtual bool FileId(HANDLE /*handle*/, uint64_t* /*volume*/, uint64_t* /*file*/) {
    return false;
  }
  // GetLastError of the last failed call above.
  virtual DWORD LastError() = 0;

  // FindFirstVolumeW / FindNextVolumeW: every volume as "\\?\Volume{…}\".
  virtual std::vector<std::wstring> VolumeNames() = 0;
  // GetVolumePathNameW, then GetVolumeNameForVolumeMountPointW: the volume
  // "\\?\Volume{…}\" holding `path`; empty when unknown.
  virtual std::wstring VolumeOfPath(const std::wstring& path) = 0;
  // GetSystemWindowsDirectoryW; empty on failure.
  virtual std::wstring WindowsDirectory() = 0;
  // The page files in use (the registry's ExistingPageFiles of the memory
  // management, "\??\" removed), e.g. "C:\pagefile.sys".
  virtual std::vector<std::wstring> PageFiles() = 0;

  // GetVolumeInformationW on "\\?\Volume{…}\": the name of the mounted file
  // system ("NTFS", "FAT32") and the label. False with LastError when there
  // is none: ERROR_UNRECOGNIZED_VOLUME (1005) for a volume no file system
  // recognizes (RAW), ERROR_NOT_READY without a medium.
  virtual bool VolumeFileSystem(const std::wstring& volume, std::wstring* file_system,
                                std::wstring* label) = 0;
  // GetVolumePathNamesForVolumeNameW: the drive letters ("F:\") and folders
  // the volume is mounted at; empty when it has none.
  virtual std::vector<std::wstring> VolumeMountPoints(const std::wstring& volume) = 0;

  // The token of the process (OpenProcessToken, GetTokenInformation).
  struct Elevation {
    bool known = false;     // the token could be read
    bool elevated = false;  // TokenElevation
    DWORD type = 0;         // TokenElevationType: 1 default, 2 full, 3 limited
    DWORD integrity = 0;    // the mandatory label's RID (0x2000 medium, 0x3000 high)
  };
  virtual Elevation ProcessElevation() = 0;
  // Whether the process runs elevated; false when that cannot be told.
  bool IsElevated() { return ProcessElevation().elevated; }

  // RtlGetVersion: the version of Windows itself (not the compatibility
  // answer of GetVersionEx); zeros when unknown.
  struct Version {
    DWORD major = 0;
    DWORD minor = 0;
    DWORD build = 0;
  };
  virtual Version SystemVersion() = 0;
  // The language of the user interface as a locale name ("de-DE").
  virtual std::wstring UiLanguage() = 0;
  // A REG_DWORD value of HKEY_LOCAL_MACHINE; nullopt when it is not there.
  virtual std::optional<DWORD> MachinePolicy(const std::wstring& key,
                                             const std::wstring& value) = 0;
  // FormatMessageW: the system's own text for a Win32 error, one line, as
  // UTF-8; empty when it has none.
  virtual std::string ErrorMessage(DWORD error) = 0;

  // MoveFileExW (the PC files' final rename).
  virtual bool MoveFile(const std::wstring& from, const std::wstring& to,
                        DWORD flags) = 0;
  // The folders Controlled Folder Access guards for this user (Documents,
  // Desktop, Pictures, Music, Videos, Favorites: SHGetKnownFolderPath), as
  // full paths; none when the registry says it is switched off.
  virtual std::vector<std::wstring> ProtectedFolders() = 0;

  // GetTickCount64 and Sleep, for waiting on a lock.
  virtual uint64_t TickCount() = 0;
  virtual void Sleep(DWORD milliseconds) = 0;
};

// The calls of the running system.
Win32Api& RealWin32Api();

// The errno value of a Win32 error: ERROR_ACCESS_DENIED is EACCES,
// ERROR_SHARING_VIOLATION EBUSY, ERROR_LOCK_VIOLATION EWOULDBLOCK,
// ERROR_NOT_READY (no medium) ENXIO, ERROR_WRITE_PROTECT EROFS, a full disk
// ENOSPC, a missing file or path ENOENT; errors without a counterpart EIO.
int ErrnoFromWin32(DWORD error);

// A UTF-8 path as the wide-character calls take it; nullopt for text that
// is not well-formed UTF-8 or holds a NUL.
std::optional<std::wstring> WidePath(std::string_view utf8);
// Wide-character text (names, arguments) as UTF-8; unpaired surrogates
// become U+FFFD.
std::string Utf8FromWide(std::wstring_view wide);

// Moves `length` bytes at `offset` with ReadAt/WriteAt until done, the end
// is reached (a call moved 0 bytes or met ERROR_HANDLE_EOF) or a call fails.
// A failure after some bytes moved is reported as a short transfer; one
// before any byte moved carries its errno and, as `native`, the Win32 error.
// Offsets beyond INT64_MAX move nothing (reads) or fail with EINVAL (writes).
IoResult ReadFullAt(Win32Api& api, HANDLE handle, uint64_t offset, void* buffer,
                    size_t length);
IoResult WriteFullAt(Win32Api& api, HANDLE handle, uint64_t offset, const void* buffer,
                     size_t length);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_WIN32_API_H_
