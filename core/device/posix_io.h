// Whole transfers on a file descriptor: pread/pwrite repeated over EINTR and
// partial transfers. Shared by the image-file and block-device backends.
#ifndef SEKTORIX_CORE_DEVICE_POSIX_IO_H_
#define SEKTORIX_CORE_DEVICE_POSIX_IO_H_

#include <cstddef>
#include <cstdint>
#include <string>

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

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_POSIX_IO_H_
