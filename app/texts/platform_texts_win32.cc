#include "app/texts/platform_texts.h"

namespace sektorix {

// A raw drive (\\.\PhysicalDriveN, any \\.\ name) opens only for a program
// that runs as administrator; an image file needs no such right.
std::string AccessDeniedHint(const std::string& path) {
  if (path.rfind("\\\\.\\", 0) == 0) return " (Programm als Administrator ausführen)";
  return "";
}

// Opening a module for writing locks and dismounts every volume on it; an
// Explorer window or a program with a file open on one of them prevents it.
std::string BusyText() {
  return "Das Gerät ist belegt (ein Laufwerk darauf wird benutzt, z. B. von einem "
         "Explorer-Fenster oder einem Programm mit einer geöffneten Datei, oder ein "
         "anderes Programm hat das Gerät geöffnet).";
}

std::string ExampleDriveName() { return "\\\\.\\PhysicalDrive1"; }

}  // namespace sektorix
