/*
 * Turns the parser's own command table into roff. ManPage copies the template line by line and
 * puts the results of ManPageOptions and ManPageCommands where the markers stand; each of the two
 * builds its own command line with MakeCommandLine and only reads it, calling no runner. Texts
 * from the parser and the help go through RoffText before they are joined with roff requests.
 * Section titles, section intros and template lines are copied as they are, so they have to be
 * valid roff already.
 */
#include "cli/man_page.h"

#include <memory>
#include <sstream>
#include <vector>

#include "cli/help.h"
#include "cli/registration.h"

namespace sektorix {
namespace {

// Where the page's subsections begin (the command that opens each, in the
// order the program registers its commands) and what each says first. A
// command added later joins the section of the commands before it.
struct Section {
  // Compared with the registered names in ManPageCommands; a name that matches none leaves the
  // section without its heading.
  const char* first_command;
  const char* title;
  // Copied unescaped, so a text that is not empty has to end with its own line feed.
  const char* intro;  // roff
};
constexpr Section kSections[] = {
    {"info", "Datenträger", ""},
    {"dir", "DVHD-Bereich",
     ".I NR\nist die laufende Nummer einer Datei, wie\n.B dir\nsie am Zeilenanfang "
     "zeigt; mehrere Nummern oder\n.B all\nnennen mehrere Dateien.\n"},
    {"cpm-dir", "CP/M-Laufwerke",
     ".I LAUFWERK\nist\n.BR C \", \" D \" oder \" E ;\n.I NAME\nist ein Dateiname "
     "der Form NAME.TYP, Groß- und Kleinschreibung spielen keine\nRolle; * und ? "
     "wählen mehrere Dateien wie bei CP/M.\n"},
    {"backup", "Imagedateien, Prüfung und Ansicht",
     ".I BEREICH\nist\n.B dvhd\n(der DVHD-Bereich),\n.BR C \", \" D \" oder \" E\n"
     "(ein CP/M-Laufwerk) oder\n.B full\n(das ganze Modul).\n"},
};

// The value an option takes, as the help shows it ("TEXT", "HHHH",
// "{bin,hex}"); "" for a flag.
std::string ValueOf(const CLI::Option* option) {
  // A text set for the option by hand wins over the type name.
  if (!option->get_option_text().empty()) return option->get_option_text();
  if (option->get_type_size() == 0) return "";
  std::string value = option->get_type_name();
  // CLI11 joins the type and a check's description with a colon: "TEXT:{bin,hex}" loses its first
  // five characters and becomes "{bin,hex}", while a plain "TEXT" has no colon and stays.
  if (value.rfind("TEXT:", 0) == 0) value = value.substr(5);
  return value;
}

bool TakesSeveral(const CLI::Option* option) {
  return option->get_items_expected_max() > 1;
}

// "\fBadd\fR \fIMEDIUM\fR \fIDATEI\fR..." with [ ] around what may be left out.
std::string CallOf(const CLI::App& command) {
  std::string call = "\\fB" + RoffText(command.get_name()) + "\\fR";
  for (const CLI::Option* option : command.get_options()) {
    // Named options are left out of the call; they get their paragraphs in CommandParagraph.
    if (!option->get_positional()) continue;
    std::string word = "\\fI" + RoffText(option->get_name()) + "\\fR";
    if (TakesSeveral(option)) word += "...";
    // The "..." is already part of the word, so it stands inside the brackets. For dump, the
    // required SEKTOR stays bare and the optional ANZAHL becomes "[\fIANZAHL\fR]".
    call += " " + (option->get_required() ? word : "[" + word + "]");
  }
  return call;
}

// An option's paragraph: ".TP", its names and value, its description.
std::string OptionParagraph(const CLI::Option* option) {
  std::string names;
  if (option->get_positional()) {
    names = "\\fI" + RoffText(option->get_name()) + "\\fR";
  } else {
    std::string all = option->get_name(false, true);  // "-o,--output"
    // For "-o,--output" the first comma is at 2, which gives "-o"; the next name starts at 3,
    // finds no comma and runs to the end, and npos then ends the loop.
    for (size_t at = 0; at != std::string::npos;) {
      const size_t comma = all.find(',', at);
      const std::string name =
          all.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
      if (!names.empty()) names += ", ";
      names += "\\fB" + RoffText(name) + "\\fR";
      at = comma == std::string::npos ? comma : comma + 1;
    }
    const std::string value = ValueOf(option);
    if (!value.empty()) names += " \\fI" + RoffText(value) + "\\fR";
  }
  return ".TP\n" + names + "\n" + RoffText(option->get_description()) + "\n";
}

// The examples and notes of the help: "Beispiel(e):" and the lines under
// it as they are, the notes as text.
std::string HelpParagraphs(const std::string& text) {
  std::istringstream lines(text);
  std::string out;
  std::string line;
  bool in_example = false;
  bool in_prose = false;
  while (std::getline(lines, line)) {
    const bool example = line.rfind("  ", 0) == 0;
    // Written only when the kind of line changes, so that example lines following each other share
    // one unfilled block and keep their line breaks.
    if (example != in_example) out += example ? ".nf\n" : ".fi\n";
    in_example = example;
    if (example) {
      out += RoffText(line) + "\n";
      in_prose = false;
    } else if (line.rfind("Beispiel", 0) == 0 && line.back() == ':') {
      out += ".PP\n" + RoffText(line) + "\n";
      in_prose = false;
    } else {
      // One .PP for a run of prose lines; roff then fills them into one paragraph.
      if (!in_prose) out += ".PP\n";
      out += RoffText(line) + "\n";
      in_prose = true;
    }
  }
  // A text that ends within an example would otherwise leave filling off for everything after it.
  if (in_example) out += ".fi\n";
  return out;
}

// .RS and .RE set the options and notes in under the command's own .TP paragraph. The exit status
// is printed only where it differs from `common_status`, the one CommandExitStatus gives for an
// empty name.
std::string CommandParagraph(const CLI::App& command, const std::string& common_status) {
  std::string out =
      ".TP\n" + CallOf(command) + "\n" + RoffText(command.get_description()) + ".\n.RS\n";
  for (const CLI::Option* option : command.get_options()) {
    // MEDIUM is said once for all commands.
    if (option == command.get_help_ptr() || option->get_name() == "MEDIUM") continue;
    out += OptionParagraph(option);
  }
  out += HelpParagraphs(CommandHelpText(command.get_name()));
  const std::string status = CommandExitStatus(command.get_name());
  if (status != common_status) out += ".PP\n" + RoffText(status) + "\n";
  return out + ".RE\n";
}

}  // namespace

std::string RoffText(std::string_view text) {
  std::string out;
  bool line_start = true;
  for (char c : text) {
    // The guard \& has no width, so it does no harm when the text ends up in the middle of a line.
    // "-a\n.b" becomes "\-a\n\&.b".
    if (line_start && (c == '.' || c == '\'')) out += "\\&";
    line_start = c == '\n';
    if (c == '\\') {
      out += "\\e";
    } else if (c == '-') {
      out += "\\-";
    } else {
      out += c;
    }
  }
  return out;
}

std::string ManPageOptions() {
  GlobalOptions options;
  CommandList commands;
  const std::unique_ptr<CLI::App> cli = MakeCommandLine(options, commands);
  std::string out;
  for (const CLI::Option* option : cli->get_options()) {
    if (option->get_positional()) continue;
    out += OptionParagraph(option);
  }
  return out;
}

std::string ManPageCommands() {
  GlobalOptions options;
  CommandList commands;
  // Owns the subcommands that `commands` points to, so it has to live until the loop is done.
  const std::unique_ptr<CLI::App> cli = MakeCommandLine(options, commands);
  const std::string common_status = CommandExitStatus("");
  std::string out;
  for (const auto& [command, run] : commands) {
    for (const Section& section : kSections) {
      // A command that opens no section matches nothing here and stays under the last heading
      // written.
      if (command->get_name() != section.first_command) continue;
      out += ".SS " + std::string(section.title) + "\n" + section.intro;
    }
    out += CommandParagraph(*command, common_status);
  }
  return out;
}

std::string ManPage(std::string_view page_template) {
  std::string out;
  std::istringstream lines{std::string(page_template)};
  std::string line;
  while (std::getline(lines, line)) {
    // The whole line has to equal the marker; with a blank behind it, it is copied as text.
    if (line == "@OPTIONEN@") {
      out += ManPageOptions();
    } else if (line == "@BEFEHLE@") {
      out += ManPageCommands();
    } else {
      out += line + "\n";
    }
  }
  return out;
}

}  // namespace sektorix
