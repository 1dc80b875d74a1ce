// The command line of the window program: "/A" and the media, UTF-16 in,
// UTF-8 out.
#include "win/ui/command_line.h"

#include <gtest/gtest.h>

#include <set>

namespace sektorix::win {
namespace {

TEST(CommandLineTest, MachineOptionAndMedia) {
  const std::set<std::wstring> existing = {L"Z:\\tmp\\Gr\u00fc\u00dfe.img", L"b.lci"};
  auto exists = [&](const std::wstring& path) { return existing.count(path) > 0; };
  struct Case {
    std::vector<std::wstring> arguments;
    MachineType machine;
    std::vector<std::string> media;
  } cases[] = {
      {{}, MachineType::kLlc2, {}},
      {{L"/A"}, MachineType::kAc1, {}},
      {{L"/a"}, MachineType::kLlc2, {}},  // the second character must be a capital A
      {{L"-A"}, MachineType::kLlc2, {}},  // an option needs its slash
      {{L"x/Ab"}, MachineType::kLlc2, {"x/Ab"}},  // a separator inside: a path
      {{L"/Archiv/m.img"}, MachineType::kLlc2, {"/Archiv/m.img"}},  // root-relative
      {{L"/A", L"b.lci"}, MachineType::kAc1, {"b.lci"}},
      {{L"/A", L"fehlt.img"},
       MachineType::kAc1,
       {"fehlt.img"}},  // only the first is an option
      {{L"Z:\\tmp\\Gr\u00fc\u00dfe.img"}, MachineType::kLlc2, {"Z:\\tmp\\Grüße.img"}},
      {{L"Z:\\tmp\\Gr\u00fc\u00dfe.img", L"/A"},
       MachineType::kLlc2,
       {"Z:\\tmp\\Grüße.img", "/A"}},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.arguments, exists);
    EXPECT_EQ(line.machine, c.machine) << c.arguments.size();
    EXPECT_EQ(line.media, c.media);
  }
  // A device path is a medium without being looked at.
  EXPECT_TRUE(PathExists(L"\\\\.\\PhysicalDrive7"));
  EXPECT_EQ(ParseCommandLine({L"\\\\.\\PhysicalDrive7"}).media,
            std::vector<std::string>{"\\\\.\\PhysicalDrive7"});
}

}  // namespace
}  // namespace sektorix::win
