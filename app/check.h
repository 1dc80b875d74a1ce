// The check of the open medium ("Datenträger" > "Prüfen..."): its lines in a
// list dialog. The check only reads.
#ifndef SEKTORIX_APP_CHECK_H_
#define SEKTORIX_APP_CHECK_H_

#include <cstddef>
#include <string>
#include <vector>

#include "app/dialog.h"
#include "core/check/check.h"

namespace sektorix {

class App;

// "Prüfen": one line per finding, then the summary line. The lines are
// UTF-8 (converted from core's Windows-1252), ready for display.
class CheckDialog : public DialogModel {
 public:
  explicit CheckDialog(const std::vector<CheckFinding>& findings);
  std::string Caption() const override { return "Prüfen"; }

  const std::vector<std::string>& lines() const { return lines_; }  // UTF-8
  size_t finding_count() const { return finding_count_; }
  const std::vector<CheckKind>& kinds() const { return kinds_; }

 private:
  std::vector<std::string> lines_;
  std::vector<CheckKind> kinds_;
  size_t finding_count_ = 0;
};

// Checks the medium open in `app` through app.device() (reads only; the
// DiskID sector is the one the opening sequence recognized, none when it
// found none), logs the summary line and shows the CheckDialog. Without an
// open medium a box says so and no dialog is shown.
void RunCheck(App& app);

}  // namespace sektorix

#endif  // SEKTORIX_APP_CHECK_H_
