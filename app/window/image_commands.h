// The "Image" menu in the window: saving the DVHD area, a CP/M drive or the
// whole medium as an LCI file, and writing such a file back
// (app/ops/image_ops.h). Both copies keep the window painting and show their
// progress in the status bar.
#ifndef SEKTORIX_APP_WINDOW_IMAGE_COMMANDS_H_
#define SEKTORIX_APP_WINDOW_IMAGE_COMMANDS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "app/ops/image_ops.h"
#include "app/window/ui_state.h"
#include "core/image/lci.h"

namespace sektorix {

class App;

// The image target of a backup or restore command of the menu.
ImageTarget ImageTargetOfMenu(MenuId id);

class ImageCommands {
 public:
  explicit ImageCommands(App& app) : app_(app) {}

  // "Sichern" of `target`.
  void BackupArea(ImageTarget target);
  // "Rückschreiben" onto `target`, the image from the open chooser.
  void RestoreImage(ImageTarget target);
  // The same with a file given (dropped onto the window) instead of the
  // chooser.
  void RestoreImageFile(ImageTarget target, const std::string& path);

  // Whether a copy is read back and compared afterwards (default: yes): a
  // backup's file once against the digests of the copy, a restore's
  // megabytes where it wrote.
  void set_verify(bool verify) { verify_ = verify; }
  bool verify() const { return verify_; }

  using Outcome = ops::ImageOutcome;
  Outcome outcome() const { return outcome_; }

  using Phase = ops::ImagePhase;
  // Called after every megabyte of a copy or verification.
  using ProgressListener =
      std::function<void(Phase phase, uint32_t mb_done, uint32_t mb_total)>;
  void set_progress_listener(ProgressListener listener) {
    listener_ = std::move(listener);
  }

 private:
  ops::ImageEvents Events();

  App& app_;
  bool verify_ = true;
  Outcome outcome_ = Outcome::kNone;
  // The choosers' shared file name: what the next save chooser proposes.
  std::string file_name_;
  ProgressListener listener_;
  const char* remaining_text_ = nullptr;  // of the copy under way
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_IMAGE_COMMANDS_H_
