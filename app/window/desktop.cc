// What the desktop adds to the window: opening image files from a chooser,
// files dropped onto the lists or the window, file lines dragged out.
#include "app/ops/dvhd_ops.h"
#include "app/texts/common_texts.h"
#include "app/texts/image_texts.h"
#include "app/window/app.h"
#include "app/window/cpm_area.h"
#include "app/window/image_commands.h"
#include "core/formats/pc_file.h"
#include "core/image/lci.h"
#include "core/util/text.h"

namespace sektorix {

void App::OpenImageFile() {
  std::optional<std::string> path = view_.ChooseOpenFile(
      kOpenMediumImageTitle, {{kModuleImagesFilterText, "*.img *.raw *.bin"},
                              {kLciFilterText, "*.LCI"},
                              {kAllFilesFilterText, "*.*"}});
  // A cancelled chooser and an empty path both leave the chosen medium as it is.
  if (path && !path->empty()) AddMediumAndSelect(*path);
}

// A path already in the list is selected again instead of being added twice. Paths are compared as
// plain text, so another spelling of the same file counts as a new medium.
void App::AddMediumAndSelect(const std::string& path) {
  int index = -1;
  for (size_t i = 0; i < media_.size(); ++i) {
    if (media_[i].path == path) index = static_cast<int>(i);
  }
  if (index < 0) {
    // Kept with the media of the command line, so that "Neu einlesen" keeps it.
    extra_media_.push_back(path);
    // Opened files stand at the front of media_, in the order of extra_media_. With two there
    // already, the push makes three and the new one goes to index 2, before the other media; the
    // index selected below must match this position.
    media_.insert(media_.begin() + static_cast<long>(extra_media_.size() - 1),
                  {MediumNameOfPath(path), path});
    index = static_cast<int>(extra_media_.size() - 1);
  }
  SelectDrive(index);
}

void App::DropFileOnList(Page page, const std::string& path) {
  if (!session_.recognized()) return;
  if (page == Page::kDvhd) {
    AddDvhdFile(path);
  } else {
    cpm_->DropFile(path);
  }
  // Runs for both pages and also after an add that was refused or cancelled.
  FinishWrites();
}

bool App::AcceptsDropOnList(Page page) const { return CanAdd(page); }

bool App::AcceptsDropOnWindow(const std::vector<std::string>& paths) const {
  if (paths.size() != 1) return false;
  const std::string& path = paths.front();
  // The length is tested first, since size() - 4 would wrap on a shorter path. A bare ".LCI" is
  // refused too, while "a.lci" passes because case is ignored.
  if (path.size() <= 4 || ToUpperAscii(path.substr(path.size() - 4)) != ".LCI")
    return false;
  return CanRestore();
}

void App::DropFileOnWindow(const std::string& path) {
  if (!session_.recognized()) return;
  // The target comes from the file itself: a recognized drive letter decides first, then the size,
  // and what fits neither is taken as a complete image.
  const ImageRecognition rec = RecognizeImage(path, session_.capacity_mb(),
                                              std::string(SignatureKey(machine_type())));
  ImageTarget target = ImageTarget::kComplete;
  if (rec.letter && (*rec.letter == 'C' || *rec.letter == 'D' || *rec.letter == 'E')) {
    // Needs the drive targets to be consecutive in ImageTarget: 'E' - 'C' is 2, which gives
    // kDriveC + 2. Another letter is not used here and the size decides.
    target = static_cast<ImageTarget>(static_cast<int>(ImageTarget::kDriveC) +
                                      (*rec.letter - 'C'));
  } else if (rec.size == 2097152 || rec.size == 4194304) {
    target = ImageTarget::kDvhd;
  }
  images_->RestoreImageFile(target, path);
  FinishWrites();
}

// Saves the file behind a dragged line into the folder; "" means that nothing was written.
std::string App::DragOutLine(Page page, int index, const std::string& folder) {
  const PageState& state = ui_.page(page);
  if (index < 0 || index >= static_cast<int>(state.lines.size())) return "";
  if (page == Page::kCpm) return cpm_->SaveLineTo(index, folder);
  const auto at = static_cast<size_t>(index);
  // The list can hold a line without a file behind it, so the index is checked against the rows as
  // well as the lines.
  if (at >= dvhd_rows_.size()) return "";
  return ops::SaveDvhdFileAsBin(session_, *this,
                                FileInfoOf(dvhd_rows_[at].entry, geometry()), folder);
}

}  // namespace sektorix
