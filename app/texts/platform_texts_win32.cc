#include <cerrno>

#include "app/texts/platform_texts.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// The Win32 errors the texts tell apart (winerror.h).
constexpr uint32_t kAccessDenied = 5;
constexpr uint32_t kNotReady = 21;
constexpr uint32_t kSharingViolation = 32;
constexpr uint32_t kDevNotExist = 55;
constexpr uint32_t kSemTimeout = 121;
constexpr uint32_t kDeviceNotConnected = 1167;
constexpr uint32_t kUnrecognizedVolume = 1005;
constexpr uint32_t kInvalidFunction = 1;
constexpr uint32_t kNotSupported = 50;

}  // namespace

// A raw drive (\\.\PhysicalDriveN, any \\.\ name) opens only for a program
// that runs as administrator; an image file needs no such right. Refused
// although the program runs as administrator (EPERM), it is security
// software or a policy that stands in the way.
std::string AccessDeniedHint(const std::string& path, int error) {
  if (path.rfind("\\\\.\\", 0) != 0) return "";
  if (error == EPERM) {
    return " (trotz Administratorrechten: Sicherheitssoftware oder der überwachte "
           "Ordnerzugriff von Windows verweigert den Zugriff)";
  }
  return " (Programm als Administrator ausführen)";
}

// Opening a module for writing locks and dismounts every volume on it; an
// Explorer window or a program with a file open on one of them prevents it.
std::string BusyText() {
  return "Das Gerät ist belegt (ein Laufwerk darauf wird benutzt, z. B. von einem "
         "Explorer-Fenster oder einem Programm mit einer geöffneten Datei, oder ein "
         "anderes Programm hat das Gerät geöffnet).";
}

std::string NativeErrorText(int error, uint32_t native) {
  switch (native) {
    case kNotReady:
    case kSemTimeout:
    case kDeviceNotConnected:
    case kDevNotExist:
      if (error == ENXIO) return "Gerät nicht bereit oder entfernt.";
      break;
    case kSharingViolation:
      if (error == EBUSY)
        return "Ein anderes Programm hat das Gerät zum Schreiben geöffnet.";
      break;
    case kAccessDenied:
      if (error == EPERM) {
        return "Zugriff verweigert, obwohl das Programm als Administrator läuft: "
               "Sicherheitssoftware oder der überwachte Ordnerzugriff von Windows "
               "sperrt das Schreiben auf Datenträger.";
      }
      break;
    case kUnrecognizedVolume:
      return "Kein Dateisystem erkannt (RAW).";
    case kInvalidFunction:
    case kNotSupported:
      return "Vom Gerät oder von Windows nicht unterstützt.";
    default:
      break;
  }
  return "";
}

std::string NativeCodeNote(uint32_t native) {
  if (native == 0) return "";
  return "Windows-Fehler " + FormatUnsigned(native);
}

std::string ExampleDriveName() { return "\\\\.\\PhysicalDrive1"; }

}  // namespace sektorix
