/*
 * Maps the outcomes of sector transfers and of recognition to log lines; an empty string means
 * there is nothing to log.
 */
#include "app/texts/sector_texts.h"

namespace sektorix {

std::string SectorIoText(SectorIo io) {
  switch (io) {
    case SectorIo::kNoSector:
      return "Kann Sektor nicht setzen";
    case SectorIo::kReadFailed:
      return "Kann Sektor nicht lesen";
    case SectorIo::kShortRead:
      return "Falsche Byteanzahl gelesen";
    case SectorIo::kWriteFailed:
      return "Kann Sektor nicht schreiben";
    case SectorIo::kShortWrite:
      return "Scheibfehler";
    // Listed instead of a default, so that compilers can warn when a new enumerator has no text.
    case SectorIo::kOk:
    case SectorIo::kAtEnd:
      break;
  }
  return "";
}

std::string RecognitionNoteText(RecognitionNote note) {
  switch (note) {
    case RecognitionNote::kCannotSetSector:
      return "Kann Sektor nicht setzen";
    case RecognitionNote::kCannotReadSector:
      return "Kann Sektor nicht lesen";
    case RecognitionNote::kSearchReadError:
      return "Lesefehler beim Suchen, die Sektoren werden einzeln gelesen";
  }
  // Reached only by a value outside the enumerators.
  return "";
}

}  // namespace sektorix
