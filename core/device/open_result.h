// The outcome of opening a device: the device, or the system's error number.
#ifndef SEKTORIX_CORE_DEVICE_OPEN_RESULT_H_
#define SEKTORIX_CORE_DEVICE_OPEN_RESULT_H_

#include <cstdint>
#include <memory>

namespace sektorix {

template <typename Device>
struct OpenResult {
  std::unique_ptr<Device> device;  // null when the open failed
  int error = 0;                   // errno of the failure, 0 on success
  // The system's own code of the failure besides errno (the Win32 error on
  // Windows); 0 where none is known.
  uint32_t native = 0;
  // The failure refused writing only (the medium is in use by another
  // program or by Windows, which lets it be read): an open for reading only
  // is worth a try although `error` is no refusal of access.
  bool only_writing_refused = false;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_OPEN_RESULT_H_
