// German texts for what went wrong with a PC file the program writes.
#ifndef SEKTORIX_APP_TEXTS_PC_FILE_TEXTS_H_
#define SEKTORIX_APP_TEXTS_PC_FILE_TEXTS_H_

#include <string>
#include <vector>

#include "app/texts/text_lines.h"
#include "core/device/pc_files.h"
#include "core/formats/pc_file.h"

namespace sektorix {

// The cause of a failed PC-file operation, e.g. "Kein Platz mehr auf dem
// Datenträger" for ENOSPC.
std::string PcFileErrorText(int error);

// The message for a PC file that was not written (`path` UTF-8):
//   kCannotCreate: "Kann Datei nicht anlegen: PATH (CAUSE)"
//   kShortWrite:   "Scheibfehler (CAUSE)\r\nDie Datei wurde nicht geschrieben: PATH"
//   kTargetIsMedium: PcTargetIsMediumText(path)
//   kProtectedFolder: "Kann Datei nicht anlegen: PATH (Zugriff verweigert)" and
//     ProtectedFolderHint()
std::string PcWriteFailureText(const std::string& path, WriteResult result, int error);
// The same for what a PcFileWriter reported: `what` before the cause, e.g.
// "Kann Image-Datei nicht schreiben".
std::string PcFileFailureText(const std::string& what, const std::string& path,
                              const PcFileStatus& status);

// The folder the command line writes into was missing and was made (as
// mkdir -p): "Ordner angelegt: PATH".
std::string FolderCreatedLine(const std::string& path);
// It could not be made: "Kann Ordner nicht anlegen: PATH (CAUSE)".
std::string CannotCreateFolderText(const std::string& path, int error);

// A PC file the program would write is the medium it has open (the same
// file, also under another name): "Die Datei PATH ist der geöffnete
// Datenträger selbst; er wird nicht überschrieben. Bitte einen anderen
// Namen oder Ordner wählen."
std::string PcTargetIsMediumText(const std::string& path);
// Windows' Controlled Folder Access refused a file: the second line names it
// and suggests another folder.
std::string ProtectedFolderHint();

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_PC_FILE_TEXTS_H_
