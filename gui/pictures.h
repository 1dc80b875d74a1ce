// The pictures of the two computers, the about picture and the program icon.
#ifndef SEKTORIX_GUI_PICTURES_H_
#define SEKTORIX_GUI_PICTURES_H_

#include <QIcon>
#include <QPixmap>
#include <QSize>

#include "core/medium/disk_id.h"

namespace sektorix {

// The picture of the selected computer in the main window.
QPixmap MachinePicture(MachineType type, QSize size);
// The picture of the about dialog.
QPixmap AboutPicture(QSize size);
// The program icon (resources/sektorix-*.png).
QIcon AppIcon();

}  // namespace sektorix

#endif  // SEKTORIX_GUI_PICTURES_H_
