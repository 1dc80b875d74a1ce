// The check of the open medium ("Datenträger" > "Prüfen..."): reads only.
#ifndef SEKTORIX_APP_OPS_CHECK_OPS_H_
#define SEKTORIX_APP_OPS_CHECK_OPS_H_

#include <optional>
#include <vector>

#include "app/ops/talk.h"
#include "app/session.h"
#include "core/check/check.h"

namespace sektorix::ops {

// The findings of the medium open in the session (the DiskID sector is the
// one the opening sequence recognized, none when it found none); the summary
// line goes to the log. Without an open medium a box says so (nullopt).
std::optional<std::vector<CheckFinding>> CheckOpenMedium(Session& session,
                                                         const Talk& talk);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_CHECK_OPS_H_
