// The window's texts around its batches: the lists' context menu, the
// "Alle übernehmen" choice of a drop of several files, the format choice of
// an extraction of several files, the one question before the marks of
// several files and the summary box at a batch's end. UTF-8. The lines of
// the files and the summary line are those of app/texts/batch_texts.h.
#ifndef SEKTORIX_APP_TEXTS_WINDOW_BATCH_TEXTS_H_
#define SEKTORIX_APP_TEXTS_WINDOW_BATCH_TEXTS_H_

#include <cstddef>
#include <string>
#include <vector>

namespace sektorix {

// The context menu's items.
inline constexpr char kContextView[] = "Anzeigen";
inline constexpr char kContextExtract[] = "Extrahieren...";  // DVHD list
inline constexpr char kContextSave[] = "Speichern...";       // CP/M list
inline constexpr char kContextMark[] = "Löschen (Markierung setzen)";
inline constexpr char kContextUnmark[] = "Wiederherstellen";
inline constexpr char kContextRename[] = "Umbenennen...";
inline constexpr char kContextExtractAll[] = "Alle extrahieren...";

// The button of the add dialog and the add question during a drop of
// several files: this file as proposed, and every further one whose
// proposal needs no question.
inline constexpr char kAcceptAll[] = "Alle übernehmen";
// "Datei 2 von 5": where the add dialog of a drop of several files is.
std::string BatchPositionText(size_t index, size_t total);

// The format choice of an extraction of several DVHD files: first "wie
// vorgeschlagen" (each file in the format the extract dialog proposes for
// it), then the four formats.
inline constexpr char kAsProposed[] = "wie vorgeschlagen";
inline constexpr char kBatchExportCaption[] = "Extrahieren ...";
// "3 Dateien extrahieren nach:" above the folder.
std::string BatchExportPrompt(size_t files);
// The folder chooser of the save of several CP/M files.
inline constexpr char kBatchSaveFolderPrompt[] =
    "Verzeichnis zur Ablage der zu speichernden Dateien:";

// The label of the file viewer's view choice.
inline constexpr char kViewChoiceLabel[] = "Ansicht:";

// The one question before the marks of several files ("Für 3 Dateien die
// Löschmarkierung setzen?"), under the captions of the one-file question.
std::string BatchMarkQuestion(size_t files, bool set);

// The summary box at a batch's end: the summary line, then the lines of the
// files not done (every one, with its reason), then those of the files done
// (at most kBatchSummaryMaxDone, then "... und 12 weitere"). Its caption
// names the batch.
inline constexpr char kBatchAddCaption[] = "Hinzufügen ...";
inline constexpr char kBatchExtractCaption[] = "Extrahieren ...";
inline constexpr char kBatchSaveCaption[] = "Speichern ...";
inline constexpr char kBatchMarkCaption[] = "Löschmarkierung";
inline constexpr size_t kBatchSummaryMaxDone = 20;
std::string BatchSummaryBoxText(const std::string& summary,
                                const std::vector<std::string>& not_done_lines,
                                const std::vector<std::string>& done_lines);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_WINDOW_BATCH_TEXTS_H_
