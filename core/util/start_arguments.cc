#include "core/util/start_arguments.h"

#include "core/util/text.h"

namespace sektorix {

bool ReadsAsPath(std::string_view word) {
  return word.size() > 1 && word.find_first_of("/\\", 1) != std::string_view::npos;
}

StartArguments SplitStartArguments(
    const std::vector<std::string>& arguments,
    const std::function<bool(const std::string&)>& exists) {
  StartArguments start;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (i == 0 && !ReadsAsPath(argument) && !exists(argument)) {
      start.ac1 = SelectsAc1(argument);
      continue;
    }
    start.media.push_back(argument);
  }
  return start;
}

}  // namespace sektorix
