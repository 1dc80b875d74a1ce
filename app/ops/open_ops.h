// The opening sequence and what it lists: opening the medium, reading its
// drive geometry and length, recognizing it for the machine type, detecting
// the CP/M drives, listing the DVHD area, and, for a medium that is not set
// up, the offer to initialize it (two questions). Every step's log lines go
// to the message log in the order they happen; the outcome holds what the
// window shows in its fields and lists and what the command line prints.
//
// Usage:
//   OpenOutcome o = ops::OpenMedium(session, path, talk, events, /*offer=*/true);
//   if (o.recognized) { o.dvhd.rows, o.cpm.summaries ... }
//   DvhdListed again = ops::ListDvhdArea(session, talk.log);
#ifndef SEKTORIX_APP_OPS_OPEN_OPS_H_
#define SEKTORIX_APP_OPS_OPEN_OPS_H_

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ops/talk.h"
#include "app/session.h"
#include "core/cpm/cpm_drive.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/medium/initialize.h"
#include "core/medium/recognize.h"
#include "core/medium/sector_io.h"

namespace sektorix::ops {

// One sector a flow read on its way (the window's sector view shows it, a
// failure is in the log).
struct SectorView {
  uint32_t sector = 0;
  SectorIo status = SectorIo::kOk;
  SectorBytes bytes{};
  bool ok() const { return status == SectorIo::kOk; }
};
// Reads `sector` and logs a failure as the sector view does.
SectorView ReadForView(Session& session, MessageLog& log, uint32_t sector);

// The DVHD area as listed: the rows, figures and the read behind them.
struct DvhdListed {
  ListStatus status = ListStatus::kDiskEnd;
  std::vector<DvhdRow> rows;
  DvhdFigures figures;
  DvhdRead read;
};
// Reads the directory (a failed sector in the log) and keeps the figures in
// the session unless the directory could not be read wholly.
DvhdListed ListDvhdArea(Session& session, MessageLog& log);

// What the window shows while an opening runs: the search
// (core/medium/recognize.h), the single sectors a flow reads on its way, and
// a medium found unrecognized before the offer to set it up.
struct OpeningEvents {
  std::function<void()> search_started;  // after "suchen..."
  std::function<void(uint32_t sector)> examined;
  std::function<void()> chunk_done;
  std::function<void()> search_ended;
  // A sector read on the way (the first sector of each CP/M drive when
  // detecting, the DiskID sector of a rename), as read.
  std::function<void(const SectorView& read)> sector_read;
  // The opened medium holds no DiskID sector for the machine type: its
  // drive's figures (the geometry and length the opening found), before the
  // offer to set it up is made.
  std::function<void(const DriveGeometry& drive, std::optional<uint64_t> length)>
      not_recognized;
};

// The CP/M drives as detected: which hold CP/M data and each found drive's
// summary (its directory read; a failure in the log).
struct CpmDetection {
  std::array<bool, kCpmDriveCount> found{};
  std::array<std::optional<CpmSummary>, kCpmDriveCount> summaries;
  uint32_t count = 0;
  // The directories read wholly, for a listing made within the same opening
  // (the command line's, under its lock) instead of a second read.
  std::array<std::shared_ptr<const CpmDirectory>, kCpmDriveCount> directories;
};
// Needs an open medium; detects nothing without one. The first sector of
// each drive goes to `events.sector_read` as it is read.
CpmDetection DetectCpmDrives(Session& session, MessageLog& log,
                             const OpeningEvents& events = {});

struct InitOutcome;
struct Reopen;

enum class InitOffer : uint8_t {
  kNotMade,         // recognized, not offered, or no medium to offer it for
  kDeclined,        // No to the first question
  kDeclinedSecond,  // Yes, then No to "Wirklich einrichten?"
  kAccepted,        // initialized (init)
};

struct OpenOutcome {
  std::string path;
  Session::Opening opening;
  std::optional<DriveGeometry> drive;  // nullopt: "kein Datenträger vorhanden"
  std::optional<uint64_t> length;      // the medium's length
  bool searched = false;               // the probe failed, the search ran
  bool recognized = false;
  SectorBytes disk_id{};                  // recognized: the DiskID sector
  CpmDetection cpm;                       // recognized only
  DvhdListed dvhd;                        // recognized only
  InitOffer offer = InitOffer::kNotMade;  // not recognized only
  std::shared_ptr<InitOutcome> init;      // kAccepted
};

// The whole opening sequence on `path` (the device open under that path is
// kept). With `offer_initialization`, a medium that is not recognized is
// offered to be set up (two questions, then InitializeMedium).
OpenOutcome OpenMedium(Session& session, const std::string& path, const Talk& talk,
                       const OpeningEvents& events, bool offer_initialization);

struct InitOutcome {
  InitializeOutcome written;  // core's outcome (refused, failed writes)
  bool failed = false;        // a write failed: reported
  OpenOutcome reopened;       // the opening sequence run again (unless refused)
  bool refused() const { return written.status == InitializeStatus::kRefused; }
};
// Initializes the open medium for the session's machine type and capacity
// (the geometry of its module class), reports a failed write, empties the
// log and opens the medium again as `reopen` says.
InitOutcome InitializeMedium(Session& session, const Talk& talk, const Reopen& reopen);

// Flushes what was written; a failure in the log.
void FinishWrites(Session& session, MessageLog& log);

// How a use case opens the medium again after it changed it, so that
// everything shown is made again from the medium.
struct Reopen {
  std::string path;  // the medium's path
  OpeningEvents events;
  // The window offers to set up a medium that is no longer recognized; the
  // command line declines it.
  bool offer_initialization = true;
  // The window runs the whole opening sequence after a change of the DVHD
  // directory or the disk name, so that every field is rebuilt from the
  // medium. The command line reads only what the change touched (below):
  // a guarded write of its own bytes cannot change what the opening found.
  bool changed_area_only = false;
};

// What a change touched, for a reopening with changed_area_only, and what is
// read again: the directory sector of one entry (a mark, a rename), the
// whole DVHD listing (an add: its new line and free figure), or the DiskID
// sector (the disk name).
struct Changed {
  enum class What : uint8_t { kDvhdEntry, kDvhdDirectory, kDiskName };
  What what = What::kDvhdDirectory;
  uint32_t sector = 0;  // kDvhdEntry: the sector written
};

// After a change: a failed write reported ("Fehler" box), the log emptied,
// the failure line, the opening sequence. With reopen.changed_area_only on a
// recognized medium, no opening sequence: the outcome holds what the session
// knows and what one fresh read of the changed area gives (dvhd only for
// kDvhdDirectory, disk_id only for kDiskName).
OpenOutcome ReopenAfterChange(Session& session, const Talk& talk, const Reopen& reopen,
                              bool failed, Changed changed = {});

// The medium opened again after a change of the DVHD area
// (ReopenAfterChange).
struct Reopened {
  OpenOutcome opened;
};

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_OPEN_OPS_H_
