#include "app/cpm_area.h"

#include "app/app.h"

namespace sektorix {

void CpmArea::DetectCpmDrives() {}

void CpmArea::PressButton(int /*button_id*/) {}

void CpmArea::OpenActionDialog(const std::string& /*line*/) {}

}  // namespace sektorix
