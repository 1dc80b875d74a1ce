// What a batch command prints: one line per file on stderr with its outcome
// (a refusal with its reason), on a terminal a progress line below them
// (files done of files, bytes), on stdout what each done file gave (the PC
// file written, the list line of a file added), and at the end the summary
// line on stderr ("12 Dateien extrahiert, 1 übersprungen"). With --json,
// stdout holds one document made from the outcome instead.
//
// Usage:
//   BatchPrinter print(io, global, BatchKind::kExtractDvhd, StandardErrorIsTerminal());
//   print.Refused(selection.refused);       // patterns or numbers that named nothing
//   ops::BatchOutcome o = ops::ExtractDvhdFiles(..., print.Events(run.confirm()));
//   return print.Finish(o);
#ifndef SEKTORIX_CLI_BATCH_OUTPUT_H_
#define SEKTORIX_CLI_BATCH_OUTPUT_H_

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ops/batch_ops.h"
#include "cli/cli_confirmation.h"
#include "cli/options.h"
#include "cli/progress_line.h"

namespace sektorix {

// The command line's names of the ExportFormat values, in their order
// (extract --format, a batch's JSON).
const std::vector<std::string>& ExportFormatNames();

class BatchPrinter {
 public:
  BatchPrinter(CliIo io, const GlobalOptions& global, BatchKind kind, bool progress);
  BatchPrinter(const BatchPrinter&) = delete;
  BatchPrinter& operator=(const BatchPrinter&) = delete;

  // Items the batch refused before it began (no such number or pattern):
  // each is printed where it was named, before the file it stands in front
  // of begins.
  void Refused(std::vector<ops::Refusal> refused) { refused_ = std::move(refused); }
  // The events of the batch: --yes answers each file's questions once
  // (NextItem), and each file's line is printed as it ends. `confirm` is
  // made quiet: the boxes are not printed, the lines say what happened.
  ops::BatchEvents Events(CliConfirmation& confirm);
  // The summary (and the JSON document); exit status 0 when every file was
  // done, 1 otherwise. The refusals are merged into the outcome's items.
  int Finish(ops::BatchOutcome& outcome);

  // The line of one file as the command line prints it: a question answered
  // No is a refusal for want of --yes.
  static std::string Line(BatchKind kind, const ops::BatchItem& item);

 private:
  void Print(const ops::BatchItem& item);
  // The refusals that stand in front of handled file `index` (all: SIZE_MAX).
  void PrintRefusedBefore(size_t index);
  void ClearProgress();

  CliIo io_;
  bool json_;
  BatchKind kind_;
  bool progress_;
  size_t progress_width_ = 0;
  UpdateRate progress_rate_;
  std::vector<ops::Refusal> refused_;
  size_t refused_printed_ = 0;
};

// The --json document of a batch: its kind (add-dvhd, add-cpm, extract-dvhd,
// save-cpm, mark, unmark), each file (name,
// status "done", "refused" or "declined", reason, path, format, bytes), the
// counts and the summary line.
nlohmann::json BatchJson(const ops::BatchOutcome& outcome);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_BATCH_OUTPUT_H_
