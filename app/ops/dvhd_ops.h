// The use cases of the DVHD area, one file at a time: finding a listed file
// again, setting and removing its deletion mark, renaming it, the analysis
// of a PC file to add and the add itself, reading a file's data to extract
// or view it and writing the PC file. A file is named by the row its list
// line was made from and found again on the medium by its key; nothing of
// the list is trusted. A batch loops over these calls.
//
// Usage:
//   if (ops::RefuseDvhdChange(session, talk.confirm)) return;
//   DvhdChangeOutcome o = ops::MarkDvhdFile(session, talk, reopen, row);
//   if (o.attempted) ... the window closes the action dialog
//   DvhdAddProposal p = ops::AnalyseDvhdAdd(path, session.listed_free_kbyte(), talk);
//   DvhdAddOutcome a = ops::AddDvhdFile(session, talk, reopen, fields);
#ifndef SEKTORIX_APP_OPS_DVHD_OPS_H_
#define SEKTORIX_APP_OPS_DVHD_OPS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/session.h"
#include "core/device/pc_files.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/formats/bin_pix.h"
#include "core/formats/picture_file.h"
#include "core/viewer/picture.h"

namespace sektorix::ops {

// The file found again, sector by sector up to its own ("nicht gefunden" in
// the log when it is not there): where, and whether it is live.
struct DvhdFound {
  std::optional<EntryLocation> at;
  bool live = false;
};
DvhdFound FindDvhdFile(Session& session, MessageLog& log, const DvhdRow& row);

// The refusals before a change of the directory: a medium open for reading
// only, a directory area that overlaps another.
bool RefuseDvhdChange(Session& session, Confirmation& confirm);

struct DvhdChangeOutcome {
  // Something went to the medium (written, or a write that failed); the
  // medium was opened again. Otherwise nothing was written.
  bool attempted = false;
  bool written = false;
  std::optional<Reopened> reopened;
};
// "Löschmarkierung setzen?" (the guards first), then the status byte of the
// entry found again, if it is live.
DvhdChangeOutcome MarkDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                               const DvhdRow& row);
// The guards, then the whole directory read again: the entry comes back only
// while no live entry uses its sectors.
DvhdChangeOutcome UnmarkDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                                 const DvhdRow& row);
// The entry found again gets the name (as typed, UTF-8) and the type letter.
DvhdChangeOutcome RenameDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                                 const DvhdRow& row, const std::string& name,
                                 char type_letter);

// --- Adding ------------------------------------------------------------------
// The add dialog's fields (UTF-8) and the file read.
struct DvhdAddFields {
  std::string name, load_text, end_text, start_text, crc_text;
  int type_index = 0;
  std::vector<uint8_t> data;
};
struct DvhdAddProposal {
  bool accepted = false;  // read, and it fits the free space
  DvhdAddFields fields;
  // A PIX file, or a picture from the PC as it becomes one: for the dialog's
  // preview.
  std::optional<HiresPicture> preview;
};
// The reader by the file name's ending, the proposals (name, addresses,
// type), the notices of the readers and the space check against the free
// figure of the last listing. A PNG, BMP or GIF becomes a PIX (`dither`:
// how its colours become black and white) and is proposed as one.
DvhdAddProposal AnalyseDvhdAdd(const std::string& path, uint32_t free_kbyte,
                               const Talk& talk, Dither dither = Dither::kThreshold);
// Before the add dialog opens, after the DVHD area was listed again
// (ListDvhdArea): the guards and the refusal of a full directory. True when
// refused.
bool RefuseDvhdAdd(Session& session, Confirmation& confirm, const DvhdListed& listed);

struct DvhdAddOutcome {
  bool attempted = false;  // the entry's sector went to the medium; reopened
  bool added = false;
  std::optional<Reopened> reopened;
};
// The fields checked so that the stored file reads back; the plan made from
// the directory read now; the data, then the entry; the medium opened again;
// then the free figure and the place of the add stored in the DiskID sector.
DvhdAddOutcome AddDvhdFile(Session& session, const Talk& talk, const Reopen& reopen,
                           const DvhdAddFields& fields);

// --- Extracting and viewing -------------------------------------------------
// The data of a file for the extract dialog, after the extract checks; all
// blocks are tried, a failed one is logged and nothing is given then.
std::optional<std::vector<uint8_t>> ReadDvhdFile(Session& session, const Talk& talk,
                                                 const FileInfo& file);
// The viewer's lines: the file's first 64 KB in one transfer.
std::vector<std::string> ViewDvhdFile(Session& session, MessageLog& log,
                                      const FileInfo& file);

// What the extract dialog proposes: PIX for a picture (else BIN), and the
// file's name as ExportNameProposal trims it (UTF-8).
struct DvhdExportProposal {
  int format_index = 0;  // ExportFormat
  std::string name;
};
DvhdExportProposal ProposeDvhdExport(const FileInfo& file);

// The PC file an extraction writes: folder, name (UTF-8) and format.
std::string ExportPath(const std::string& folder, ExportFormat format,
                       const std::string& name, const FileInfo& file);
struct DvhdExportOutcome {
  bool closes = true;  // false: the folder is missing, the dialog stays open
  bool written = false;
  std::string path;
};
// "Speichern?" (as a replacement when something stands under the name),
// then the PC file in the format of `format_index`, and the box of its end.
// With `batch` (several files) the file is staged there and goes under its
// name with the batch's Commit (core/device/pc_files.h).
DvhdExportOutcome WriteDvhdExport(const Talk& talk, const std::string& folder,
                                  int format_index, const std::string& name,
                                  const FileInfo& file, const std::vector<uint8_t>& data,
                                  PcFileBatch* batch = nullptr);
// A file dragged out of the list: as BIN with its addresses in the name, into
// `folder`; the path written, or "" (the reason in the log).
std::string SaveDvhdFileAsBin(Session& session, MessageLog& log, const FileInfo& file,
                              const std::string& folder);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_DVHD_OPS_H_
