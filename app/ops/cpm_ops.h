// The use cases of the CP/M drives, one file at a time: listing a drive,
// finding a listed file again in a freshly read directory, setting and
// removing its deletion mark, renaming it, adding a PC file, saving a file
// as a PC file and viewing it. A file is named by the row its list line was
// made from (number and group, core/cpm/cpm_volume.h); the volume finds it
// again by key, mark and number in the directory as it is on the medium and
// writes only the directory sectors it changed. The pieces a batch of
// several files shares with them (the question, the PC file made ready for
// an add, the report of a change) are here too (app/ops/batch_ops.h).
//
// Usage:
//   CpmListed list = ops::ListCpmDrive(session, talk.log, kCpmDriveC);
//   CpmRow row = list.Rows()[0];
//   CpmChangeOutcome o = ops::MarkCpmFile(session, talk, kCpmDriveC, row, true);
#ifndef SEKTORIX_APP_OPS_CPM_OPS_H_
#define SEKTORIX_APP_OPS_CPM_OPS_H_

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ops/talk.h"
#include "app/session.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_volume.h"
#include "core/device/pc_files.h"

namespace sektorix::ops {

struct CpmListed {
  int drive = 0;
  CpmDriveLayout layout;
  bool read_ok = false;
  // Read wholly and never formatted (CpmDirectoryUnformatted): nothing can
  // be added until the CP/M area is erased.
  bool unformatted = false;
  std::vector<CpmFileGroup> groups;
  CpmSummary summary;
  CpmDirectory directory;  // the image as read
  std::vector<CpmRow> Rows() const { return CpmRowsOf(groups); }
};
// Reads the drive's directory (a failure in the log; the drive then lists as
// empty). `read_now`: the image the
// opening read a moment ago under the same lock, with nothing written since
// (CpmDetection::directories); it is taken instead of a second read.
CpmListed ListCpmDrive(Session& session, MessageLog& log, int drive,
                       const CpmDirectory* read_now = nullptr);
// The listing of a volume read already (no transfer).
CpmListed ListedOf(const CpmVolume& volume);
// The drive listed after a change of `volume` (one change or a batch's
// commit): its image shows the medium then (the change read the directory
// under write access and wrote it from the image; a failed commit read it
// again), so it is listed without another read, unless that image could
// not be read.
CpmListed ListChangedCpmDrive(Session& session, MessageLog& log, const CpmVolume& volume);

// The drive's directory read again; the "Fehler" box when it cannot be read
// wholly.
std::optional<CpmVolume> ReloadCpmDrive(Session& session, Confirmation& confirm,
                                        int drive);

// The row's file in the drive's directory read now; the box "Eintrag nicht
// gefunden" when it is not there any more.
struct CpmFound {
  CpmVolume volume;
  CpmFileGroup group;
};
std::optional<CpmFound> FindCpmFile(Session& session, Confirmation& confirm, int drive,
                                    const CpmRow& row);
// The same in the image of a directory read already (`volume`).
std::optional<CpmFileGroup> FindCpmFileIn(const CpmVolume& volume, Confirmation& confirm,
                                          const CpmRow& row);

// The refusals before a change of a drive: read only, the area overlapping.
bool RefuseCpmChange(Session& session, Confirmation& confirm, int drive);

// What a change that did not happen says: the box of its refusal or failure
// (the row names the file for "Eintrag nicht gefunden"; an add names none),
// a log line for the entries an undelete left marked. Nothing for a change
// done without such entries.
void ReportCpmChange(const Talk& talk, const CpmChange& change, char drive_letter,
                     const CpmRow* row);

// The name dialog: the directory the name must be free in, the key text it
// opens with and its message state (0 none, 1 "Name bereits vorhanden", 2
// "Originalname zu lang"); the 11 name bytes, or "" when cancelled.
using AskCpmName = std::function<std::string(
    const CpmDirectory& dir, const std::string& key_text, int message_state)>;

struct CpmChangeOutcome {
  bool done = false;
  std::optional<CpmListed> relisted;
};
// "Löschmarkierung setzen?" (or "... entfernen?") about the row's file; true
// for Yes.
bool AskCpmMark(const Talk& talk, const CpmRow& row, bool set);
// The guards, the question, the file found again, the mark changed in every
// entry of the file (removed only from the entries that make it whole
// again), its directory sectors written, the drive listed again.
CpmChangeOutcome MarkCpmFile(Session& session, const Talk& talk, int drive,
                             const CpmRow& row, bool set);
// The guards, the name dialog, the file found again in the directory as it
// is then, its name changed in every entry, the sectors written.
CpmChangeOutcome RenameCpmFile(Session& session, const Talk& talk, int drive,
                               const CpmRow& row, const AskCpmName& ask_name);

// Before a PC file is chosen, after the drive was listed again
// (ListCpmDrive): the guards, the directory readable, formatted and not
// full. True when refused.
bool RefuseCpmAdd(Session& session, Confirmation& confirm, const CpmListed& listed);
// A PC file made ready to be added: its bytes (read whole, so that the data
// written are the data checked), its CP/M name proposed against `dir` (the
// name dialog where it cannot be one, or when `always_ask_name`), and Yes to
// "ablegen auf Laufwerk X:?". nullopt when refused (the box) or declined.
struct CpmAddItem {
  std::vector<uint8_t> data;
  std::string name11;
};
std::optional<CpmAddItem> PrepareCpmAdd(const Talk& talk, const CpmDirectory& dir,
                                        char drive_letter, const std::string& path,
                                        const AskCpmName& ask_name, bool always_ask_name);
// PrepareCpmAdd against the directory as the drive was listed before
// (RefuseCpmAdd), then the add planned from the directory read after the
// question (CpmVolume::Add): data, then the entries' sectors.
struct CpmAddOutcome {
  bool added = false;
  std::optional<CpmListed> relisted;
};
CpmAddOutcome AddCpmFile(Session& session, const Talk& talk, const CpmListed& listed,
                         const std::string& path, const AskCpmName& ask_name,
                         bool always_ask_name);

// The folder chooser of "&extrahieren": a folder, or nullopt when cancelled.
using ChooseFolder = std::function<std::optional<std::string>()>;
struct CpmSaveOutcome {
  bool closes = true;  // false: No to "Speichern unter", the dialog stays open
  bool written = false;
  std::string path;
};
// The folder (again after No to replacing a file there), "Speichern unter",
// the file found again and read, the PC file, " Bytes geschrieben.".
CpmSaveOutcome SaveCpmFile(Session& session, const Talk& talk, int drive,
                           const CpmRow& row, const ChooseFolder& choose_folder);
// The same with the file's data read from `volume` (the directory read once
// for a batch): the questions, the row found in the volume's image, the PC
// file. With `batch` the PC file is staged there and goes under its name
// with the batch's Commit (core/device/pc_files.h).
CpmSaveOutcome SaveCpmFileFrom(const CpmVolume& volume, const Talk& talk,
                               const CpmRow& row, const ChooseFolder& choose_folder,
                               PcFileBatch* batch = nullptr);
// A file dragged out of the list: saved as it is into `folder`; the path
// written, or "" (the reason in the log).
std::string SaveCpmFileTo(Session& session, const Talk& talk, int drive,
                          const CpmRow& row, const std::string& folder);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_CPM_OPS_H_
