/*
 * Moves bytes, takes whole-file locks and steers the page cache through plain file descriptors.
 * Transfers loop over pread and pwrite in bounded chunks. LockFd and FlockFd share one polling
 * loop and hand it a single non-blocking attempt to repeat. The cache calls bring a 64-bit range
 * into off_t terms before they pass it on. Nothing is kept here between calls: locks and file
 * status belong to the open file description behind the descriptor.
 */
#include "core/device/posix_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <limits>
#include <thread>

namespace sektorix {
namespace {

// Linux moves at most this much per call anyway.
constexpr size_t kMaxChunk = size_t{1} << 30;
constexpr uint64_t kMaxOffset = static_cast<uint64_t>(std::numeric_limits<off_t>::max());

// WaitForLock repeats the attempt for kHeld alone. It takes kUnsupported for success, TakeLockNow
// does not.
enum class LockTry { kTaken, kHeld, kUnsupported, kFailed };

LockTry TryFlock(int fd, FileLock lock, int& error) {
  int result;
  do {
    result = flock(fd, (lock == FileLock::kExclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return LockTry::kTaken;
  error = errno;
  if (error == EWOULDBLOCK) return LockTry::kHeld;
  if (error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS || error == EINVAL) {
    return LockTry::kUnsupported;
  }
  return LockTry::kFailed;
}

// One attempt: the OFD lock over the whole file, or flock where the kernel
// or the file system has no OFD locks. `used_flock` tells which answered.
LockTry TryLock(int fd, FileLock lock, int& error, bool& used_flock) {
  // The zeroed struct matters: an OFD lock needs l_pid 0, else fcntl answers EINVAL, which below
  // would pass for a kernel without OFD locks.
  struct flock request {};
  request.l_type = lock == FileLock::kExclusive ? F_WRLCK : F_RDLCK;
  request.l_whence = SEEK_SET;
  request.l_start = 0;
  request.l_len = 0;  // to the end, however long
  int result;
  do {
    result = fcntl(fd, F_OFD_SETLK, &request);
  } while (result != 0 && errno == EINTR);
  used_flock = false;
  if (result == 0) return LockTry::kTaken;
  error = errno;
  // fcntl may report a conflicting lock with either of the two.
  if (error == EAGAIN || error == EACCES) return LockTry::kHeld;
  if (error != EINVAL && error != ENOLCK && error != EOPNOTSUPP && error != ENOSYS) {
    return LockTry::kFailed;
  }
  // Set before flock answers, so that LockFd knows of the fallback after a refusal too.
  used_flock = true;
  return TryFlock(fd, lock, error);
}

template <typename Try>
int WaitForLock(const LockWait& wait, Try attempt) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + wait.timeout;
  bool told = false;
  for (;;) {
    int error = 0;
    switch (attempt(error)) {
      case LockTry::kTaken:
      case LockTry::kUnsupported:
        return 0;
      case LockTry::kFailed:
        return error;
      case LockTry::kHeld:
        break;
    }
    // Checked after the attempt, so a timeout of 0 still gets one try and no notice. With 50 ms
    // the tries come at about 0, 20, 40 and 60 ms, and the last one gives up.
    if (Clock::now() >= deadline) return EWOULDBLOCK;
    if (!told) {
      told = true;
      if (wait.on_wait) wait.on_wait();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

FileLock Other(FileLock lock) {
  return lock == FileLock::kExclusive ? FileLock::kShared : FileLock::kExclusive;
}

}  // namespace

int LockFd(int fd, FileLock lock, const LockWait& wait, bool converting) {
  bool used_flock = false;
  const int error =
      WaitForLock(wait, [&](int& e) { return TryLock(fd, lock, e, used_flock); });
  // A refused OFD conversion leaves the old lock in place, so this step is for flock alone.
  // used_flock tells of the last attempt.
  if (error != 0 && converting && used_flock) {
    // flock converts by giving the old lock up first: take it again.
    int ignored = 0;
    TryFlock(fd, Other(lock), ignored);
  }
  return error;
}

bool TakeLockNow(int fd) {
  int error = 0;
  bool used_flock = false;
  return TryLock(fd, FileLock::kExclusive, error, used_flock) == LockTry::kTaken;
}

int FlockFd(int fd, FileLock lock, const LockWait& wait, bool converting) {
  const int error = WaitForLock(wait, [&](int& e) { return TryFlock(fd, lock, e); });
  // The lock here is flock in every case, so a refused conversion needs the old lock taken again
  // without asking which kind answered.
  if (error != 0 && converting) {
    int ignored = 0;
    TryFlock(fd, Other(lock), ignored);
  }
  return error;
}

IoResult PreadFull(int fd, uint64_t offset, void* buffer, size_t length) {
  auto* bytes = static_cast<uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    uint64_t position = offset + done;
    // The first test catches a sum that wrapped past 64 bits, the second a position off_t cannot
    // hold. Either ends the read as if the file ended there.
    if (position < offset || position > kMaxOffset) break;
    size_t chunk = std::min(length - done, kMaxChunk);
    ssize_t n = pread(fd, bytes + done, chunk, static_cast<off_t>(position));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done > 0) break;
      return {0, errno};
    }
    // End of the file; without this stop the loop would ask for the same bytes forever.
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return {done, 0};
}

IoResult PwriteFull(int fd, uint64_t offset, const void* buffer, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(buffer);
  size_t done = 0;
  while (done < length) {
    uint64_t position = offset + done;
    // Unlike a read, a write that cannot even start must not look like an end of file, hence
    // EINVAL when nothing has moved.
    if (position < offset || position > kMaxOffset) {
      if (done > 0) break;
      return {0, EINVAL};
    }
    size_t chunk = std::min(length - done, kMaxChunk);
    ssize_t n = pwrite(fd, bytes + done, chunk, static_cast<off_t>(position));
    if (n < 0) {
      if (errno == EINTR) continue;
      if (done > 0) break;
      return {0, errno};
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  return {done, 0};
}

int OpenNoBlock(const std::string& path, int flags) {
  int fd;
  do {
    // O_NONBLOCK keeps the open from hanging, as on a FIFO that has no writer yet.
    fd = open(path.c_str(), flags | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return -errno;
  int status = fcntl(fd, F_GETFL);
  // F_SETFL replaces the status flags as a whole, so the ones just read go back without
  // O_NONBLOCK.
  if (status < 0 || fcntl(fd, F_SETFL, status & ~O_NONBLOCK) < 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    close(fd);
    return -error;
  }
  return fd;
}

int SyncFd(int fd) { return fsync(fd) == 0 ? 0 : errno; }

namespace {

// The range as posix_fadvise and sync_file_range take it; false when it
// lies beyond off_t.
bool Range(uint64_t offset, uint64_t length, off_t& start, off_t& len) {
  if (offset > kMaxOffset) return false;
  start = static_cast<off_t>(offset);
  // Comparing with the room left avoids an overflowing sum, and the check above keeps the
  // subtraction from wrapping. A length of 100 at kMaxOffset - 10 becomes 0, which both calls read
  // as "to the end".
  len = length > kMaxOffset - offset ? 0 : static_cast<off_t>(length);
  return true;
}

}  // namespace

void PrefetchFd(int fd, uint64_t offset, uint64_t length) {
  off_t start = 0, len = 0;
  if (Range(offset, length, start, len))
    posix_fadvise(fd, start, len, POSIX_FADV_WILLNEED);
}

bool StartFdWriteback(int fd, uint64_t offset, uint64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
  off_t start = 0, len = 0;
  // Without a WAIT flag the call does not wait for the writes it starts, so true does not mean the
  // data has arrived.
  return Range(offset, length, start, len) &&
         sync_file_range(fd, start, len, SYNC_FILE_RANGE_WRITE) == 0;
#else
  (void)fd, (void)offset, (void)length;
  return false;
#endif
}

bool RefetchFdRange(int fd, uint64_t offset, uint64_t length) {
#ifdef SYNC_FILE_RANGE_WRITE
  off_t start = 0, len = 0;
  if (!Range(offset, length, start, len)) return false;
  int result;
  do {
    result = sync_file_range(
        fd, start, len,
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER);
  } while (result != 0 && errno == EINTR);
  if (result != 0) return false;
  // DONTNEED passes over dirty pages, so it has to follow the wait above; WILLNEED before it would
  // find the old pages still cached and read nothing.
  posix_fadvise(fd, start, len, POSIX_FADV_DONTNEED);
  posix_fadvise(fd, start, len, POSIX_FADV_WILLNEED);
  return true;
#else
  (void)fd, (void)offset, (void)length;
  return false;
#endif
}

void DropFdCache(int fd, uint64_t offset, uint64_t length) {
  // Dirty pages would survive DONTNEED, so they are written first. This covers the whole file,
  // also when the range turns out to lie beyond off_t.
  fdatasync(fd);
  if (offset > kMaxOffset) return;
  // A length beyond off_t means "to the end" (0).
  off_t len = length > kMaxOffset - offset ? 0 : static_cast<off_t>(length);
  posix_fadvise(fd, static_cast<off_t>(offset), len, POSIX_FADV_DONTNEED);
}

}  // namespace sektorix
