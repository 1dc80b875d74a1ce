// The "Datenträger" menu in the window: renaming the disk and erasing the
// DVHD area, the CP/M area or the whole medium (app/ops/medium_ops.h).
#include "app/ops/medium_ops.h"
#include "app/texts/image_texts.h"
#include "app/texts/medium_texts.h"
#include "app/window/app.h"
#include "app/window/cpm_area.h"

namespace sektorix {
namespace {

// The ProgressBar and the megabytes still to write in status part 2.
ops::EraseProgress ShownProgress(App& app, const char* status) {
  // The callbacks outlive this function and keep a reference to app and the bare status pointer,
  // so both must last until the erase has ended; the callers pass *this and a constant text.
  ops::EraseProgress progress;
  progress.started = [&app, status](uint32_t bar_range) {
    app.SetStatus(StatusPart::kActivity, status);
    app.CreateProgressBar(static_cast<int>(bar_range), 1);
  };
  progress.step = [&app](uint32_t remaining, uint32_t /*done*/, uint32_t /*total*/) {
    app.SetStatus(StatusPart::kSector, RemainingToWriteStatus(remaining));
    app.StepProgressBar();
    app.Repaint();
  };
  progress.ended = [&app] {
    app.DestroyProgressBar();
    app.SetStatus(StatusPart::kActivity, kReady);
  };
  return progress;
}

}  // namespace

void App::RenameDisk() {
  const ops::RenameDiskOutcome done =
      ops::RenameDisk(session_, talk(), ReopenHere(),
                      [this](const std::string& caption, const std::string& prompt) {
                        return view_.InputBox(caption, prompt);
                      });
  // Without a reopened medium the list and the fields stay as they are.
  if (!done.reopened) return;
  ClearList(Page::kDvhd);
  ShowOpening(*done.reopened);
}

void App::EraseDvhdArea() {
  const ops::EraseOutcome done = ops::EraseDvhdArea(session_, talk(), ReopenHere());
  // The two results are looked at separately: either may come without the other, and the listing
  // is shown after the initialization.
  if (done.init) {
    ShowInitialized(*done.init);
  }
  if (done.listed) ShowDvhdListing(*done.listed);
}

void App::EraseCpmArea() {
  const ops::EraseOutcome done = ops::EraseCpmArea(session_, talk(), ReopenHere(),
                                                   ShownProgress(*this, kEraseCpmStatus));
  if (!done.cpm) return;
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  // Only the CP/M fields are emptied, before the detection and the reopened medium are shown; the
  // other way round the reset would wipe new values.
  ResetInfoFields(InfoGroups::kCpmOnly);
  cpm_->ShowDetection(*done.cpm);
  ShowOpening(*done.reopened);
  sectors_.set_current(session_.disk_id_sector());
}

void App::EraseWholeMedium() {
  const ops::EraseOutcome done =
      ops::EraseWholeMedium(session_, talk(), ShownProgress(*this, kEraseAllStatus));
  if (!done.cpm) return;
  ClearList(Page::kDvhd);
  ClearList(Page::kCpm);
  // Shows the emptied lists before the detection fills the window again.
  Repaint();
  cpm_->ShowDetection(*done.cpm);
  ApplyMachineType();
  // Comes last, so the window already shows the medium's new state when the failure is reported.
  ops::ReportEraseFailure(done.result, talk());
}

}  // namespace sektorix
