// Texts that several areas share: the captions of the message boxes (and
// which of them report a refusal or a failure: the command line ends with
// exit status 1 after such a box; a batch counts the file it was shown for as
// refused), and the choosers' file type for every file.
#ifndef SEKTORIX_APP_TEXTS_COMMON_TEXTS_H_
#define SEKTORIX_APP_TEXTS_COMMON_TEXTS_H_

#include <string_view>

#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"

namespace sektorix {

inline constexpr char kErrorCaption[] = "Fehler";
inline constexpr char kProblemCaption[] = "Problem";
inline constexpr char kRequestCaption[] = "Anfrage";
inline constexpr char kQuestionCaption[] = "Frage";
inline constexpr char kWarningCaption[] = "Warnung!";

// The action dialog of a file, DVHD or CP/M.
inline constexpr char kActionDialogCaption[] = "Welche Aktion?";

inline constexpr char kAllFilesFilterText[] = "Alle Dateien (*.*)";

inline bool IsFailureCaption(std::string_view caption) {
  for (std::string_view failure :
       {std::string_view(kErrorCaption), std::string_view(kProblemCaption),
        std::string_view(kPixSizeCaption), std::string_view(kCpmNotFoundCaption)}) {
    if (caption == failure) return true;
  }
  return false;
}

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_COMMON_TEXTS_H_
