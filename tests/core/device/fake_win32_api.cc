/*
 * Plays the Win32 disk and volume calls against structures in memory; only MoveFile passes through
 * to the real system. A test fills in disks, volumes and the errors to raise, the code under test
 * opens a path, and ReadAt, WriteAt and Ioctl look the handle up and act on the disk or volume
 * behind it. A failing call leaves its error in the calling thread's last_error and returns false
 * or an invalid value. The handle table is shared between threads under a recursive mutex, which
 * an Open that hangs gives up while it waits. Writing a partition table can bring new volumes into
 * being, and these then refuse raw writes until they are locked or dismounted.
 */
#include "tests/core/device/fake_win32_api.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <cwctype>
#include <thread>

namespace sektorix {
namespace {

// A handle opened with neither of these bits can only ask: it takes no part in sharing conflicts
// and passes the injected access errors.
constexpr DWORD kDataAccess = GENERIC_READ | GENERIC_WRITE;
constexpr wchar_t kDrivePrefix[] = L"\\\\.\\PhysicalDrive";

// The error of the last failed call, per thread as GetLastError is.
thread_local DWORD last_error = 0;

// Volume names are stored with a trailing backslash but opened without one, so comparisons strip
// it first.
std::wstring WithoutTrailingBackslash(std::wstring name) {
  if (!name.empty() && name.back() == L'\\') name.pop_back();
  return name;
}

std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (wchar_t c : text) narrow += c < 0x80 ? static_cast<char>(c) : '?';
  return narrow;
}

// The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
// overflow an int. The bytes 00 08 00 00 give 2048.
uint32_t Le32(const uint8_t* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (uint32_t{bytes[3]} << 24);
}

// The entries of an MBR partition table in the first 512 bytes: first
// sector and sector count of each non-empty one; empty without 0x55AA.
struct TableEntry {
  uint8_t type;
  uint32_t first;
  uint32_t count;
};
// Four entries of 16 bytes start at offset 446 and end at 510, where the signature stands. Within
// an entry the type is at 4, the first sector at 8 and the sector count at 12, both little-endian.
std::vector<TableEntry> PartitionTable(const std::vector<uint8_t>& data) {
  std::vector<TableEntry> entries;
  if (data.size() < 512 || data[510] != 0x55 || data[511] != 0xAA) return entries;
  for (int i = 0; i < 4; ++i) {
    const uint8_t* entry = data.data() + 446 + 16 * i;
    TableEntry e{entry[4], Le32(entry + 8), Le32(entry + 12)};
    if (e.type != 0 && e.count != 0) entries.push_back(e);
  }
  return entries;
}

}  // namespace

// Counts the calls running inside the fake, so that it is not destroyed
// under one that hung and goes on.
class CallScope {
 public:
  // Users declare the scope before they take the mutex, so the count drops only after the mutex
  // has been let go.
  explicit CallScope(std::atomic<int>& count) : count_(count) { ++count_; }
  ~CallScope() { --count_; }

 private:
  std::atomic<int>& count_;
};

// Gives the name used in the call log; a code not in the table is shown in hex, which takes 10
// characters and a NUL of the 16 there are.
std::string IoctlName(DWORD code) {
  struct Name {
    DWORD code;
    const char* name;
  };
  static const Name kNames[] = {
      {IOCTL_STORAGE_QUERY_PROPERTY, "IOCTL_STORAGE_QUERY_PROPERTY"},
      {IOCTL_DISK_GET_LENGTH_INFO, "IOCTL_DISK_GET_LENGTH_INFO"},
      {IOCTL_DISK_GET_DRIVE_GEOMETRY_EX, "IOCTL_DISK_GET_DRIVE_GEOMETRY_EX"},
      {IOCTL_DISK_IS_WRITABLE, "IOCTL_DISK_IS_WRITABLE"},
      {kIoctlDiskGetDiskAttributes, "IOCTL_DISK_GET_DISK_ATTRIBUTES"},
      {IOCTL_DISK_UPDATE_PROPERTIES, "IOCTL_DISK_UPDATE_PROPERTIES"},
      {IOCTL_DISK_GET_DRIVE_LAYOUT_EX, "IOCTL_DISK_GET_DRIVE_LAYOUT_EX"},
      {IOCTL_STORAGE_GET_DEVICE_NUMBER, "IOCTL_STORAGE_GET_DEVICE_NUMBER"},
      {IOCTL_STORAGE_GET_HOTPLUG_INFO, "IOCTL_STORAGE_GET_HOTPLUG_INFO"},
      {IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS, "IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS"},
      {FSCTL_LOCK_VOLUME, "FSCTL_LOCK_VOLUME"},
      {FSCTL_UNLOCK_VOLUME, "FSCTL_UNLOCK_VOLUME"},
      {FSCTL_DISMOUNT_VOLUME, "FSCTL_DISMOUNT_VOLUME"},
      {FSCTL_IS_VOLUME_MOUNTED, "FSCTL_IS_VOLUME_MOUNTED"},
  };
  for (const Name& name : kNames) {
    if (name.code == code) return name.name;
  }
  char hex[16];
  std::snprintf(hex, sizeof(hex), "0x%08lX", static_cast<unsigned long>(code));
  return hex;
}

FakeWin32Api::FakeWin32Api() {
  FakeDisk system;
  system.bus = BusTypeSata;
  system.vendor = "";
  system.product = "Samsung SSD 870";
  // 500 GiB; the 64-bit operand is needed because the shifted value does not fit in 32 bits.
  system.length = uint64_t{500} << 30;
  system.media_type = FixedMedia;
  disks[0] = system;
  // With this room the first 16 volumes are added without moving the others, so references into
  // the vector stay valid that long.
  volumes.reserve(16);
  size_t c = AddVolume({0}, L'C');
  volumes[c].file_system = L"NTFS";
}

// A call still waiting in Open uses the mutexes and tables of this object, so it is let go before
// they are destroyed.
FakeWin32Api::~FakeWin32Api() { ReleaseHangs(); }

// Do not call this with mutex_ held: a hung Open must take it again to finish, and this would wait
// for it forever. It also waits for the handles such opens returned, so their owners must close
// them.
void FakeWin32Api::ReleaseHangs() {
  {
    std::lock_guard<std::mutex> lock(hang_mutex_);
    // Set under the mutex so that a waiter cannot miss the wake-up between testing the flag and
    // going to sleep. Nothing here resets it, so later opens of a hanging drive go straight
    // through.
    hangs_released_ = true;
  }
  hang_cv_.notify_all();
  // A call that hung goes on now, and whoever made it closes its handle.
  while (inside_hang_ > 0 || hung_handles_ > 0 || calls_inside_ > 0) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

size_t FakeWin32Api::AddVolume(std::vector<uint32_t> on_disks, wchar_t letter) {
  FakeVolume volume;
  volume.name = L"\\\\?\\Volume{" + std::to_wstring(volumes.size() + 1) + L"}\\";
  volume.disks = std::move(on_disks);
  if (letter != 0) volume.mount_points.push_back(std::wstring(1, letter) + L":\\");
  volumes.push_back(volume);
  if (letter != 0) drive_letters[letter] = volumes.size() - 1;
  return volumes.size() - 1;
}

size_t FakeWin32Api::open_handles() const {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return handles_.size();
}

// Finds the first logged call that starts with the prefix, or -1, so two results can be compared
// to check an order. The match is on text: "write:0+1" also finds "write:0+16:".
int FakeWin32Api::CallIndex(const std::string& prefix) const {
  for (size_t i = 0; i < calls_.size(); ++i) {
    if (calls_[i].rfind(prefix, 0) == 0) return static_cast<int>(i);
  }
  return -1;
}

int FakeWin32Api::CallCount(const std::string& prefix) const {
  return static_cast<int>(
      std::count_if(calls_.begin(), calls_.end(),
                    [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

// Returns false so that a caller can set the error and leave in one statement. Successful calls do
// not clear the error, so it means something only right after a failure.
bool FakeWin32Api::Fail(DWORD error) {
  last_error = error;
  return false;
}

DWORD FakeWin32Api::LastError() { return last_error; }

// Call with mutex_ held, and do not use the pointer after the handle's entry is erased.
FakeWin32Api::Handle* FakeWin32Api::Find(HANDLE handle) {
  auto it = handles_.find(reinterpret_cast<intptr_t>(handle));
  return it == handles_.end() ? nullptr : &it->second;
}

// Sharing is checked both ways: the new access against what each open handle shares, and their
// access against what the new one shares. If a handle reads and writes but shares only reading, a
// second reader gets in only when it shares both reading and writing; a second writer never does.
bool FakeWin32Api::Conflicts(bool is_disk, uint32_t index, DWORD access,
                             DWORD share) const {
  if (!(access & kDataAccess)) return false;
  for (const auto& [value, other] : handles_) {
    // Disks and volumes are numbered separately, so a handle on disk 1 does not conflict with one
    // on volume 1, nor with a volume that lies on that disk.
    if (other.is_disk != is_disk || other.index != index) continue;
    if (!(other.access & kDataAccess)) continue;
    if (((access & GENERIC_READ) && !(other.share & FILE_SHARE_READ)) ||
        ((access & GENERIC_WRITE) && !(other.share & FILE_SHARE_WRITE)) ||
        ((other.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) ||
        ((other.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE))) {
      return true;
    }
  }
  return false;
}

// Resolves a path to a drive number or to a volume index, then applies the injected errors before
// the sharing rules, and enters a handle only if all of them pass.
HANDLE FakeWin32Api::Open(const std::wstring& path, DWORD access, DWORD share,
                          DWORD /*disposition*/, DWORD flags) {
  CallScope scope(calls_inside_);
  std::unique_lock<std::recursive_mutex> lock(mutex_);
  // Recorded before any check, so refused and hanging attempts are seen by the test as well.
  opens_.push_back({path, access, share, flags});
  Handle handle{};
  handle.access = access;
  handle.share = share;
  handle.flags = flags;
  handle.path = path;
  const std::wstring prefix = kDrivePrefix;
  bool found = false;
  bool hung = false;
  if (path.compare(0, prefix.size(), prefix) == 0 && path.size() > prefix.size()) {
    std::wstring digits = path.substr(prefix.size());
    // Nine digits at most keep the number within 32 bits, so neither the conversion nor the cast
    // can overflow; a longer number ends as a file not found.
    if (digits.size() <= 9 && std::all_of(digits.begin(), digits.end(),
                                          [](wchar_t c) { return std::iswdigit(c); })) {
      auto number = static_cast<uint32_t>(std::stoul(digits));
      auto it = disks.find(number);
      if (it != disks.end() && it->second.hangs) {
        ++inside_hang_;
        // Other threads must be able to use the fake while this drive hangs, so the mutex is
        // released for the wait.
        lock.unlock();
        {
          std::unique_lock<std::mutex> wait(hang_mutex_);
          hang_cv_.wait(wait, [this] { return hangs_released_; });
        }
        lock.lock();
        hung = true;
        --inside_hang_;
        // The map may have changed while the mutex was free, so the old iterator cannot be
        // trusted. A drive removed meanwhile is reported as not found.
        it = disks.find(number);
      }
      if (it != disks.end()) {
        const FakeDisk& disk = it->second;
        // This error hits reading and writing alike, the next one only writing. An open with
        // access 0 passes both, which is how discovery can still query a drive that needs more
        // rights.
        if ((access & kDataAccess) && disk.data_access_error != 0) {
          Fail(disk.data_access_error);
          return INVALID_HANDLE_VALUE;
        }
        if ((access & GENERIC_WRITE) && disk.write_access_error != 0) {
          Fail(disk.write_access_error);
          return INVALID_HANDLE_VALUE;
        }
        if (Conflicts(true, number, access, share)) {
          Fail(ERROR_SHARING_VIOLATION);
          return INVALID_HANDLE_VALUE;
        }
        handle.is_disk = true;
        handle.index = number;
        found = true;
      }
    }
  } else {
    for (size_t i = 0; i < volumes.size() && !found; ++i) {
      // The path must come without the trailing backslash; with it, no volume matches.
      if (WithoutTrailingBackslash(volumes[i].name) != path) continue;
      if ((access & kDataAccess) && volumes[i].open_error != 0) {
        Fail(volumes[i].open_error);
        return INVALID_HANDLE_VALUE;
      }
      if (Conflicts(false, static_cast<uint32_t>(i), access, share)) {
        Fail(ERROR_SHARING_VIOLATION);
        return INVALID_HANDLE_VALUE;
      }
      handle.is_disk = false;
      handle.index = static_cast<uint32_t>(i);
      found = true;
    }
  }
  if (!found) {
    Fail(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  handle.holds_lock = false;
  intptr_t value = next_handle_;
  // The value moves on with every successful open, so a closed handle is not handed out again and
  // its later use fails with ERROR_INVALID_HANDLE.
  next_handle_ += 4;
  handles_[value] = handle;
  if (hung) {
    // Remembered until Close, so that ReleaseHangs can wait for the owner to finish with the
    // handle.
    ++hung_handles_;
    hung_values_.push_back(value);
  }
  return reinterpret_cast<HANDLE>(value);
}

bool FakeWin32Api::Close(HANDLE value) {
  CallScope scope(calls_inside_);
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  Note("close:" + Narrow(handle->path));
  // Closing the handle that holds the lock is logged as "close:" followed by "unlock:".
  if (handle->holds_lock) {
    Note("unlock:" + Narrow(handle->path));
    // Closing ends the lock; Windows mounts the volume again on its next use.
    volumes[handle->index].locked = false;
    volumes[handle->index].dismounted = false;
  }
  // The pointer from Find dangles from here on, so everything read through it comes earlier.
  handles_.erase(reinterpret_cast<intptr_t>(value));
  auto hung = std::find(hung_values_.begin(), hung_values_.end(),
                        reinterpret_cast<intptr_t>(value));
  if (hung != hung_values_.end()) {
    hung_values_.erase(hung);
    --hung_handles_;
  }
  return true;
}

// Like Windows, refuses a raw write that overlaps a mounted volume unless the volume is locked or
// dismounted. Volumes without a file system or marked RAW do not block.
bool FakeWin32Api::WriteAllowed(uint32_t disk, uint64_t offset, uint64_t length) const {
  for (const FakeVolume& volume : volumes) {
    if (std::find(volume.disks.begin(), volume.disks.end(), disk) == volume.disks.end()) {
      continue;
    }
    // Length 0 means up to the end of the disk. Ranges are half open: for a volume at 32256, a
    // write of 512 bytes at 0 ends before it and is allowed, while one at 32256 is refused.
    const uint64_t end = volume.length == 0 ? UINT64_MAX : volume.offset + volume.length;
    if (offset + length <= volume.offset || offset >= end) continue;
    if (volume.locked || volume.dismounted) continue;
    if (volume.file_system.empty() || volume.file_system == L"RAW") continue;
    return false;
  }
  return true;
}

// Runs after a write to the first sector. Through a handle that shares writing, each partition not
// yet known at its offset becomes a mounted FAT volume at once, so the next raw write into it
// fails in WriteAllowed. Volumes already there are kept even if the new table no longer lists
// them.
void FakeWin32Api::WatchPartitions(uint32_t number, const Handle& writer) {
  FakeDisk& disk = disks[number];
  std::vector<TableEntry> table = PartitionTable(disk.data);
  if (table.empty()) return;
  if (!(writer.share & FILE_SHARE_WRITE)) {
    // Held exclusively: Windows looks at the table only when told to.
    disk.layout_stale = true;
    return;
  }
  for (const TableEntry& entry : table) {
    // Widened before multiplying, since sector 8388608 already lies at 4 GiB. An entry starting at
    // sector 63 gives offset 32256.
    const uint64_t offset = uint64_t{entry.first} * 512;
    bool known = std::any_of(volumes.begin(), volumes.end(), [&](const FakeVolume& v) {
      return v.offset == offset &&
             std::find(v.disks.begin(), v.disks.end(), number) != v.disks.end();
    });
    if (known) continue;
    size_t index = AddVolume({number});
    volumes[index].offset = offset;
    volumes[index].length = uint64_t{entry.count} * 512;
    volumes[index].file_system = L"FAT";
    Note("mount:" + Narrow(volumes[index].name));
  }
}

// A non-null write_buffer selects writing. Success may move fewer bytes than asked, so the caller
// must go by *done and continue from there.
bool FakeWin32Api::Transfer(Handle& handle, uint64_t offset, void* read_buffer,
                            const void* write_buffer, DWORD length, DWORD* done) {
  *done = 0;
  if (!handle.is_disk) return Fail(ERROR_INVALID_FUNCTION);
  FakeDisk& disk = disks[handle.index];
  const bool writing = write_buffer != nullptr;
  // Counts attempts on disks, including those refused below.
  ++transfers_;
  if (!(handle.access & (writing ? GENERIC_WRITE : GENERIC_READ))) {
    return Fail(ERROR_ACCESS_DENIED);
  }
  // Each queued error is spent on one transfer, read or write, so a retry meets the next error or
  // goes through. It comes before the alignment checks and hides them.
  if (!disk.transfer_errors.empty()) {
    DWORD error = disk.transfer_errors.front();
    disk.transfer_errors.pop_front();
    return Fail(error);
  }
  // A disk moves whole sectors only; unbuffered, from aligned memory only.
  const uint32_t sector = disk.bytes_per_sector;
  const auto address = reinterpret_cast<uintptr_t>(
      writing ? write_buffer : static_cast<const void*>(read_buffer));
  if (offset % sector != 0 || length % sector != 0 ||
      ((handle.flags & FILE_FLAG_NO_BUFFERING) && address % sector != 0)) {
    return Fail(ERROR_INVALID_PARAMETER);
  }
  if (writing) {
    if (!disk.writable) return Fail(ERROR_WRITE_PROTECT);
    if (disk.write_error != 0) return Fail(disk.write_error);
    if (!WriteAllowed(handle.index, offset, length)) return Fail(ERROR_ACCESS_DENIED);
  }
  // The end is that of the stored bytes, not disk.length, which the size queries report.
  if (offset >= disk.data.size()) return Fail(ERROR_SECTOR_NOT_FOUND);
  // A transfer running over the end is cut: with 1024 bytes stored, 1024 bytes asked at 512 move
  // 512.
  size_t count = std::min<uint64_t>(length, disk.data.size() - offset);
  if (disk.max_transfer != 0) count = std::min<size_t>(count, disk.max_transfer);
  // Tested against the shortened count. With the bad sector at 4096 and max_transfer 4096, a
  // transfer of 8192 at 0 succeeds with 4096 bytes and the next one, at 4096, fails without
  // copying anything.
  if (disk.bad_sector_at && *disk.bad_sector_at >= offset &&
      *disk.bad_sector_at < offset + count) {
    return Fail(ERROR_CRC);
  }
  if (writing) {
    std::memcpy(disk.data.data() + offset, write_buffer, count);
    // Logged as first sector and count in units of 512 bytes, whatever the disk's own sector size:
    // 1024 bytes at 512 give "write:1+2:" and the path.
    Note("write:" + std::to_string(offset / 512) + "+" + std::to_string(count / 512) +
         ":" + Narrow(handle.path));
    if (offset < 512) WatchPartitions(handle.index, handle);
  } else {
    std::memcpy(read_buffer, disk.data.data() + offset, count);
  }
  *done = static_cast<DWORD>(count);
  return true;
}

bool FakeWin32Api::ReadAt(HANDLE value, uint64_t offset, void* buffer, DWORD length,
                          DWORD* done) {
  CallScope scope(calls_inside_);
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  return Transfer(*handle, offset, buffer, nullptr, length, done);
}

bool FakeWin32Api::WriteAt(HANDLE value, uint64_t offset, const void* buffer,
                           DWORD length, DWORD* done) {
  CallScope scope(calls_inside_);
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  return Transfer(*handle, offset, nullptr, buffer, length, done);
}

// Handles here stand for drives and volumes, so asking for a file size fails.
bool FakeWin32Api::FileSize(HANDLE /*handle*/, uint64_t* /*size*/) {
  return Fail(ERROR_INVALID_PARAMETER);
}

DWORD FakeWin32Api::FileType(HANDLE handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return Find(handle) ? FILE_TYPE_DISK : FILE_TYPE_UNKNOWN;
}

DWORD FakeWin32Api::FileAttributes(const std::wstring& /*path*/) {
  Fail(ERROR_FILE_NOT_FOUND);
  return INVALID_FILE_ATTRIBUTES;
}

bool FakeWin32Api::Flush(HANDLE handle) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (Find(handle) == nullptr) return Fail(ERROR_INVALID_HANDLE);
  ++flush_count_;
  return true;
}

// Byte-range locks are not modelled; volume locks go through Ioctl with FSCTL_LOCK_VOLUME.
bool FakeWin32Api::Lock(HANDLE, DWORD, uint64_t, uint64_t) {
  return Fail(ERROR_INVALID_FUNCTION);
}

bool FakeWin32Api::Unlock(HANDLE, uint64_t, uint64_t) {
  return Fail(ERROR_INVALID_FUNCTION);
}

bool FakeWin32Api::Ioctl(HANDLE value, DWORD code, const void* in, DWORD in_size,
                         void* out, DWORD out_size, DWORD* returned) {
  CallScope scope(calls_inside_);
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  *returned = 0;
  Handle* handle = Find(value);
  if (handle == nullptr) return Fail(ERROR_INVALID_HANDLE);
  // Logged before the request is carried out, so failed requests count too, but not those on an
  // unknown handle.
  Note("ioctl:" + IoctlName(code) + ":" + Narrow(handle->path));
  if (handle->is_disk) {
    return DiskIoctl(disks[handle->index], *handle, code, in, in_size, out, out_size,
                     returned);
  }
  return VolumeIoctl(volumes[handle->index], *handle, code, out, out_size, returned);
}

bool FakeWin32Api::DiskIoctl(FakeDisk& disk, const Handle& handle, DWORD code,
                             const void* in, DWORD in_size, void* out, DWORD out_size,
                             DWORD* returned) {
  // For answers of fixed size: the whole structure or, when the room is too small, nothing.
  auto answer = [&](const void* bytes, DWORD size) {
    if (out_size < size) return Fail(ERROR_INSUFFICIENT_BUFFER);
    std::memcpy(out, bytes, size);
    *returned = size;
    return true;
  };
  switch (code) {
    case IOCTL_STORAGE_QUERY_PROPERTY: {
      STORAGE_PROPERTY_QUERY query;
      if (in_size < sizeof(query)) return Fail(ERROR_INVALID_PARAMETER);
      std::memcpy(&query, in, sizeof(query));
      // A silent disk refuses the adapter and alignment queries as well as the device descriptor.
      if (query.QueryType != PropertyStandardQuery || disk.descriptor_fails) {
        return Fail(ERROR_INVALID_FUNCTION);
      }
      if (query.PropertyId == StorageAdapterProperty) {
        STORAGE_ADAPTER_DESCRIPTOR adapter{};
        adapter.Version = adapter.Size = sizeof(adapter);
        // The same limit that cuts transfers short in Transfer; without one, 65536 is reported.
        adapter.MaximumTransferLength =
            disk.max_transfer != 0 ? disk.max_transfer : 65536;
        adapter.AlignmentMask = 1;
        adapter.BusType = static_cast<BYTE>(disk.bus);
        return answer(&adapter, sizeof(adapter));
      }
      if (query.PropertyId == StorageAccessAlignmentProperty) {
        STORAGE_ACCESS_ALIGNMENT_DESCRIPTOR alignment{};
        alignment.Version = alignment.Size = sizeof(alignment);
        alignment.BytesPerLogicalSector = disk.bytes_per_sector;
        alignment.BytesPerPhysicalSector = disk.bytes_per_sector;
        return answer(&alignment, sizeof(alignment));
      }
      if (query.PropertyId != StorageDeviceProperty) return Fail(ERROR_INVALID_FUNCTION);
      // The answer is the fixed structure followed by the texts, each ending in a NUL and found by
      // its offset from the start; offset 0 means no text. With s the structure's size, vendor
      // "Acme" and product "DOM" give offsets s and s + 5 and a Size of s + 9.
      std::vector<uint8_t> bytes(sizeof(STORAGE_DEVICE_DESCRIPTOR));
      STORAGE_DEVICE_DESCRIPTOR descriptor{};
      descriptor.Version = sizeof(descriptor);
      descriptor.RemovableMedia = disk.removable_media;
      descriptor.BusType = disk.bus;
      auto append = [&](const std::string& text) -> DWORD {
        if (text.empty()) return 0;
        auto at = static_cast<DWORD>(bytes.size());
        bytes.insert(bytes.end(), text.begin(), text.end());
        bytes.push_back(0);
        return at;
      };
      descriptor.VendorIdOffset = append(disk.vendor);
      descriptor.ProductIdOffset = append(disk.product);
      descriptor.Size = static_cast<DWORD>(bytes.size());
      // Copied last, because the offsets and the total size are known only once the texts are
      // appended.
      std::memcpy(bytes.data(), &descriptor, sizeof(descriptor));
      // The least room is for Version and Size, from which a caller can learn how much to ask for.
      if (out_size < 8) return Fail(ERROR_INSUFFICIENT_BUFFER);
      // Windows fills as much as there is room for.
      *returned = std::min<DWORD>(out_size, static_cast<DWORD>(bytes.size()));
      std::memcpy(out, bytes.data(), *returned);
      return true;
    }
    case IOCTL_DISK_GET_LENGTH_INFO: {
      if (!(handle.access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED);
      if (!disk.length) return Fail(ERROR_NOT_READY);
      GET_LENGTH_INFORMATION length{};
      length.Length.QuadPart = static_cast<LONGLONG>(*disk.length);
      return answer(&length, sizeof(length));
    }
    case IOCTL_DISK_GET_DRIVE_GEOMETRY_EX: {
      if (disk.geometry_fails || !disk.length) return Fail(ERROR_NOT_READY);
      DISK_GEOMETRY_EX geometry{};
      // Whole cylinders only, rounded down: with 16 heads, 63 sectors and 512 bytes, 128000000
      // bytes give 248 and leave 8192 over. DiskSize below carries the exact length.
      geometry.Geometry.Cylinders.QuadPart = static_cast<LONGLONG>(
          *disk.length /
          (uint64_t{disk.heads} * disk.sectors_per_track * disk.bytes_per_sector));
      geometry.Geometry.MediaType = disk.media_type;
      geometry.Geometry.TracksPerCylinder = disk.heads;
      geometry.Geometry.SectorsPerTrack = disk.sectors_per_track;
      geometry.Geometry.BytesPerSector = disk.bytes_per_sector;
      geometry.DiskSize.QuadPart = static_cast<LONGLONG>(*disk.length);
      // The answer stops before the partition and detection data, so a buffer without room for
      // them is enough.
      return answer(&geometry, offsetof(DISK_GEOMETRY_EX, Data));
    }
    case IOCTL_DISK_IS_WRITABLE:
      if (!disk.length) return Fail(ERROR_NOT_READY);
      return disk.writable ? true : Fail(ERROR_WRITE_PROTECT);
    case kIoctlDiskGetDiskAttributes: {
      DiskAttributesAnswer attributes{sizeof(DiskAttributesAnswer), 0, disk.attributes};
      return answer(&attributes, sizeof(attributes));
    }
    case IOCTL_DISK_UPDATE_PROPERTIES:
      if (disk.update_properties_error != 0) return Fail(disk.update_properties_error);
      // Clears the mark that WatchPartitions sets after an exclusive write; it does not add
      // volumes.
      disk.layout_stale = false;
      return true;
    case IOCTL_STORAGE_GET_DEVICE_NUMBER: {
      STORAGE_DEVICE_NUMBER number{};
      number.DeviceType = FILE_DEVICE_DISK;
      number.DeviceNumber = handle.index;
      return answer(&number, sizeof(number));
    }
    case IOCTL_STORAGE_GET_HOTPLUG_INFO: {
      STORAGE_HOTPLUG_INFO hotplug{};
      hotplug.Size = sizeof(hotplug);
      hotplug.MediaRemovable = disk.removable_media;
      hotplug.DeviceHotplug = disk.bus == BusTypeUsb;
      return answer(&hotplug, sizeof(hotplug));
    }
    case IOCTL_DISK_GET_DRIVE_LAYOUT_EX: {
      if (!disk.length) return Fail(ERROR_NOT_READY);
      const bool mbr =
          disk.data.size() >= 512 && disk.data[510] == 0x55 && disk.data[511] == 0xAA;
      const DWORD count = mbr ? 4 : 0;
      // Room for one entry is kept even when there are none, as the declared structure has one.
      const size_t size = offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry) +
                          std::max<DWORD>(count, 1) * sizeof(PARTITION_INFORMATION_EX);
      std::vector<uint8_t> bytes(size);
      DRIVE_LAYOUT_INFORMATION_EX layout{};
      layout.PartitionStyle = mbr ? PARTITION_STYLE_MBR : PARTITION_STYLE_RAW;
      layout.PartitionCount = count;
      if (mbr) std::memcpy(&layout.Mbr.Signature, disk.data.data() + 440, 4);
      std::memcpy(bytes.data(), &layout,
                  offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry));
      for (DWORD i = 0; i < count; ++i) {
        const uint8_t* entry = disk.data.data() + 446 + 16 * i;
        PARTITION_INFORMATION_EX partition{};
        partition.PartitionStyle = PARTITION_STYLE_MBR;
        partition.StartingOffset.QuadPart = LONGLONG{Le32(entry + 8)} * 512;
        partition.PartitionLength.QuadPart = LONGLONG{Le32(entry + 12)} * 512;
        // Unused slots are listed too, with number 0, and the others are numbered by slot: with
        // slots 0 and 2 in use the numbers are 1, 0, 3, 0.
        partition.PartitionNumber = entry[4] != 0 ? i + 1 : 0;
        partition.Mbr.PartitionType = entry[4];
        partition.Mbr.BootIndicator = entry[0] == 0x80;
        partition.Mbr.RecognizedPartition = entry[4] != 0;
        std::memcpy(bytes.data() + offsetof(DRIVE_LAYOUT_INFORMATION_EX, PartitionEntry) +
                        i * sizeof(partition),
                    &partition, sizeof(partition));
      }
      return answer(bytes.data(), static_cast<DWORD>(bytes.size()));
    }
    default:
      return Fail(ERROR_INVALID_FUNCTION);
  }
}

bool FakeWin32Api::VolumeIoctl(FakeVolume& volume, Handle& handle, DWORD code, void* out,
                               DWORD out_size, DWORD* returned) {
  switch (code) {
    case IOCTL_VOLUME_GET_VOLUME_DISK_EXTENTS: {
      if (volume.extents_fail) return Fail(ERROR_INVALID_FUNCTION);
      if (out_size < sizeof(VOLUME_DISK_EXTENTS)) return Fail(ERROR_INSUFFICIENT_BUFFER);
      const auto count = static_cast<DWORD>(volume.disks.size());
      const size_t first = offsetof(VOLUME_DISK_EXTENTS, Extents);
      const size_t needed = first + count * sizeof(DISK_EXTENT);
      // In a buffer too small for all extents, only the first is written, but the count tells the
      // full number. For a volume on 70 disks the caller reads 70 next to ERROR_MORE_DATA and can
      // ask again with enough room.
      const size_t room = out_size < needed ? 1 : count;
      auto* bytes = static_cast<uint8_t*>(out);
      std::memcpy(bytes, &count, sizeof(count));
      for (size_t i = 0; i < room && i < count; ++i) {
        DISK_EXTENT extent{};
        extent.DiskNumber = volume.disks[i];
        extent.StartingOffset.QuadPart = static_cast<LONGLONG>(volume.offset);
        // Each extent reports the volume's own offset and length, or 100 MiB where the length is
        // 0.
        extent.ExtentLength.QuadPart =
            static_cast<LONGLONG>(volume.length != 0 ? volume.length : 100 << 20);
        std::memcpy(bytes + first + i * sizeof(DISK_EXTENT), &extent, sizeof(extent));
      }
      if (out_size < needed) {
        *returned = sizeof(VOLUME_DISK_EXTENTS);
        return Fail(ERROR_MORE_DATA);
      }
      *returned = static_cast<DWORD>(needed);
      return true;
    }
    case FSCTL_LOCK_VOLUME:
      ++volume.lock_attempts;
      // A locked volume refuses another lock even from the handle that holds it.
      if (!(handle.access & kDataAccess) || !volume.lockable || volume.locked) {
        return Fail(ERROR_ACCESS_DENIED);
      }
      // Lets a test play a volume in use for a while: with 2 left, the third attempt succeeds.
      if (volume.lock_failures_left > 0) {
        --volume.lock_failures_left;
        return Fail(ERROR_ACCESS_DENIED);
      }
      volume.locked = true;
      // Kept on the handle as well as the volume, so that only the holder can unlock and Close
      // knows to end the lock.
      handle.holds_lock = true;
      return true;
    case FSCTL_UNLOCK_VOLUME:
      if (!handle.holds_lock) return Fail(ERROR_NOT_LOCKED);
      volume.locked = false;
      volume.dismounted = false;
      handle.holds_lock = false;
      return true;
    case FSCTL_DISMOUNT_VOLUME:
      if (!(handle.access & kDataAccess) || !volume.dismountable) {
        return Fail(ERROR_ACCESS_DENIED);
      }
      // Needs no lock first. The mark goes away when a lock on the volume ends, by unlocking or by
      // closing its handle.
      volume.dismounted = true;
      return true;
    case FSCTL_IS_VOLUME_MOUNTED:
      // A RAW volume counts as mounted here, although VolumeFileSystem fails for it.
      if (volume.file_system.empty() || volume.dismounted) return Fail(ERROR_NOT_READY);
      return true;
    default:
      return Fail(ERROR_INVALID_FUNCTION);
  }
}

std::vector<std::wstring> FakeWin32Api::VolumeNames() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::vector<std::wstring> names;
  for (const FakeVolume& volume : volumes) names.push_back(volume.name);
  return names;
}

// The letter's case does not matter: "p:\pagefile.sys" finds the volume added with L'P'. A path
// without a drive letter, or with an unknown one, gives an empty name.
std::wstring FakeWin32Api::VolumeOfPath(const std::wstring& path) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (path.size() < 2 || path[1] != L':') return {};
  auto it = drive_letters.find(static_cast<wchar_t>(std::towupper(path[0])));
  return it == drive_letters.end() ? std::wstring() : volumes[it->second].name;
}

bool FakeWin32Api::VolumeFileSystem(const std::wstring& name, std::wstring* file_system,
                                    std::wstring* label) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const FakeVolume& volume : volumes) {
    if (WithoutTrailingBackslash(volume.name) != WithoutTrailingBackslash(name)) continue;
    if (volume.file_system.empty()) return Fail(ERROR_NOT_READY);
    if (volume.file_system == L"RAW") return Fail(ERROR_UNRECOGNIZED_VOLUME);
    // Either result pointer may be null when the caller does not want that value.
    if (file_system) *file_system = volume.file_system;
    if (label) *label = volume.label;
    return true;
  }
  return Fail(ERROR_FILE_NOT_FOUND);
}

std::vector<std::wstring> FakeWin32Api::VolumeMountPoints(const std::wstring& name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  for (const FakeVolume& volume : volumes) {
    if (WithoutTrailingBackslash(volume.name) == WithoutTrailingBackslash(name)) {
      return volume.mount_points;
    }
  }
  return {};
}

std::optional<DWORD> FakeWin32Api::MachinePolicy(const std::wstring& key,
                                                 const std::wstring& value) {
  // Key and value name are joined with a backslash to form the map key; nullopt stands for a
  // policy that is not set.
  auto it = policies.find(key + L"\\" + value);
  if (it == policies.end()) return std::nullopt;
  return it->second;
}

std::string FakeWin32Api::ErrorMessage(DWORD error) {
  return "Meldung " + std::to_string(error);
}

// A clock of its own that Sleep moves forward, so waits take no real time.
uint64_t FakeWin32Api::TickCount() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return now_;
}

void FakeWin32Api::Sleep(DWORD milliseconds) {
  uint64_t now;
  {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    now_ += milliseconds;
    now = now_;
  }
  // Called after the mutex is released, so the callback can change the scene without keeping other
  // threads out.
  if (on_sleep) on_sleep(now);
}

bool FakeWin32Api::MoveFile(const std::wstring& from, const std::wstring& to,
                            DWORD flags) {
  ++move_calls;
  // Queued errors are used up one per call and leave the files alone; once they are gone, the real
  // move takes place.
  if (!move_errors.empty()) {
    const DWORD error = move_errors.front();
    move_errors.erase(move_errors.begin());
    return Fail(error);
  }
  if (::MoveFileExW(from.c_str(), to.c_str(), flags)) return true;
  // Copied over, because callers ask this class for the error and not the system.
  return Fail(::GetLastError());
}

}  // namespace sektorix
