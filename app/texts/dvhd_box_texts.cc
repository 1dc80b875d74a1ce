#include "app/texts/dvhd_box_texts.h"

#include <string_view>

#include "app/texts/system_texts.h"
#include "core/dvhd/add.h"
#include "core/util/text.h"

namespace sektorix {

namespace {

// "Datei 003 \"NAME\" belegt die Sektoren 1033 bis 1034."
std::string ConflictingFileText(const RunConflict& conflict) {
  const std::string other(conflict.name.begin(), conflict.name.end());
  std::string number = FormatUnsigned(conflict.number);
  if (number.size() < 3) number.insert(0, 3 - number.size(), '0');
  return "Datei " + number + " \"" + DisplayText(TrimInPlace(std::string_view(other))) +
         "\" belegt die Sektoren " + FormatUnsigned(conflict.first_shared) + " bis " +
         FormatUnsigned(conflict.last_shared) + ".";
}

}  // namespace

std::string RunConflictText(const RunConflict& conflict) {
  return "Die Sektoren der Datei sind neu belegt: " + ConflictingFileText(conflict) +
         " Wiederherstellen nicht möglich, es wird nichts geschrieben.";
}

std::string AddRunConflictText(const RunConflict& conflict) {
  return "Der Platz hinter der letzten Datei ist belegt: " +
         ConflictingFileText(conflict) +
         " Hinzufügen nicht möglich, es wird nichts geschrieben.";
}

std::string ExtractRefusalText(ExtractCheck check) {
  switch (check) {
    case ExtractCheck::kOk:
      return "";
    case ExtractCheck::kTooManyBlocks:
      return "Die Datei belegt mehr als 128 Blöcke (64 KB) und kann nicht extrahiert "
             "werden.";
    case ExtractCheck::kEndBeforeLoad:
      return "Die Endadresse liegt vor der Anfangsadresse: keine Daten zum Extrahieren.";
    case ExtractCheck::kDataBeyondBlocks:
      return "Der Adressbereich ist größer als die gespeicherten Blöcke, der Eintrag ist "
             "beschädigt.";
  }
  return "";
}

std::string SameNameQuestion(const std::string& name) {
  return "Datei mit diesem Namen ist schon vorhanden: " + name +
         "\r\n\r\nTrotzdem hinzufügen?";
}

std::string ReadErrorText(ReadError error, const std::string& path, int os_error) {
  switch (error) {
    case ReadError::kOk:
      return "";
    case ReadError::kCannotOpen:
      return os_error == 0 ? path : path + "\r\n" + SystemErrorText(os_error);
    case ReadError::kTooLong:
      return "Datei zu lang (max.64k)";
    case ReadError::kReadError:
      return os_error == 0 ? "Lesefehler" : "Lesefehler: " + SystemErrorText(os_error);
    case ReadError::kNotHeadersave:
      return "Keine (korrekte) Headersave-Datei";
    case ReadError::kEmpty:
      return "Die Datei enthält keine Daten und kann nicht hinzugefügt werden.";
  }
  return "";
}

std::string PixSizeText(uint64_t size) {
  return "Soll: 16384 Bytes\rIst:  " + FormatUnsigned(size) +
         " Bytes\rWahrscheinlich kein HiRes-Bild oder beschädigt.\r\r"
         "Kann nicht als PIX geladen werden!";
}

std::string EndBeforeLoadText(uint16_t load, uint16_t end) {
  return "Die Endadresse " + FormatHex(end, 4) + " liegt vor der Anfangsadresse " +
         FormatHex(load, 4) +
         "; so könnte die Datei nicht wieder gelesen werden. Die Datei wird nicht "
         "hinzugefügt.";
}

// Needs end >= load, since the unsigned difference would otherwise wrap; EndBeforeLoadText words
// that other case. The end address belongs to the range, hence the + 1: 2000 to 23FF are 1024
// bytes. One stored block holds 512 bytes and would be too small for it.
std::string RangeBeyondBlocksText(uint16_t load, uint16_t end, uint64_t data_length) {
  return "Der Adressbereich " + FormatHex(load, 4) + "-" + FormatHex(end, 4) + " (" +
         FormatUnsigned(uint32_t{end} - load + 1u) + " Bytes) ist größer als die " +
         FormatUnsigned(BlocksFor(data_length)) + " gespeicherten Blöcke (" +
         FormatUnsigned(uint64_t{BlocksFor(data_length)} * 512) +
         " Bytes); so könnte die Datei nicht wieder gelesen werden. Die Datei wird nicht "
         "hinzugefügt.";
}

}  // namespace sektorix
