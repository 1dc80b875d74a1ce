/*
 * Takes a medium from its path to a filled outcome: open the device, read geometry and length,
 * find the DiskID sector, then look for CP/M drives and list the DVHD area. The session carries
 * the state between these steps (layout, capacity, recognized flag, listed figures), so a later
 * step relies on what an earlier one stored there. An unrecognized medium may lead to the
 * initialization, which runs the opening again from inside the first one. After a change, a use
 * case comes back through ReopenAfterChange, which either repeats the whole opening or reads just
 * the changed area.
 */
#include "app/ops/open_ops.h"

#include <utility>

#include "app/ops/guard.h"
#include "app/texts/area_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/sector_texts.h"
#include "core/cpm/cpm_drive.h"
#include "core/medium/module_class.h"

namespace sektorix::ops {
namespace {

// SectorIoText may give an empty text, and then nothing is logged, so callers pass every status
// here without testing it first.
void LogFailedRead(MessageLog& log, SectorIo io) {
  const std::string text = SectorIoText(io);
  if (!text.empty()) log.Log(text);
}

}  // namespace

// Returns the view after a failed read too, with the status set, so callers must test ok() before
// they judge the bytes.
SectorView ReadForView(Session& session, MessageLog& log, uint32_t sector) {
  SectorView view;
  view.sector = sector;
  view.status = ReadOneSector(session.device(), sector, view.bytes);
  LogFailedRead(log, view.status);
  return view;
}

// The two failures are independent: a failed flush does not keep the layout notice from being
// checked, and both can be logged. Zero means no failure in either case.
void FinishWrites(Session& session, MessageLog& log) {
  const int error = session.FinishWrites();
  if (error != 0) log.Log(FlushFailureLine(error));
  if (uint32_t failure = session.TakeLayoutNoticeFailure(); failure != 0) {
    log.Log(LayoutNoticeFailureLine(failure));
  }
}

DvhdListed ListDvhdArea(Session& session, MessageLog& log) {
  DvhdListed listed;
  DvhdVolume dvhd = session.Dvhd();
  listed.read = dvhd.Read();
  LogFailedRead(log, listed.read.failure);
  listed.status = dvhd.status();
  listed.rows = dvhd.rows();
  listed.figures = dvhd.figures();
  // A directory that could not be read wholly leaves the session's earlier figures standing; the
  // partial rows still go back to the caller.
  if (listed.status == ListStatus::kDiskEnd) return listed;
  // The file count is meaningful with kFiles alone; other statuses store 0 files but still pass on
  // the free figure.
  session.set_listed(listed.status == ListStatus::kFiles ? listed.figures.files : 0,
                     listed.figures.free_kbyte);
  return listed;
}

CpmDetection DetectCpmDrives(Session& session, MessageLog& log,
                             const OpeningEvents& events) {
  CpmDetection detection;
  // Cleared before the check for an open medium, so that no drive found earlier stays marked when
  // the session is closed.
  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    session.set_cpm_found(drive, false);
  }
  if (!session.open()) return detection;
  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    const CpmDriveLayout layout = CpmLayoutFor(session.geometry(), drive);
    const SectorView first = ReadForView(session, log, layout.first_sector);
    // Called before the status is tested, so the listener also receives failed reads.
    if (events.sector_read) events.sector_read(first);
    // An unreadable first sector is treated like a drive without CP/M data: its bytes are not
    // examined, and the loop goes on to the next drive.
    if (!first.ok() || !IsCpmDrive(first.bytes)) continue;
    ++detection.count;
    detection.found[drive] = true;
    session.set_cpm_found(drive, true);
    CpmVolume volume = session.Cpm(drive);
    if (volume.Read()) {
      detection.directories[drive] =
          std::make_shared<const CpmDirectory>(volume.directory());
    } else {
      // The drive still counts as found; its entry in directories stays null, which a later
      // listing must check before using it.
      log.Log(CpmDirectoryUnreadableLine(layout.letter));
    }
    detection.summaries[drive] = volume.Summary();
  }
  if (detection.count > 0) log.Log(kCpmFoundLine);
  return detection;
}

namespace {

// The offer to set up a medium that is not recognized.
void OfferInitialization(Session& session, OpenOutcome& out, const Talk& talk,
                         const OpeningEvents& events) {
  if (talk.Ask(QuestionBox(kRequestCaption, InitializeOfferText(session.machine_type()),
                           Buttons::kYesNo, Icon::kExclamation, Answer::kNo,
                           Question::kFirstOfTwo)) != Answer::kYes) {
    out.offer = InitOffer::kDeclined;
    return;
  }
  if (talk.Ask(QuestionBox(kRequestCaption, kInitializeSecondQuestion, Buttons::kYesNo,
                           Icon::kQuestion, Answer::kNo, Question::kGuardsMedium)) !=
      Answer::kYes) {
    out.offer = InitOffer::kDeclinedSecond;
    return;
  }
  out.offer = InitOffer::kAccepted;
  // The offer stays on for the reopening, so a medium still not recognized afterwards is offered
  // again. The new opening ends up in out.init->reopened, while `out` itself keeps recognized ==
  // false.
  out.init = std::make_shared<InitOutcome>(InitializeMedium(
      session, talk, Reopen{out.path, events, /*offer_initialization=*/true}));
}

void Recognize(Session& session, OpenOutcome& out, const Talk& talk,
               const OpeningEvents& events, bool offer_initialization) {
  RecognitionEvents seen;
  seen.note = [&](RecognitionNote note) { talk.Log(RecognitionNoteText(note)); };
  seen.search_started = [&] {
    talk.Log(kSearchingLine);
    if (events.search_started) events.search_started();
  };
  seen.examined = events.examined;
  seen.chunk_done = events.chunk_done;
  const Recognition found = RecognizeMedium(session.device(), session.machine_type(),
                                            session.capacity_mb(), seen);
  out.searched = found.searched;
  if (found.searched && events.search_ended) events.search_ended();
  // Stored before the result is tested, so an unrecognized medium also replaces the sector of the
  // one before.
  session.set_disk_id_sector(found.disk_id_sector);
  if (!found.found) {
    talk.Log(NoValidMediumLine(session.machine_type()));
    session.set_listed(0, 0);
    talk.Log(kDvhdNotFoundLine);
    // What the window shows of this medium is drawn before the question.
    if (events.not_recognized && out.drive) events.not_recognized(*out.drive, out.length);
    if (offer_initialization) OfferInitialization(session, out, talk, events);
    return;
  }
  // Must precede the detection, which computes each drive's first sector from session.geometry().
  session.set_layout(found.info.geometry, found.info.start_track);
  out.disk_id = found.disk_id;
  out.cpm = DetectCpmDrives(session, talk.log, events);
  talk.Log(kDataOkLine);
  out.dvhd = ListDvhdArea(session, talk.log);
  out.recognized = true;
  // Set last, but not dependent on the listings: a CP/M or DVHD directory that cannot be read does
  // not make the medium unrecognized.
  session.set_recognized(true);
}

}  // namespace

OpenOutcome OpenMedium(Session& session, const std::string& path, const Talk& talk,
                       const OpeningEvents& events, bool offer_initialization) {
  OpenOutcome out;
  out.path = path;
  // Cleared first, so that the early returns below cannot leave the flag of the previous medium
  // behind.
  session.set_recognized(false);
  out.opening = session.Open(path);
  if (!out.opening.opened) {
    talk.Log(CannotOpenLine(path, out.opening.error, out.opening.native));
    talk.Advise(kRestartLine);
    return out;
  }
  talk.Log(kDriveFoundLine);
  if (session.lci_backup()) {
    talk.Log(kLciBackupLine);
  } else if (session.write_refused()) {
    talk.Log(WriteRefusedLine(session.refusal(), session.refusal_native()));
  }
  out.drive = session.device()->Geometry();
  if (!out.drive) {
    talk.Log(kNoMediumLine);
    return out;
  }
  talk.Log(kGeometryLine);
  out.length = session.device()->Length();
  if (!out.length) {
    session.set_capacity_mb(0);
  } else if ((*out.length >> 32) == 0) {
    session.set_capacity_mb(CapacityMbOf(*out.length));
  }
  Recognize(session, out, talk, events, offer_initialization);
  session.note_changes_read();
  return out;
}

InitOutcome InitializeMedium(Session& session, const Talk& talk, const Reopen& reopen) {
  InitOutcome out;
  // Checked before the core is called; the confirmation is handed over, so this path shows no box
  // of its own.
  if (RefuseWithoutWriteAccess(session, talk.confirm)) {
    out.written.status = InitializeStatus::kRefused;  // nothing written
    return out;
  }
  // Qualified because this function has the same name as the core's.
  out.written = sektorix::InitializeMedium(session.device(), session.machine_type(),
                                           session.capacity_mb());
  if (out.refused()) {
    talk.Ask(ErrorBox(WriteRefusalText(out.written.refusal), Icon::kStop));
    return out;
  }
  session.set_disk_id_sector(out.written.layout.disk_id_sector);
  // Only the geometry comes from the new layout; the start track is the one the session already
  // holds.
  session.set_layout(out.written.layout.geometry, session.start_track());
  for (const SectorWrite& failed : out.written.failed_writes) {
    talk.Log(SectorIoText(failed.status));
  }
  out.failed = out.written.status == InitializeStatus::kWriteFailed;
  if (out.failed) {
    talk.Ask(FailureBox(WriteFailureBoxText(session.last_transfer()), Icon::kStop));
  }
  FinishWrites(session, talk.log);
  talk.log.Clear();
  // Logged after the log was emptied, since a line written before would be lost with the rest.
  if (out.failed) talk.Log(WriteFailureLineText(session.last_transfer()));
  // Runs after a failed write as well, so the outcome reflects what the medium now holds.
  out.reopened =
      OpenMedium(session, reopen.path, talk, reopen.events, reopen.offer_initialization);
  return out;
}

OpenOutcome ReopenAfterChange(Session& session, const Talk& talk, const Reopen& reopen,
                              bool failed, Changed changed) {
  if (failed) {
    talk.Ask(FailureBox(WriteFailureBoxText(session.last_transfer()), Icon::kStop));
  }
  talk.log.Clear();
  if (failed) talk.Log(WriteFailureLineText(session.last_transfer()));
  // The short way needs a medium that is open and was recognized; otherwise there is no valid
  // layout to build on, and the full opening runs whatever the caller asked for.
  if (!reopen.changed_area_only || !session.recognized() || !session.open()) {
    return OpenMedium(session, reopen.path, talk, reopen.events,
                      reopen.offer_initialization);
  }
  OpenOutcome out;
  out.path = reopen.path;
  out.opening.opened = true;
  // Marks that the device was not opened anew. The CP/M detection stays at its defaults here, so
  // count == 0 does not mean that no drives exist.
  out.opening.kept = true;
  out.drive = session.device()->Geometry();
  out.length = session.device()->Length();
  out.recognized = true;
  switch (changed.what) {
    case Changed::What::kDvhdEntry:
      // The returned view is dropped; the read is made for the log line that a failure leaves.
      ReadForView(session, talk.log, changed.sector);
      break;
    case Changed::What::kDvhdDirectory:
      out.dvhd = ListDvhdArea(session, talk.log);
      break;
    case Changed::What::kDiskName:
      // If the read fails, it is logged and disk_id stays all zero although recognized is true.
      if (const SectorView id = ReadForView(session, talk.log, session.disk_id_sector());
          id.ok()) {
        out.disk_id = id.bytes;
      }
      break;
  }
  session.note_changes_read();
  return out;
}

}  // namespace sektorix::ops
