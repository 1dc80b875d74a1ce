/*
 * Asks isatty about standard error; a failed query counts as no terminal.
 */
#include <unistd.h>

#include "core/device/terminal.h"

namespace sektorix {

bool StandardErrorIsTerminal() { return isatty(STDERR_FILENO) == 1; }

}  // namespace sektorix
