// The --json documents: the same information as the text lines, fields named
// in English, texts from the medium as UTF-8, numbers as numbers.
#ifndef SEKTORIX_CLI_JSON_OUTPUT_H_
#define SEKTORIX_CLI_JSON_OUTPUT_H_

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/check.h"

namespace sektorix {

// info: the MessageLog, the fields of both groups and the DiskID sector.
nlohmann::json InfoJson(const App& app);
// dir: the DVHD list.
nlohmann::json DvhdDirJson(const App& app);
// cpm-dir: the CP/M list of the drive shown (letter 'C', 'D' or 'E').
nlohmann::json CpmDirJson(const App& app, char drive);
// check: the findings (kind and line) and the summary line.
nlohmann::json CheckJson(const CheckDialog& dialog);

}  // namespace sektorix

#endif  // SEKTORIX_CLI_JSON_OUTPUT_H_
