#include "win/bind/shell_models.h"

#include "core/util/text.h"

namespace sektorix::win {

std::string ExportShell::LoadText() const { return DisplayText(model_.info().load_text); }
std::string ExportShell::EndText() const { return DisplayText(model_.info().end_text); }
std::string ExportShell::StartText() const {
  return DisplayText(model_.info().start_text);
}
std::string ExportShell::TypeText() const { return DisplayText(model_.type_text()); }

std::vector<std::string> ViewerShell::Lines() const {
  // The hex dump's lines as DumpLineForWindow makes them, the others as made.
  return model_.shown_lines();
}

}  // namespace sektorix::win
