// The texts of the batches (app/ops/batch_ops.h) and of the viewer's view
// choice: the line of one file's outcome, the summary at the end, the
// progress text and the refusals a batch makes itself. UTF-8.
//
// Usage:
//   BatchDoneLine(BatchKind::kExtractDvhd, "001", path)  // "001: extrahiert -> PATH"
//   BatchSummaryText(BatchKind::kExtractDvhd, 12, 1)     // "12 Dateien extrahiert, 1
//   übersprungen" BatchProgressText(BatchKind::kExtractDvhd, 3, 12, 4096)
//                                     // "Extrahieren: 3 / 12 Dateien, 4096 Bytes"
#ifndef SEKTORIX_APP_TEXTS_BATCH_TEXTS_H_
#define SEKTORIX_APP_TEXTS_BATCH_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/viewer/view_choice.h"

namespace sektorix {

// What a batch does to each of its files.
enum class BatchKind : uint8_t {
  kAddDvhd,      // PC files into the DVHD area
  kAddCpm,       // PC files onto a CP/M drive
  kExtractDvhd,  // DVHD files into PC files
  kSaveCpm,      // CP/M files into PC files
  kSaveView,     // files' views into PC files (PNG, text)
  kMark,         // the deletion mark set (DVHD or CP/M)
  kUnmark,       // the deletion mark removed (DVHD or CP/M)
};

// What became of a done file: "hinzugefügt", "extrahiert", "gespeichert",
// "Löschmarkierung gesetzt", "Löschmarkierung entfernt".
std::string_view BatchDoneText(BatchKind kind);
// One file's line: "NAME: <done text>", with " -> PATH" when a PC file was
// written (`path` not empty).
std::string BatchDoneLine(BatchKind kind, const std::string& name,
                          const std::string& path);
// "NAME: übersprungen: REASON" (a refusal or failure).
std::string BatchRefusedLine(const std::string& name, const std::string& reason);
// "NAME: übersprungen (nicht bestätigt)" (a question answered No).
std::string BatchDeclinedLine(const std::string& name);
// "12 Dateien extrahiert, 1 übersprungen": ", 0 übersprungen" is left out,
// one file is "1 Datei".
std::string BatchSummaryText(BatchKind kind, size_t done, size_t not_done);
// The progress: "Extrahieren: 3 / 12 Dateien, 4096 Bytes".
std::string BatchProgressText(BatchKind kind, size_t files_done, size_t files_total,
                              uint64_t bytes_done);

// The refusals the batches make themselves.
// "Keine Datei mit der Nummer NR im DVHD-Bereich."
std::string NoDvhdFileText(const std::string& number);
// "Keine Datei PATTERN auf Laufwerk C:."
std::string NoCpmFileText(const std::string& pattern, char drive_letter);
// A PC name this run wrote already (two files of one name on the medium).
inline constexpr char kAlreadyWrittenInBatch[] =
    "Eine Datei dieses Namens wurde in diesem Durchgang schon geschrieben; sie wird "
    "nicht ersetzt.";
// A file whose use case ended without saying why.
inline constexpr char kBatchNotDoneText[] = "nicht ausgeführt";
// A PC file whose name gives no CP/M name (and no name dialog may ask).
inline constexpr char kNoCpmNameFromFileText[] =
    "Aus dem Dateinamen lässt sich kein CP/M-Name bilden.";
inline constexpr char kAlreadyMarkedText[] = "Die Datei trägt schon die Löschmarkierung.";
inline constexpr char kNotMarkedText[] = "Die Datei trägt keine Löschmarkierung.";

// The viewer's view choice: "Hex", "Z80-Code", "Text".
std::string_view FileViewText(FileView view);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_BATCH_TEXTS_H_
