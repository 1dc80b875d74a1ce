// The Windows build has neither loop devices nor tmpfs (losetup and mount
// are Linux's): each fixture stays unset and its tests skip.
#include "tests/support/core/root_fixtures.h"

namespace sektorix {

LoopDevice::LoopDevice(uint64_t /*size*/)
    : skip_reason_("losetup: Linux only, not run in the Windows build") {}
LoopDevice::~LoopDevice() = default;

SmallTmpfs::SmallTmpfs(uint64_t /*size*/)
    : skip_reason_("tmpfs (mount): Linux only, not run in the Windows build") {}
SmallTmpfs::~SmallTmpfs() = default;

}  // namespace sektorix
