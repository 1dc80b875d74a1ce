#include "app/ops/image_ops.h"

#include <utility>

#include "app/ops/bulk.h"
#include "app/ops/guard.h"
#include "app/texts/area_texts.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/image_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/text_lines.h"
#include "core/device/pc_files.h"
#include "core/formats/pc_file.h"
#include "core/image/copy.h"

namespace sektorix::ops {
namespace {

// The system's own code of a failed copy's medium transfer: that of the
// session's last transfer when it failed with the copy's errno.
uint32_t MediumNative(const Session& session, const CopyResult& result) {
  const IoResult& last = session.last_transfer();
  return last.error != 0 && last.error == result.error ? last.native : 0;
}

void Activity(const ImageEvents& events, const std::string& text) {
  if (events.activity) events.activity(text);
}

void Range(const ImageEvents& events, const std::string& text) {
  if (events.range) events.range(text);
}

// The progress of one copy or verification, shown from its start to its end.
class Progress {
 public:
  Progress(const ImageEvents& events, ImagePhase phase, uint32_t total,
           const char* remaining)
      : events_(events), phase_(phase) {
    if (events_.begin) events_.begin(phase, total, remaining);
  }
  ~Progress() {
    if (events_.end) events_.end();
  }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  CopyProgress Callback() const {
    return [this](uint32_t done, uint32_t total) {
      if (events_.step) events_.step(phase_, done, total);
    };
  }

 private:
  const ImageEvents& events_;
  ImagePhase phase_;
};

// --- Backup ------------------------------------------------------------------

// The save chooser, again after No to the overwrite question, proposing the
// name chosen before; "" when cancelled.
std::string ChooseBackupPath(const Talk& talk, std::string& file_name,
                             const ChooseImageFile& choose, bool& refused) {
  for (;;) {
    std::optional<std::string> chosen = choose(file_name);
    if (!chosen || chosen->empty()) return "";
    file_name = *chosen;
    const std::string path = LciFileName(*chosen);
    if (RefusePcTargetIsMedium(talk.confirm, path)) {
      refused = true;
      return "";
    }
    // Anything under the name counts, a dangling link included.
    if (!PcPathExists(path)) return path;
    const Answer answer = talk.Ask(QuestionBox(kErrorCaption, ReplaceFileQuestion(path),
                                               Buttons::kYesNoCancel, Icon::kStop,
                                               Answer::kYes, Question::kReplacesFile));
    if (answer == Answer::kYes) return path;
    if (answer != Answer::kNo) return "";
  }
}

// The copy into a new file beside the chosen name, the check of that file
// against the medium, and only then the file under its name: an interrupted
// or failed backup leaves a file of that name as it was. The failure's text,
// "" when the backup is done.
std::string CopyToFile(Session& session, const ImageSpan& span, PcFileWriter& file,
                       bool complete, BackupCheck check, const ImageEvents& events,
                       CopyResult& result) {
  BulkBuffer bulk;
  PassDigests digests;
  {
    Progress shown(events, ImagePhase::kBackup, span.mb_count,
                   complete ? kToWrite : nullptr);
    result = BackupToFile(*session.device(), span, file, bulk.span(), shown.Callback(),
                          check == BackupCheck::kReadBack ? &digests : nullptr);
  }
  if (!result.ok()) return BackupFailureText(result, MediumNative(session, result));
  if (check != BackupCheck::kNone) {
    Activity(events, kCheckImageStatus);
    // The copy may have read back a part already: the check shows what is left.
    const uint32_t left =
        check == BackupCheck::kFull ? span.mb_count : span.mb_count - digests.checked;
    Progress shown(events, ImagePhase::kVerify, left, kToCheck);
    const CopyResult checked =
        check == BackupCheck::kFull
            ? VerifyBackup(*session.device(), span, file, bulk.span(), shown.Callback())
            : VerifyBackupFile(*session.device(), span, file, digests, bulk.span(),
                               shown.Callback());
    if (!checked.ok()) {
      return VerifyFailureText(checked, /*backup=*/true, MediumNative(session, checked));
    }
  }
  const PcFileStatus committed = file.Commit();
  if (!committed.ok()) return BackupNotCommittedText(file.final_path(), committed);
  return "";
}

ImageOutcome WriteBackup(Session& session, const Talk& talk, ImageTarget target,
                         const ImageSpan& span, const std::string& path,
                         BackupCheck check, const ImageEvents& events) {
  const bool complete = target == ImageTarget::kComplete;
  if (!complete) {
    Range(events, BackupRangeStatus(span.first_sector, span.end_sector));
  }
  Activity(events, complete ? kCompleteCopyStatus : kWriteImageStatus);
  PcWriterCreate file = PcFileWriter::Create(path);
  if (!file.writer) {
    Activity(events, kReady);
    const std::string text = CannotWriteImageText(path, file.status);
    for (const std::string& line : SplitLines(text)) talk.Log(line);
    talk.Ask(FailureBox(text));
    return ImageOutcome::kFailed;
  }
  CopyResult result;
  const std::string failure =
      CopyToFile(session, span, *file.writer, complete, check, events, result);
  file.writer.reset();  // an uncommitted file is removed
  Activity(events, kReady);
  if (!failure.empty()) {
    // A file that is incomplete or differs from the medium is no backup.
    talk.Log(failure);
    talk.Log(ImageNotWrittenLine(path));
    talk.Ask(FailureBox(BackupFailureBox(failure), Icon::kStop));
    return ImageOutcome::kFailed;
  }
  if (result.trailer_over_data) {
    talk.Log(TrailerOverDataLine(span.first_sector + span.mb_count * 2048u - 1u));
  }
  talk.Ask(NoticeBox(path, kBackupDone));
  return ImageOutcome::kDone;
}

}  // namespace

bool RefuseEmptyDvhdBackup(const Session& session, Confirmation& confirm) {
  if (session.listed_files() >= 1 && session.listed_files() <= kDvhdEntries) return false;
  confirm.Confirm(ErrorBox(kNothingToSave));
  return true;
}

BackupOutcome BackupImage(Session& session, const Talk& talk, ImageTarget target,
                          std::string& file_name, const ChooseImageFile& choose,
                          BackupCheck check, const ImageEvents& events) {
  BackupOutcome out;
  if (!session.open()) {
    talk.Ask(ErrorBox(kNoMediumOpen, Icon::kStop));
    out.outcome = ImageOutcome::kFailed;
    return out;
  }
  const ImageSpan span = BackupSpan(target, session.geometry(), session.capacity_mb());
  if (span.mb_count == 0 ||
      (target != ImageTarget::kComplete && !IsUsableGeometry(session.geometry()))) {
    talk.Ask(ErrorBox(kNothingToSave));
    out.outcome = ImageOutcome::kFailed;
    return out;
  }
  bool refused = false;
  out.path = ChooseBackupPath(talk, file_name, choose, refused);
  if (refused) out.outcome = ImageOutcome::kRefused;
  if (out.path.empty()) return out;
  if (talk.Ask(QuestionBox(kQuestionCaption, BackupQuestion(target, out.path),
                           Buttons::kYesNo, Icon::kQuestion, Answer::kNo,
                           Question::kConfirmsNewFile)) != Answer::kYes) {
    out.outcome = ImageOutcome::kDeclined;
    return out;
  }
  out.outcome = WriteBackup(session, talk, target, span, out.path, check, events);
  out.copied = true;
  return out;
}

// --- Restore -----------------------------------------------------------------

namespace {

// The write guard: a CP/M drive is written back only while it lies apart
// from every other area, the DVHD area only while its span keeps clear of
// the drives. (A complete image replaces everything by design; whether a
// span fits the medium is the fit rules' and the copy's concern.)
bool RefuseRestoreTarget(Session& session, Confirmation& confirm, ImageTarget target) {
  if (target == ImageTarget::kDvhd) {
    const ImageSpan area = RestoreSpan(target, session.geometry(), 0, false);
    const WriteCheck check =
        CheckSpanWrite(session.area_map(), {area.first_sector, area.DataBytes() / 512},
                       {Area::kCpmC, Area::kCpmD, Area::kCpmE});
    if (check.verdict == WriteVerdict::kTouchesArea) {
      ShowWriteRefusal(confirm, check);
      return true;
    }
    return false;
  }
  return target != ImageTarget::kComplete &&
         RefuseOverlappingArea(session, confirm,
                               CpmDriveArea(static_cast<int>(target) - 2));
}

// The copy of a confirmed image and its check; the failure's text ("" when
// done). `does_not_fit`: nothing was written, the span lies past the medium.
std::string CopyFromFile(Session& session, ImageTarget target,
                         const ImageRecognition& recognition, PcFileReader& image,
                         bool verify, bool write_all, const ImageEvents& events,
                         bool& does_not_fit, std::optional<RestoreTally>& counts) {
  const bool complete = target == ImageTarget::kComplete;
  const uint32_t capacity_mb = session.capacity_mb();
  const ImageSpan span = RestoreSpanFor(target, session.geometry(), recognition);
  const std::optional<uint64_t> length = session.device()->Length();
  // Nothing is written past the end of the medium.
  const bool fits = complete ? span.mb_count <= capacity_mb
                             : length && span.DeviceOffset() <= *length &&
                                   span.DataBytes() <= *length - span.DeviceOffset();
  if (complete) {
    Activity(events, kRestoreCompleteStatus);
  } else {
    Activity(events, kRestoreStatus);
    Range(events, RestoreRangeStatus(span.first_sector, span.end_sector));
  }
  CopyResult result;
  result.status = CopyStatus::kDoesNotFit;
  BulkBuffer bulk;
  PassDigests written;
  if (fits) {
    Progress shown(events, ImagePhase::kRestore, span.mb_count, kToWrite);
    const CopyProgress step = shown.Callback();
    RestoreOptions options;
    options.write_all = write_all;
    options.progress = [&](const RestoreTally& tally) {
      if (events.tally) events.tally(tally);
      step(tally.mb_done, tally.mb_total);
    };
    result = RestoreFromFile(*session.device(), span, image, bulk.span(), options,
                             verify ? &written : nullptr);
  }
  does_not_fit = result.status == CopyStatus::kDoesNotFit;
  if (does_not_fit) return "";
  counts = RestoreTally{result.mb_done, result.mb_total, result.mb_written,
                        result.mb_unchanged, result.mb_unread};
  if (!result.ok()) return RestoreFailureText(result, MediumNative(session, result));
  // What the medium held already was compared while copying; only what was
  // written is read back.
  if (!verify || written.Count() == 0) return "";
  Activity(events, kCheckMediumStatus);
  // The copy may have read back a part already: the check shows what is left.
  Progress shown(events, ImagePhase::kVerify, written.CountToCheck(), kToCheck);
  const CopyResult check = VerifyWrittenPasses(*session.device(), span, written, &image,
                                               bulk.span(), shown.Callback());
  return check.ok()
             ? ""
             : VerifyFailureText(check, /*backup=*/false, MediumNative(session, check));
}

// After the question: what the image's state asks for.
void EndRestore(Session& session, const Talk& talk, const Reopen& reopen,
                RestoreOutcome& out, const std::string& failure) {
  // What the copy wrote and left: the last line of the log but for a
  // failure's line and the request to start again after an unknown image.
  const auto log_counts = [&] {
    if (!out.counts) return;
    talk.Log(RestoreCountsLine(out.counts->mb_written, out.counts->mb_unchanged,
                               out.counts->mb_unread));
  };
  switch (out.state) {
    case ImageState::kFits:
      talk.log.Clear();
      out.cpm = DetectCpmDrives(session, talk.log, reopen.events);
      out.reopened = OpenMedium(session, reopen.path, talk, reopen.events,
                                reopen.offer_initialization);
      log_counts();
      break;
    case ImageState::kUnrecognized:
      log_counts();
      talk.Log(kNotAnImageLine);
      talk.Advise(kRestartLine);
      break;
    case ImageState::kDoesNotFit:
      talk.Log(kImageDoesNotFitLine);
      break;
    case ImageState::kCannotOpen:
    case ImageState::kOtherMachine:
      log_counts();
      break;
  }
  if (!failure.empty()) {
    talk.Log(failure);
    talk.Ask(FailureBox(failure, Icon::kStop));
  }
}

}  // namespace

RestoreOutcome RestoreImage(Session& session, const Talk& talk, const Reopen& reopen,
                            ImageTarget target, std::string& file_name,
                            const ChooseImageFile& choose, bool verify,
                            const ImageEvents& events, bool write_all) {
  RestoreOutcome out;
  if (RefuseIfReadOnly(session, talk.confirm) ||
      RefuseRestoreTarget(session, talk.confirm, target)) {
    out.outcome = ImageOutcome::kRefused;
    return out;
  }
  file_name.clear();
  const std::optional<std::string> chosen = choose(file_name);
  if (!chosen || chosen->empty()) return out;
  file_name = *chosen;
  out.path = *chosen;
  const uint32_t capacity_mb = session.capacity_mb();
  // The one opening of the image: recognized and copied through the same
  // open file.
  PcReaderOpen image = PcFileReader::Open(out.path);
  // The medium's own file (by any name or link) read as the image would be
  // written over while it is read (and a complete image's 256 leading bytes
  // would shift it).
  if (image.reader && IsOpenMediumFile(image.reader->id())) {
    talk.Ask(ErrorBox(ImageIsMediumText(out.path), Icon::kStop));
    out.outcome = ImageOutcome::kRefused;
    return out;
  }
  ImageRecognition recognition;
  recognition.state = ImageState::kCannotOpen;
  if (image.reader) {
    recognition =
        RecognizeImage(*image.reader, capacity_mb, SignatureKey(session.machine_type()));
  }
  if (recognition.state == ImageState::kCannotOpen) {
    Activity(events, kReady);
    talk.Log(kCannotOpenImageLine);
    out.outcome = ImageOutcome::kCannotOpen;
    return out;
  }
  const RestoreMessage message =
      ComposeRestoreMessage(out.path, recognition, target, capacity_mb);
  const std::string text = RestoreMessageText(out.path, recognition, target, capacity_mb);
  out.state = message.state;
  // An image of no known kind is written only against the recognition: the
  // command line asks --force for that in addition to --yes.
  const Question question = message.state == ImageState::kUnrecognized
                                ? Question::kOverridesRecognition
                                : Question::kGuardsMedium;
  std::string failure;
  if (!message.ask) {
    talk.Ask(ErrorBox(text, Icon::kStop));
    out.outcome = ImageOutcome::kRefused;
  } else if (talk.Ask(QuestionBox(kRequestCaption, text, Buttons::kYesNo, Icon::kQuestion,
                                  Answer::kNo, question)) != Answer::kYes) {
    out.outcome = ImageOutcome::kDeclined;
  } else if (RefuseWithoutWriteAccess(session, talk.confirm)) {
    out.outcome = ImageOutcome::kRefused;
  } else {
    if (events.writing) events.writing();
    bool does_not_fit = false;
    failure = CopyFromFile(session, target, recognition, *image.reader, verify, write_all,
                           events, does_not_fit, out.counts);
    if (does_not_fit) {
      out.state = ImageState::kDoesNotFit;
      talk.Ask(ErrorBox(AppendNotPossible(text), Icon::kStop));
      out.outcome = ImageOutcome::kRefused;
    } else {
      out.outcome = failure.empty() ? ImageOutcome::kDone : ImageOutcome::kFailed;
    }
  }
  Activity(events, kReady);
  EndRestore(session, talk, reopen, out, failure);
  return out;
}

}  // namespace sektorix::ops
