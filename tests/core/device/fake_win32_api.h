// A fake of the Win32 calls (core/device/win32_api.h) for the tests of
// discovery and of the physical-drive backend: disks with the answers of
// their IOCTLs and contents in memory, volumes with their disk extents and
// whether they can be locked. It opens nothing real: every path it does not
// model fails with ERROR_FILE_NOT_FOUND.
#ifndef SEKTORIX_TESTS_CORE_DEVICE_FAKE_WIN32_API_H_
#define SEKTORIX_TESTS_CORE_DEVICE_FAKE_WIN32_API_H_

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/device/win32_api.h"

namespace sektorix {

struct FakeDisk {
  STORAGE_BUS_TYPE bus = BusTypeUsb;
  bool removable_media = false;
  std::string vendor = "Acme    ";
  std::string product = "DOM Reader      ";
  bool descriptor_fails = false;
  // The answer of IOCTL_DISK_GET_LENGTH_INFO (nullopt: no medium), which,
  // as on Windows, needs a handle with read access.
  std::optional<uint64_t> length = 128000000;
  // IOCTL_DISK_GET_DRIVE_GEOMETRY_EX; its disk size is `length`.
  bool geometry_fails = false;
  MEDIA_TYPE media_type = RemovableMedia;
  DWORD heads = 16;
  DWORD sectors_per_track = 63;
  DWORD bytes_per_sector = 512;
  // Opens that ask for data access fail with this (ERROR_ACCESS_DENIED:
  // not run as administrator); opens with no access always work.
  DWORD data_access_error = 0;
  DWORD write_access_error = 0;  // the same for write access alone
  DWORD write_error = 0;         // every write fails (ERROR_WRITE_PROTECT)
  // The contents for transfers; empty for disks that are only listed.
  std::vector<uint8_t> data;
  DWORD max_transfer = 0;                 // > 0: no call moves more
  std::optional<uint64_t> bad_sector_at;  // transfers touching it fail (ERROR_CRC)
};

struct FakeVolume {
  std::wstring name;            // "\\?\Volume{…}\"
  std::vector<uint32_t> disks;  // one extent on each
  bool extents_fail = false;    // not a disk volume (a CD)
  bool lockable = true;         // false: in use, FSCTL_LOCK_VOLUME fails
  bool dismountable = true;
  DWORD open_error = 0;  // opens with data access fail with this
  // What happened to it.
  bool locked = false;
  bool dismounted = false;
};

class FakeWin32Api : public Win32Api {
 public:
  std::map<uint32_t, FakeDisk> disks;  // by drive number
  std::vector<FakeVolume> volumes;
  std::map<wchar_t, size_t> drive_letters;  // 'C' -> index into volumes
  std::wstring windows_directory = L"C:\\Windows";
  std::vector<std::wstring> page_files = {L"C:\\pagefile.sys"};

  // A system disk 0 with the volume C: (Windows and the page file) on it.
  FakeWin32Api();

  // Adds a volume lying on `disks` and returns its index.
  size_t AddVolume(std::vector<uint32_t> on_disks, wchar_t letter = 0);
  FakeVolume& volume(size_t index) { return volumes[index]; }

  // Every Open: path and access asked for.
  struct OpenCall {
    std::wstring path;
    DWORD access;
    DWORD flags;
  };
  const std::vector<OpenCall>& opens() const { return opens_; }
  size_t open_handles() const { return handles_.size(); }
  int flush_count() const { return flush_count_; }

  HANDLE Open(const std::wstring& path, DWORD access, DWORD share, DWORD disposition,
              DWORD flags) override;
  bool Close(HANDLE handle) override;
  bool ReadAt(HANDLE handle, uint64_t offset, void* buffer, DWORD length,
              DWORD* done) override;
  bool WriteAt(HANDLE handle, uint64_t offset, const void* buffer, DWORD length,
               DWORD* done) override;
  bool FileSize(HANDLE handle, uint64_t* size) override;
  DWORD FileType(HANDLE handle) override;
  DWORD FileAttributes(const std::wstring& path) override;
  bool Flush(HANDLE handle) override;
  bool Lock(HANDLE handle, DWORD flags, uint64_t offset, uint64_t length) override;
  bool Unlock(HANDLE handle, uint64_t offset, uint64_t length) override;
  bool Ioctl(HANDLE handle, DWORD code, const void* in, DWORD in_size, void* out,
             DWORD out_size, DWORD* returned) override;
  DWORD LastError() override { return last_error_; }
  std::vector<std::wstring> VolumeNames() override;
  std::wstring VolumeOfPath(const std::wstring& path) override;
  std::wstring WindowsDirectory() override { return windows_directory; }
  std::vector<std::wstring> PageFiles() override { return page_files; }
  // PC-file renames: each queued error refuses one rename (ERROR_ACCESS_DENIED,
  // ERROR_SHARING_VIOLATION as a virus scanner does); with none left the
  // rename is made for real (the tests' PC files are real files).
  std::vector<DWORD> move_errors;
  int move_calls = 0;
  bool MoveFile(const std::wstring& from, const std::wstring& to, DWORD flags) override;
  std::vector<std::wstring> protected_folders;
  std::vector<std::wstring> ProtectedFolders() override { return protected_folders; }
  uint64_t TickCount() override { return now_; }
  void Sleep(DWORD milliseconds) override { now_ += milliseconds; }

 private:
  struct Handle {
    bool is_disk;
    uint32_t index;  // drive number or volume index
    DWORD access;
    DWORD flags;
    bool holds_lock = false;
  };

  bool Fail(DWORD error);
  Handle* Find(HANDLE handle);
  bool Transfer(Handle& handle, uint64_t offset, void* read_buffer,
                const void* write_buffer, DWORD length, DWORD* done);
  bool DiskIoctl(FakeDisk& disk, const Handle& handle, DWORD code, const void* in,
                 DWORD in_size, void* out, DWORD out_size, DWORD* returned);
  bool VolumeIoctl(FakeVolume& volume, Handle& handle, DWORD code, void* out,
                   DWORD out_size, DWORD* returned);

  std::map<intptr_t, Handle> handles_;
  intptr_t next_handle_ = 0x100;
  DWORD last_error_ = 0;
  uint64_t now_ = 0;
  int flush_count_ = 0;
  std::vector<OpenCall> opens_;
};

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_CORE_DEVICE_FAKE_WIN32_API_H_
