/*
 * Gives a CLI11 command line its German help and error texts. PrepareHelp runs first and installs
 * the formatter, group names and flags that commands inherit on creation; AddHelpTexts runs once
 * commands and top-level options exist and builds the footers from the static table and the
 * top-level option list. After a failed parse, UsageHint finds the command's name and hands the
 * exception to Hint, which chooses a German text by exception class and cuts names and values out
 * of CLI11's English message. That extraction rests on the exact English wording, so a changed
 * message empties a hint without a compile error.
 */
#include "cli/help.h"

#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/texts/cli_texts.h"
#include "app/texts/platform_texts.h"

namespace sektorix {
namespace {

// The examples name a module as /dev/sdb; the platform's own form stands there
// (\\.\PhysicalDrive1 on Windows).
std::string WithExampleDrive(std::string text) {
  // Only this exact spelling is replaced, so a new example has to name the module as /dev/sdb to
  // get the platform's form.
  static constexpr std::string_view kLinuxDrive = "/dev/sdb";
  const std::string drive = ExampleDriveName();
  // The search resumes behind the inserted name: if the platform's form itself contains /dev/sdb,
  // searching from the same position again would never end. In "info /dev/sdb" the hit is at 5;
  // with the 18 characters of \\.\PhysicalDrive1 the next search starts at 23.
  for (size_t at = text.find(kLinuxDrive); at != std::string::npos;
       at = text.find(kLinuxDrive, at + drive.size())) {
    text.replace(at, kLinuxDrive.size(), drive);
  }
  return text;
}

// Examples and notes shown under a command's help, one entry per command.
struct HelpText {
  // Has to equal the subcommand's name exactly, including case. A mismatch raises no error; the
  // command just gets no examples and the common exit statuses.
  const char* name;
  // Ends without a line break, since AddHelpTexts adds the breaks around it.
  const char* text;         // "Beispiel:" lines and notes
  const char* exit_status;  // nullptr: the common statuses
};

// Searched by name, so the order of the entries has no effect, but of two entries with the same
// name CommandHelpText would use the first. Adjacent literals are joined without a separator, so a
// line break in the output needs its own \n.
constexpr HelpText kHelpTexts[] = {
    {"info",
     "Beispiele:\n"
     "  sektorix-cli info /dev/sdb\n"
     "  sektorix-cli --ac1 info ac1-modul.img\n"
     "Zeigt die Meldungen der Erkennung und die Angaben des Datenträgers.",
     nullptr},
    {"dump",
     "Beispiel:\n"
     "  sektorix-cli dump modul.img 0 2\n"
     "Gibt die logischen Sektoren 0 und 1 als HEX-DUMP aus.",
     nullptr},
    {"init",
     "Beispiel:\n"
     "  sektorix-cli init modul.img --yes\n"
     "Richtet den Datenträger für LLC2 ein (mit --ac1 für AC1); ohne --yes\n"
     "wird nur die Frage ausgegeben und nichts geschrieben.",
     nullptr},
    {"erase",
     "Beispiel:\n"
     "  sektorix-cli erase modul.img cpm --yes\n"
     "BEREICH: dvhd (DVHD-Bereich), cpm (CP/M-Bereich) oder all (alles).\n"
     "Ohne --yes wird nichts gelöscht.",
     nullptr},
    {"rename-disk",
     "Beispiel:\n"
     "  sektorix-cli rename-disk modul.img \"SPIELE 1987\"",
     nullptr},
    {"dir",
     "Beispiel:\n"
     "  sektorix-cli dir /dev/sdb\n"
     "Die laufende Nummer am Zeilenanfang ist NR der anderen DVHD-Befehle.",
     nullptr},
    {"add",
     "Beispiele:\n"
     "  sektorix-cli add modul.img spiel.z80 --yes\n"
     "  sektorix-cli add modul.img prog.bin --name PROG --type P \\\n"
     "      --load 1000 --end 1FFF --start 1000 --yes\n"
     "  sektorix-cli add modul.img ~/ac1/*.z80 --yes\n"
     "  sektorix-cli add modul.img foto.png --dither floyd --yes\n"
     "Adressen vierstellig hexadezimal (HHHH); fehlende Angaben kommen aus der\n"
     "PC-Datei, soweit sie sie enthält. Ohne --end bei einer Datei ohne\n"
     "Adressen endet sie bei --load plus ihrer Länge. Mehrere Dateien werden\n"
     "in der angegebenen Reihenfolge mit den Vorschlägen hinzugefügt (ohne\n"
     "--name, --load, --end, --start, --type); eine Zeile je Datei auf stderr,\n"
     "am Ende eine Zusammenfassung; Exit-Status 1, wenn eine abgelehnt wurde.\n"
     "Ein Bild (.png, .bmp, .gif) wird als HiRes-Bild (PIX, 8000-BFFF, Typ H)\n"
     "abgelegt: 512 x 256 Punkte wie es ist, jede andere Größe eingepasst und\n"
     "mittig auf Schwarz, schwarz-weiß nach --dither.",
     nullptr},
    {"extract",
     "Beispiel:\n"
     "  sektorix-cli extract modul.img 3 --format bin -o ~/ac1\n"
     "  sektorix-cli extract modul.img all -o ~/ac1\n"
     "  sektorix-cli extract modul.img 3 --format png -o ~/bilder\n"
     "Eine vorhandene PC-Datei wird nur mit --yes ersetzt. Eine Nummer braucht\n"
     "--format; mehrere Nummern oder all ohne --format: je Datei der Vorschlag\n"
     "(pix für ein Bild, sonst bin). Mit mehreren Dateien: eine Zeile je\n"
     "Datei auf stderr, am Ende eine Zusammenfassung; Exit-Status 1, wenn eine\n"
     "übersprungen wurde.",
     nullptr},
    {"delete",
     "Beispiel:\n"
     "  sektorix-cli delete modul.img 3 --yes\n"
     "  sektorix-cli delete modul.img 1 2 --yes",
     nullptr},
    {"undelete",
     "Beispiel:\n"
     "  sektorix-cli undelete modul.img 4 --yes\n"
     "Mehrere Nummern wie bei delete.",
     nullptr},
    {"rename",
     "Beispiel:\n"
     "  sektorix-cli rename modul.img 3 \"NEUER NAME\" --type B",
     nullptr},
    {"cpm-dir",
     "Beispiel:\n"
     "  sektorix-cli cpm-dir modul.img C",
     nullptr},
    {"cpm-get",
     "Beispiel:\n"
     "  sektorix-cli cpm-get modul.img C README.TXT -o ~/cpm\n"
     "  sektorix-cli cpm-get modul.img C '*.COM' 'D*.*' -o ~/cpm\n"
     "Der Name ist unabhängig von Groß- und Kleinschreibung; eine vorhandene\n"
     "PC-Datei wird nur mit --yes ersetzt. * und ? wie bei CP/M: ? steht für\n"
     "ein Zeichen (auch das Leerzeichen dahinter), * für den Rest von Name oder\n"
     "Typ; ohne Punkt ist der Typ leer, nur * allein steht für alle Dateien\n"
     "(wie *.*). In Anführungszeichen setzen.",
     nullptr},
    {"cpm-put",
     "Beispiele:\n"
     "  sektorix-cli cpm-put modul.img C test.com --yes\n"
     "  sektorix-cli cpm-put modul.img C langer-name.txt --name LANG.TXT --yes\n"
     "  sektorix-cli cpm-put modul.img C ~/cpm/*.COM --yes\n"
     "Bei mehreren Dateien wird eine, die einen anderen Namen bräuchte,\n"
     "übersprungen (--name gilt nur für eine Datei).",
     nullptr},
    {"cpm-delete",
     "Beispiel:\n"
     "  sektorix-cli cpm-delete modul.img C README.TXT --yes\n"
     "  sektorix-cli cpm-delete modul.img C '*.DAT' --yes",
     nullptr},
    {"cpm-undelete",
     "Beispiel:\n"
     "  sektorix-cli cpm-delete modul.img C README.TXT --yes\n"
     "  sektorix-cli cpm-undelete modul.img C README.TXT --yes",
     nullptr},
    {"cpm-rename",
     "Beispiel:\n"
     "  sektorix-cli cpm-rename modul.img C README.TXT LIESMICH.TXT",
     nullptr},
    {"backup",
     "Beispiele:\n"
     "  sektorix-cli backup /dev/sdb full sicherung\n"
     "  sektorix-cli backup /dev/sdb C laufwerk-c.LCI --no-verify\n"
     "  sektorix-cli backup /dev/sdb full geprueft --verify=full\n"
     "BEREICH: dvhd, C, D, E oder full; \".LCI\" wird bei Bedarf angehängt.\n"
     "Eine vorhandene Imagedatei wird nur mit --yes ersetzt. Die Imagedatei\n"
     "wird danach einmal zurückgelesen und mit dem Gelesenen verglichen\n"
     "(außer mit --no-verify); --verify=full liest dazu den Datenträger noch\n"
     "einmal.",
     nullptr},
    {"restore",
     "Beispiel:\n"
     "  sektorix-cli restore /dev/sdb full sicherung.LCI --yes\n"
     "Ohne --yes werden nur die Erkennung und die Frage ausgegeben, nichts\n"
     "wird geschrieben. Ein nicht erkanntes Image (\"unbekannt\") wird nur mit\n"
     "--yes und --force zurückgeschrieben. Nur die Megabytes, die sich\n"
     "unterscheiden, werden geschrieben (mit --write-all jedes) und danach\n"
     "zurückgelesen und geprüft (außer mit --no-verify).",
     nullptr},
    {"view",
     "Beispiele:\n"
     "  sektorix-cli view modul.img 3\n"
     "  sektorix-cli view modul.img C:HELLO.COM --as z80\n"
     "  sektorix-cli view modul.img 5 --as basic --basic bacobas3\n"
     "  sektorix-cli view modul.img 3 --as picture -o bild.png\n"
     "  sektorix-cli view modul.img 2 --as text --charset llc2 -o brief.txt\n"
     "Ohne --as die für die Datei vorgeschlagene Ansicht: Bild für HiRes-Bilder\n"
     "(Typ H, 32 Blöcke ab 8000h), BASIC für Programme der Interpreter (Typ B,\n"
     "ab 60F7h mit gültiger Zeilenkette), Z80-Code für Programme (Typ P, .COM),\n"
     "Text für Texte (Typ T, .TXT, .DOC, .ASM, .MAC, .BAS), sonst hex. Z80-Code\n"
     "beginnt bei der Ladeadresse (.COM: 0100h). Der Interpreter ist ohne --basic\n"
     "der des Rechnertyps (LLC2: scch, AC1: ac1-8k), wenn er das Programm ohne\n"
     "unbekannte Wörter listet, sonst der erste, der das tut. Jede Ansicht zeigt\n"
     "höchstens die ersten 64 KB einer Datei und sagt es, wenn sie gekürzt ist.\n"
     "-o schreibt das Bild als PNG, jede andere Ansicht als Text (UTF-8); eine\n"
     "vorhandene Datei wird nur mit --yes ersetzt.",
     nullptr},
    {"check",
     "Beispiel:\n"
     "  sektorix-cli check /dev/sdb\n"
     "Prüft DiskID, DVHD-Bereich und CP/M-Laufwerke; eine Zeile je Befund\n"
     "und eine Zusammenfassung. Schreibt nie.",
     "Exit-Status: 0 keine Befunde, 1 Befunde oder Fehler, 2 falscher Aufruf."},
    {"diagnose",
     "Beispiele:\n"
     "  sektorix-cli diagnose\n"
     "  sektorix-cli diagnose /dev/sdb --json > diag.json\n"
     "Was System und Laufwerke auf die Fragen des Programms antworten, jeder\n"
     "fehlgeschlagene Aufruf mit seinem Fehler, und wie das Programm MEDIUM\n"
     "zum Lesen öffnet und erkennt: für eine Fehlermeldung. Schreibt, sperrt\n"
     "und trennt nichts; ohne Administratorrechte mit weniger Angaben. Mit\n"
     "einer Imagedatei als MEDIUM werden keine Laufwerke gefragt.",
     "Exit-Status: 0 Bericht ausgegeben, 2 falscher Aufruf."},
};

constexpr const char* kCommonExitStatus =
    "Exit-Status: 0 erledigt, 1 abgelehnt oder fehlgeschlagen, 2 falscher Aufruf.";

// Help in German: headings, labels and the value hints of options.
class GermanFormatter : public CLI::Formatter {
 public:
  // The first argument is the key under which CLI11 looks up a word of the help. A key that is not
  // found is printed as it stands, so a misspelled one leaves the English word in the output.
  GermanFormatter() {
    label("Usage", "Aufruf");
    label("OPTIONS", "OPTIONEN");
    label("SUBCOMMAND", "BEFEHL");
    label("SUBCOMMANDS", "BEFEHLE");
    label("Positionals", "Positionsargumente");
    label("REQUIRED", "(Pflicht)");
    label("Env", "Umgebung");
    label("Needs", "braucht");
    label("Excludes", "schließt aus");
  }

  std::string make_group(std::string group, bool is_positional,
                         std::vector<const CLI::Option*> opts) const override {
    // Only the heading is translated here. Options still in the group "Options" would form a
    // second section beside "Optionen", which is why AddHelpTexts also moves the commands' help
    // flags to the German group.
    if (group == "Options") group = "Optionen";
    return CLI::Formatter::make_group(group, is_positional, opts);
  }

  // Builds what follows an option's name: value hint, default and the mark for a required one, in
  // this order. A required positional of type "TEXT:{dvhd,C}" becomes " {dvhd,C} (Pflicht)".
  std::string make_option_opts(const CLI::Option* opt) const override {
    // A text set on the option itself replaces the whole hint, including default and required
    // mark.
    if (!opt->get_option_text().empty()) return " " + opt->get_option_text();
    std::string out;
    if (opt->get_type_size() == 0) return out;  // a flag
    // "TEXT:{a,b}" shows the allowed values, "TEXT:HHHH" the form.
    std::string value = opt->get_type_name();
    // CLI11 joins the type name and the description of a check with a colon. Dropping the 5
    // characters of "TEXT:" turns "TEXT:HHHH" into "HHHH"; a plain "TEXT" has no colon and stays.
    if (value.rfind("TEXT:", 0) == 0) value = value.substr(5);
    // A positional of plain type "TEXT" gets no value hint, because its name in the help already
    // stands for the value. An option of that type does show " TEXT".
    if (!opt->get_positional() || value != "TEXT") out += " " + value;
    if (!opt->get_default_str().empty()) out += "=" + opt->get_default_str();
    if (opt->get_required()) out += " " + get_label("REQUIRED");
    return out;
  }
};

// The top-level options, which may also stand after a command.
std::string CommonOptions(const CLI::App& cli) {
  // The result ends up in the footer of the subcommands, whose own option lists do not contain the
  // top-level options.
  std::ostringstream out;
  out << "Allgemeine Optionen (auch hinter dem Befehl):\n";
  for (const CLI::Option* opt : cli.get_options()) {
    // The help flag is left out because the commands list their own copy of it.
    if (opt == cli.get_help_ptr() || opt->get_name() == "--version") continue;
    if (opt->get_positional()) continue;
    // Asks for all names of the option, short and long, and uses the formatter's column width so
    // that the descriptions line up with the option lists above the footer.
    CLI::detail::format_help(out, opt->get_name(false, true), opt->get_description(),
                             cli.get_formatter()->get_column_width());
  }
  return out.str();
}

// "X is required" and the like: the part before `marker`, or "".
std::string Before(const std::string& text, const std::string& marker) {
  // The first hit counts. "" also results when the text starts with the marker, so callers cannot
  // tell the two cases apart.
  const size_t at = text.find(marker);
  return at == std::string::npos ? std::string() : text.substr(0, at);
}

// The part behind the first marker, or "". With "expected: " as the marker, "not expected: a b"
// gives "a b". Hint takes an empty result as the sign to try the next wording.
std::string After(const std::string& text, const std::string& marker) {
  const size_t at = text.find(marker);
  return at == std::string::npos ? std::string() : text.substr(at + marker.size());
}

// Tests the class of the exception first, because the class decides which English wordings are
// possible. The tested classes derive from ParseError side by side, so the order of the tests does
// not matter. A part that is not found in the message goes on as "".
std::string Hint(const CLI::App& cli, const CLI::ParseError& error) {
  const std::string what = error.what();
  if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
    // CLI11 reports a missing command with the same class as a missing argument; only the start of
    // the message tells them apart.
    if (what.rfind("A subcommand", 0) == 0) {
      // A mistyped command also arrives here, since CLI11 recognizes no command in it and keeps
      // the word as left over. For "inof modul.img" the first remaining word is "inof", which is
      // named as unknown; with nothing left over, the command is really missing.
      const std::vector<std::string> rest = cli.remaining();
      return rest.empty() ? kCommandMissingText : UnknownCommandText(rest.front());
    }
    return MissingArgumentText(Before(what, " is required"));
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    // The marker starts at "expected: " because the words before it differ between one argument
    // and several.
    return UnexpectedArgumentsText(After(what, "expected: "));
  }
  // For "BEREICH: X not in {dvhd,C}" the three parts are "BEREICH", "{dvhd,C}" and "". A check
  // that words its message with kExpectedPrefix fills the third part instead of the second.
  if (dynamic_cast<const CLI::ValidationError*>(&error) != nullptr) {
    // The checks of numbers and names say what they expect.
    return InvalidValueText(Before(what, ": "), After(what, " not in "),
                            After(what, kExpectedPrefix));
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    std::string name = Before(what, ":");
    // CLI11 has two forms: "NAME: ..." and a sentence such as "Expected exactly 1 arguments to
    // --type, got 2". A blank in the first cut, or no colon at all, means the sentence, and the
    // name is then taken from between "arguments to " and the comma.
    if (name.empty() || name.find(' ') != std::string::npos) {
      name = Before(After(what, "arguments to "), ",");
    }
    return WrongCountText(name);
  }
  if (dynamic_cast<const CLI::ConversionError*>(&error) != nullptr) {
    std::string name = After(what, "allowed value for ");
    if (name.empty()) name = Before(After(what, "convert: "), " =");
    // Has to come last: "Could not convert: --x = abc" contains a colon too, and cutting there
    // first would give "Could not convert" as the name instead of "--x".
    if (name.empty()) name = Before(what, ":");
    return InvalidValueText(name);
  }
  return kNoCommandFitsText;
}

}  // namespace

void PrepareHelp(CLI::App& cli) {
  cli.formatter(std::make_shared<GermanFormatter>());
  // Set before the two flags below are made, because an option takes over the defaults that hold
  // at its creation.
  cli.option_defaults()->group("Optionen");
  cli.group("Befehle");  // taken over by each subcommand as its group
  // Replaces the English help flag that CLI11 creates on its own. Subcommands created later copy
  // the names and description from this one.
  cli.set_help_flag("-h,--help", "diese Hilfe anzeigen");
  cli.set_version_flag("--version", std::string("sektorix-cli ") + SEKTORIX_VERSION,
                       "Versionsnummer anzeigen");
}

std::string CommandHelpText(std::string_view command) {
  // A linear search with an exact comparison. The drive name is put in only on the way out, so the
  // table keeps one spelling for the platforms.
  for (const HelpText& entry : kHelpTexts) {
    if (command == entry.name) return WithExampleDrive(entry.text);
  }
  return "";
}

std::string CommandExitStatus(std::string_view command) {
  for (const HelpText& entry : kHelpTexts) {
    // The test for nullptr is needed because a std::string must not be built from a null pointer.
    // Such an entry falls through to the common statuses, just like an unknown name.
    if (command == entry.name && entry.exit_status != nullptr) return entry.exit_status;
  }
  return kCommonExitStatus;
}

void AddHelpTexts(CLI::App& cli) {
  // Collected once, so a top-level option added after this call is missing from the commands'
  // footers.
  const std::string common = CommonOptions(cli);
  // The empty filter selects all subcommands. Without an argument, as in UsageHint, the call
  // returns only those found by a parse, and before parsing there are none.
  for (CLI::App* command : cli.get_subcommands({})) {
    // A subcommand's help flag is made before it takes over the group name.
    command->get_help_ptr()->group("Optionen");
    std::string footer = common;
    const std::string text = CommandHelpText(command->get_name());
    // Without examples the extra line breaks are left out as well, so the footer shows no double
    // gap between the common options and the exit statuses.
    if (!text.empty()) footer += "\n" + text + "\n";
    command->footer(footer + "\n" + CommandExitStatus(command->get_name()));
  }
  cli.footer(WithExampleDrive(
      "Hilfe zu einem Befehl: sektorix-cli BEFEHL --help\n"
      "\n"
      "Beispiel:\n"
      "  sektorix-cli info /dev/sdb\n"
      "\n"
      "Fragen, die den Datenträger ändern oder eine vorhandene Datei ersetzen,\n"
      "werden ohne --yes verneint: die Frage steht dann auf stderr, es wird\n"
      "nichts geschrieben und der Exit-Status ist 1.\n"
      "\n"
      "Eine Imagedatei ist gesperrt, solange ein Programm sie als Datenträger\n"
      "geöffnet hat; ein zweites wartet bis zu 5 Sekunden und gibt dann auf.\n"
      "\n"
      "Exit-Status:\n"
      "  0  erledigt\n"
      "  1  abgelehnt oder fehlgeschlagen (auch: Frage ohne --yes)\n"
      "  2  falscher Aufruf"));
}

std::string UsageHint(const CLI::App& cli, const CLI::ParseError& error) {
  std::string command;
  // Keeps the last parsed command, or "" if the parse failed before one was recognized.
  for (const CLI::App* parsed : cli.get_subcommands()) command = parsed->get_name();
  return WrongUsageText(Hint(cli, error), command);
}

}  // namespace sektorix
