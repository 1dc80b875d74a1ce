// The diagnosis for a bug report: what the system answers about itself and
// its drives (core/device/diagnosis.h) and what the program makes of the
// medium: opened for reading only as the reading commands open it, with the
// log lines the program shows, and whether it is recognized for either
// machine type. Writes, locks and dismounts nothing.
//
// Usage:
//   ops::DiagnoseOutcome d = ops::Diagnose("\\\\.\\PhysicalDrive1", "1.0.0");
//   for (const std::string& line : ops::DiagnosisLines(d)) ...
//   std::string json = ops::DiagnosisJson(d);   // for attaching to a report
#ifndef SEKTORIX_APP_OPS_DIAGNOSE_OPS_H_
#define SEKTORIX_APP_OPS_DIAGNOSE_OPS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/session.h"
#include "core/device/diagnosis.h"
#include "core/medium/geometry.h"

namespace sektorix::ops {

struct DiagnosedOpening {
  MachineType type = MachineType::kLlc2;
  bool opened = false;
  bool recognized = false;
  uint32_t disk_id_sector = 0;
  std::vector<std::string> log;  // the program's lines for this opening
};

struct DiagnoseOutcome {
  std::string version;
  std::string medium;  // empty: none named
  Diagnosis system;
  std::vector<DiagnosedOpening> openings;  // LLC2, then AC1; none without a medium
};

// `system` makes the system's part (DiagnoseSystem; the tests pass their
// own), `opener` opens the medium (OpenMediumPathReadOnly).
DiagnoseOutcome Diagnose(
    const std::string& medium, const std::string& version,
    const std::function<Diagnosis(const std::string&)>& system = DiagnoseSystem,
    const DeviceOpener& opener = {});

// The report as text lines (German, UTF-8), group by group.
std::vector<std::string> DiagnosisLines(const DiagnoseOutcome& outcome);
// The same as one JSON document: facts by their keys, numbers as numbers,
// failed calls with their errno, Win32 error, the system's text and the
// program's text.
std::string DiagnosisJson(const DiagnoseOutcome& outcome);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_DIAGNOSE_OPS_H_
