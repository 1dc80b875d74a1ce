/*
 * Turns results that are already in memory into the JSON documents for medium information, both
 * kinds of directory and the check. The functions read no medium themselves: they take the
 * session's or operation's results and mix raw numbers with the display lines of the text output.
 * Names from the medium pass through a conversion from CP1252, because JSON strings have to be
 * UTF-8. In the medium information an unknown value is null and its key remains, so a reader can
 * tell it from 0.
 */
#include "cli/json_output.h"

#include "app/ops/info_fields.h"
#include "app/texts/check_texts.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/medium_texts.h"
#include "cli/cli_session.h"
#include "core/medium/module_class.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

using nlohmann::json;

// Removes padding at the end only, blanks and NUL bytes in any mix; leading and inner blanks stay.
// "DEMO   " becomes "DEMO", and a name of nothing but padding becomes "".
std::string TrimmedUtf8(std::string_view cp1252) {
  std::string s(cp1252);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\0')) s.pop_back();
  return Cp1252ToUtf8(s);
}

// The value is evaluated even if it is not known, so callers must guard an optional before
// dereferencing it, as InfoJson does by passing 0.
json OrNull(bool known, uint64_t value) { return known ? json(value) : json(nullptr); }

// What the DVHD listing found, as info's "listed" and dir's "status" name it.
const char* ListStatusName(ListStatus status) {
  switch (status) {
    case ListStatus::kFiles:
      return "files";
    case ListStatus::kNoFiles:
      return "empty";
    case ListStatus::kDiskEnd:
      // Leaves the switch for the return below it, which also gives any value outside the
      // enumeration a name.
      break;
  }
  return "disk_end";
}

// Used for the drives in the medium information and for a directory's summary, so a change of keys
// shows up in both.
json CpmSummaryJson(const CpmSummary& s) {
  return {{"capacity_mb", s.capacity_mb}, {"used_kb", s.used_kb}, {"files", s.files}};
}

// Weaker than FilesListed: it also holds for an empty directory. There free_kbyte is a number,
// while files and deleted are null, not 0.
bool Listed(const ops::OpenOutcome& o) {
  return o.recognized && o.dvhd.status != ListStatus::kDiskEnd;
}
bool FilesListed(const ops::OpenOutcome& o) {
  return o.recognized && o.dvhd.status == ListStatus::kFiles;
}

}  // namespace

json InfoJson(const CliSession& run) {
  const Session& session = run.session();
  const ops::OpenOutcome& o = run.opened();
  // Read by position further down (0, 3 and 4), so the order of the fields in InfoFields is part
  // of what this function relies on.
  const std::vector<ops::InfoFieldText> fields = ops::InfoFields(session, o);
  // Empty if the opening failed, whatever o.drive holds. The conditional yields a temporary, and
  // binding it to the const reference keeps it alive until the function ends.
  const std::optional<DriveGeometry>& drive = o.opening.opened ? o.drive : std::nullopt;
  const bool recognized = o.recognized;
  json chs = nullptr;
  json drive_chs = nullptr;
  if (drive) {
    drive_chs = {{"cylinders", drive->cylinders},
                 {"heads", drive->tracks_per_cylinder},
                 {"sectors_per_track", drive->sectors_per_track}};
    // A recognized medium shows the session's logical geometry here, any other the drive's own;
    // "logical" says which one it is. The drive's own figures are also given separately as
    // drive_chs.
    chs = recognized ? json{{"cylinders", session.geometry().tracks},
                            {"heads", session.geometry().heads},
                            {"sectors_per_track", session.geometry().sectors_per_track},
                            {"logical", true}}
                     : json{{"cylinders", drive->cylinders},
                            {"heads", drive->tracks_per_cylinder},
                            {"sectors_per_track", drive->sectors_per_track},
                            {"logical", false}};
  }
  // True for a known length below 2^32 bytes. 4294967295 still gets a number in capacity_mb,
  // 4294967296 gets null; capacity_text and length do not depend on this.
  const bool small = drive && o.length && (*o.length >> 32) == 0;
  json doc = {
      {"log", run.log()},
      {"recognized", recognized},
      {"machine_type", std::string(MachineName(session.machine_type()))},
      {"medium",
       {{"type", fields[0].text},
        {"chs", chs},
        {"bytes_per_sector",
         OrNull(drive.has_value(), drive ? drive->bytes_per_sector : 0)},
        {"capacity_mb", OrNull(small, small ? CapacityMbOf(*o.length) : 0)},
        {"capacity_text", fields[3].text},
        // Added with the use cases: straight from the opening.
        {"length", OrNull(drive && o.length, drive && o.length ? *o.length : 0)},
        {"drive_chs", drive_chs}}},
      {"read_only", session.read_only()},
      {"lci_backup", session.lci_backup()},
  };
  // The session's geometry and fields[4] are used for this part only if the medium was recognized.
  // Otherwise both keys are set to null, so they exist in either case.
  if (recognized) {
    const LogicalGeometry& g = session.geometry();
    doc["dvhd"] = {{"id", fields[4].text},
                   {"disk_name", TrimmedUtf8(DiskNameOf(o.disk_id.data()))},
                   {"start_track", session.start_track()},
                   {"files", OrNull(FilesListed(o), o.dvhd.figures.files)},
                   {"deleted", OrNull(FilesListed(o), o.dvhd.figures.marked)},
                   {"free_kbyte", OrNull(Listed(o), o.dvhd.figures.free_kbyte)},
                   {"disk_id_sector", session.disk_id_sector()},
                   {"geometry",
                    {{"tracks", g.tracks},
                     {"heads", g.heads},
                     {"sectors_per_track", g.sectors_per_track}}},
                   {"directory_sector", session.disk_id_sector() - 7},
                   {"listed", ListStatusName(o.dvhd.status)}};
    json cpm = json::object();
    for (int d = 0; d < kCpmDriveCount; ++d) {
      // Drive number 0 gives "C", 1 gives "D". A drive that was not found, or has no summary,
      // keeps its letter with null as the value.
      const std::string letter(1, static_cast<char>('C' + d));
      cpm[letter] = o.cpm.found[d] && o.cpm.summaries[d]
                        ? CpmSummaryJson(*o.cpm.summaries[d])
                        : json(nullptr);
    }
    doc["cpm"] = cpm;
  } else {
    doc["dvhd"] = nullptr;
    doc["cpm"] = nullptr;
  }
  return doc;
}

json DvhdDirJson(const ops::DvhdListed& listed, const LogicalGeometry& geometry) {
  json files = json::array();
  // With any other status the list stays an empty array, not null.
  if (listed.status == ListStatus::kFiles) {
    for (const DvhdRow& row : listed.rows) {
      const FileInfo info = FileInfoOf(row.entry, geometry);
      // The type letter 'u' goes out as "?"; type_byte carries the byte from the directory
      // unchanged, so no information is lost.
      files.push_back(
          {{"number", row.number},
           {"marked", row.entry.IsMarked()},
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
           {"line", DisplayText(DvhdListLine(row))},
           // Added with the use cases: straight from the directory.
           {"slot", row.slot},
           {"type_byte", row.entry.type}});
    }
  }
  json doc = {{"status", ListStatusName(listed.status)}, {"files", files}};
  // At disk_end the key "figures" is missing altogether, so a reader has to test the status or the
  // key first.
  if (listed.status != ListStatus::kDiskEnd) {
    doc["figures"] = {{"files", listed.figures.files},
                      {"marked", listed.figures.marked},
                      {"total_blocks", listed.figures.total_blocks},
                      {"free_kbyte", listed.figures.free_kbyte}};
  }
  return doc;
}

json CpmDirJson(const ops::CpmListed& listed) {
  json files = json::array();
  for (const CpmRow& row : listed.Rows()) {
    const std::string key = row.Key();  // "NAME    .TYP"
    // The key has the name at 0 to 7, the dot at 8 and the type at 9 to 11. "README  .TXT" gives
    // "README" and "TXT"; a key shorter than 12 characters gets an empty type, which also keeps
    // substr from throwing on a start beyond the end.
    files.push_back({{"number", row.number},
                     {"marked", row.marked()},
                     {"name", TrimmedUtf8(key.substr(0, 8))},
                     {"type", TrimmedUtf8(key.size() >= 12 ? key.substr(9, 3) : "")},
                     {"display_name", Cp1252ToUtf8(row.DisplayName())},
                     {"records", row.group.records},
                     {"size", row.group.size()},
                     {"first_block", row.group.first_block},
                     {"line", DisplayText(CpmListLine(row))}});
  }
  // Unformatted is tested before empty, because an unformatted drive may have no groups either and
  // would then be reported as empty.
  return {{"drive", std::string(1, listed.layout.letter)},
          {"status", listed.unformatted      ? "unformatted"
                     : listed.groups.empty() ? "empty"
                                             : "files"},
          {"files", files},
          {"summary", CpmSummaryJson(listed.summary)}};
}

json CheckJson(const std::vector<CheckFinding>& findings) {
  json list = json::array();
  for (const CheckFinding& finding : findings) {
    json entry = {{"kind", std::string(CheckKindName(finding.kind))},
                  {"text", CheckFindingText(finding)}};
    // The key is present only for notes; readers have to take its absence as false.
    if (IsCheckNote(finding.kind)) entry["note"] = true;
    list.push_back(std::move(entry));
  }
  // "clean" follows CountFindings and not the length of the list, so the two are separate
  // statements.
  return {{"clean", CountFindings(findings) == 0},
          {"findings", list},
          {"summary", CheckSummaryLine(findings)}};
}

}  // namespace sektorix
