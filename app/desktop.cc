// What the desktop adds to the window: opening image files from a chooser,
// files dropped onto the lists or the window, file lines dragged out.
#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "app/cpm_area.h"
#include "app/image_commands.h"
#include "core/dvhd/extract.h"
#include "core/formats/bin_pix.h"
#include "core/formats/pc_file.h"
#include "core/image/lci.h"
#include "core/util/text.h"

namespace sektorix {

void App::OpenImageFile() {
  std::optional<std::string> path = view_.ChooseOpenFile(
      "Imagedatei öffnen", {{"Modul-Images (*.img *.raw *.bin)", "*.img *.raw *.bin"},
                            {"AC1/LLC2-Imagedateien (*.LCI)", "*.LCI"},
                            {"Alle Dateien (*.*)", "*.*"}});
  if (path && !path->empty()) AddMediumAndSelect(*path);
}

void App::AddMediumAndSelect(const std::string& path) {
  int index = -1;
  for (size_t i = 0; i < ui_.drives.size(); ++i) {
    if (ui_.drives[i].path == path) index = static_cast<int>(i);
  }
  if (index < 0) {
    // Kept with the media of the command line, so that "Neu einlesen" keeps it.
    extra_media_.push_back(path);
    ui_.drives.insert(ui_.drives.begin() + static_cast<long>(extra_media_.size() - 1),
                      {Cp1252ToUtf8(FileNameOfPath(path)), path});
    index = static_cast<int>(extra_media_.size() - 1);
  }
  SelectDrive(index);
}

}  // namespace sektorix
