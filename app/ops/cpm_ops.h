// The use cases of the CP/M drives, one file at a time: listing a drive,
// finding a listed file again in a freshly read directory, setting and
// removing its deletion mark, renaming it, adding a PC file, saving a file
// as a PC file and viewing it. A file is named by the row its list line was
// made from (number and group); it is found again by key, mark and number in
// the directory as it is on the medium.
//
// Usage:
//   CpmListed list = ops::ListCpmDrive(session, talk.log, kCpmDriveC);
//   CpmRow row{1, list.groups[0]};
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

// A listed file: its running number and its group.
struct CpmRow {
  uint32_t number = 0;
  CpmFileGroup group;
  // Its list line (Windows-1252).
  std::string Line() const;
  // The 12-character CpmNameKey and the DisplayName (Windows-1252) the line shows.
  std::string Key() const;
  std::string DisplayName() const;
  bool marked() const;
  // The file in a directory read again: the group of that key and mark, the
  // one with this running number when several match (FindCpmGroup).
  std::optional<CpmFileGroup> FindIn(const CpmDirectory& dir) const;
};

struct CpmListed {
  int drive = 0;
  CpmDriveLayout layout;
  bool read_ok = false;
  std::vector<CpmFileGroup> groups;
  CpmSummary summary;
  CpmDirectory directory;  // the image as read
  std::vector<CpmRow> Rows() const;
};
// Reads the drive's directory (a failure in the log; the drive then lists as
// empty) and keeps its summary in the session.
CpmListed ListCpmDrive(Session& session, MessageLog& log, int drive);

// The drive's directory read again for a change; the "Fehler" box when it
// cannot be read wholly (nothing is written then).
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

// The image written back (the guard first), the drive listed again; a
// failure in a box. True when written.
struct CpmWriteOutcome {
  bool written = false;
  std::optional<CpmListed> relisted;
};
CpmWriteOutcome WriteCpmDrive(Session& session, const Talk& talk, CpmVolume& volume);

// The refusals before a change of a drive: read only, the area overlapping.
bool RefuseCpmChange(Session& session, Confirmation& confirm, int drive);

// The name dialog: the directory the name must be free in, the key text it
// opens with and its message state (0 none, 1 "Name bereits vorhanden", 2
// "Originalname zu lang"); the 11 name bytes, or "" when cancelled.
using AskCpmName = std::function<std::string(
    const CpmDirectory& dir, const std::string& key_text, int message_state)>;

struct CpmChangeOutcome {
  bool done = false;
  std::optional<CpmListed> relisted;
};
// The guards, "Löschmarkierung setzen?" (or "... entfernen?"), the file found
// again, the mark changed in every entry of the file, the image written.
CpmChangeOutcome MarkCpmFile(Session& session, const Talk& talk, int drive,
                             const CpmRow& row, bool set);
// The guards, the name dialog, the file found again in the directory as it
// is then, its name changed in every entry, the image written.
CpmChangeOutcome RenameCpmFile(Session& session, const Talk& talk, int drive,
                               const CpmRow& row, const AskCpmName& ask_name);

// Before a PC file is chosen, after the drive was listed again
// (ListCpmDrive): the guards, the directory readable and not full. True when
// refused.
bool RefuseCpmAdd(Session& session, Confirmation& confirm, const CpmListed& listed);
// The PC file read whole, its CP/M name proposed against the directory as
// the drive was listed before (RefuseCpmAdd) (the name dialog where it cannot be one, or
// when `always_ask_name`), "ablegen auf Laufwerk X:?", the plan from the directory read
// after the question, data then directory.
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
// the file found again and read, the PC file, " Bytes geschrieben.". With
// `batch` (several files) the PC file is staged there and goes under its
// name with the batch's Commit (core/device/pc_files.h).
CpmSaveOutcome SaveCpmFile(Session& session, const Talk& talk, int drive,
                           const CpmRow& row, const ChooseFolder& choose_folder,
                           PcFileBatch* batch = nullptr);
// The viewer's lines of the file found again; nullopt (and the box) when it
// cannot be read.
std::optional<std::vector<std::string>> ViewCpmFile(Session& session, const Talk& talk,
                                                    int drive, const CpmRow& row);
// A file dragged out of the list: saved as it is into `folder`; the path
// written, or "" (the reason in the log).
std::string SaveCpmFileTo(Session& session, const Talk& talk, int drive,
                          const CpmRow& row, const std::string& folder);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_CPM_OPS_H_
