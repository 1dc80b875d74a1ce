#include "cli/json_output.h"

#include <cstdio>

#include "app/texts/check_texts.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_texts.h"
#include "core/cpm/cpm_directory.h"
#include "core/dvhd/listing.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

using nlohmann::json;

std::string TrimmedUtf8(std::string_view cp1252) {
  std::string s(cp1252);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return Cp1252ToUtf8(s);
}

// A field that shows a number, or null for "-".
json Number(const std::string& text) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
    return nullptr;
  }
  return ParseDecimal(text);
}

// "ca. 122 MB" -> 122; "> 4 GB!" and the like -> null.
json CapacityMb(const std::string& text) {
  if (text.rfind("ca. ", 0) != 0 || text.size() < 7) return nullptr;
  return Number(text.substr(4, text.size() - 7));
}

// A "CP/M-Modus:" line "%3lu MB\t   %4lu kB\t%3lu" -> its three numbers.
json CpmSummaryJson(const std::string& text) {
  unsigned capacity = 0, used = 0, files = 0;
  if (std::sscanf(text.c_str(), "%u MB %u kB %u", &capacity, &used, &files) != 3) {
    return nullptr;
  }
  return {{"capacity_mb", capacity}, {"used_kb", used}, {"files", files}};
}

}  // namespace

json CheckJson(const CheckDialog& dialog) {
  json findings = json::array();
  const auto& lines = dialog.lines();
  for (size_t i = 0; i < dialog.kinds().size() && i < lines.size(); ++i) {
    findings.push_back(
        {{"kind", std::string(CheckKindName(dialog.kinds()[i]))}, {"text", lines[i]}});
  }
  return {{"clean", dialog.finding_count() == 0},
          {"findings", findings},
          {"summary", lines.empty() ? std::string() : lines.back()}};
}

json InfoJson(const App& app) {
  const UiState& ui = app.ui();
  auto field = [&](Field f) { return ui.FieldText(f); };
  json chs = nullptr;
  unsigned c = 0, h = 0, s = 0;
  if (std::sscanf(field(Field::kChs).c_str(), "%u/%u/%u", &c, &h, &s) == 3) {
    chs = {{"cylinders", c},
           {"heads", h},
           {"sectors_per_track", s},
           {"logical", app.recognized()}};
  }
  const bool recognized = app.recognized();
  json doc = {
      {"log", ui.log},
      {"recognized", recognized},
      {"machine_type", std::string(MachineName(app.machine_type()))},
      {"medium",
       {{"type", field(Field::kType)},
        {"chs", chs},
        {"bytes_per_sector", Number(field(Field::kBytesPerSector))},
        {"capacity_mb", CapacityMb(field(Field::kCapacity))},
        {"capacity_text", field(Field::kCapacity)}}},
      {"read_only", app.read_only()},
  };
  if (recognized) {
    doc["dvhd"] = {{"id", field(Field::kKennung)},
                   {"disk_name", TrimmedUtf8(Utf8ToCp1252(field(Field::kDiskName)))},
                   {"start_track", Number(field(Field::kStartTrack))},
                   {"files", Number(field(Field::kFiles))},
                   {"deleted", Number(field(Field::kDeleted))},
                   {"free_kbyte", Number(field(Field::kFree))},
                   {"disk_id_sector", app.disk_id_sector()}};
    doc["cpm"] = {{"C", CpmSummaryJson(field(Field::kCpmC))},
                  {"D", CpmSummaryJson(field(Field::kCpmD))},
                  {"E", CpmSummaryJson(field(Field::kCpmE))}};
  } else {
    doc["dvhd"] = nullptr;
    doc["cpm"] = nullptr;
  }
  return doc;
}

json DvhdDirJson(const App& app) {
  const auto& lines = app.ui().page(Page::kDvhd).lines;
  json files = json::array();
  std::string status = "files";
  for (const std::string& line : lines) {
    if (!IsFileLine(line)) {
      status = line == kDiskEndLine ? "disk_end" : "empty";
      continue;
    }
    const FileInfo info = ParseListingLine(line, app.geometry());
    files.push_back(
        {{"number", ParseDecimal(line.substr(0, line.find(' ')))},
         {"marked", IsMarkedLine(line)},
         {"name", TrimmedUtf8(info.name)},
         {"load", info.load},
         {"end", info.end},
         {"start", info.start},
         {"crc", info.crc},
         {"type", std::string(1, info.type_letter == 'u' ? '?' : info.type_letter)},
         {"blocks", info.blocks},
         {"track", info.track},
         {"sector", info.sector},
         {"head", info.head},
         {"first_sector", info.first_data_sector},
         {"line", DisplayText(line)}});
  }
  return {{"status", status}, {"files", files}};
}

json CpmDirJson(const App& app, char drive) {
  const auto& lines = app.ui().page(Page::kCpm).lines;
  json files = json::array();
  std::string status = "files";
  for (const std::string& line : lines) {
    const std::optional<CpmListLineInfo> info = ParseCpmListLine(line);
    if (!info) {
      status = "empty";
      continue;
    }
    const std::string key = info->key;  // "NAME    .TYP"
    files.push_back({{"number", ParseDecimal(line.substr(0, line.find(' ')))},
                     {"marked", line.size() > 4 && line[4] != ' '},
                     {"name", TrimmedUtf8(key.substr(0, 8))},
                     {"type", TrimmedUtf8(key.size() >= 12 ? key.substr(9, 3) : "")},
                     {"display_name", Cp1252ToUtf8(info->display_name)},
                     {"records", info->records},
                     {"size", uint64_t{info->records} * 128},
                     {"first_block", info->first_block},
                     {"line", DisplayText(line)}});
  }
  const Field summary = drive == 'C'   ? Field::kCpmC
                        : drive == 'D' ? Field::kCpmD
                                       : Field::kCpmE;
  return {{"drive", std::string(1, drive)},
          {"status", status},
          {"files", files},
          {"summary", CpmSummaryJson(app.ui().FieldText(summary))}};
}

}  // namespace sektorix
