// How long opening an image file waits for its lock, and whom it tells that
// it waits. An image file is locked while it is open as a medium: shared
// while opened only for reading, exclusive while opened for writing. When
// the lock cannot be had in time, the open fails with EWOULDBLOCK.
#ifndef SEKTORIX_CORE_DEVICE_LOCK_WAIT_H_
#define SEKTORIX_CORE_DEVICE_LOCK_WAIT_H_

#include <chrono>
#include <functional>

namespace sektorix {

struct LockWait {
  std::chrono::milliseconds timeout{5000};
  // Called once when another program holds the lock and the open starts
  // to wait for it (not at all when the lock is free).
  std::function<void()> on_wait;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_LOCK_WAIT_H_
