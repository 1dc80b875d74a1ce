// The man page of sektorix-cli: its command reference and options are made
// from the same table as --help (MakeCommandLine, cli/registration.h), so
// that the page cannot say other than the program. The rest of the page
// (description, exit statuses, examples, files) is a template with the
// markers @OPTIONEN@ and @BEFEHLE@, each alone on its line.
//
// Usage (at build time, cli/tools/make_man_page.cc):
//   std::string page = ManPage(template_text);
#ifndef SEKTORIX_CLI_MAN_PAGE_H_
#define SEKTORIX_CLI_MAN_PAGE_H_

#include <string>
#include <string_view>

namespace sektorix {

// Text for roff: backslashes and minus signs escaped, a line that would
// begin with '.' or '\'' protected.
std::string RoffText(std::string_view text);

// The global options as .TP paragraphs.
std::string ManPageOptions();
// Every command, grouped as the program registers them: its call, its
// description, its arguments and options, its examples and notes.
std::string ManPageCommands();

// `page_template` with the markers replaced.
std::string ManPage(std::string_view page_template);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_MAN_PAGE_H_
