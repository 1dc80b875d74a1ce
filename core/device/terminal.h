// Whether the program's standard error goes to a terminal (the command line
// shows progress lines and waiting notices only there).
#ifndef SEKTORIX_CORE_DEVICE_TERMINAL_H_
#define SEKTORIX_CORE_DEVICE_TERMINAL_H_

namespace sektorix {

bool StandardErrorIsTerminal();

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_TERMINAL_H_
