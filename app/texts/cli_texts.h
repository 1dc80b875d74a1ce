// The command line's own texts, which the window has no use for: the
// refusals for want of --yes or --force, the wait for an image another
// program holds, the hints of wrong usage and the checks of typed
// arguments. UTF-8. The descriptions of the commands and options and the
// examples of their help stand in the parser's table (cli/).
//
// Usage:
//   err << WrongUsageText("--name gilt nur für eine Datei.", "extract");
//   err << "Fehler: " << kReplaceNeedsYesText << "\n";
#ifndef SEKTORIX_APP_TEXTS_CLI_TEXTS_H_
#define SEKTORIX_APP_TEXTS_CLI_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sektorix {

// --- Questions answered without --yes / --force -------------------------------
inline constexpr char kForceNeededText[] =
    "Ein nicht erkanntes Image wird nur mit --yes und --force zurückgeschrieben.";
inline constexpr char kReplaceNeedsYesText[] =
    "Unter diesem Namen steht schon etwas (eine Datei oder ein Link); ersetzt wird es "
    "nur mit --yes.";
// The reason of a batch's file whose question --yes did not answer.
inline constexpr char kNotConfirmedText[] =
    "nicht bestätigt; geändert wird nur mit --yes.";

// --- The medium ---------------------------------------------------------------
// "Die Imagedatei PATH wird von einem anderen Programm benutzt; warte bis zu
// N Sekunden..."
std::string LockWaitText(const std::string& path, int64_t seconds);
inline constexpr char kMediumLostText[] =
    "Der Datenträger wird nach dem Schreiben nicht mehr erkannt.";
inline constexpr char kNewNameMissingText[] = "Der neue Name fehlt.";
// "Laufwerk C: nicht gefunden."
std::string DriveNotFoundText(std::string_view letter);
// "Mehrere Dateien auf Laufwerk C: werden als NAME angezeigt; der Name ist
// nicht eindeutig."
std::string AmbiguousCpmNameText(std::string_view drive, const std::string& name);
// "Ein CP/M-Name hat höchstens 8 Zeichen und einen Typ von höchstens 3
// Zeichen: NAME.TYP"
std::string CpmNameTooLongText(const std::string& name_typ);
inline constexpr char kCpmNameOptionHint[] = " (--name NAME.TYP)";
inline constexpr char kViewOneFileText[] =
    "view zeigt eine Datei; * und ? gelten hier nicht.";

// --- Wrong usage (exit status 2) ------------------------------------------------
// "Falscher Aufruf: HINT\nHilfe: sektorix-cli COMMAND --help\n" ("sektorix-cli
// --help" without a command).
std::string WrongUsageText(std::string_view hint, std::string_view command);
inline constexpr char kOnlyOneFileOptionsText[] =
    "--name, --load, --end, --start und --type gelten nur für eine Datei.";
inline constexpr char kNameOnlyOneFileText[] = "--name gilt nur für eine Datei.";
inline constexpr char kFormatMissingText[] = "Es fehlt die Angabe --format.";
inline constexpr char kCommandMissingText[] = "Es fehlt der Befehl.";
std::string UnknownCommandText(std::string_view word);  // "Unbekannter Befehl: WORD"
// "Es fehlt die Angabe NAME." / "Es fehlt eine Pflichtangabe." for no name.
std::string MissingArgumentText(std::string_view name);
// "Unerwartete Angabe: X" / "Unerwartete Angaben: X Y" / "Unerwartete
// Angaben." for none.
std::string UnexpectedArgumentsText(std::string_view extras);
// "Ungültiger Wert für NAME." ("Ungültiger Wert." for no name), then
// " Erlaubt: ALLOWED" and " Erwartet: EXPECTED." when given.
std::string InvalidValueText(std::string_view name, std::string_view allowed = {},
                             std::string_view expected = {});
// "Falsche Anzahl von Werten für NAME." ("... Werten." for no name).
std::string WrongCountText(std::string_view name);
inline constexpr char kNoCommandFitsText[] = "Der Aufruf passt zu keinem Befehl.";

// --- What a typed argument must be (after "Erwartet: ") -------------------------
inline constexpr char kExpectedPrefix[] = "Erwartet: ";
inline constexpr char kDecimalExpectedText[] =
    "Erwartet: eine nicht-negative ganze Dezimalzahl (z. B. 1031)";
inline constexpr char kDecimalOrAllExpectedText[] =
    "Erwartet: eine nicht-negative ganze Dezimalzahl (z. B. 1031) oder all";
// "Erwartet: höchstens 16 Zeichen"
std::string AtMostCharactersText(size_t characters);
inline constexpr char kHexExpectedText[] = "bis zu 4 Hex-Ziffern erwartet";
inline constexpr char kDriveExpectedText[] = "Laufwerk C, D oder E erwartet";

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_CLI_TEXTS_H_
