/*
 * Formats the CP/M file list and words the messages about CP/M files and drives. Two encodings
 * meet here: the list's heading and lines are Windows-1252, with the file keys put in as they are,
 * while the messages are UTF-8 and convert names from the medium first. The functions that word a
 * status return an empty string for success, so a caller can take an empty text as nothing to
 * report. Texts needed in several places, such as an invalid or existing name, come from shared
 * constants and thus read the same everywhere.
 */
#include "app/texts/cpm_texts.h"

#include <cstdio>

#include "app/texts/system_texts.h"
#include "app/texts/window_texts.h"
#include "core/util/text.h"

namespace sektorix {

// The constant is UTF-8 and must be converted to match the list's lines, which carry the key's
// bytes unconverted.
std::string CpmListHeader() { return Utf8ToCp1252(kCpmPageHeading); }

std::string CpmListLine(int number, const CpmFileGroup& group) {
  // Large enough for the longest piece below: " ab Block " (10), 20 digits, " : " (3), 20 digits
  // and the closing zero make 54 bytes with a 64-bit long.
  char buffer[64];
  // A star marks files of a user other than 0. Both forms are six characters wide up to number
  // 999, so the names stay in one column: "007   " and "007 * ".
  std::snprintf(buffer, sizeof buffer, group.user == 0 ? "%03d   " : "%03d * ", number);
  std::string line = buffer;
  line += group.Key();
  // The casts in these calls are required: snprintf cannot check its arguments, and each must have
  // exactly the type that %lu names.
  std::snprintf(buffer, sizeof buffer, "%8lu",
                static_cast<unsigned long>(group.size()));  // NOLINT(runtime/int)
  line += buffer;
  line += std::string(11, ' ');
  std::snprintf(buffer, sizeof buffer, " ab Block %3lu : %3lu",
                static_cast<unsigned long>(group.first_block),  // NOLINT(runtime/int)
                static_cast<unsigned long>(group.records));     // NOLINT(runtime/int)
  line += buffer;
  return line;
}

// Uses the number the row carries, whereas CpmListLines numbers by position.
std::string CpmListLine(const CpmRow& row) {
  return CpmListLine(static_cast<int>(row.number), row.group);
}

std::string CpmUnformattedListLine(char drive_letter) {
  return Utf8ToCp1252("Laufwerk " + std::string(1, drive_letter) +
                      ": nicht formatiert (Datenträger > Löschen > CP/M-Bereich)");
}

std::vector<std::string> CpmListLines(const std::vector<CpmFileGroup>& groups) {
  std::vector<std::string> lines;
  lines.reserve(groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    // Positions start at 0, the numbers shown at 1: the first group becomes "001".
    lines.push_back(CpmListLine(static_cast<int>(i + 1), groups[i]));
  }
  return lines;
}

std::string CpmSummaryText(const CpmSummary& s) {
  // Three numbers of up to 20 digits, 11 characters between them and the closing zero need 72
  // bytes.
  char buffer[80];
  // The tabs separate the columns, and the widths align the numbers to the right: 8, 120 and 5
  // give "  8 MB", " 120 kB" and "  5".
  std::snprintf(buffer, sizeof buffer, "%3lu MB\t   %4lu kB\t%3lu",
                static_cast<unsigned long>(s.capacity_mb),  // NOLINT(runtime/int)
                static_cast<unsigned long>(s.used_kb),      // NOLINT(runtime/int)
                static_cast<unsigned long>(s.files));       // NOLINT(runtime/int)
  return buffer;
}

std::string CpmSummaryLine(const CpmDriveLayout& drive, const CpmDirectory& dir) {
  return CpmSummaryText(CpmSummaryOf(drive, dir));
}

std::string CpmBadKeyText() { return "Dateiname nicht korrekt (Länge)"; }

// One text for marking, restoring and renaming alike. The reasons against restoring name the
// obstacle first and then say that it is not possible, so that the user knows the file stays
// deleted.
std::string CpmActionText(CpmActionStatus status) {
  switch (status) {
    case CpmActionStatus::kDone:
      return "";
    case CpmActionStatus::kGroupChanged:
      return "Eintrag nicht gefunden";
    case CpmActionStatus::kAlreadyMarked:
      return "Datei ist bereits als gelöscht markiert.";
    case CpmActionStatus::kNotMarked:
      return "Datei ist nicht als gelöscht markiert.";
    case CpmActionStatus::kLiveFileExists:
      return "Datei dieses Namens vorhanden, Wiederherstellen nicht möglich.";
    case CpmActionStatus::kBlocksInUse:
      return "Blöcke der Datei neu belegt, Wiederherstellen nicht möglich.";
    case CpmActionStatus::kNoFirstExtent:
      return "Der Anfang der Datei fehlt (kein Eintrag für ihr erstes Extent), "
             "Wiederherstellen nicht möglich.";
    case CpmActionStatus::kSeveralVersions:
      return "Mehrere gelöschte Dateien dieses Namens, welche gemeint ist, ist nicht "
             "eindeutig; Wiederherstellen nicht möglich.";
    case CpmActionStatus::kBlocksMissing:
      return "Die Einträge nennen zu wenige Blöcke für die Länge der Datei, "
             "Wiederherstellen nicht möglich.";
    case CpmActionStatus::kBlockTwice:
      return "Ein Block steht zweimal in den Einträgen der Datei, Wiederherstellen nicht "
             "möglich.";
    case CpmActionStatus::kBlockOutside:
      return "Eine Blocknummer der Datei liegt außerhalb des Laufwerks, Wiederherstellen "
             "nicht möglich.";
    case CpmActionStatus::kRcTooHigh:
      return "Ein Eintrag der Datei nennt mehr als 128 Records, Wiederherstellen nicht "
             "möglich.";
    case CpmActionStatus::kBadName:
      return kCpmNameInvalidText;
    case CpmActionStatus::kNameExists:
      return kCpmNameExistsText;
  }
  // Reached only by a value outside the enum; it reads like success to a caller that tests for an
  // empty text.
  return "";
}

// `kept` governs both verbs, `revived` only its own noun: 1 and 2 give "1 Eintrag
// wiederhergestellt; 2 weitere Einträge gehören ... und bleiben gelöscht." The second half is
// always written, so the line makes sense only when at least one entry was kept.
std::string CpmKeptMarkedLine(const std::string& display_name, size_t revived,
                              size_t kept) {
  const std::string n = FormatUnsigned(revived);
  const std::string k = FormatUnsigned(kept);
  return display_name + ": " + n + (revived == 1 ? " Eintrag" : " Einträge") +
         " wiederhergestellt; " + k +
         (kept == 1 ? " weiterer Eintrag gehört" : " weitere Einträge gehören") +
         " zu einer älteren gelöschten Datei gleichen Namens und " +
         (kept == 1 ? "bleibt" : "bleiben") + " gelöscht.";
}

namespace {

// The common first sentence of the two refusals below, which differ in how they tell the user to
// format: by menu or by command.
std::string UnformattedSentence(char drive_letter) {
  return "Laufwerk " + std::string(1, drive_letter) +
         ": ist nicht formatiert: sein Inhaltsverzeichnis hat weder einen gültigen noch "
         "einen freien Eintrag.";
}

}  // namespace

// The hint stands on its own line and warns that formatting erases all three CP/M drives, not just
// the one named.
std::string CpmUnformattedRefusal(char drive_letter) {
  return UnformattedSentence(drive_letter) +
         "\r\nFormatieren: Menü „Datenträger“ > „Löschen“ > „CP/M-Bereich“ (löscht alle "
         "drei CP/M-Laufwerke).";
}

// `medium` goes into the command unchanged and unquoted, so the user sees it just as the caller
// passed it.
std::string CpmUnformattedCommandText(char drive_letter, const std::string& medium) {
  return UnformattedSentence(drive_letter) + " Formatieren mit: sektorix-cli erase " +
         medium + " cpm --yes (löscht alle drei CP/M-Laufwerke).";
}

// State 1 means that the name exists, 2 that the original name is too long; any other value, 0
// included, gives no message.
std::string CpmNameMessageText(int message_state) {
  if (message_state == 1) return kCpmNameExistsText;
  if (message_state == 2) return CpmNameTooLongText();
  return "";
}

std::string CpmNameTooLongText() { return "Originalname zu lang, ändern."; }

std::string CpmNameProblemText(CpmNameProblem problem) {
  switch (problem) {
    case CpmNameProblem::kNone:
      return "";
    case CpmNameProblem::kInvalid:
      return kCpmNameInvalidText;
    case CpmNameProblem::kExists:
      return kCpmNameExistsText;
  }
  return "";
}

std::string CpmAddText(CpmAddStatus status) {
  switch (status) {
    case CpmAddStatus::kOk:
      return "";
    case CpmAddStatus::kTooLong:
      return "Ausgewählte Datei zu lang (max. 64k)";
    case CpmAddStatus::kEmpty:
      return "Ausgewählte Datei ungültig (Länge 0)";
    case CpmAddStatus::kBadName:
      return kCpmNameInvalidText;
    case CpmAddStatus::kDirectoryFull:
      return "Inhaltsverzeichnis voll, keine weitere Datei möglich.";
    case CpmAddStatus::kDriveFull:
      return "Laufwerk voll, kein Platz für die Datei.";
    case CpmAddStatus::kNameExists:
      return kCpmNameExistsText;
    case CpmAddStatus::kUnformatted:
      return "Das Laufwerk ist nicht formatiert; die Datei wurde nicht hinzugefügt.";
  }
  return "";
}

// Tells damaged directory entries apart from a failed read: the first two faults lie in the block
// numbers, the last in reading the medium.
std::string CpmReadText(CpmReadStatus status) {
  switch (status) {
    case CpmReadStatus::kOk:
      return "";
    case CpmReadStatus::kGroupChanged:
      return "Eintrag nicht gefunden";
    case CpmReadStatus::kBlockOutsideDrive:
      return "Verzeichniseintrag fehlerhaft: Blocknummer außerhalb des Laufwerks.";
    case CpmReadStatus::kMissingBlocks:
      return "Verzeichniseintrag fehlerhaft: Datei hat zu wenige Blöcke.";
    case CpmReadStatus::kIoError:
      return "Lesefehler beim Lesen der Datei.";
  }
  return "";
}

std::string CpmPatternText(CpmPatternError error, std::string_view text) {
  // Control bytes become points, one for one, before the conversion to UTF-8, so the message stays
  // on one line. A pattern of A, 0x1B, B is shown as "A.B". The cast keeps bytes from 0x80 up from
  // counting as negative where char is signed.
  std::string shown;
  for (char c : text) {
    const auto b = static_cast<uint8_t>(c);
    shown.push_back(b < 0x20 || b == 0x7F ? '.' : c);
  }
  // Built for every error, though the cases for no error and for an empty pattern do not use it.
  const std::string quoted = "\"" + Cp1252ToUtf8(shown) + "\"";
  switch (error) {
    case CpmPatternError::kOk:
      return "";
    case CpmPatternError::kEmpty:
      return "Kein Dateiname angegeben.";
    case CpmPatternError::kNameTooLong:
      return "Dateiname " + quoted + ": Name länger als 8 Zeichen.";
    case CpmPatternError::kTypeTooLong:
      return "Dateiname " + quoted + ": Typ länger als 3 Zeichen.";
    case CpmPatternError::kTwoPoints:
      return "Dateiname " + quoted + ": mehr als ein Punkt.";
    case CpmPatternError::kAfterStar:
      return "Dateiname " + quoted + ": nach * darf in Name oder Typ nichts folgen.";
    case CpmPatternError::kBadCharacter:
      return "Dateiname " + quoted + ": unzulässiges Zeichen.";
  }
  return "";
}

std::string CpmDirectoryUnreadableRefusal(char drive_letter) {
  return "Das Inhaltsverzeichnis von Laufwerk " + std::string(1, drive_letter) +
         ": kann nicht gelesen werden; es wird nichts geschrieben.";
}

std::string CpmDirectoryNotWritten(char drive_letter) {
  return "Das Inhaltsverzeichnis von Laufwerk " + std::string(1, drive_letter) +
         ": konnte nicht geschrieben werden.";
}

std::string CpmPcFileUnreadable(const std::string& path, int os_error) {
  const std::string text = "Die Datei kann nicht gelesen werden: " + path;
  // An os_error of 0 means that there is no system reason to add; otherwise its text follows on a
  // second line.
  return os_error == 0 ? text : text + "\r\n" + SystemErrorText(os_error);
}

std::string CpmAddQuestion(const std::string& name11, char drive_letter) {
  // The name comes in the medium's encoding and is converted here; blanks that pad it stay in the
  // question.
  return Cp1252ToUtf8(name11) + "\r\n\r\nablegen auf Laufwerk " +
         std::string(1, drive_letter) + ":?";
}

std::string ReplaceFileQuestion(const std::string& path) {
  return "Datei schon vorhanden, überschreiben?\r\n\r\n" + path +
         "\r\n\r'NEIN' ermöglicht neue Auswahl.";
}

std::string BytesWrittenText(uint64_t bytes) {
  return FormatUnsigned(bytes) + " Bytes geschrieben.";
}

std::string CpmRenameCaption(const std::string& key_text) {
  // The conversion comes last, so that CpmDisplayName still gets the key with one byte per
  // character.
  return "Umbenennen: '" + Cp1252ToUtf8(CpmDisplayName(key_text)) + "'";
}

}  // namespace sektorix
