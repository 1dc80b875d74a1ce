// What info, dir, cpm-dir and check print, made from the use cases'
// outcomes: the info fields as text lines, and the --json documents (fields
// named in English, texts from the medium as UTF-8, numbers as numbers).
#ifndef SEKTORIX_CLI_JSON_OUTPUT_H_
#define SEKTORIX_CLI_JSON_OUTPUT_H_

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/ops/cpm_ops.h"
#include "app/ops/open_ops.h"
#include "app/session.h"
#include "core/check/check.h"

namespace sektorix {

class CliSession;

// info: the log, the medium, the DVHD area and the CP/M drives.
nlohmann::json InfoJson(const CliSession& run);
// dir: the DVHD rows and figures.
nlohmann::json DvhdDirJson(const ops::DvhdListed& listed,
                           const LogicalGeometry& geometry);
// cpm-dir: the drive's rows and summary.
nlohmann::json CpmDirJson(const ops::CpmListed& listed);
// check: the findings (kind and line) and the summary line.
nlohmann::json CheckJson(const std::vector<CheckFinding>& findings);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_JSON_OUTPUT_H_
