// The use cases of several files at once: adding PC files to the DVHD area
// or to a CP/M drive, extracting DVHD files, saving CP/M files chosen by
// name patterns, and setting or removing the deletion mark of several files.
// Each file runs through the one-file use case of app/ops/dvhd_ops.h or
// app/ops/cpm_ops.h, with its questions and refusals as usual; a file that is
// refused leaves the others alone (those before it stay done, those after it
// are still tried). The outcome names every file with what became of it and,
// when it was not done, why (the text of the box that refused it).
//
// A CP/M batch works on one directory image (CpmBatchVolume): every file is
// planned against it with the files before it, an add's data are written as
// it goes, and the directory sectors that changed are written once at the
// end, after all the data (CpmVolume::Commit). Its files are reported (the
// item_done events) after that write, since only then are they done.
//
// Usage (the command line):
//   ops::BatchEvents events;
//   events.item_started = [&](size_t, const std::string&) { confirm.NextItem(); };
//   events.item_done = [&](const ops::BatchItem& item, const ops::BatchProgress& p) {
//     print ops::ItemLine(BatchKind::kExtractDvhd, item); redraw the progress from p
//   };
//   ops::BatchOutcome o = ops::ExtractDvhdFiles(session, talk, rows, folder,
//                                               std::nullopt, events);
//   print ops::SummaryText(o);        // "12 Dateien extrahiert, 1 übersprungen"
//   return o.all_done() ? 0 : 1;
//
// Usage (the window, a drop of several files onto the DVHD list):
//   ops::BatchOutcome o = ops::AddDvhdFiles(session, talk, reopen, paths,
//       [&](const std::string& path, const ops::DvhdAddProposal& p) {
//         return accept_all ? std::optional(p.fields) : RunAddDialog(path, p);
//       }, events);
//   ShowSummaryBox(o);
#ifndef SEKTORIX_APP_OPS_BATCH_OPS_H_
#define SEKTORIX_APP_OPS_BATCH_OPS_H_

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ops/cpm_ops.h"
#include "app/ops/dvhd_ops.h"
#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/ops/viewer_ops.h"
#include "app/session.h"
#include "app/texts/batch_texts.h"

namespace sektorix::ops {

enum class BatchStatus : uint8_t {
  kDone,
  kRefused,   // a refusal or failure box (the reason), or no such file
  kDeclined,  // a question was answered No (or cancelled): nothing done
};

struct BatchItem {
  // The file as the user named it (UTF-8): the PC path of an add, the
  // running number or CP/M name of a file on the medium.
  std::string name;
  BatchStatus status = BatchStatus::kRefused;
  // kRefused: the text of the first refusal or failure box of this file, its
  // lines joined by blanks (UTF-8); or the refusal of the batch itself (no
  // file of that number or pattern, a PC name already written in this run).
  std::string reason;
  // kDeclined: the kind of the question answered No (kReplacesFile: an
  // existing PC file would have been replaced).
  Question declined = Question::kNone;
  // Extract and save: the PC file written (or, refused, the one that would
  // have been). Add: the list line of the new file (UTF-8) when done.
  std::string path;
  std::string line;
  // Extract: the format used (ExportFormat index: 0 BIN, 1 HEX, 2 Z80, 3 PIX).
  int format_index = -1;
  // The bytes moved: read from the PC file (add) or written to it (extract,
  // save); 0 for the marks.
  uint64_t bytes = 0;
};

// Where a batch is, after each file.
struct BatchProgress {
  size_t files_done = 0;  // files handled so far, refused ones included
  size_t files_total = 0;
  uint64_t bytes_done = 0;   // bytes moved so far
  uint64_t bytes_total = 0;  // known in advance (0 when not)
};

struct BatchEvents {
  // Before file `index` (from 0) is handled.
  std::function<void(size_t index, const std::string& name)> item_started;
  // After it: its outcome and the progress.
  std::function<void(const BatchItem& item, const BatchProgress& progress)> item_done;
};

struct BatchOutcome {
  BatchKind kind = BatchKind::kExtractDvhd;
  std::vector<BatchItem> items;  // in the order handled
  size_t done() const;
  size_t not_done() const;  // refused and declined
  uint64_t bytes() const;   // of the done items
  bool all_done() const { return not_done() == 0; }
  // After a batch that changed the medium: the last opening after a change
  // (DVHD), or the drive's last listing (CP/M).
  std::optional<OpenOutcome> reopened;
  std::optional<CpmListed> relisted;
};

// --- Adding ------------------------------------------------------------------
// The add dialog of one PC file: the fields to add it with (the proposal as
// it stands, or as the user changed it), or nullopt when the dialog was
// cancelled (the file is declined).
using EditDvhdAdd = std::function<std::optional<DvhdAddFields>(
    const std::string& path, const DvhdAddProposal& proposal)>;
// Each PC file in the order given: the area listed again and the refusals
// before the add dialog (RefuseDvhdAdd), the analysis (AnalyseDvhdAdd), the
// dialog (`edit`), the add (AddDvhdFile). A file the analysis refuses does
// not reach the dialog.
// Pictures from the PC become black and white by `dither`.
BatchOutcome AddDvhdFiles(Session& session, const Talk& talk, const Reopen& reopen,
                          const std::vector<std::string>& paths, const EditDvhdAdd& edit,
                          const BatchEvents& events = {},
                          Dither dither = Dither::kThreshold);

// The directory a CP/M batch works on, read once: the image of a listing
// made under the same lock, with nothing written since (the command line
// lists the drive and runs the batch, or reads its one file, in one
// opening), or read now when it may be older than the medium (nullopt
// listing: the window's list).
CpmVolume CpmBatchVolume(Session& session, MessageLog& log, int drive,
                         const CpmListed* listed = nullptr);

// Each PC file in the order given onto the volume's drive: the refusals of an
// add (RefuseCpmAdd) once, then each file made ready (PrepareCpmAdd, with
// `ask_name` for a name that needs the name dialog, or for every file with
// `always_ask_name`) and staged; the entries of all in one commit.
BatchOutcome AddCpmFiles(Session& session, const Talk& talk, CpmVolume& volume,
                         const std::vector<std::string>& paths,
                         const AskCpmName& ask_name, bool always_ask_name,
                         const BatchEvents& events = {});

// --- Extracting and saving ----------------------------------------------------
// Each row (found again on the medium by its key) read and written into
// `folder` under the extract dialog's proposed name, in `format_index`
// (ExportFormat), or each in the format the extract dialog proposes for it
// (PIX for a 32-block picture at 8000h, else BIN) when nullopt. A PC name
// this batch already wrote is not written again (refused; two files of the
// same name stay apart).
BatchOutcome ExtractDvhdFiles(Session& session, const Talk& talk,
                              const std::vector<DvhdRow>& rows, const std::string& folder,
                              std::optional<int> format_index,
                              const BatchEvents& events = {});

// Each row read for the viewer and its view written into `folder` under
// ViewFileName (app/ops/viewer_ops.h): the picture as PNG or the listing as
// text. A PC name this batch already wrote is not written again.
BatchOutcome SaveDvhdViews(Session& session, const Talk& talk,
                           const std::vector<DvhdRow>& rows, const std::string& folder,
                           ViewFileKind kind, const BatchEvents& events = {});
// The CP/M files' directory is read once, with the first file.
BatchOutcome SaveCpmViews(Session& session, const Talk& talk, int drive,
                          const std::vector<CpmRow>& rows, const std::string& folder,
                          ViewFileKind kind, const BatchEvents& events = {});

// Each row found again in the volume's image and saved into `folder` as it is
// (SaveCpmFileFrom with that folder; a PC name this batch already wrote is
// refused). The directory is not read again.
BatchOutcome SaveCpmFiles(const CpmVolume& volume, const Talk& talk,
                          const std::vector<CpmRow>& rows, const std::string& folder,
                          const BatchEvents& events = {});

// --- Marks --------------------------------------------------------------------
// Each row: the mark set (MarkDvhdFile) or removed (UnmarkDvhdFile); a file
// that already is as asked is refused with the reason.
BatchOutcome MarkDvhdFiles(Session& session, const Talk& talk, const Reopen& reopen,
                           const std::vector<DvhdRow>& rows, bool set,
                           const BatchEvents& events = {});
// The CP/M rows: the refusals of a change once, then each file's question
// and its change staged on the volume's image (an undelete revives what
// PlanCpmRevival allows); the sectors of all in one commit.
BatchOutcome MarkCpmFiles(Session& session, const Talk& talk, CpmVolume& volume,
                          const std::vector<CpmRow>& rows, bool set,
                          const BatchEvents& events = {});

// --- Choosing CP/M files by pattern --------------------------------------------
// What a batch picks by a pattern: files without the mark (to save them or
// to set the mark), or files with it (to remove the mark).
enum class CpmPick : uint8_t { kSave, kMark, kUnmark };
// An item a batch refused before it began (no file of that number, a pattern
// that picks nothing), and its place in the order the user named them: in
// front of the handled file number `before` (from 0).
struct Refusal {
  BatchItem item;
  size_t before = 0;
};
struct CpmSelection {
  // In the order of the patterns (the files of one pattern in list order),
  // each file once.
  std::vector<CpmRow> rows;
  // One item per pattern refused (not a valid pattern) or picking nothing
  // (the reason says which); these count as refused files of the batch.
  std::vector<Refusal> refused;
};
// The patterns of core/cpm/cpm_pattern.h (UTF-8 as typed, letter case
// ignored) against the listed drive. A file several patterns pick is chosen
// once, for the first. A pattern without wildcards names one file as the one-file
// commands do: kSave takes a file with the mark when no file without it carries the name;
// kMark of a file that only stands with the mark, and kUnmark of one that only stands
// without it, are refused with the reason.
CpmSelection SelectCpmFiles(const CpmListed& listed,
                            const std::vector<std::string>& patterns, CpmPick pick);

// The refusals a batch reports besides the items' own (a pattern that picks
// nothing): merged into the outcome, each where it was named.
void MergeRefusals(BatchOutcome& outcome, const std::vector<Refusal>& refused);

// The line of one item (BatchDoneLine, BatchRefusedLine or BatchDeclinedLine)
// and the summary of an outcome (BatchSummaryText).
std::string ItemLine(BatchKind kind, const BatchItem& item);
std::string SummaryText(const BatchOutcome& outcome);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_BATCH_OPS_H_
