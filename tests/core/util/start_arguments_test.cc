// The windows' command line: the machine-type option, and the media; a word
// that reads as a path is a medium, also where it does not exist.
#include "core/util/start_arguments.h"

#include <gtest/gtest.h>

#include <set>

namespace sektorix {
namespace {

TEST(StartArgumentsTest, FirstArgumentIsTheOptionUnlessAPathOrAnExistingName) {
  const std::set<std::string> existing = {"b.lci", "/A"};
  auto exists = [&](const std::string& path) { return existing.count(path) > 0; };
  const struct {
    std::vector<std::string> arguments;
    bool ac1;
    std::vector<std::string> media;
  } cases[] = {
      {{}, false, {}},
      {{"/A"}, false, {"/A"}},  // an existing file of that name is a medium
      {{"/Anything", "b.lci"}, true, {"b.lci"}},
      {{"/a"}, false, {}},  // an option, but the A must be a capital
      {{"-A"}, false, {}},
      {{"fehlt.img", "b.lci"}, false, {"b.lci"}},     // no path: taken as the option
      {{"/Archiv/m.img"}, false, {"/Archiv/m.img"}},  // never AC1 by its "A"
      {{"/Module/m.img", "/A"}, false, {"/Module/m.img", "/A"}},
      {{"\\Module\\m.img"}, false, {"\\Module\\m.img"}},
      {{"C:/Module/m.img"}, false, {"C:/Module/m.img"}},
      {{"/Anything", "/a"}, true, {"/a"}},  // only the first can be the option
  };
  for (const auto& c : cases) {
    const StartArguments start = SplitStartArguments(c.arguments, exists);
    const std::string first = c.arguments.empty() ? "" : c.arguments.front();
    EXPECT_EQ(start.ac1, c.ac1) << first;
    EXPECT_EQ(start.media, c.media) << first;
  }
}

}  // namespace
}  // namespace sektorix
