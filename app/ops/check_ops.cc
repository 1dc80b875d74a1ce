/*
 * Runs the check on the session's open device and hands the findings back, nullopt meaning that no
 * check took place, which an empty list does not.
 */
#include "app/ops/check_ops.h"

#include "app/texts/check_texts.h"
#include "app/texts/medium_texts.h"

namespace sektorix::ops {

std::optional<std::vector<CheckFinding>> CheckOpenMedium(Session& session,
                                                         const Talk& talk) {
  if (!session.open()) {
    talk.Ask(ErrorBox(kNoMediumOpenText));
    return std::nullopt;
  }
  // Keeps the session's sector number out of the check unless the medium was recognized.
  const std::optional<uint32_t> disk_id_sector =
      session.recognized() ? std::optional<uint32_t>(session.disk_id_sector())
                           : std::nullopt;
  std::vector<CheckFinding> findings =
      CheckMedium(*session.device(), session.machine_type(), disk_id_sector);
  talk.Log(CheckSummaryLine(findings));
  return findings;
}

}  // namespace sektorix::ops
