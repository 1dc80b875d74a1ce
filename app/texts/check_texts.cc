/*
 * Turns each finding of the medium's check into one German line, adds up findings and notes for
 * the closing line, and gives each kind a fixed English name for machine readers. CheckFindingText
 * is the entry: it words the findings about the DiskID and the areas itself and hands those about
 * files to a DVHD and a CP/M helper. Which fields of a finding are read depends on its kind, and
 * the pointers among them are followed without a test, so whoever builds a finding must set those
 * its kind needs. Names from the medium go through one path that makes control bytes visible and
 * converts the rest to UTF-8.
 */
#include "app/texts/check_texts.h"

#include <cstdint>
#include <string>
#include <vector>

#include "app/texts/area_texts.h"
#include "core/cpm/cpm_drive.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

std::string Num(uint64_t value) { return FormatUnsigned(value); }

// Pads with zeros to three digits: 7 becomes "007", while 1234 stays as it is. The size test must
// come before the subtraction, which is unsigned and would wrap for numbers of four digits or
// more.
std::string Nr3(uint64_t number) {
  std::string s = Num(number);
  return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

std::string Hex4(uint32_t value) { return FormatHex(value, 4); }

// Bytes from the medium for a finding line: control bytes as "<1B>", the
// rest as the Windows-1252 characters they are.
std::string Shown(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    // char may be signed; without the cast a byte such as 0xE4 would be negative and pass for a
    // control byte below 0x20.
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F) {
      out += "<" + FormatHex(b, 2) + ">";
    } else {
      // Converting byte by byte works because Windows-1252 has one byte per character; the view on
      // `c` is needed for this call only.
      out += Cp1252ToUtf8(std::string_view(&c, 1));
    }
  }
  return out;
}

// A view into the vector, not a copy: it is valid only while the vector lives unchanged. A start
// at or past the end gives an empty view, where substr would throw for a start past the end; a
// count that is too large is cut to what is there. Names shorter than expected therefore do no
// harm.
std::string_view Bytes(const std::vector<uint8_t>& bytes, size_t from = 0,
                       size_t count = std::string_view::npos) {
  std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return from >= all.size() ? std::string_view() : all.substr(from, count);
}

// Cuts blanks at the end only; a name of nothing but blanks becomes empty.
std::string_view WithoutPadding(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string Quoted(std::string_view bytes) { return "\"" + Shown(bytes) + "\""; }

// "001 \"NAME\"" and " (gelöscht)" for a file with the deletion mark.
std::string DvhdName(const CheckFile& f) {
  return Nr3(f.number) + " " + Quoted(WithoutPadding(Bytes(f.name))) +
         (f.marked ? " (gelöscht)" : "");
}

// "\"NAME.TYP\"", padding blanks left out.
std::string CpmName(const CheckFile& f) {
  // Bytes 0 to 7 are the name and 8 to 10 the type, each trimmed by itself: "LIES    TXT" gives
  // "LIES.TXT". The point is written for a blank type as well, as in "LIES.".
  return "\"" + Shown(WithoutPadding(Bytes(f.name, 0, 8))) + "." +
         Shown(WithoutPadding(Bytes(f.name, 8, 3))) + "\"";
}

// The opening of most CP/M lines, e.g. C: Datei 007 "LIES.TXT" (gelöscht). It follows f.file, so
// it must not be used for a finding about a whole drive.
std::string CpmWho(const CheckFinding& f) {
  return std::string(1, f.drive) + ": Datei " + Nr3(f.file->number) + " " +
         CpmName(*f.file) + (f.file->marked ? " (gelöscht)" : "");
}

// The logical extents one directory entry covers: "Extent 2" or "Extents 2-3".
std::string Extents(uint64_t entry_index, uint32_t per_entry) {
  // With two extents per entry, entry 1 starts at 1 * 2 = 2 and ends at 2 + 2 - 1 = 3: "Extents
  // 2-3".
  const uint64_t first = entry_index * per_entry;
  if (per_entry == 1) return "Extent " + Num(first);
  return "Extents " + Num(first) + "-" + Num(first + per_entry - 1);
}

std::string DvhdText(const CheckFinding& f) {
  // Built before the switch, so each kind sent here needs f.file, even those whose line does not
  // use `who`. The two kinds that compare files need f.other as well.
  const std::string who = "DVHD: Datei " + DvhdName(*f.file);
  switch (f.kind) {
    case CheckKind::kDvhdBlocks:
      // An end before the start gives no length to compare blocks with, so this case is told by
      // the addresses alone and must be tested first.
      if (f.end < f.load) {
        return who + ": Endadresse " + Hex4(f.end) + " liegt vor der Anfangsadresse " +
               Hex4(f.load) + ".";
      }
      return who + ": " + Num(f.blocks) + " Blöcke eingetragen, für " + Hex4(f.load) +
             "-" + Hex4(f.end) + " sind " + Num(f.needed) + " nötig.";
    case CheckKind::kDvhdSpareBlocks:
      // The line itself says that it is only a note: more blocks than needed are entered, and the
      // surplus lies behind the end address.
      return "Hinweis: " + who + ": " + Num(f.blocks) + " Blöcke eingetragen, für " +
             Hex4(f.load) + "-" + Hex4(f.end) + " genügen " + Num(f.needed) +
             "; der Rest der Datei steht hinter der Endadresse.";
    case CheckKind::kDvhdOutsideArea:
      return who + ": " + Num(f.blocks) + " Blöcke ab Spur " + Num(f.track) + ", Kopf " +
             Num(f.head) + ", Sektor " + Num(f.sector) +
             " liegen nicht im Datenbereich des DVHD-Bereichs.";
    case CheckKind::kDvhdOverlap:
      return "DVHD: Dateien " + DvhdName(*f.other) + " und " + DvhdName(*f.file) +
             " belegen dieselben Sektoren (" + Num(f.first) + " bis " + Num(f.last) +
             ").";
    case CheckKind::kDvhdDuplicateName:
      return "DVHD: Dateien " + DvhdName(*f.other) + " und " + DvhdName(*f.file) +
             " tragen denselben Namen.";
    default:
      // CheckFindingText sends only the kinds listed above. A new DVHD kind needs a case in both
      // switches, or its line stays empty.
      return "";
  }
}

// The meaning of f.first changes with the kind: a block number for blocks outside or shared, but
// the index of a directory entry for duplicate and missing extents, where Extents() turns it into
// extent numbers.
std::string CpmText(const CheckFinding& f) {
  switch (f.kind) {
    case CheckKind::kCpmUnreadable:
      // Concerns the whole drive, so it avoids CpmWho and needs no f.file.
      return "Inhaltsverzeichnis von Laufwerk " + std::string(1, f.drive) +
             ": nicht lesbar.";
    case CheckKind::kCpmControlName:
      return CpmWho(f) + ": Steuerzeichen im Namen.";
    case CheckKind::kCpmRcTooHigh:
      return CpmWho(f) + ": Verzeichniseintrag " + Num(f.position) + " (Extent " +
             Num(f.extent) + ") mit RC " + Num(f.rc) + ", höchstens 128.";
    case CheckKind::kCpmBlockOutside:
      // One bad number is named directly; several are counted and only the first is shown. f.last
      // is the highest block number the drive allows, not the last bad one.
      return CpmWho(f) + ": " +
             (f.count == 1 ? "Blocknummer " + Num(f.first)
                           : Num(f.count) + " Blocknummern, erste " + Num(f.first)) +
             " außerhalb des Laufwerks (" + Num(kCpmFirstDataBlock) + " bis " +
             Num(f.last) + ").";
    case CheckKind::kCpmBlocksMissing: {
      // Count, records and need each choose their own singular or plural. With 0 blocks, 1 record
      // and a need of 1 the line ends in "kein Block für 1 Record eingetragen, nötig ist 1."
      const std::string blocks = f.count == 0   ? "kein Block"
                                 : f.count == 1 ? "1 Block"
                                                : Num(f.count) + " Blöcke";
      return CpmWho(f) + ": " + blocks + " für " + Num(f.records) +
             (f.records == 1 ? " Record" : " Records") + " eingetragen, nötig " +
             (f.needed == 1 ? "ist 1" : "sind " + Num(f.needed)) + ".";
    }
    case CheckKind::kCpmExtentDuplicate:
      return CpmWho(f) + ": " + Num(f.count) + " Einträge für " +
             Extents(f.first, f.per_entry) + ".";
    case CheckKind::kCpmExtentMissing:
      return CpmWho(f) + ": " +
             (f.count == 1 ? std::string("Eintrag fehlt für ")
                           : Num(f.count) + " Einträge fehlen, erster für ") +
             Extents(f.first, f.per_entry) + ".";
    case CheckKind::kCpmBlockShared: {
      const std::string blocks = f.count == 1
                                     ? "Block " + Num(f.first)
                                     : Num(f.count) + " Blöcke, erster " + Num(f.first);
      // Without another file the block is repeated within this file's own entries. The test must
      // stay ahead of the next return, which follows f.other.
      if (!f.other) return CpmWho(f) + ": belegt " + blocks + " mehrfach.";
      return std::string(1, f.drive) + ": Dateien " + Nr3(f.other->number) + " " +
             CpmName(*f.other) + " und " + Nr3(f.file->number) + " " + CpmName(*f.file) +
             " belegen dieselben Blöcke (" + blocks + ").";
    }
    default:
      return "";
  }
}

}  // namespace

// f.file must be set for the kinds about files, f.area for the two area kinds. The switch lists
// every kind it knows and has no default, so a compiler can point out a new one.
std::string CheckFindingText(const CheckFinding& f) {
  const std::string machine(MachineName(f.machine));
  switch (f.kind) {
    case CheckKind::kNoDiskId:
      return "Kein DiskID-Sektor für " + machine + " gefunden: kein gültiges " + machine +
             "-Medium, nichts weiter geprüft.";
    case CheckKind::kDiskIdUnreadable:
      return "DiskID-Sektor " + Num(f.first) + " nicht lesbar.";
    // Shows the bytes found, made printable by Quoted(), beside the key expected for the finding's
    // machine.
    case CheckKind::kKey:
      return "DiskID: Kennung " + Quoted(Bytes(f.bytes)) + " an Byte 80 statt \"" +
             std::string(SignatureKey(f.machine)) + "\".";
    case CheckKind::kTag:
      return "DiskID: Kennung " + Quoted(Bytes(f.bytes)) + " an Byte 128 statt \"RWT\".";
    case CheckKind::kZeroGeometry:
      return "DiskID: Geometrie " + Num(f.geometry.tracks) + "/" + Num(f.geometry.heads) +
             "/" + Num(f.geometry.sectors_per_track) +
             " (Spuren/Köpfe/Sektoren je Spur) enthält eine 0.";
    case CheckKind::kStartTrack:
      return "DiskID: Startspur " + Num(f.first) + " ist nicht kleiner als 10.";
    case CheckKind::kAreaOverlap:
    case CheckKind::kAreaOutsideMedium:
      return "Bereiche: " + AreaFindingText(*f.area);
    case CheckKind::kDvhdUnreadable:
      return "DVHD: Inhaltsverzeichnis nicht vollständig lesbar (" + Num(f.count) +
             " von 7 Sektoren).";
    case CheckKind::kDvhdOverlap:
    case CheckKind::kDvhdOutsideArea:
    case CheckKind::kDvhdBlocks:
    case CheckKind::kDvhdDuplicateName:
    case CheckKind::kDvhdSpareBlocks:
      return DvhdText(f);
    case CheckKind::kCpmUnreadable:
    case CheckKind::kCpmBlockOutside:
    case CheckKind::kCpmBlockShared:
    case CheckKind::kCpmExtentDuplicate:
    case CheckKind::kCpmExtentMissing:
    case CheckKind::kCpmRcTooHigh:
    case CheckKind::kCpmControlName:
    case CheckKind::kCpmBlocksMissing:
      return CpmText(f);
  }
  return "";
}

// 3 findings and 2 notes give "Prüfung beendet: 3 Befunde, 2 Hinweise."; without notes that part
// is left out.
std::string CheckSummaryLine(size_t findings, size_t notes) {
  std::string line = "Prüfung beendet: ";
  line += findings == 0   ? std::string("keine Befunde")
          : findings == 1 ? std::string("1 Befund")
                          : Num(findings) + " Befunde";
  if (notes > 0) line += ", " + Num(notes) + (notes == 1 ? " Hinweis" : " Hinweise");
  return line + ".";
}

std::string CheckSummaryLine(const std::vector<CheckFinding>& all) {
  const size_t findings = CountFindings(all);
  // What is not counted as a finding is a note: 5 entries with 3 findings leave 2 notes.
  return CheckSummaryLine(findings, all.size() - findings);
}

// Programs read these names, so an existing one must keep its spelling even when the German text
// changes. A new kind needs its own case, or it is reported as "unknown".
std::string_view CheckKindName(CheckKind kind) {
  switch (kind) {
    case CheckKind::kNoDiskId:
      return "no_disk_id";
    case CheckKind::kDiskIdUnreadable:
      return "disk_id_unreadable";
    case CheckKind::kZeroGeometry:
      return "zero_geometry";
    case CheckKind::kStartTrack:
      return "start_track";
    case CheckKind::kKey:
      return "key";
    case CheckKind::kTag:
      return "tag";
    case CheckKind::kAreaOverlap:
      return "area_overlap";
    case CheckKind::kAreaOutsideMedium:
      return "area_outside_medium";
    case CheckKind::kDvhdUnreadable:
      return "dvhd_unreadable";
    case CheckKind::kDvhdOverlap:
      return "dvhd_overlap";
    case CheckKind::kDvhdOutsideArea:
      return "dvhd_outside_area";
    case CheckKind::kDvhdBlocks:
      return "dvhd_blocks";
    case CheckKind::kDvhdDuplicateName:
      return "dvhd_duplicate_name";
    case CheckKind::kDvhdSpareBlocks:
      return "dvhd_spare_blocks";
    case CheckKind::kCpmUnreadable:
      return "cpm_unreadable";
    case CheckKind::kCpmBlockOutside:
      return "cpm_block_outside";
    case CheckKind::kCpmBlockShared:
      return "cpm_block_shared";
    case CheckKind::kCpmExtentDuplicate:
      return "cpm_extent_duplicate";
    case CheckKind::kCpmExtentMissing:
      return "cpm_extent_missing";
    case CheckKind::kCpmRcTooHigh:
      return "cpm_rc_too_high";
    case CheckKind::kCpmControlName:
      return "cpm_control_name";
    case CheckKind::kCpmBlocksMissing:
      return "cpm_blocks_missing";
  }
  return "unknown";
}

}  // namespace sektorix
