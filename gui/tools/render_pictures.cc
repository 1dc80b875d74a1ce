// Renders the pictures of the Qt window (gui/pictures.cc) once as the
// bitmaps of the Windows resources, so that both windows show the same
// pictures: the LLC2 and the AC1 (main window) and the about picture.
// The computers stand on the dialog face colour of Windows and Wine
// (RGB 240, 240, 240), since a bitmap static has no transparency.
//
//   render_pictures OUT_DIR   (writes llc2.bmp, ac1.bmp, about.bmp)
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <cstdio>

#include "gui/pictures.h"

namespace {

// Pixel sizes: a bitmap static takes its bitmap's size. The computer picture
// fills the 28 dialog units between the CP/M group and the log at 96 dpi;
// the about picture is the size its control is given.
constexpr QSize kMachineSize(150, 42);
constexpr QSize kAboutSize(92, 111);
const QColor kDialogFace(240, 240, 240);

bool Save(const QPixmap& picture, const QString& path) {
  QImage image(picture.size(), QImage::Format_RGB888);
  image.fill(kDialogFace);
  QPainter painter(&image);
  painter.drawPixmap(0, 0, picture);
  painter.end();
  if (!image.save(path, "BMP")) {
    std::fprintf(stderr, "render_pictures: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: render_pictures OUT_DIR\n");
    return 2;
  }
  QGuiApplication app(argc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  using sektorix::MachineType;
  const bool ok =
      Save(sektorix::MachinePicture(MachineType::kLlc2, kMachineSize),
           dir + "/llc2.bmp") &&
      Save(sektorix::MachinePicture(MachineType::kAc1, kMachineSize), dir + "/ac1.bmp") &&
      Save(sektorix::AboutPicture(kAboutSize), dir + "/about.bmp");
  return ok ? 0 : 1;
}
