#include "app/texts/platform_texts.h"

namespace sektorix {

std::string AccessDeniedHint(const std::string& /*path*/, int /*error*/) {
  return " (root oder Gruppe 'disk' nötig)";
}

// errno says all there is.
std::string NativeErrorText(int /*error*/, uint32_t /*native*/) { return ""; }
std::string NativeCodeNote(uint32_t /*native*/) { return ""; }

std::string BusyText() {
  return "Das Gerät ist belegt (eingehängt oder von einem anderen Programm geöffnet).";
}

std::string ExampleDriveName() { return "/dev/sdb"; }

}  // namespace sektorix
