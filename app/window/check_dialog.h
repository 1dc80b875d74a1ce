// The check of the open medium ("Datenträger" > "Prüfen..."): its lines in a
// list dialog (the check itself: app/ops/check_ops.h). The check only reads.
#ifndef SEKTORIX_APP_WINDOW_CHECK_DIALOG_H_
#define SEKTORIX_APP_WINDOW_CHECK_DIALOG_H_

#include <string>
#include <vector>

#include "app/texts/check_texts.h"
#include "app/window/dialog.h"
#include "app/window/view.h"
#include "core/check/check.h"

namespace sektorix {

// "Prüfen": one line per finding, then the summary line (UTF-8).
class CheckDialog : public DialogModel {
 public:
  explicit CheckDialog(const std::vector<CheckFinding>& findings);
  std::string Caption() const override { return kCheckDialogCaption; }
  void RunIn(View& view) override { view.Run(*this); }

  const std::vector<std::string>& lines() const { return lines_; }  // UTF-8
  const std::vector<CheckKind>& kinds() const { return kinds_; }

 private:
  std::vector<std::string> lines_;
  std::vector<CheckKind> kinds_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_CHECK_DIALOG_H_
