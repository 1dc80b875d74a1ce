/*
 * Puts a batch's kind, counts, names and paths into German sentences and keeps nothing between
 * calls. The kind picks the wording twice: as an activity for the running progress, and as a
 * finished state for the line of a single file. The closing summary reuses that finished state
 * where it fits after a file count, and has its own wording for the two mark kinds.
 */
#include "app/texts/batch_texts.h"

namespace sektorix {
namespace {

// "Extrahieren" and the like: the activity, for the progress.
std::string_view ActivityText(BatchKind kind) {
  switch (kind) {
    case BatchKind::kAddDvhd:
    case BatchKind::kAddCpm:
      return "Hinzufügen";
    case BatchKind::kExtractDvhd:
      return "Extrahieren";
    case BatchKind::kSaveCpm:
    case BatchKind::kSaveView:
      return "Speichern";
    case BatchKind::kMark:
      return "Löschmarkierung setzen";
    case BatchKind::kUnmark:
      return "Löschmarkierung entfernen";
  }
  // Without a default case a compiler can warn about a kind that has no text yet; this return
  // serves values outside the enum.
  return "";
}

// Zero takes the plural too: 0 gives "0 Dateien", 1 gives "1 Datei".
std::string Files(size_t count) {
  return std::to_string(count) + (count == 1 ? " Datei" : " Dateien");
}

}  // namespace

std::string_view BatchDoneText(BatchKind kind) {
  switch (kind) {
    case BatchKind::kAddDvhd:
    case BatchKind::kAddCpm:
      return "hinzugefügt";
    case BatchKind::kExtractDvhd:
      return "extrahiert";
    case BatchKind::kSaveCpm:
    case BatchKind::kSaveView:
      return "gespeichert";
    case BatchKind::kMark:
      return "Löschmarkierung gesetzt";
    case BatchKind::kUnmark:
      return "Löschmarkierung entfernt";
  }
  return "";
}

std::string BatchDoneLine(BatchKind kind, const std::string& name,
                          const std::string& path) {
  std::string line = name + ": " + std::string(BatchDoneText(kind));
  // An empty path means that no PC file was written, so the arrow is left out with it.
  if (!path.empty()) line += " -> " + path;
  return line;
}

std::string BatchRefusedLine(const std::string& name, const std::string& reason) {
  return name + ": übersprungen: " + reason;
}

std::string BatchDeclinedLine(const std::string& name) {
  return name + ": übersprungen (nicht bestätigt)";
}

std::string BatchSummaryText(BatchKind kind, size_t done, size_t not_done) {
  std::string text;
  // The done texts of the mark kinds are phrases with their own noun and would not follow a count:
  // "3 Dateien Löschmarkierung gesetzt". They get whole sentences here, such as "3 Dateien
  // wiederhergestellt" for kUnmark.
  switch (kind) {
    case BatchKind::kMark:
      text = Files(done) + " mit Löschmarkierung versehen";
      break;
    case BatchKind::kUnmark:
      text = Files(done) + " wiederhergestellt";
      break;
    default:
      text = Files(done) + " " + std::string(BatchDoneText(kind));
      break;
  }
  if (not_done > 0) text += ", " + std::to_string(not_done) + " übersprungen";
  return text;
}

std::string BatchProgressText(BatchKind kind, size_t files_done, size_t files_total,
                              uint64_t bytes_done) {
  std::string text = std::string(ActivityText(kind)) + ": " + std::to_string(files_done) +
                     " / " + std::to_string(files_total) + " Dateien";
  // Marking shows files only; `bytes_done` is ignored for these two kinds.
  if (kind != BatchKind::kMark && kind != BatchKind::kUnmark) {
    text += ", " + std::to_string(bytes_done) + " Bytes";
  }
  return text;
}

std::string NoDvhdFileText(const std::string& number) {
  return "Keine Datei mit der Nummer " + number + " im DVHD-Bereich.";
}

std::string NoCpmFileText(const std::string& pattern, char drive_letter) {
  return "Keine Datei " + pattern + " auf Laufwerk " + std::string(1, drive_letter) +
         ":.";
}

std::string_view FileViewText(FileView view) {
  switch (view) {
    case FileView::kHex:
      return "Hex";
    case FileView::kZ80:
      return "Z80-Code";
    case FileView::kText:
      return "Text";
    case FileView::kBasic:
      return "BASIC";
    case FileView::kPicture:
      return "Bild";
  }
  return "";
}

}  // namespace sektorix
