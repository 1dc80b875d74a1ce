// The fixed texts of the short help and the settings of the about dialog.
// No UI code: the GUI shows them, tests compare against them.
#ifndef SEKTORIX_APP_TEXTS_HELP_TEXTS_H_
#define SEKTORIX_APP_TEXTS_HELP_TEXTS_H_

#include <array>
#include <string_view>

namespace sektorix {

// The main window's caption; a second start is refused under this name.
inline constexpr std::string_view kProgramTitle = "Sektorix V.1.0";

// The short help ("Kurzanleitung Sektorix"), one list line each (UTF-8).
// clang-format off
inline constexpr std::array<std::string_view, 32> kHelpLines = {
    "Das Tool dient zum Datenaustausch AC1/LLC2 und PC speziell für DiskOnModule.",
    "Mit Standard-Windows-Mitteln (z.B. Explorer) ist dies nicht möglich!",
    "Die am AC1 oder LLC2 per GIDE angesprochenen DOM können am PC gelesen und ",
    "beschrieben werden. Dazu ist das DOM per USB-Adapter an den PC anzuschließen.",
    "Es sind DOM der Größen 128, 256 und 512 MB möglich (128 und 512 getestet).",
    "Eine Formatierung des DOM unter WINDOWS ist nicht notwendig.",
    " ",
    "Hinweise:",
    "* Das Programm startet normal immer im LLC2-Modus, ist aber im Programm umschaltbar.",
    "  Für einen AC1-Start ist im Icon-Eintrag bei 'Ziel' die Option /A zu ergänzen.",
    "* Sollten nach Programmstart unter 'Datenträger wählen' mehrere Laufwerke zur Auswahl",
    "  stehen so ist manuell das Richtige auszuwählen! Erscheint dort kein Laufwerk, ist ",
    "  der Anschluss des DOM (USB-Adapter) zu überprüfen!",
    " ",
    "Unterstützte AC1-/LLC2-Software (Quorvent):",
    "- DVHD ab Version 3.1, Monitor ab Version 10.3, AC1-DOS und CP/M ab Version 1.2",
    " ",
    "Funktionsübersicht:",
    "- Dateiliste anzeigen (Inhaltsverzeichnis des DOM)",
    "- Extrahieren von AC1-/LLC2-Dateien in die Formate *.BIN, *.z80, *.HEX und *.PIX",
    "- Importieren Daten auf das Medium für Verwendung am AC1-/LLC2",
    "- Löschen und Wiederherstellen von Dateien",
    "- Umbenennen von AC1-/LLC2-Dateien",
    "- Umbenennen des DOM (DVHD-Name)",
    "- Einrichten eines 'jungfräulichen' DOM für AC1-/LLC2",
    "- Images erstellen und zurückschreiben (DVHD-Bereich, CP/M-Laufwerke oder komplett)",
    "  benutzte Dateierweiterung für Images: *.LCI",
    "- DOM löschen (DVHD-Bereich, CP/M-Bereich oder komplett)",
    " ",
    "Das Tool hat experimentellen Charakter. Für eventuelle Schäden oder Datenverluste",
    "im Zusammenhang mit der Anwendung des Programmes wird nicht gehaftet!",
    "Freigegeben zur freien Verwendung, 2026 - Das Sektorix-Team",
};
// clang-format on

// The about dialog ("Autor und Download").
inline constexpr std::string_view kAuthorText = "Das Sektorix-Team";
inline constexpr std::string_view kMailAddress = "sektorix@example.org";
inline constexpr std::string_view kWebLink1Caption = "example.org/sektorix";
inline constexpr std::string_view kWebLink1Url = "https://example.org/sektorix";
inline constexpr std::string_view kWebLink2Caption = "example.net/sektorix";
inline constexpr std::string_view kWebLink2Url = "https://example.net/sektorix";

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_HELP_TEXTS_H_
