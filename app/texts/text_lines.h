// Line breaks of message box texts: the boxes keep "\r\n", "\n\r" and "\r"
// as they stand; a log or a terminal takes one line at a time.
#ifndef SEKTORIX_APP_TEXTS_TEXT_LINES_H_
#define SEKTORIX_APP_TEXTS_TEXT_LINES_H_

#include <string>
#include <vector>

namespace sektorix {

// A message box's text with its line breaks ("\r\n", "\n\r", "\r") as "\n".
std::string PlainLines(const std::string& text);

// The lines of a message box text (for the log, one entry each).
std::vector<std::string> SplitLines(const std::string& text);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_TEXT_LINES_H_
