// A fake of the Win32 calls (core/device/win32_api.h) for the tests of
// discovery, of the physical-drive backend and of the diagnosis: disks with
// the answers of their IOCTLs and contents in memory, volumes with their
// extents, file systems and locks, the share modes of every handle, errors
// queued for the next transfers or lock attempts, the process's elevation,
// and a log of the calls that matter for their order. It opens nothing
// real: every path it does not model fails with ERROR_FILE_NOT_FOUND.
//
// Like Windows it refuses
// - an open whose access or share mode conflicts with a handle open on the
//   same disk or volume (ERROR_SHARING_VIOLATION); opens without data
//   access never conflict;
// - a write through a disk handle into the extent of a volume that has a
//   mounted file system (anything but RAW) and is neither locked nor
//   dismounted (ERROR_ACCESS_DENIED), the rule Windows has for direct writes
//   since Vista;
// and, as Windows' volume manager does, it mounts a FAT volume over the
// first partition of a table written to sector 0 while the writer shares
// writing with others (the partition watcher).
#ifndef SEKTORIX_TESTS_CORE_DEVICE_FAKE_WIN32_API_H_
#define SEKTORIX_TESTS_CORE_DEVICE_FAKE_WIN32_API_H_

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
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
  DWORD write_error = 0;         // every write fails (ERROR_ACCESS_DENIED)
  // IOCTL_DISK_IS_WRITABLE answers ERROR_WRITE_PROTECT, and writes fail so.
  bool writable = true;
  uint64_t attributes = 0;  // IOCTL_DISK_GET_DISK_ATTRIBUTES (kDiskAttribute...)
  // The next transfers fail with these, one error each (a USB bridge that
  // is briefly not ready).
  std::deque<DWORD> transfer_errors;
  DWORD update_properties_error = 0;  // IOCTL_DISK_UPDATE_PROPERTIES fails so
  // Every open of the disk blocks until ReleaseHangs() (a dying device).
  bool hangs = false;
  // The contents for transfers; empty for disks that are only listed.
  std::vector<uint8_t> data;
  DWORD max_transfer = 0;                 // > 0: no call moves more
  std::optional<uint64_t> bad_sector_at;  // transfers touching it fail (ERROR_CRC)
  // Sector 0 got a partition table that Windows did not mount (the writer
  // held the disk exclusively); IOCTL_DISK_UPDATE_PROPERTIES clears it.
  bool layout_stale = false;
};

struct FakeVolume {
  std::wstring name;            // "\\?\Volume{…}\"
  std::vector<uint32_t> disks;  // one extent on each
  // The extent on each disk; length 0: the whole disk.
  uint64_t offset = 0;
  uint64_t length = 0;
  // The mounted file system: "FAT32", "NTFS", "RAW" (none recognized; the
  // volume of a disk without a partition table), "" (not mounted).
  std::wstring file_system = L"FAT32";
  std::wstring label;
  std::vector<std::wstring> mount_points;  // "F:\" and folders
  bool extents_fail = false;               // not a disk volume (a CD)
  bool lockable = true;                    // false: in use, FSCTL_LOCK_VOLUME fails
  int lock_failures_left = 0;              // in use for the next attempts only
  bool dismountable = true;
  DWORD open_error = 0;  // opens with data access fail with this
  // What happened to it.
  bool locked = false;
  bool dismounted = false;
  int lock_attempts = 0;
};

class FakeWin32Api : public Win32Api {
 public:
  std::map<uint32_t, FakeDisk> disks;  // by drive number
  std::vector<FakeVolume> volumes;
  std::map<wchar_t, size_t> drive_letters;  // 'C' -> index into volumes
  std::wstring windows_directory = L"C:\\Windows";
  std::vector<std::wstring> page_files = {L"C:\\pagefile.sys"};
  Elevation elevation{true, true, 2, 0x3000};
  Version version{10, 0, 22631};
  std::map<std::wstring, DWORD> policies;  // "KEY\VALUE" -> REG_DWORD
  // Called on every Sleep with the fake clock after it (another program
  // closing the disk after a while, say).
  std::function<void(uint64_t now)> on_sleep;

  // A system disk 0 with the volume C: (Windows and the page file) on it.
  FakeWin32Api();
  ~FakeWin32Api() override;

  // Adds a volume lying on `disks` and returns its index.
  size_t AddVolume(std::vector<uint32_t> on_disks, wchar_t letter = 0);
  FakeVolume& volume(size_t index) { return volumes[index]; }

  // Every Open: path, access and share mode asked for.
  struct OpenCall {
    std::wstring path;
    DWORD access;
    DWORD share;
    DWORD flags;
  };
  const std::vector<OpenCall>& opens() const { return opens_; }
  size_t open_handles() const;
  int flush_count() const { return flush_count_; }
  uint64_t slept() const { return now_; }
  int transfers() const { return transfers_; }

  // The calls whose order matters, as "ioctl:<code name>:<path>",
  // "close:<path>", "unlock:<path>" (a close that ended a volume lock),
  // "write:<first sector>+<sectors>:<path>", "mount:<volume>".
  const std::vector<std::string>& calls() const { return calls_; }
  // The index of the first call that starts with `prefix`; -1 for none.
  int CallIndex(const std::string& prefix) const;
  int CallCount(const std::string& prefix) const;

  // Lets every hanging open go on and waits until none is left inside the
  // fake; call it before the fake goes when a test made a disk hang.
  void ReleaseHangs();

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
  DWORD LastError() override;
  std::vector<std::wstring> VolumeNames() override;
  std::wstring VolumeOfPath(const std::wstring& path) override;
  std::wstring WindowsDirectory() override { return windows_directory; }
  std::vector<std::wstring> PageFiles() override { return page_files; }
  bool VolumeFileSystem(const std::wstring& volume, std::wstring* file_system,
                        std::wstring* label) override;
  std::vector<std::wstring> VolumeMountPoints(const std::wstring& volume) override;
  Elevation ProcessElevation() override { return elevation; }
  Version SystemVersion() override { return version; }
  std::wstring UiLanguage() override { return L"de-DE"; }
  std::optional<DWORD> MachinePolicy(const std::wstring& key,
                                     const std::wstring& value) override;
  std::string ErrorMessage(DWORD error) override;
  uint64_t TickCount() override;
  void Sleep(DWORD milliseconds) override;
  // PC-file renames: each queued error refuses one rename (ERROR_ACCESS_DENIED,
  // ERROR_SHARING_VIOLATION as a virus scanner does); with none left the
  // rename is made for real (the tests' PC files are real files).
  std::vector<DWORD> move_errors;
  int move_calls = 0;
  bool MoveFile(const std::wstring& from, const std::wstring& to, DWORD flags) override;
  std::vector<std::wstring> protected_folders;
  std::vector<std::wstring> ProtectedFolders() override { return protected_folders; }

 private:
  struct Handle {
    bool is_disk;
    uint32_t index;  // drive number or volume index
    DWORD access;
    DWORD share;
    DWORD flags;
    std::wstring path;
    bool holds_lock = false;
  };

  bool Fail(DWORD error);
  Handle* Find(HANDLE handle);
  bool Conflicts(bool is_disk, uint32_t index, DWORD access, DWORD share) const;
  bool Transfer(Handle& handle, uint64_t offset, void* read_buffer,
                const void* write_buffer, DWORD length, DWORD* done);
  bool WriteAllowed(uint32_t disk, uint64_t offset, uint64_t length) const;
  void WatchPartitions(uint32_t number, const Handle& writer);
  bool DiskIoctl(FakeDisk& disk, const Handle& handle, DWORD code, const void* in,
                 DWORD in_size, void* out, DWORD out_size, DWORD* returned);
  bool VolumeIoctl(FakeVolume& volume, Handle& handle, DWORD code, void* out,
                   DWORD out_size, DWORD* returned);
  void Note(std::string call) { calls_.push_back(std::move(call)); }

  // Every call runs under this lock, so that a call that hung on one thread
  // and goes on later meets a consistent fake.
  mutable std::recursive_mutex mutex_;
  std::mutex hang_mutex_;
  std::condition_variable hang_cv_;
  bool hangs_released_ = false;
  std::atomic<int> inside_hang_{0};   // opens waiting in a hang
  std::atomic<int> calls_inside_{0};  // calls running
  std::atomic<int> hung_handles_{0};  // handles of opens that hung, still open
  std::vector<intptr_t> hung_values_;

  std::map<intptr_t, Handle> handles_;
  intptr_t next_handle_ = 0x100;
  uint64_t now_ = 0;
  int flush_count_ = 0;
  int transfers_ = 0;
  std::vector<OpenCall> opens_;
  std::vector<std::string> calls_;
};

// The Win32 name of an IOCTL code in the call log ("IOCTL_DISK_UPDATE_PROPERTIES");
// the code in hex for others.
std::string IoctlName(DWORD code);

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_CORE_DEVICE_FAKE_WIN32_API_H_
