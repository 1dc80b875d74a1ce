#include "win/bind/shell_models.h"

#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix::win {

std::string ExportShell::LoadText() const { return DisplayText(model_.info().load_text); }
std::string ExportShell::EndText() const { return DisplayText(model_.info().end_text); }
std::string ExportShell::StartText() const {
  return DisplayText(model_.info().start_text);
}
std::string ExportShell::TypeText() const { return DisplayText(model_.type_text()); }

std::vector<std::string> ViewerShell::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(model_.lines().size());
  for (const std::string& line : model_.lines()) lines.push_back(DumpLineForWindow(line));
  return lines;
}

}  // namespace sektorix::win
