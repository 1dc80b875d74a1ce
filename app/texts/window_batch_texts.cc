/*
 * Words the prompts, progress and closing summary of actions on several files. Files supplies the
 * singular or plural for the export prompt and the mark question.
 */
#include "app/texts/window_batch_texts.h"

namespace sektorix {
namespace {

std::string Files(size_t n) {
  return std::to_string(n) + (n == 1 ? " Datei" : " Dateien");
}

}  // namespace

std::string BatchPositionText(size_t index, size_t total) {
  // The index counts from 0: index 0 of 3 reads "Datei 1 von 3".
  return "Datei " + std::to_string(index + 1) + " von " + std::to_string(total);
}

std::string BatchExportPrompt(size_t files) {
  return Files(files) + " extrahieren nach:";
}

std::string BatchMarkQuestion(size_t files, bool set) {
  return "Für " + Files(files) + " die Löschmarkierung " +
         (set ? "setzen?" : "entfernen?");
}

std::string BatchSummaryBoxText(const std::string& summary,
                                const std::vector<std::string>& not_done_lines,
                                const std::vector<std::string>& done_lines) {
  std::string text = summary;
  // Together with the break before each line this leaves one blank line under the summary.
  if (!not_done_lines.empty() || !done_lines.empty()) text += "\r\n";
  for (const std::string& line : not_done_lines) text += "\r\n" + line;
  // Only the done lines are capped; every line not done is shown. Three lines above the limit end
  // in "... und 3 weitere".
  for (size_t i = 0; i < done_lines.size() && i < kBatchSummaryMaxDone; ++i) {
    text += "\r\n" + done_lines[i];
  }
  if (done_lines.size() > kBatchSummaryMaxDone) {
    text += "\r\n... und " + std::to_string(done_lines.size() - kBatchSummaryMaxDone) +
            " weitere";
  }
  return text;
}

}  // namespace sektorix
