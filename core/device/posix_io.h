// Whole transfers on a file descriptor: pread/pwrite repeated over EINTR and
// partial transfers. Shared by the image-file and block-device backends.
#ifndef SEKTORIX_CORE_DEVICE_POSIX_IO_H_
#define SEKTORIX_CORE_DEVICE_POSIX_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/device/lock_wait.h"
#include "core/device/sector_device.h"

namespace sektorix {

// Moves `length` bytes at `offset` until done, the end is reached (a call
// moved 0 bytes) or a call fails. A failure after some bytes moved is
// reported as a short transfer (the next call meets the error again); a
// failure before any byte moved carries its errno. Offsets beyond the range
// of off_t move nothing (reads) or fail with EINVAL (writes).
IoResult PreadFull(int fd, uint64_t offset, void* buffer, size_t length);
IoResult PwriteFull(int fd, uint64_t offset, const void* buffer, size_t length);

// Opens `path` with `flags` | O_CLOEXEC without blocking on special files
// (O_NONBLOCK is cleared again after the open). Returns the descriptor or
// -errno.
int OpenNoBlock(const std::string& path, int flags);

// The lock of a whole open file that keeps two programs from writing one
// medium: an open-file-description lock, or flock where the file system has
// no such locks. Both belong to the open file description: a second open of
// the same file, also in this process, conflicts with it, and closing the
// descriptor releases it. A shared lock needs a descriptor open for
// reading, an exclusive one (of an OFD lock) one open for writing. Taking
// the other kind of lock on a descriptor that holds one converts it.
enum class FileLock : uint8_t { kShared, kExclusive };
// Takes (or converts to) the lock, trying again every 20 ms up to the wait's
// timeout and telling its `on_wait` once when it starts to wait. 0, or
// EWOULDBLOCK when another holder kept it, or the errno of a failure; a
// file system that supports no locks at all is used without one (0).
// `converting`: the descriptor holds the other kind already; a refused
// conversion leaves that lock held (where flock stands in, which gives the
// old lock up first, it is taken again).
int LockFd(int fd, FileLock lock, const LockWait& wait, bool converting = false);
// The exclusive lock at once, and only a real one: false when another
// holder has it or the file system keeps no locks (then nobody can tell
// whether the file is in use).
bool TakeLockNow(int fd);
// flock alone (the lock of a block device node, which every program that
// writes a whole disk takes): the same rules.
int FlockFd(int fd, FileLock lock, const LockWait& wait, bool converting = false);

// fsync; returns errno or 0.
int SyncFd(int fd);
// fdatasync, then drops the cached pages of the range.
void DropFdCache(int fd, uint64_t offset, uint64_t length);
// Starts reading the range into the page cache (posix_fadvise WILLNEED).
void PrefetchFd(int fd, uint64_t offset, uint64_t length);
// Starts writing the range's dirty pages to the disk (sync_file_range);
// false where the system has no such call.
bool StartFdWriteback(int fd, uint64_t offset, uint64_t length);

// Waits until the range's pages are on the disk, drops them and starts
// reading them from the disk again (sync_file_range, posix_fadvise DONTNEED
// and WILLNEED): the reads that follow bring what the disk holds. False
// where the system has no such call, or the wait failed.
bool RefetchFdRange(int fd, uint64_t offset, uint64_t length);
// Opens the file behind `fd` once more, for reading with O_DIRECT (through
// /proc/self/fd). Returns the descriptor or -errno.
int OpenDirectReader(int fd);
// Reads `length` bytes at `offset` as the disk holds them through a
// descriptor of OpenDirectReader: the kernel writes the range's dirty pages
// first, then reads the disk, never the cache. The read covers the whole
// kDirectUnit units the range touches, so `buffer` must lie as far into its
// unit of memory as `offset` into its unit of the file, and the bytes from
// the start of that unit up to the end of the unit holding
// buffer + length are overwritten (kDirectUnit, sector_device.h). Short
// only at the end of the file.
IoResult PreadDirect(int direct_fd, uint64_t offset, void* buffer, size_t length);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_POSIX_IO_H_
