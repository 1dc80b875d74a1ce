/*
 * Prints a batch while it runs and sums it up at the end. Item lines, progress and summary go to
 * stderr; stdout carries either the results of the finished files or, with JSON chosen, one
 * document from Finish. Events supplies the callbacks for the run, and Finish must follow it,
 * since it prints the refusals still waiting and computes the exit code.
 */
#include "cli/batch_output.h"

#include <ostream>

#include "app/texts/batch_texts.h"
#include "app/texts/cli_texts.h"
#include "cli/terminal_text.h"
#include "core/formats/bin_pix.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

const char* KindName(BatchKind kind) {
  switch (kind) {
    case BatchKind::kAddDvhd:
      return "add-dvhd";
    case BatchKind::kAddCpm:
      return "add-cpm";
    case BatchKind::kExtractDvhd:
      return "extract-dvhd";
    case BatchKind::kSaveCpm:
      return "save-cpm";
    case BatchKind::kSaveView:
      return "save-view";
    case BatchKind::kMark:
      return "mark";
    case BatchKind::kUnmark:
      return "unmark";
  }
  return "";
}

const char* StatusName(ops::BatchStatus status) {
  switch (status) {
    case ops::BatchStatus::kDone:
      return "done";
    case ops::BatchStatus::kRefused:
      return "refused";
    case ops::BatchStatus::kDeclined:
      return "declined";
  }
  return "";
}

}  // namespace

const std::vector<std::string>& ExportFormatNames() {
  static const std::vector<std::string> kNames = {"bin", "hex", "z80", "pix", "png"};
  return kNames;
}

BatchPrinter::BatchPrinter(CliIo io, const GlobalOptions& global, BatchKind kind,
                           bool progress)
    : io_(io), json_(global.json), kind_(kind), progress_(progress) {}

std::string BatchPrinter::Line(BatchKind kind, const ops::BatchItem& item) {
  if (item.status != ops::BatchStatus::kDeclined) return ops::ItemLine(kind, item);
  // A declined item carries the question that was not answered with yes; only the one about
  // replacing a file has its own text.
  return BatchRefusedLine(item.name, item.declined == Question::kReplacesFile
                                         ? kReplaceNeedsYesText
                                         : kNotConfirmedText);
}

void BatchPrinter::ClearProgress() {
  if (progress_width_ == 0) return;
  // Overwrites the progress text with as many blanks as it had bytes and returns to the line's
  // start, so the next output leaves no remains of it.
  io_.err << "\r" << std::string(progress_width_, ' ') << "\r";
  progress_width_ = 0;
}

void BatchPrinter::Print(const ops::BatchItem& item) {
  ClearProgress();
  io_.err << TerminalLine(Line(kind_, item)) << "\n";
  // With JSON, stdout must hold nothing but the document, so item results are left out here.
  if (json_ || item.status != ops::BatchStatus::kDone) return;
  // stdout: what the one-file command prints for the file.
  const bool writes_pc_file =
      kind_ == BatchKind::kExtractDvhd || kind_ == BatchKind::kSaveCpm;
  if (writes_pc_file) {
    io_.out << TerminalLine(item.path) << "\n";
  } else if (!item.line.empty()) {
    io_.out << TerminalLine(item.line) << "\n";
  }
}

void BatchPrinter::PrintRefusedBefore(size_t index) {
  // Refusals wait in refused_ with the index of the item they precede, and must be in ascending
  // order, as the loop stops at the first larger one. With before values 0, 2, 2, index 0 prints
  // the first and index 2 the other two. refused_printed_ moves on, so none is printed twice.
  for (; refused_printed_ < refused_.size() && refused_[refused_printed_].before <= index;
       ++refused_printed_) {
    Print(refused_[refused_printed_].item);
  }
}

ops::BatchEvents BatchPrinter::Events(CliConfirmation& confirm) {
  confirm.set_quiet(true);
  ops::BatchEvents events;
  // The callbacks keep references to this printer and to confirm; both must outlive the batch.
  events.item_started = [this, &confirm](size_t index, const std::string&) {
    PrintRefusedBefore(index);
    confirm.NextItem();
  };
  events.item_done = [this](const ops::BatchItem& item, const ops::BatchProgress& p) {
    Print(item);
    // The item line is printed in any case; only the progress text is limited by the rate.
    if (!progress_ || !progress_rate_.Due()) return;
    const std::string text =
        BatchProgressText(kind_, p.files_done, p.files_total, p.bytes_done);
    io_.err << "\r" << text << std::flush;
    // Print has cleared the previous text, so only the new one needs to be remembered for the next
    // clearing.
    progress_width_ = text.size();
  };
  return events;
}

int BatchPrinter::Finish(ops::BatchOutcome& outcome) {
  // The largest index lets through every refusal still waiting, such as those after the last item.
  PrintRefusedBefore(SIZE_MAX);
  // Merged before the summary, the JSON and the exit code are taken from the outcome, so all three
  // count the refusals too.
  ops::MergeRefusals(outcome, refused_);
  ClearProgress();
  io_.err << ops::SummaryText(outcome) << "\n";
  if (json_) io_.out << EscapeJsonControls(BatchJson(outcome).dump(2)) << "\n";
  return outcome.all_done() ? 0 : 1;
}

nlohmann::json BatchJson(const ops::BatchOutcome& outcome) {
  nlohmann::json files = nlohmann::json::array();
  for (const ops::BatchItem& item : outcome.items) {
    nlohmann::json file = {{"name", item.name}, {"status", StatusName(item.status)}};
    if (!item.reason.empty()) file["reason"] = item.reason;
    // For declined items the text of the open question replaces any reason set above.
    if (item.status == ops::BatchStatus::kDeclined &&
        item.declined == Question::kReplacesFile) {
      file["reason"] = kReplaceNeedsYesText;
    } else if (item.status == ops::BatchStatus::kDeclined) {
      file["reason"] = kNotConfirmedText;
    }
    if (!item.path.empty()) file["path"] = item.path;
    if (!item.line.empty()) file["line"] = item.line;
    // An index outside the format table, such as a negative one, leaves the key out. The names'
    // order must match the format indices.
    if (item.format_index >= 0 && item.format_index < kExportFormats) {
      file["format"] = ExportFormatNames()[static_cast<size_t>(item.format_index)];
    }
    if (item.status == ops::BatchStatus::kDone) file["bytes"] = item.bytes;
    files.push_back(std::move(file));
  }
  return {{"kind", KindName(outcome.kind)}, {"files", std::move(files)},
          {"done", outcome.done()},         {"skipped", outcome.not_done()},
          {"bytes", outcome.bytes()},       {"summary", ops::SummaryText(outcome)}};
}

}  // namespace sektorix
