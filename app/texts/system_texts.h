// German texts for the system's error numbers, shown where the platform's
// own message text would appear.
#ifndef SEKTORIX_APP_TEXTS_SYSTEM_TEXTS_H_
#define SEKTORIX_APP_TEXTS_SYSTEM_TEXTS_H_

#include <string>

namespace sektorix {

// One line without a trailing line break, e.g. "Zugriff verweigert".
std::string SystemErrorText(int error);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_SYSTEM_TEXTS_H_
