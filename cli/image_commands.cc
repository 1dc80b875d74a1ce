// backup and restore.
#include "cli/command.h"

namespace sektorix {

void AddImageCommands(CLI::App& /*cli*/, CommandList& /*commands*/) {}

}  // namespace sektorix
