// How an opened medium is held against other programs, and how long opening
// or taking write access waits for the hold. An image file (and the image
// behind a loop device) is locked, a Linux block device node flocked: shared
// while it is only read, exclusive while it is written, so that readers read
// side by side and a writer is alone. When the hold cannot be had in time,
// the open fails with EWOULDBLOCK (an image file) or EBUSY (a device).
#ifndef SEKTORIX_CORE_DEVICE_LOCK_WAIT_H_
#define SEKTORIX_CORE_DEVICE_LOCK_WAIT_H_

#include <chrono>
#include <cstdint>
#include <functional>

namespace sektorix {

struct LockWait {
  std::chrono::milliseconds timeout{5000};
  // Called once when another program holds the lock and the open starts
  // to wait for it (not at all when the lock is free).
  std::function<void()> on_wait;
};

// What an open asks for.
enum class MediumAccess : uint8_t {
  kRead,   // reading only, held as a reader
  kWrite,  // reading and writing, held as the writer from the open on
  // Reading and writing where the system allows writing, but held as a
  // reader until write access is taken for a while
  // (SectorDevice::AcquireWrite) and held as the writer only until it is
  // given back (ReleaseWrite): the window, which shows a medium for long
  // and writes it seldom.
  kOnDemand,
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_LOCK_WAIT_H_
