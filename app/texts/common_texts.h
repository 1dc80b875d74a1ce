// Texts that several areas share: the captions of the message boxes and the
// choosers' file type for every file.
#ifndef SEKTORIX_APP_TEXTS_COMMON_TEXTS_H_
#define SEKTORIX_APP_TEXTS_COMMON_TEXTS_H_

namespace sektorix {

inline constexpr char kErrorCaption[] = "Fehler";
inline constexpr char kProblemCaption[] = "Problem";
inline constexpr char kRequestCaption[] = "Anfrage";
inline constexpr char kQuestionCaption[] = "Frage";
inline constexpr char kWarningCaption[] = "Warnung!";

// The action dialog of a file, DVHD or CP/M.
inline constexpr char kActionDialogCaption[] = "Welche Aktion?";

inline constexpr char kAllFilesFilterText[] = "Alle Dateien (*.*)";

// The box when the program's main window cannot be made (caption
// kErrorCaption).
inline constexpr char kWindowNotCreatedText[] =
    "Das Fenster konnte nicht erzeugt werden.";

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_COMMON_TEXTS_H_
