/*
 * Turns the findings of a medium check into display lines that end with the summary, so that
 * RunCheck can log the last line and then run the dialog on the same text.
 */
#include "app/check.h"

#include <optional>

#include "app/app.h"
#include "app/texts/check_texts.h"
#include "core/util/text.h"

namespace sektorix {

CheckDialog::CheckDialog(const std::vector<CheckFinding>& findings)
    : finding_count_(findings.size()) {
  // One place more for the summary: lines_ is one longer than kinds_, and kinds_[i] belongs to
  // lines_[i]. Without findings lines_ still holds one line, so lines().back() in RunCheck is
  // valid.
  lines_.reserve(findings.size() + 1);
  for (const CheckFinding& finding : findings) {
    lines_.push_back(CheckFindingText(finding));
    kinds_.push_back(finding.kind);
  }
  lines_.push_back(CheckSummaryLine(findings.size()));
}

void RunCheck(App& app) {
  SectorDevice* device = app.device();
  if (device == nullptr) {
    app.Ask({"Fehler", "Kein Datenträger im Zugriff.", Buttons::kOk, Icon::kNone,
             Answer::kOk});
    return;
  }
  const std::optional<uint32_t> disk_id_sector =
      app.recognized() ? std::optional<uint32_t>(app.disk_id_sector()) : std::nullopt;
  CheckDialog dialog(CheckMedium(*device, app.machine_type(), disk_id_sector));
  app.LogLine(dialog.lines().back());
  app.view().RunDialog(dialog);
}

}  // namespace sektorix
