// German texts for what went wrong with a PC file the program writes.
#ifndef SEKTORIX_APP_TEXTS_PC_FILE_TEXTS_H_
#define SEKTORIX_APP_TEXTS_PC_FILE_TEXTS_H_

#include <string>
#include <vector>

#include "app/texts/text_lines.h"
#include "core/formats/pc_file.h"

namespace sektorix {

// The cause of a failed PC-file operation, e.g. "Kein Platz mehr auf dem
// Datenträger" for ENOSPC.
std::string PcFileErrorText(int error);

// The message for a PC file that was not written (`path` UTF-8):
//   kCannotCreate: "Kann Datei nicht anlegen: PATH (CAUSE)"
//   kShortWrite:   "Scheibfehler (CAUSE)\r\nDie Datei wurde nicht geschrieben: PATH"
std::string PcWriteFailureText(const std::string& path, WriteResult result, int error);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_PC_FILE_TEXTS_H_
