// The command line of the windows: the machine-type option ("/A" for the
// AC1) and the media to open. The first argument is the option unless it
// names an existing file or device or reads as a path (a separator after its
// first character: "/Module/m.img", "C:/m.img"); every other argument is a
// medium. A word that reads as a path is never taken as an option, so a
// root-relative path such as "/Archiv/m.img" is a medium even where it does
// not exist (its opening then says why it fails).
//
// Usage:
//   const StartArguments start = SplitStartArguments(arguments, PathExists);
//   if (start.ac1) ...
//   for (const std::string& medium : start.media) ...
#ifndef SEKTORIX_CORE_UTIL_START_ARGUMENTS_H_
#define SEKTORIX_CORE_UTIL_START_ARGUMENTS_H_

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sektorix {

struct StartArguments {
  bool ac1 = false;
  std::vector<std::string> media;
};

// A separator ('/' or '\\') after the first character: a path, not an option.
bool ReadsAsPath(std::string_view word);

// `arguments` without the program's own path; `exists` tells whether a
// word names an existing file, folder or device.
StartArguments SplitStartArguments(const std::vector<std::string>& arguments,
                                   const std::function<bool(const std::string&)>& exists);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_UTIL_START_ARGUMENTS_H_
