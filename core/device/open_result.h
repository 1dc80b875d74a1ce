// The outcome of opening a device: the device, or the system's error number.
#ifndef SEKTORIX_CORE_DEVICE_OPEN_RESULT_H_
#define SEKTORIX_CORE_DEVICE_OPEN_RESULT_H_

#include <memory>

namespace sektorix {

template <typename Device>
struct OpenResult {
  std::unique_ptr<Device> device;  // null when the open failed
  int error = 0;                   // errno of the failure, 0 on success
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_OPEN_RESULT_H_
