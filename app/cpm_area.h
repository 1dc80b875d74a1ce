// The CP/M page: detection of the three drives, their listings, the page's
// buttons and the actions on a listed file.
#ifndef SEKTORIX_APP_CPM_AREA_H_
#define SEKTORIX_APP_CPM_AREA_H_

#include <string>

namespace sektorix {

class App;

class CpmArea {
 public:
  explicit CpmArea(App& app) : app_(app) {}

  // After a recognition, an erasure or a restore: which drives hold CP/M
  // data; summary lines, menu items and page buttons.
  void DetectCpmDrives();
  // A button of the CP/M page (drive buttons 3033-3035 included).
  void PressButton(int button_id);
  // A double-click on a file line of the CP/M list.
  void OpenActionDialog(const std::string& line);

 private:
  App& app_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_CPM_AREA_H_
