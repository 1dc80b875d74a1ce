/*
 * Supplies the POSIX wordings for missing drive access, a busy drive and the example drive name.
 */
#include "app/texts/platform_texts.h"

namespace sektorix {

std::string AccessDeniedHint(const std::string& /*path*/) {
  return " (root oder Gruppe 'disk' nötig)";
}

std::string BusyText() {
  return "Das Gerät ist belegt (eingehängt oder von einem anderen Programm geöffnet).";
}

std::string ExampleDriveName() { return "/dev/sdb"; }

}  // namespace sektorix
