// The texts of the medium's check (core/check/check.h): one German line per
// finding, and the summary line. UTF-8; names from the medium appear with
// their control bytes (below 0x20 and 0x7F) written as "<1B>", so that a
// line never carries a control character.
#ifndef SEKTORIX_APP_TEXTS_CHECK_TEXTS_H_
#define SEKTORIX_APP_TEXTS_CHECK_TEXTS_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/check.h"

namespace sektorix {

// The caption of the check's dialog.
inline constexpr char kCheckDialogCaption[] = "Prüfen";

std::string CheckFindingText(const CheckFinding& finding);

// "Prüfung beendet: keine Befunde." / "... 1 Befund." / "... 3 Befunde.";
// with notes: "Prüfung beendet: keine Befunde, 1 Hinweis."
std::string CheckSummaryLine(size_t findings, size_t notes = 0);
// The summary of a check's findings and notes.
std::string CheckSummaryLine(const std::vector<CheckFinding>& all);

// The stable name of a kind, e.g. "dvhd_overlap" (the --json field "kind").
std::string_view CheckKindName(CheckKind kind);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_CHECK_TEXTS_H_
