/*
 * Changes a medium in place: renames the disk, or erases the DVHD area, the CP/M area or
 * everything. Each operation passes its refusals and questions first, and a No or a refusal leaves
 * the status as it was. Writes made here are closed with FinishWrites before the medium is looked
 * at again, so the outcome describes what it holds afterwards.
 */
#include "app/ops/medium_ops.h"

#include <algorithm>
#include <cstring>

#include "app/ops/bulk.h"
#include "app/ops/guard.h"
#include "app/texts/area_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/sector_texts.h"
#include "core/util/text.h"

namespace sektorix::ops {
namespace {

// Both boxes default to No, and the second appears only after Yes to the first.
bool AskTwice(const Talk& talk, const char* warning) {
  if (talk.Ask(QuestionBox(kWarningCaption, EraseWarningText(warning), Buttons::kYesNo,
                           Icon::kExclamation, Answer::kNo, Question::kFirstOfTwo)) !=
      Answer::kYes) {
    return false;
  }
  return talk.Ask(QuestionBox(kRequestCaption, kEraseSecondQuestion, Buttons::kYesNo,
                              Icon::kQuestion, Answer::kNo, Question::kGuardsMedium)) ==
         Answer::kYes;
}

}  // namespace

void ReportEraseFailure(const EraseResult& result, const Talk& talk) {
  if (result.ok()) return;
  talk.Log(EraseFailureText(result));
  talk.Ask(FailureBox(EraseFailureText(result), Icon::kStop));
}

// Returns true only for a write that failed on a sector, which the caller treats as a failed
// operation. Refusals, an unreadable sector and a foreign change get their box here and return
// false.
bool ReportOwnedWrite(const OwnedWrite& write, const Talk& talk, const IoResult& cause) {
  switch (write.status) {
    case OwnedWriteStatus::kWritten:
      return false;
    case OwnedWriteStatus::kRefused:
      talk.Ask(ErrorBox(WriteRefusalText(write.refusal), Icon::kStop));
      return false;
    case OwnedWriteStatus::kNotReadBack:
      talk.Log(SectorIoText(SectorIo::kReadFailed, cause));
      talk.Ask(FailureBox(UnreadableBeforeWriteText(write.sector), Icon::kStop));
      return false;
    case OwnedWriteStatus::kForeignChange:
      talk.Ask(
          ErrorBox(ForeignChangeText(write.sector, write.foreign_byte), Icon::kStop));
      return false;
    // Logged without a box; kNoSector does not count as a failure.
    case OwnedWriteStatus::kWriteFailed:
      talk.Log(SectorIoText(write.io, cause));
      return write.io != SectorIo::kNoSector;
  }
  return false;
}

// Reads the ID sector twice: first to show the old name in the prompt, then again under write
// access as the base of what is written. An empty answer ends it before write access is taken.
RenameDiskOutcome RenameDisk(Session& session, const Talk& talk, const Reopen& reopen,
                             const AskText& ask_name) {
  RenameDiskOutcome out;
  if (RefuseIfReadOnly(session, talk.confirm) ||
      RefuseOverlappingArea(session, talk.confirm, Area::kDvhdDirectory)) {
    return out;
  }
  const uint32_t id_sector = session.disk_id_sector();
  const SectorView first = ReadForView(session, talk.log, id_sector);
  if (reopen.events.sector_read) reopen.events.sector_read(first);
  if (!first.ok()) return out;
  const std::string typed = ask_name(OldDiskNameCaption(first.bytes), kNewDiskNamePrompt);
  if (typed.empty()) return out;
  if (RefuseWithoutWriteAccess(session, talk.confirm)) return out;
  // The sector as it is now: an add meanwhile may have changed its figures.
  SectorView now = ReadForView(session, talk.log, id_sector);
  if (reopen.events.sector_read) reopen.events.sector_read(now);
  // Without a fresh copy the rest of the sector is unknown, and writing the name back would
  // replace it with stale bytes.
  if (!now.ok()) {
    talk.Ask(ErrorBox(kDiskIdUnreadableRefusal, Icon::kStop));
    return out;
  }
  const auto field = DiskNameField(Utf8ToCp1252(typed));
  std::memcpy(now.bytes.data(), field.data(), field.size());
  // Only the name bytes are declared as owned, so the rest of the sector is not this operation's
  // to change.
  const ByteSpan owned[] = {{kDiskNameOffset, kDiskNameLength}};
  const OwnedWrite write =
      WriteOwnedSector(session.device(), session.area_map(), Area::kDvhdDirectory,
                       id_sector, now.bytes, owned);
  // Reported before FinishWrites and the reopening, while last_transfer() still belongs to this
  // write.
  const bool failed = ReportOwnedWrite(write, talk, session.last_transfer());
  if (!write.attempted()) return out;  // refused: nothing written
  FinishWrites(session, talk.log);
  out.status = failed ? OpStatus::kFailed : OpStatus::kDone;
  // Runs after a failed write too, since the sector may have changed; the failure is passed along.
  out.reopened =
      ReopenAfterChange(session, talk, reopen, failed, {Changed::What::kDiskName});
  return out;
}

// Erasing here means initializing the medium anew. The area is listed on both paths after the
// questions, so the caller gets a listing even when the answer was No.
EraseOutcome EraseDvhdArea(Session& session, const Talk& talk, const Reopen& reopen) {
  EraseOutcome out;
  if (RefuseIfReadOnly(session, talk.confirm)) return out;
  if (!AskTwice(talk, kEraseDvhdWarning)) {
    out.listed = ListDvhdArea(session, talk.log);
    return out;
  }
  out.init = InitializeMedium(session, talk, reopen);
  // A refusal is tested first: it wrote nothing, so it is kNothing and not a failure.
  out.status = out.init->refused() ? OpStatus::kNothing
               : out.init->failed  ? OpStatus::kFailed
                                   : OpStatus::kDone;
  out.listed = ListDvhdArea(session, talk.log);
  return out;
}

EraseOutcome EraseCpmArea(Session& session, const Talk& talk, const Reopen& reopen,
                          const EraseProgress& progress) {
  EraseOutcome out;
  if (RefuseIfReadOnly(session, talk.confirm)) return out;
  // Everything from C: on is overwritten, the DVHD area must not be.
  if (RefuseSpanWrite(session, talk.confirm,
                      CpmEraseSectors(session.geometry(), session.capacity_mb()),
                      {Area::kDvhdDirectory, Area::kDvhdData})) {
    return out;
  }
  // Write access is requested only after both answers were Yes, so a No never takes it.
  if (!AskTwice(talk, kEraseCpmWarning) ||
      RefuseWithoutWriteAccess(session, talk.confirm)) {
    return out;
  }
  const uint32_t capacity_mb = session.capacity_mb();
  if (progress.started) progress.started(CpmEraseBarRange(capacity_mb));
  BulkBuffer bulk;
  out.result = sektorix::EraseCpmArea(
      *session.device(), session.geometry(), capacity_mb, bulk.span(),
      [&, done = uint32_t{0}](uint32_t remaining) mutable {
        // The callback passes only what remains, so the total is rebuilt from the steps counted.
        // With 3, 2, 1 remaining, done is 1, 2, 3 and the total stays 3. Should remaining reach 0,
        // max keeps the total from falling below done.
        ++done;
        // The area starts inside a megabyte, so the count ends at 1.
        if (progress.step)
          progress.step(remaining, done, std::max(done, done + remaining - 1));
      });
  // Called after a failed erase as well, so the display that started is also ended.
  if (progress.ended) progress.ended();
  FinishWrites(session, talk.log);
  out.status = out.result.ok() ? OpStatus::kDone : OpStatus::kFailed;
  talk.log.Clear();
  out.cpm = DetectCpmDrives(session, talk.log, reopen.events);
  out.reopened =
      OpenMedium(session, reopen.path, talk, reopen.events, reopen.offer_initialization);
  // Comes last because the log was cleared above; a failure line written earlier would be lost.
  ReportEraseFailure(out.result, talk);
  return out;
}

// Needs no area check, as every area is meant to go. Afterwards it only detects the CP/M drives
// again: the medium is not reopened here, and a failure is handed back in out.result.
EraseOutcome EraseWholeMedium(Session& session, const Talk& talk,
                              const EraseProgress& progress) {
  EraseOutcome out;
  if (RefuseIfReadOnly(session, talk.confirm)) return out;
  if (!AskTwice(talk, kEraseAllWarning) ||
      RefuseWithoutWriteAccess(session, talk.confirm)) {
    return out;
  }
  const uint32_t capacity_mb = session.capacity_mb();
  if (progress.started) progress.started(WholeEraseBarRange(capacity_mb));
  BulkBuffer bulk;
  out.result = sektorix::EraseWholeMedium(
      *session.device(), capacity_mb, bulk.span(), [&](uint32_t remaining) {
        // Done is derived from the remainder: with a capacity of 4000 and 1000 remaining, the step
        // shows 3000 of 4000.
        if (progress.step) progress.step(remaining, capacity_mb - remaining, capacity_mb);
      });
  if (progress.ended) progress.ended();
  FinishWrites(session, talk.log);
  out.status = out.result.ok() ? OpStatus::kDone : OpStatus::kFailed;
  out.cpm = DetectCpmDrives(session, talk.log);
  return out;
}

}  // namespace sektorix::ops
