/*
 * Words the failures of writing a PC file in German for the user, and splits a text into its
 * lines.
 */
#include "app/pc_file_text.h"

#include <cerrno>

#include "app/system_error.h"
#include "app/view.h"

namespace sektorix {

std::string PcFileErrorText(int error) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
      return "Kein Platz mehr auf dem Datenträger";
    case ENOENT:
      return "Der Ordner wurde nicht gefunden";
    case ENOTDIR:
      return "Ein Teil des Pfads ist kein Ordner";
    case EISDIR:
      return "Unter diesem Namen steht ein Ordner";
    case EINVAL:  // a device, FIFO or socket under the name (pc_files.h)
      return "Unter diesem Namen steht keine gewöhnliche Datei";
    case ENAMETOOLONG:
      return "Der Dateiname ist zu lang";
    default:
      break;
  }
  return SystemErrorText(error);
}

std::string PcWriteFailureText(const std::string& path, WriteResult result, int error) {
  // Error 0 means that no cause is known, so the parentheses are left out too.
  const std::string cause = error != 0 ? " (" + PcFileErrorText(error) + ")" : "";
  if (result == WriteResult::kShortWrite) {
    return "Scheibfehler" + cause + "\r\nDie Datei wurde nicht geschrieben: " + path;
  }
  // Results other than kShortWrite end here, as a file that could not be created.
  return "Kann Datei nicht anlegen: " + path + cause;
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  const std::string plain = PlainLines(text);
  size_t start = 0;
  for (;;) {
    const size_t end = plain.find('\n', start);
    // Without a further line break end is npos, and substr stops at the end of the text. An empty
    // plain gives one empty line, and "a\n" gives "a" and an empty line.
    lines.push_back(plain.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

}  // namespace sektorix
