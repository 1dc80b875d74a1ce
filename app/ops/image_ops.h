// The image menu's use cases: saving the DVHD area, a CP/M drive or the
// whole medium as an LCI file, and writing such a file back. Both copies
// check what they wrote by reading it back once (unless switched off): the
// backup its file, the restore the megabytes it wrote. They move their
// megabytes through a 32 MB buffer of their own.
//
// Usage:
//   BackupOutcome b = ops::BackupImage(session, talk, ImageTarget::kDriveC, file_names,
//                                      choose_save, BackupCheck::kReadBack, events);
//   RestoreOutcome r = ops::RestoreImage(session, talk, reopen, ImageTarget::kComplete,
//                                        file_names, choose_open, true, events);
#ifndef SEKTORIX_APP_OPS_IMAGE_OPS_H_
#define SEKTORIX_APP_OPS_IMAGE_OPS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/session.h"
#include "core/image/copy.h"
#include "core/image/lci.h"

namespace sektorix::ops {

// How an image command ended.
enum class ImageOutcome : uint8_t {
  kNone,        // nothing chosen, or cancelled before anything was done
  kDeclined,    // a question was answered No
  kRefused,     // the image does not fit ("Rückschreiben nicht möglich")
  kCannotOpen,  // the image file could not be opened
  kFailed,      // the copy or its verification failed
  kDone,        // copied (and verified)
};

// Phases of a copy.
enum class ImagePhase : uint8_t { kBackup, kRestore, kVerify };

// What the window shows while an image command runs.
struct ImageEvents {
  // What the command does now ("Rückschreiben...", "Bereit" when it ends).
  std::function<void(const std::string& text)> activity;
  // The sectors a copy of a drive or of the DVHD area covers ("Sichern
  // 11088-43855", "Schreiben 1008-5039").
  std::function<void(const std::string& text)> range;
  // A copy or its verification begins (megabytes in all; `remaining` the
  // status text "noch N MB zu ..." is made with, or null), moves on, ends.
  std::function<void(ImagePhase phase, uint32_t total, const char* remaining)> begin;
  std::function<void(ImagePhase phase, uint32_t done, uint32_t total)> step;
  std::function<void()> end;
  // A confirmed restore starts writing: the lists show that they wait.
  std::function<void()> writing;
  // After each restore pass: passes done, written and left as they were.
  std::function<void(const RestoreTally& tally)> tally;
};

// The choosers' shared file name (what the next save chooser proposes; a
// restore empties it and keeps the file chosen).
using ChooseImageFile =
    std::function<std::optional<std::string>(const std::string& proposed)>;

// How a backup checks its file before it puts it under its name.
enum class BackupCheck : uint8_t {
  kNone,
  // The file read back once (past the system's cache) against the digests
  // taken while copying; the medium is read once in all.
  kReadBack,
  // The medium read a second time and compared with the file byte for byte.
  kFull,
};

// The menu's refusal before a backup of the DVHD area: the area's last
// listing showed no files ("Nichts zum sichern da..."). True when refused.
bool RefuseEmptyDvhdBackup(const Session& session, Confirmation& confirm);

struct BackupOutcome {
  ImageOutcome outcome = ImageOutcome::kNone;
  std::string path;
  // A file was chosen and the copy tried (done or failed).
  bool copied = false;
};
// The save chooser (again after No to replacing a file), the question, the
// copy into a new file beside the name, its check, and only then the file
// under its name.
BackupOutcome BackupImage(Session& session, const Talk& talk, ImageTarget target,
                          std::string& file_name, const ChooseImageFile& choose,
                          BackupCheck check, const ImageEvents& events);

struct RestoreOutcome {
  ImageOutcome outcome = ImageOutcome::kNone;
  ImageState state = ImageState::kFits;
  std::string path;
  // A fitting image (written or not): the CP/M drives detected and the
  // medium opened again.
  std::optional<CpmDetection> cpm;
  std::optional<OpenOutcome> reopened;
  // A copy that began: the megabytes written, those the medium held already
  // (not written), and of the written those whose comparison read failed;
  // after a failure the counts up to it.
  std::optional<RestoreTally> counts;
};
// The write guard of the target, the open chooser, the recognition and fit
// rules of the image with their question, the copy and its check; the log
// ends with RestoreCountsLine. The image is opened once: the length found
// when it was recognized is what is written, whatever happens to the file
// meanwhile (core/image/copy.h). The copy writes only the megabytes that
// differ from what the medium holds (each read first), or with `write_all`
// every megabyte without reading; the check (`verify`) reads back only the
// megabytes written, so a medium that held the image already is read once
// and not written.
RestoreOutcome RestoreImage(Session& session, const Talk& talk, const Reopen& reopen,
                            ImageTarget target, std::string& file_name,
                            const ChooseImageFile& choose, bool verify,
                            const ImageEvents& events, bool write_all = false);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_IMAGE_OPS_H_
