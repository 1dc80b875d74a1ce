// German texts for the system's error numbers, shown where the platform's
// own message text would appear.
#ifndef SEKTORIX_APP_TEXTS_SYSTEM_TEXTS_H_
#define SEKTORIX_APP_TEXTS_SYSTEM_TEXTS_H_

#include <cstdint>
#include <string>

namespace sektorix {

// One line without a trailing line break, e.g. "Zugriff verweigert".
std::string SystemErrorText(int error);
// The same where the system gave its own code besides errno (`native`, the
// Win32 error on Windows; 0 for none): a text of its own where the code
// tells more, and the code itself, "Zugriff verweigert (Windows-Fehler 5)".
std::string SystemErrorText(int error, uint32_t native);
// `text` with the note of the system's own code inside its closing period:
// "Der Datenträger ist schreibgeschützt (Windows-Fehler 19)."; unchanged
// for 0.
std::string WithNativeCode(std::string text, uint32_t native);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_SYSTEM_TEXTS_H_
