/*
 * Gathers a diagnosis and renders it twice, as indented text and as JSON. Diagnose fills one
 * DiagnoseOutcome: the system's facts first, then, for a named medium, one opening per machine
 * type with the log lines it produced. DiagnosisLines and DiagnosisJson only read that outcome, so
 * both reports describe the same run and neither touches the device.
 */
#include "app/ops/diagnose_ops.h"

#include <nlohmann/json.hpp>

#include "app/device_open.h"
#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/texts/diagnosis_texts.h"

namespace sektorix::ops {
namespace {

// Answers every question with its default (No): the diagnosis changes
// nothing.
class Declining : public Confirmation {
 public:
  Answer Confirm(const MessageBox& box) override { return box.default_answer; }
};

// Collects the log of one opening in memory; after a Clear only the lines logged later remain.
class Lines : public MessageLog {
 public:
  void Log(const std::string& line) override { lines.push_back(line); }
  void Clear() override { lines.clear(); }
  std::vector<std::string> lines;
};

const char* MachineText(MachineType type) {
  return type == MachineType::kAc1 ? "AC1" : "LLC2";
}

// The JSON type tells the kinds apart: text, number and flag are plain values, an absent fact is
// null, and the two that gave no answer are objects.
nlohmann::ordered_json FactJson(const DiagnosisFact& fact) {
  switch (fact.kind) {
    case DiagnosisFact::Kind::kText:
      return fact.text;
    case DiagnosisFact::Kind::kNumber:
      return fact.number;
    case DiagnosisFact::Kind::kFlag:
      return fact.flag;
    case DiagnosisFact::Kind::kAbsent:
      return nullptr;
    case DiagnosisFact::Kind::kNeedsAdministrator:
      return {{"needs_administrator", true}};
    case DiagnosisFact::Kind::kFailed: {
      nlohmann::ordered_json failed = {
          {"failed", true}, {"errno", fact.error}, {"text", DiagnosisFailureText(fact)}};
      // The Win32 keys appear only for a nonzero code, so a reader must expect them to be missing.
      if (fact.native != 0) {
        failed["win32"] = fact.native;
        failed["win32_message"] = fact.message;
      }
      return failed;
    }
  }
  return nullptr;
}

}  // namespace

DiagnoseOutcome Diagnose(const std::string& medium, const std::string& version,
                         const std::function<Diagnosis(const std::string&)>& system,
                         const DeviceOpener& opener) {
  DiagnoseOutcome out;
  out.version = version;
  out.medium = medium;
  // Calling an empty std::function throws, so without `system` the groups come from a default
  // Diagnosis.
  out.system = system ? system(medium) : Diagnosis{};
  if (medium.empty()) return out;
  for (MachineType type : {MachineType::kLlc2, MachineType::kAc1}) {
    // A new session for each type keeps the LLC2 result from carrying over into the AC1 opening.
    Session session(opener ? opener : DeviceOpener(OpenMediumPathReadOnly));
    session.set_machine_type(type);
    Declining declining;
    Lines log;
    const OpenOutcome opened = OpenMedium(session, medium, Talk{declining, log}, {},
                                          /*offer_initialization=*/false);
    DiagnosedOpening opening;
    opening.type = type;
    opening.opened = opened.opening.opened;
    opening.recognized = opened.recognized;
    opening.disk_id_sector = session.disk_id_sector();
    // Moved out only after OpenMedium has returned; `log` ends with this round.
    opening.log = std::move(log.lines);
    out.openings.push_back(std::move(opening));
  }
  return out;
}

std::vector<std::string> DiagnosisLines(const DiagnoseOutcome& outcome) {
  std::vector<std::string> lines = {std::string(kDiagnosisTitle) + " " + outcome.version};
  for (const DiagnosisGroup& group : outcome.system.groups) {
    lines.push_back(DiagnosisGroupTitle(group));
    for (const DiagnosisFact& fact : group.facts) {
      if (fact.key == "verdict_code") continue;  // "verdict" says it in words
      lines.push_back("  " + DiagnosisLabel(fact.key) + ": " + DiagnosisValueText(fact));
    }
  }
  // The log lines are listed for a failed opening too; only the recognition line needs an opened
  // medium.
  for (const DiagnosedOpening& opening : outcome.openings) {
    lines.push_back(std::string(kDiagnosisOpeningTitle) + " " +
                    MachineText(opening.type));
    for (const std::string& line : opening.log) lines.push_back("  " + line);
    if (opening.opened) {
      lines.push_back("  " + DiagnosisRecognitionLine(MachineText(opening.type),
                                                      opening.recognized,
                                                      opening.disk_id_sector));
    }
  }
  return lines;
}

std::string DiagnosisJson(const DiagnoseOutcome& outcome) {
  // Created as an array, so that without groups the document shows [] and not null.
  nlohmann::ordered_json groups = nlohmann::ordered_json::array();
  for (const DiagnosisGroup& group : outcome.system.groups) {
    nlohmann::ordered_json facts = nlohmann::ordered_json::object();
    // Facts are stored by key: of two with the same key in a group the later value stays, while
    // the text report lists both. "verdict_code" is kept here.
    for (const DiagnosisFact& fact : group.facts) facts[fact.key] = FactJson(fact);
    groups.push_back({{"kind", group.kind}, {"name", group.name}, {"facts", facts}});
  }
  nlohmann::ordered_json openings = nlohmann::ordered_json::array();
  for (const DiagnosedOpening& opening : outcome.openings) {
    // The sector is written even when "recognized" is false, so it has to be read together with
    // that flag.
    openings.push_back({{"machine", MachineText(opening.type)},
                        {"opened", opening.opened},
                        {"recognized", opening.recognized},
                        {"disk_id_sector", opening.disk_id_sector},
                        {"log", opening.log}});
  }
  nlohmann::ordered_json document = {{"program", "sektorix"},
                                     {"version", outcome.version},
                                     {"medium", outcome.medium},
                                     {"groups", groups},
                                     {"openings", openings}};
  // Indents by two spaces; dump throws on a string that is not valid UTF-8.
  return document.dump(2) + "\n";
}

}  // namespace sektorix::ops
