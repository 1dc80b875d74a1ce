// The program's German texts, built from the outcomes of core and of the
// flows: message box texts, log lines, status texts and list lines. Every
// text here is UTF-8; bytes from the medium (names, list lines) are
// Windows-1252 and converted where they enter a text.
#ifndef SEKTORIX_APP_TEXTS_SECTOR_TEXTS_H_
#define SEKTORIX_APP_TEXTS_SECTOR_TEXTS_H_

#include <string>

#include "core/medium/recognize.h"
#include "core/medium/sector_io.h"

namespace sektorix {

// The log line of a single-sector transfer that went wrong ("" for kOk and
// for a read at the end of the medium, which is not logged). Where the
// failed transfer (`cause`) carries the system's own code, the line names
// the cause with it: "Kann Sektor nicht schreiben (Zugriff verweigert
// (Windows-Fehler 5))".
std::string SectorIoText(SectorIo io, const IoResult& cause = {});
// The log line of a recognition note.
std::string RecognitionNoteText(RecognitionNote note);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_SECTOR_TEXTS_H_
