// The CP/M drives' commands.
#include "cli/command.h"

namespace sektorix {

void AddCpmCommands(CLI::App& /*cli*/, CommandList& /*commands*/) {}

}  // namespace sektorix
