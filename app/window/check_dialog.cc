/*
 * Fills a list dialog's lines from the findings once, at construction, and closes them with a
 * summary.
 */
#include "app/window/check_dialog.h"

#include "app/texts/check_texts.h"

namespace sektorix {

CheckDialog::CheckDialog(const std::vector<CheckFinding>& findings) {
  lines_.reserve(findings.size() + 1);
  for (const CheckFinding& finding : findings) {
    lines_.push_back(CheckFindingText(finding));
    kinds_.push_back(finding.kind);
  }
  // The summary has no kind, so lines_ is one entry longer than kinds_.
  lines_.push_back(CheckSummaryLine(findings));
}

}  // namespace sektorix
