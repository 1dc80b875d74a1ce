// The CP/M page of the window: the detection's drives, their listings, the
// page's buttons, adding a PC file and the action dialog of a listed file.
//
// A drive is chosen with its button (3033-3035; selected_drive(), which
// ui().cpm_drive_checked shows); that enables the page's commands until the
// next detection or change of the machine type. The
// lines of the list stand for the rows behind them (number and group); an
// action finds its file again from its row in the directory as it is then
// (app/ops/cpm_ops.h).
#ifndef SEKTORIX_APP_WINDOW_CPM_AREA_H_
#define SEKTORIX_APP_WINDOW_CPM_AREA_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ops/cpm_ops.h"
#include "app/ops/open_ops.h"
#include "app/window/ui_state.h"

namespace sektorix {

class App;

class CpmArea {
 public:
  explicit CpmArea(App& app) : app_(app) {}

  // A detection of the CP/M drives shown: summary lines, menu items and page
  // buttons; the drive has to be chosen again.
  void ShowDetection(const ops::CpmDetection& detection);
  // A button of the CP/M page (drive buttons 3033-3035 included).
  void PressButton(ButtonId id);
  // The choice of the drive shown: its button pushed, the page's commands
  // enabled while a drive is chosen.
  void ShowChoice();
  // No drive chosen (shown).
  void ForgetDrive();
  bool drive_chosen() const { return selected_ >= 0; }
  // A double-click on line `index` of the CP/M list.
  void OpenActionDialog(int index);
  // A drive's listing shown: the summary line and, unless `count_only`, the
  // list with its rows.
  void ShowListing(const ops::CpmListed& listed, bool count_only);
  // The list shows something else now: no rows behind its lines.
  void ForgetRows() { rows_.clear(); }

  // A PC file dropped onto the CP/M list: "neue Datei hinzufügen" with that
  // file instead of the chooser (same checks and questions).
  void DropFile(const std::string& path);
  // A file line dragged out of the list: the file saved as it is into
  // `folder`; the written path, or "" (reason in the log).
  std::string SaveLineTo(int index, const std::string& folder);

  // Whether the last "neue Datei hinzufügen" added a file.
  bool last_add_ok() const { return last_add_ok_; }
  int selected_drive() const { return selected_; }  // -1 before a choice
  uint32_t view_sector() const { return view_sector_; }
  // The name dialog, as the use cases ask for it.
  ops::AskCpmName NameDialog();
  // The row behind line `index`, when the line is a file of the list.
  std::optional<CpmRow> RowAt(int index) const;
  // The rows behind the list's lines (empty while it shows no files).
  const std::vector<CpmRow>& rows() const { return rows_; }

 private:
  void SelectCpmDrive();
  void ShowViewSector(bool force_ok);
  void AddFile();

  App& app_;
  int selected_ = -1;
  uint32_t view_sector_ = 0;
  bool last_add_ok_ = false;
  std::string preset_path_;  // a dropped file, in place of the chooser
  std::vector<CpmRow> rows_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_CPM_AREA_H_
