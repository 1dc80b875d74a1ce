/*
 * Maps the outcomes of single-sector transfers and of recognition to fixed German log lines; for a
 * failed read or write, SectorIoText appends the system's own cause.
 */
#include "app/texts/sector_texts.h"

#include "app/texts/system_texts.h"

namespace sektorix {
namespace {

std::string SectorIoLine(SectorIo io) {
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
    case SectorIo::kOk:
    case SectorIo::kAtEnd:
      break;
  }
  return "";
}

}  // namespace

std::string SectorIoText(SectorIo io, const IoResult& cause) {
  std::string line = SectorIoLine(io);
  // Both codes must be nonzero: without a native code the line stays in its short form even if
  // errno is set. Short transfers never get a cause.
  if ((io == SectorIo::kReadFailed || io == SectorIo::kWriteFailed) && cause.error != 0 &&
      cause.native != 0) {
    line += " (" + SystemErrorText(cause.error, cause.native) + ")";
  }
  return line;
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
  // The switch has no default, so a compiler can warn when a new note lacks a text.
  return "";
}

}  // namespace sektorix
