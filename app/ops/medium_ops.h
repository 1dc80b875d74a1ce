// The use cases on the medium as a whole: renaming the disk and erasing the
// DVHD area, the CP/M area or the whole medium. Each passes the refusals of
// app/ops/guard.h, asks its questions through the Confirmation and opens
// the medium again afterwards (ops::Reopen), except the erasure of the whole
// medium, after which the frontend applies the machine type again.
//
// Usage:
//   RenameDiskOutcome r = ops::RenameDisk(session, talk, reopen, ask_name);
//   EraseOutcome e = ops::EraseCpmArea(session, talk, reopen, progress);
#ifndef SEKTORIX_APP_OPS_MEDIUM_OPS_H_
#define SEKTORIX_APP_OPS_MEDIUM_OPS_H_

#include <functional>
#include <optional>
#include <string>

#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/session.h"
#include "core/medium/erase.h"

namespace sektorix::ops {

// What a use case reports when it wrote a directory sector or the DiskID
// sector (core/medium/sector_io.h): a refusal in a "Fehler" box, a failed
// write in the log, with its cause where the failed transfer (the session's
// last) names one. True when the write itself failed.
bool ReportOwnedWrite(const OwnedWrite& write, const Talk& talk,
                      const IoResult& cause = {});

// The input box of the new disk name: caption, prompt; "" when cancelled.
using AskText =
    std::function<std::string(const std::string& caption, const std::string& prompt)>;

enum class OpStatus : uint8_t {
  kNothing,  // refused or declined before anything was written (boxes said why)
  kDone,     // written (and the medium opened again)
  kFailed,   // something was not written wholly (reported)
};

struct RenameDiskOutcome {
  OpStatus status = OpStatus::kNothing;
  std::optional<OpenOutcome> reopened;
};
// Reads the DiskID sector, asks for the new name (the old one in the
// caption), reads the sector again and writes the 24 name bytes. Both reads
// go to `reopen.events.sector_read`.
RenameDiskOutcome RenameDisk(Session& session, const Talk& talk, const Reopen& reopen,
                             const AskText& ask_name);

// The progress of an erasure: megabytes still to write (as the status text
// shows them), and done of all for the command line's progress line.
struct EraseProgress {
  std::function<void(uint32_t bar_range)> started;
  std::function<void(uint32_t remaining_mb, uint32_t done_mb, uint32_t total_mb)> step;
  std::function<void()> ended;
};

struct EraseOutcome {
  OpStatus status = OpStatus::kNothing;
  EraseResult result;                // the erasure (CP/M area, whole medium)
  std::optional<InitOutcome> init;   // the DVHD area: its initialization
  std::optional<DvhdListed> listed;  // the DVHD area: listed afterwards
  std::optional<CpmDetection> cpm;   // the CP/M drives detected after it
  std::optional<OpenOutcome> reopened;
};

// Two questions, then the initialization (app/ops/open_ops.h). Declined, the
// area is listed again (reopen: none).
EraseOutcome EraseDvhdArea(Session& session, const Talk& talk, const Reopen& reopen);
// Two questions, then 0xE5 from track 11 to the end; the CP/M drives
// detected again and the medium opened again.
EraseOutcome EraseCpmArea(Session& session, const Talk& talk, const Reopen& reopen,
                          const EraseProgress& progress);
// Two questions, then 0xE5 over the whole medium; the CP/M drives detected
// again. The frontend opens the medium again as after a new machine type and
// then reports a failed erasure (ReportEraseFailure).
EraseOutcome EraseWholeMedium(Session& session, const Talk& talk,
                              const EraseProgress& progress);
// A failed erasure: the log line and the "Fehler" box.
void ReportEraseFailure(const EraseResult& result, const Talk& talk);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_MEDIUM_OPS_H_
