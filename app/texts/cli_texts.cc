/*
 * Composes the command line's messages from fixed German text and the words the caller passes in,
 * which are inserted unchanged. Where a name or hint may be missing, an empty string selects a
 * shorter sentence, so callers need no test of their own.
 */
#include "app/texts/cli_texts.h"

#include "core/util/text.h"

namespace sektorix {

std::string LockWaitText(const std::string& path, int64_t seconds) {
  return "Die Imagedatei " + path +
         " wird von einem anderen Programm benutzt; warte bis zu " +
         std::to_string(seconds) + " Sekunden...";
}

// Takes the bare letter, "C", and adds the colon itself.
std::string DriveNotFoundText(std::string_view letter) {
  return "Laufwerk " + std::string(letter) + ": nicht gefunden.";
}

// Here the caller passes the drive with its colon, "C:", since none is added.
std::string AmbiguousCpmNameText(std::string_view drive, const std::string& name) {
  return "Mehrere Dateien auf Laufwerk " + std::string(drive) + " werden als " + name +
         " angezeigt; der Name ist nicht eindeutig.";
}

std::string CpmNameTooLongText(const std::string& name_typ) {
  return "Ein CP/M-Name hat höchstens 8 Zeichen und einen Typ von höchstens 3 Zeichen: " +
         name_typ;
}

std::string WrongUsageText(std::string_view hint, std::string_view command) {
  // An empty command points to the general help instead of leaving a gap in the command line
  // shown.
  const std::string help = command.empty()
                               ? "sektorix-cli --help"
                               : "sektorix-cli " + std::string(command) + " --help";
  // Carries its own line ends, so it is printed as it is.
  return "Falscher Aufruf: " + std::string(hint) + "\nHilfe: " + help + "\n";
}

std::string UnknownCommandText(std::string_view word) {
  return "Unbekannter Befehl: " + std::string(word);
}

std::string MissingArgumentText(std::string_view name) {
  return name.empty() ? "Es fehlt eine Pflichtangabe."
                      : "Es fehlt die Angabe " + std::string(name) + ".";
}

std::string UnexpectedArgumentsText(std::string_view extras) {
  if (extras.empty()) return "Unerwartete Angaben.";
  // The extras come as one string, and a blank in it decides for the plural: "X Y" gives
  // "Unerwartete Angaben: X Y".
  return (extras.find(' ') == std::string_view::npos ? "Unerwartete Angabe: "
                                                     : "Unerwartete Angaben: ") +
         std::string(extras);
}

std::string InvalidValueText(std::string_view name, std::string_view allowed,
                             std::string_view expected) {
  std::string text = name.empty() ? std::string("Ungültiger Wert.")
                                  : "Ungültiger Wert für " + std::string(name) + ".";
  // Both additions are independent and keep this order. `expected` gets its "Erwartet: " and its
  // full stop here, so it must be passed without them; `allowed` is closed by no full stop.
  if (!allowed.empty()) text += " Erlaubt: " + std::string(allowed);
  if (!expected.empty()) text += " Erwartet: " + std::string(expected) + ".";
  return text;
}

std::string WrongCountText(std::string_view name) {
  return name.empty() ? "Falsche Anzahl von Werten."
                      : "Falsche Anzahl von Werten für " + std::string(name) + ".";
}

std::string AtMostCharactersText(size_t characters) {
  return "Erwartet: höchstens " + FormatUnsigned(characters) + " Zeichen";
}

}  // namespace sektorix
