// The German face of sektorix-cli's command line: headings and labels of the
// help, the help and version flags, the examples and exit statuses shown
// under each command, and German hints for wrong usage.
#ifndef SEKTORIX_CLI_HELP_H_
#define SEKTORIX_CLI_HELP_H_

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace sektorix {

// Sets the German formatter, the option group name, "-h,--help" and
// "--version" on the top-level app. Call before any option or subcommand is
// added: subcommands take these over when they are created.
void PrepareHelp(CLI::App& cli);

// Sets the footer of every subcommand (examples, common options, exit
// statuses) from the table of help texts, and the top-level footer. Call
// after all commands are added; commands without an entry get no examples.
void AddHelpTexts(CLI::App& cli);

// The examples and notes of a command's help ("Beispiel:" lines and text),
// with the platform's form of a module's name; "" for a command without.
std::string CommandHelpText(std::string_view command);
// The exit statuses of a command's help ("Exit-Status: 0 erledigt, ...").
std::string CommandExitStatus(std::string_view command);

// "Falscher Aufruf: ..." with a German hint for a parse error and the line
// naming the help to read (of the command being parsed, if any).
std::string UsageHint(const CLI::App& cli, const CLI::ParseError& error);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_HELP_H_
