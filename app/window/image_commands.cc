/*
 * Joins the image copies of app/ops to the window. The operations do the copying and report
 * through callbacks; the code here turns those reports into status texts, a progress bar and list
 * contents. Both commands hand over a file chooser, the shared file name and a fresh set of
 * events, keep the outcome, and touch the sector view or the lists afterwards only when the result
 * says there is something new to show.
 */
#include "app/window/image_commands.h"

#include <optional>
#include <vector>

#include "app/texts/image_texts.h"
#include "app/window/app.h"
#include "app/window/cpm_area.h"

namespace sektorix {
namespace {

std::vector<FileFilter> LciFilters() { return {{kLciFilterText, "*.LCI"}}; }

}  // namespace

ImageTarget ImageTargetOfMenu(MenuId id) {
  switch (id) {
    case MenuId::kBackupC:
    case MenuId::kRestoreC:
      return ImageTarget::kDriveC;
    case MenuId::kBackupD:
    case MenuId::kRestoreD:
      return ImageTarget::kDriveD;
    case MenuId::kBackupE:
    case MenuId::kRestoreE:
      return ImageTarget::kDriveE;
    case MenuId::kBackupFull:
    case MenuId::kRestoreFull:
      return ImageTarget::kComplete;
    // Every id without a case of its own lands here, the two DVHD commands included, so a new
    // image command must get its case above or it would act on the DVHD area.
    default:
      return ImageTarget::kDvhd;
  }
}

ops::ImageEvents ImageCommands::Events() {
  ops::ImageEvents events;
  events.activity = [this](const std::string& text) {
    app_.SetStatus(StatusPart::kActivity, text);
  };
  events.range = [this](const std::string& text) {
    app_.SetStatus(StatusPart::kSector, text);
  };
  events.tally = [this](const RestoreTally& tally) {
    app_.SetStatus(StatusPart::kHint,
                   RestoreTallyStatus(tally.mb_written, tally.mb_unchanged));
  };
  // The ProgressBar, the remaining megabytes in status part 2 ("noch %lu MB
  // zu ..."), a repaint after every megabyte, and the listener.
  events.begin = [this](Phase, uint32_t total, const char* remaining) {
    // Only the pointer is kept, so the text must live until the last step. Null means the phase
    // names no remaining megabytes and leaves the sector part alone.
    remaining_text_ = remaining;
    app_.CreateProgressBar(static_cast<int>(total), 1);
    if (remaining_text_ != nullptr) {
      app_.SetStatus(StatusPart::kSector, RemainingStatus(total, remaining_text_));
    }
    app_.Repaint();
  };
  events.step = [this](Phase phase, uint32_t done, uint32_t total) {
    app_.StepProgressBar();
    if (remaining_text_ != nullptr) {
      // Unsigned subtraction: done may not exceed total. With total 8 and done 3 the status names
      // 5.
      app_.SetStatus(StatusPart::kSector, RemainingStatus(total - done, remaining_text_));
    }
    app_.Repaint();
    if (listener_) listener_(phase, done, total);
  };
  events.end = [this] { app_.DestroyProgressBar(); };
  events.writing = [this] {
    app_.ClearList(Page::kDvhd);
    app_.ClearList(Page::kCpm);
    app_.AppendListLine(Page::kDvhd, kWaitLine);
    app_.AppendListLine(Page::kCpm, kWaitLine);
  };
  return events;
}

void ImageCommands::BackupArea(ImageTarget target) {
  const ops::BackupOutcome done = ops::BackupImage(
      app_.session(), app_.talk(), target, file_name_,
      [this](const std::string& proposed) {
        return app_.view().ChooseSaveFile(kSaveImageTitle, LciFilters(), proposed);
      },
      verify_ ? ops::BackupCheck::kReadBack : ops::BackupCheck::kNone, Events());
  outcome_ = done.outcome;
  if (done.copied) {
    // The first DVHD directory sector in the sector view and status part 2;
    // the current sector stays as before the command.
    app_.sectors().Read(app_.disk_id_sector() - kDvhdDirectorySectors);
  }
}

void ImageCommands::RestoreImage(ImageTarget target) { RestoreImageFile(target, ""); }

void ImageCommands::RestoreImageFile(ImageTarget target, const std::string& dropped) {
  const ops::RestoreOutcome done = ops::RestoreImage(
      app_.session(), app_.talk(), app_.ReopenHere(), target, file_name_,
      [this, &dropped](const std::string&) {
        // An empty name brings up the chooser, which is how RestoreImage shares this path. The
        // reference to dropped holds because the lambda is used only during this call.
        return !dropped.empty()
                   ? std::optional<std::string>(dropped)
                   : app_.view().ChooseOpenFile(kOpenImageTitle, LciFilters());
      },
      verify_, Events());
  outcome_ = done.outcome;
  // Without a new detection the lists and the current sector are left alone. Only cpm is tested,
  // so reopened has to be set whenever cpm is.
  if (!done.cpm) return;
  app_.ClearList(Page::kDvhd);
  app_.ClearList(Page::kCpm);
  app_.cpm().ShowDetection(*done.cpm);
  app_.ShowOpening(*done.reopened);
  app_.sectors().set_current(app_.disk_id_sector());
}

}  // namespace sektorix
