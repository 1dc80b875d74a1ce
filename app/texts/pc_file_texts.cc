/*
 * Words errors on PC files and builds the message for a file that was not written. Causes that
 * read differently for a file than for a drive are caught here first; the rest goes to
 * SystemErrorText.
 */
#include "app/texts/pc_file_texts.h"

#include <cerrno>

#include "app/texts/system_texts.h"

namespace sektorix {

std::string PcFileErrorText(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return "Kein Platz mehr auf dem Datenträger";
    case ENOENT:
      return "Der Ordner wurde nicht gefunden";
    case ENOTDIR:
      return "Ein Teil des Pfads ist kein Ordner";
    case EISDIR:
      return "Unter diesem Namen steht ein Ordner";
    case EINVAL:  // a device, FIFO or socket under the name (pc_files.h)
      return "Unter diesem Namen steht keine gewöhnliche Datei";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    default:
      break;
  }
  return SystemErrorText(error);
}

std::string PcWriteFailureText(const std::string& path, WriteResult result, int error) {
  // Stays empty for error 0, so that no success sentence appears as the cause.
  const std::string cause = error != 0 ? " (" + PcFileErrorText(error) + ")" : "";
  if (result == WriteResult::kShortWrite) {
    return "Scheibfehler" + cause + "\r\nDie Datei wurde nicht geschrieben: " + path;
  }
  return "Kann Datei nicht anlegen: " + path + cause;
}

}  // namespace sektorix
