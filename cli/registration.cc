/*
 * Creates a subcommand with its required MEDIUM; the string behind `medium` has to live until
 * parsing is done.
 */
#include "cli/registration.h"

namespace sektorix {

CLI::App* AddCommand(CLI::App& cli, const char* name, const char* description,
                     std::string* medium) {
  CLI::App* command = cli.add_subcommand(name, description);
  // Lets global options also stand behind the subcommand's name.
  command->fallthrough();
  command->add_option("MEDIUM", *medium, "Gerät oder Imagedatei")->required();
  return command;
}

}  // namespace sektorix
