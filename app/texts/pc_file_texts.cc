/*
 * Turns an errno value or the outcome of a PC file write into a German message. PcFileErrorText
 * supplies the cause for the other functions and hands codes it has no wording for to
 * SystemErrorText. The two failure functions put that cause in brackets and add the folder hint or
 * the medium warning where the outcome calls for it.
 */
#include "app/texts/pc_file_texts.h"

#include <cerrno>

#include "app/texts/system_texts.h"

namespace sektorix {

// The codes listed here get wording about files and folders because SystemErrorText words them for
// a drive: ENOSPC there means the end of the medium was reached, here that no space is left.
std::string PcFileErrorText(int error) {
  switch (error) {
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform's errno.h defines EDQUOT, hence the guard.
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

// With `error` 0 the cause is empty, brackets included, so no success text lands in a failure
// message.
std::string PcWriteFailureText(const std::string& path, WriteResult result, int error) {
  const std::string cause = error != 0 ? " (" + PcFileErrorText(error) + ")" : "";
  switch (result) {
    case WriteResult::kShortWrite:
      return "Scheibfehler" + cause + "\r\nDie Datei wurde nicht geschrieben: " + path;
    case WriteResult::kTargetIsMedium:
      return PcTargetIsMediumText(path);
    case WriteResult::kProtectedFolder:
      return "Kann Datei nicht anlegen: " + path + cause + "\r\n" + ProtectedFolderHint();
    // Any result not named above ends here, so call this only after a failure.
    default:
      return "Kann Datei nicht anlegen: " + path + cause;
  }
}

std::string PcFileFailureText(const std::string& what, const std::string& path,
                              const PcFileStatus& status) {
  switch (status.cause) {
    case PcFileCause::kIsMedium:
      return PcTargetIsMediumText(path);
    case PcFileCause::kProtectedFolder:
      return what + " (" + PcFileErrorText(status.error) + ")\r\n" +
             ProtectedFolderHint();
    // Leaves the switch for the plain form: `what` alone if `error` is 0, otherwise with the
    // cause. `path` enters the text only for kIsMedium.
    case PcFileCause::kSystem:
      break;
  }
  return status.error != 0 ? what + " (" + PcFileErrorText(status.error) + ")" : what;
}

std::string FolderCreatedLine(const std::string& path) {
  return "Ordner angelegt: " + path;
}

std::string CannotCreateFolderText(const std::string& path, int error) {
  return "Kann Ordner nicht anlegen: " + path + " (" + PcFileErrorText(error) + ")";
}

std::string PcTargetIsMediumText(const std::string& path) {
  return "Die Datei " + path +
         " ist der geöffnete Datenträger selbst; er wird nicht überschrieben. Bitte "
         "einen anderen Namen oder Ordner wählen.";
}

std::string ProtectedFolderHint() {
  return "Windows schützt diesen Ordner (überwachter Ordnerzugriff) vor Programmen, die "
         "es nicht kennt. Bitte einen anderen Ordner wählen, z. B. einen außerhalb von "
         "Dokumente und Desktop.";
}

}  // namespace sektorix
