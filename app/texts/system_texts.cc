/*
 * Translates errno values into German, preferring a platform text where the native code says more.
 * The two-argument SystemErrorText asks NativeErrorText first, falls back to the errno text and
 * lets WithNativeCode add the code.
 */
#include "app/texts/system_texts.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "app/texts/platform_texts.h"

namespace sektorix {

std::string SystemErrorText(int error) {
  switch (error) {
    case 0:
      return "Der Vorgang wurde erfolgreich beendet.";
    case EACCES:
    case EPERM:
      return "Zugriff verweigert";
    case ENOENT:
      return "Die Datei oder das Gerät wurde nicht gefunden.";
    // On Linux EWOULDBLOCK equals EAGAIN, so a separate EAGAIN case would not compile there.
    case EWOULDBLOCK:  // the lock of an image file (core/device/lock_wait.h)
      return "Die Imagedatei ist belegt (von einem anderen Programm geöffnet).";
    case EBUSY:
      return BusyText();
    case EROFS:
      return "Der Datenträger ist schreibgeschützt.";
    case EIO:
      return "Ein-/Ausgabefehler auf dem Datenträger.";
    case ENOSPC:
      return "Das Ende des Datenträgers ist erreicht.";
    case EISDIR:
      return "Der Pfad ist ein Ordner.";
    case ENXIO:
    case ENODEV:
#ifdef ENOMEDIUM
    case ENOMEDIUM:
#endif
      return "Kein Datenträger im Laufwerk.";
    case EINVAL:
      return "Ungültiger Parameter.";
    case EBADF:
      return "Der Datenträger ist nur zum Lesen geöffnet.";
    case EFBIG:
      return "Die Datei ist zu groß.";
    default:
      break;
  }
  // Copied at once, since strerror may reuse its buffer on the next call.
  std::string text = std::strerror(error);
  return "Systemfehler " + std::to_string(error) + ": " + text;
}

std::string SystemErrorText(int error, uint32_t native) {
  std::string text = NativeErrorText(error, native);
  if (text.empty()) text = SystemErrorText(error);
  return WithNativeCode(std::move(text), native);
}

std::string WithNativeCode(std::string text, uint32_t native) {
  const std::string note = NativeCodeNote(native);
  if (note.empty()) return text;
  // The note goes before the period: "Gerät nicht bereit oder entfernt." with 21 becomes "Gerät
  // nicht bereit oder entfernt (Windows-Fehler 21)." Text without a period gets it at the end.
  if (!text.empty() && text.back() == '.') {
    text.insert(text.size() - 1, " (" + note + ")");
  } else {
    text += " (" + note + ")";
  }
  return text;
}

}  // namespace sektorix
