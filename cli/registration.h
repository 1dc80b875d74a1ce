// How the commands of sektorix-cli are registered: each command file adds
// its subcommands to the parser and the function that runs each one.
#ifndef SEKTORIX_CLI_REGISTRATION_H_
#define SEKTORIX_CLI_REGISTRATION_H_

#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cli/options.h"

namespace sektorix {

using Runner = std::function<int(const GlobalOptions&, CliIo)>;
using CommandList = std::vector<std::pair<CLI::App*, Runner>>;

// The whole command line, one table for the parser, --help and the man page
// (cli/man_page.h): the global options (into `options`), every command
// (into `commands`, with the function that runs it) and the help texts.
std::unique_ptr<CLI::App> MakeCommandLine(GlobalOptions& options, CommandList& commands);

// Adds a subcommand with the MEDIUM argument (stored in *medium).
CLI::App* AddCommand(CLI::App& cli, const char* name, const char* description,
                     std::string* medium);

void AddMediumCommands(CLI::App& cli, CommandList& commands);
void AddDvhdCommands(CLI::App& cli, CommandList& commands);
void AddCpmCommands(CLI::App& cli, CommandList& commands);
void AddImageCommands(CLI::App& cli, CommandList& commands);
void AddCheckCommand(CLI::App& cli, CommandList& commands);
void AddViewCommand(CLI::App& cli, CommandList& commands);
void AddDiagnoseCommand(CLI::App& cli, CommandList& commands);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_REGISTRATION_H_
