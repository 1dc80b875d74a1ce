// The platform-neutral part of core/device/pc_files.h: the fault hook.
#include "core/device/pc_files.h"

#include <mutex>
#include <utility>

namespace sektorix {
namespace {

std::mutex& FaultMutex() {
  static std::mutex mutex;
  return mutex;
}

PcFileFault& FaultHook() {
  static PcFileFault hook;
  return hook;
}

}  // namespace

void SetPcFileFaultForTesting(PcFileFault fault) {
  std::lock_guard<std::mutex> lock(FaultMutex());
  FaultHook() = std::move(fault);
}

PcFileStatus PcFileWriter::Fault(const std::string& final_path, PcFileStep step,
                                 uint64_t offset, size_t length) {
  PcFileFault hook;
  {
    std::lock_guard<std::mutex> lock(FaultMutex());
    hook = FaultHook();
  }
  PcFileStatus status;
  status.step = step;
  if (hook) status.error = hook(final_path, step, offset, length);
  return status;
}

}  // namespace sektorix
