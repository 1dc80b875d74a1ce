#include "core/check/check.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_file.h"
#include "core/dvhd/add.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/listing.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

constexpr std::string_view kTag = "RWT";
constexpr size_t kKeyLength = 6;
constexpr uint32_t kCpmExtentBytes = 16384;  // one logical extent

// German text from a UTF-8 literal, as core's Windows-1252 bytes.
std::string T(std::string_view utf8) { return Utf8ToCp1252(utf8); }

std::string Num(uint64_t value) { return FormatUnsigned(value); }

std::string Nr3(size_t number) {
  std::string s = Num(number);
  return s.size() < 3 ? std::string(3 - s.size(), '0') + s : s;
}

// Bytes from the medium for a finding line: control bytes as "<1B>".
std::string Shown(std::string_view bytes) {
  std::string out;
  for (char c : bytes) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || b == 0x7F) {
      out += "<" + FormatHex(b, 2) + ">";
    } else {
      out.push_back(c);
    }
  }
  return out;
}

std::string Quoted(std::string_view bytes) { return "\"" + Shown(bytes) + "\""; }

std::string_view Bytes(const uint8_t* p, size_t n) {
  return {reinterpret_cast<const char*>(p), n};
}

uint32_t Word(const uint8_t* p, size_t offset) {
  return p[offset] | (static_cast<uint32_t>(p[offset + 1]) << 8);
}

void Add(std::vector<CheckFinding>& out, CheckKind kind, std::string text) {
  out.push_back({kind, std::move(text)});
}

// --- DVHD ------------------------------------------------------------------

struct ShownEntry {
  size_t number;  // running number of the list
  DvhdEntry entry;
  bool located;        // a sector number from 1, so the run can be placed
  uint64_t first = 0;  // first logical sector of the run
};

std::string DvhdName(const ShownEntry& e) {
  // Trailing blanks are padding; the name bytes are shown as stored.
  std::string_view name = Bytes(e.entry.name.data(), e.entry.name.size());
  while (!name.empty() && name.back() == ' ') name.remove_suffix(1);
  return Nr3(e.number) + " " + Quoted(name) +
         (e.entry.IsMarked() ? T(" (gelöscht)") : "");
}

std::string Hex4(uint32_t value) { return FormatHex(value, 4); }

// The logical extents one directory entry covers: "Extent 2" or "Extents 2-3".
std::string Extents(uint32_t entry_index, uint32_t per_entry) {
  const uint32_t first = entry_index * per_entry;
  if (per_entry == 1) return "Extent " + Num(first);
  return "Extents " + Num(first) + "-" + Num(first + per_entry - 1);
}

// --- CP/M ------------------------------------------------------------------

// NAME.TYP from the 11 bytes, padding blanks left out.
std::string CpmName(const std::array<uint8_t, 11>& name) {
  auto piece = [&](size_t from, size_t count) {
    std::string_view p = Bytes(name.data() + from, count);
    while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
    return Shown(p);
  };
  return "\"" + piece(0, 8) + "." + piece(8, 3) + "\"";
}

std::string CpmFile(const CpmDriveLayout& layout, size_t number,
                    const CpmFileGroup& group) {
  return std::string(1, layout.letter) + ": Datei " + Nr3(number) + " " +
         CpmName(group.name) + (group.user == kCpmFreeUser ? T(" (gelöscht)") : "");
}

}  // namespace

DiskIdCheck CheckDiskId(const uint8_t* sector, MachineType type) {
  DiskIdCheck result;
  auto& out = result.findings;
  const std::string_view key = Bytes(sector + kSignatureOffset, kKeyLength);
  const std::string_view tag = Bytes(sector + kTagOffset, kTag.size());
  if (key != SignatureKey(type)) {
    Add(out, CheckKind::kKey,
        T("DiskID: Kennung ") + Quoted(key) + T(" an Byte 80") + T(" statt \"") +
            std::string(SignatureKey(type)) + T("\"."));
  }
  if (tag != kTag) {
    Add(out, CheckKind::kTag,
        T("DiskID: Kennung ") + Quoted(tag) + T(" an Byte 128") + T(" statt \"RWT\"."));
  }
  const LogicalGeometry geometry{Word(sector, 131), sector[133], sector[134]};
  const uint32_t start_track = Word(sector, 135);
  if (geometry.tracks == 0 || geometry.heads == 0 || geometry.sectors_per_track == 0) {
    Add(out, CheckKind::kZeroGeometry,
        T("DiskID: Geometrie ") + Num(geometry.tracks) + "/" + Num(geometry.heads) + "/" +
            Num(geometry.sectors_per_track) +
            T(" (Spuren/Köpfe/Sektoren je Spur) enthält eine 0."));
  }
  if (start_track > kDvhdLastTrack) {
    Add(out, CheckKind::kStartTrack,
        T("DiskID: Startspur ") + Num(start_track) + T(" ist nicht kleiner als 10."));
  }
  if (ParseDiskId(sector, type) && IsUsableGeometry(geometry)) {
    result.usable = DiskIdInfo{geometry, start_track};
  }
  return result;
}

std::vector<CheckFinding> CheckAreas(const AreaMap& map) {
  std::vector<CheckFinding> out;
  for (const AreaFinding& f : CheckAreaMap(map)) {
    Add(out,
        f.kind == AreaFinding::Kind::kOverlap ? CheckKind::kAreaOverlap
                                              : CheckKind::kAreaOutsideMedium,
        "Bereiche: " + AreaFindingText(f));
  }
  return out;
}

std::vector<CheckFinding> CheckDvhd(const uint8_t* dir, size_t sectors_read,
                                    const LogicalGeometry& geometry, uint32_t start_track,
                                    uint32_t disk_id_sector) {
  std::vector<CheckFinding> out;
  if (sectors_read < kDvhdDirectorySectors) {
    Add(out, CheckKind::kDvhdUnreadable,
        T("DVHD: Inhaltsverzeichnis nicht vollständig lesbar (") + Num(sectors_read) +
            T(" von 7 Sektoren)."));
    return out;
  }
  if (!IsUsableGeometry(geometry)) return out;
  const bool area_known = start_track <= kDvhdLastTrack;
  // The directory and the DiskID sector as actually found.
  const uint64_t reserved_first = disk_id_sector >= 7 ? disk_id_sector - 7u : 0;
  const uint64_t reserved_last = disk_id_sector;

  std::vector<ShownEntry> shown;
  for (size_t slot = 0; slot < kDvhdEntries; ++slot) {
    const DvhdEntry entry = DvhdEntry::Parse(dir + slot * kDvhdEntrySize);
    if (!entry.IsShown()) continue;
    ShownEntry e{shown.size() + 1, entry, entry.sector != 0, 0};
    if (e.located) {
      e.first = SectorOfLocation({entry.track, entry.head, entry.sector}, geometry);
    }
    shown.push_back(e);
  }

  for (size_t j = 0; j < shown.size(); ++j) {
    const ShownEntry& e = shown[j];
    const DvhdEntry& d = e.entry;
    const std::string who = T("DVHD: Datei ") + DvhdName(e);

    if (d.end_address < d.load_address) {
      Add(out, CheckKind::kDvhdBlocks,
          who + T(": Endadresse ") + Hex4(d.end_address) +
              T(" liegt vor der Anfangsadresse ") + Hex4(d.load_address) + ".");
    } else {
      const uint32_t needed = BlocksFor(uint32_t{d.end_address} - d.load_address + 1u);
      if (d.blocks != needed) {
        Add(out, CheckKind::kDvhdBlocks,
            who + ": " + Num(d.blocks) + T(" Blöcke eingetragen, für ") +
                Hex4(d.load_address) + "-" + Hex4(d.end_address) + T(" sind ") +
                Num(needed) + T(" nötig."));
      }
    }

    if (area_known) {
      const bool over_reserved = e.located && d.blocks > 0 && e.first <= reserved_last &&
                                 e.first + d.blocks > reserved_first;
      if (!e.located || over_reserved ||
          !RunInsideDvhdArea(e.first, d.blocks, start_track, geometry)) {
        Add(out, CheckKind::kDvhdOutsideArea,
            who + ": " + Num(d.blocks) + T(" Blöcke ab Spur ") + Num(d.track) +
                T(", Kopf ") + Num(d.head) + T(", Sektor ") + Num(d.sector) +
                T(" liegen nicht im Datenbereich des DVHD-Bereichs."));
      }
    }

    if (e.located && d.blocks > 0) {
      for (size_t i = 0; i < j; ++i) {
        const ShownEntry& o = shown[i];
        if (!o.located || o.entry.blocks == 0) continue;
        const uint64_t from = std::max(e.first, o.first);
        const uint64_t to = std::min(e.first + d.blocks, o.first + o.entry.blocks);
        if (from < to) {
          Add(out, CheckKind::kDvhdOverlap,
              T("DVHD: Dateien ") + DvhdName(o) + T(" und ") + DvhdName(e) +
                  T(" belegen dieselben Sektoren (") + Num(from) + T(" bis ") +
                  Num(to - 1) + ").");
        }
      }
    }

    for (size_t i = 0; i < j; ++i) {
      if (shown[i].entry.name == d.name) {
        Add(out, CheckKind::kDvhdDuplicateName,
            T("DVHD: Dateien ") + DvhdName(shown[i]) + T(" und ") + DvhdName(e) +
                T(" tragen denselben Namen."));
        break;  // one line per later duplicate
      }
    }
  }
  return out;
}

std::vector<CheckFinding> CheckCpmDrive(const CpmDirectory& dir,
                                        const CpmDriveLayout& layout) {
  std::vector<CheckFinding> out;
  const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  const uint32_t extents_per_entry =
      std::max<uint32_t>(1, layout.block_size * 8u / kCpmExtentBytes);
  const std::string range =
      " (" + Num(kCpmFirstDataBlock) + T(" bis ") + Num(layout.max_block) + ")";

  // Block -> the group (by index) that uses it first; live files only.
  std::map<uint32_t, size_t> owner;
  // (earlier group, later group) -> (count, first block); equal indices: a
  // block used twice by one file.
  std::map<std::pair<size_t, size_t>, std::pair<uint32_t, uint32_t>> shared;

  for (size_t g = 0; g < groups.size(); ++g) {
    const CpmFileGroup& group = groups[g];
    const std::string who = CpmFile(layout, g + 1, group);

    const auto& name = group.name;
    if (std::any_of(name.begin(), name.end(), [](uint8_t b) { return b < 0x20; })) {
      Add(out, CheckKind::kCpmControlName, who + T(": Steuerzeichen im Namen."));
    }

    uint32_t outside = 0;
    uint32_t first_outside = 0;
    std::map<uint32_t, uint32_t> entries_of_extent;  // directory extent -> entries
    for (size_t pos : group.entries) {
      const CpmDirEntry& entry = dir[pos];
      if (entry.rc() > kCpmRecordSize) {
        Add(out, CheckKind::kCpmRcTooHigh,
            who + T(": Verzeichniseintrag ") + Num(pos) + " (Extent " +
                Num(entry.extent()) + ") mit RC " + Num(entry.rc()) +
                T(", höchstens 128."));
      }
      ++entries_of_extent[entry.extent() / extents_per_entry];
      for (int i = 0; i < 8; ++i) {
        const uint32_t block = entry.block(i);
        if (block == 0) continue;
        if (!CpmBlockInsideDrive(layout, block)) {
          if (outside++ == 0) first_outside = block;
          continue;
        }
        if (group.user == kCpmFreeUser) continue;
        auto [it, inserted] = owner.try_emplace(block, g);
        if (inserted) continue;
        auto& [count, first] = shared[{it->second, g}];
        if (count++ == 0) first = block;
      }
    }
    if (outside > 0) {
      Add(out, CheckKind::kCpmBlockOutside,
          who + ": " +
              (outside == 1
                   ? T("Blocknummer ") + Num(first_outside)
                   : Num(outside) + T(" Blocknummern, erste ") + Num(first_outside)) +
              T(" außerhalb des Laufwerks") + range + ".");
    }

    const uint64_t needed = CpmBlocksNeeded(layout, group);
    const size_t have = CpmFileBlocks(layout, dir, group).size();
    if (have < needed) {
      const std::string blocks = have == 0   ? T("kein Block")
                                 : have == 1 ? T("1 Block")
                                             : Num(have) + T(" Blöcke");
      Add(out, CheckKind::kCpmBlocksMissing,
          who + ": " + blocks + T(" für ") + Num(group.records) +
              (group.records == 1 ? " Record" : " Records") + T(" eingetragen, nötig ") +
              (needed == 1 ? T("ist 1") : T("sind ") + Num(needed)) + ".");
    }

    uint32_t missing = 0;
    uint32_t first_missing = 0;
    uint32_t expected = 0;
    for (const auto& [extent, count] : entries_of_extent) {
      if (count > 1) {
        Add(out, CheckKind::kCpmExtentDuplicate,
            who + ": " + Num(count) + T(" Einträge für ") +
                Extents(extent, extents_per_entry) + ".");
      }
      if (extent > expected) {
        if (missing == 0) first_missing = expected;
        missing += extent - expected;
      }
      expected = extent + 1;
    }
    if (missing > 0) {
      Add(out, CheckKind::kCpmExtentMissing,
          who + ": " +
              (missing == 1 ? T("Eintrag fehlt für ")
                            : Num(missing) + T(" Einträge fehlen, erster für ")) +
              Extents(first_missing, extents_per_entry) + ".");
    }
  }

  for (const auto& [pair, info] : shared) {
    const auto& [count, first] = info;
    const std::string blocks = count == 1
                                   ? T("Block ") + Num(first)
                                   : Num(count) + T(" Blöcke, erster ") + Num(first);
    if (pair.first == pair.second) {
      Add(out, CheckKind::kCpmBlockShared,
          CpmFile(layout, pair.first + 1, groups[pair.first]) + T(": belegt ") + blocks +
              T(" mehrfach."));
    } else {
      Add(out, CheckKind::kCpmBlockShared,
          std::string(1, layout.letter) + T(": Dateien ") + Nr3(pair.first + 1) + " " +
              CpmName(groups[pair.first].name) + T(" und ") + Nr3(pair.second + 1) + " " +
              CpmName(groups[pair.second].name) + T(" belegen dieselben Blöcke (") +
              blocks + ").");
    }
  }
  return out;
}

std::vector<CheckFinding> CheckMedium(SectorDevice& device, MachineType type,
                                      std::optional<uint32_t> disk_id_sector) {
  std::vector<CheckFinding> out;
  if (!disk_id_sector) {
    Add(out, CheckKind::kNoDiskId,
        T("Kein DiskID-Sektor für ") + std::string(MachineName(type)) +
            T(" gefunden: kein gültiges ") + std::string(MachineName(type)) +
            T("-Medium, nichts weiter geprüft."));
    return out;
  }
  auto read_sector = [&](uint64_t sector, uint8_t* buffer) {
    const IoResult io = device.Read(sector * kSectorSize, buffer, kSectorSize);
    return io.ok() && io.bytes == kSectorSize;
  };

  SectorBytes id{};
  if (!read_sector(*disk_id_sector, id.data())) {
    Add(out, CheckKind::kDiskIdUnreadable,
        T("DiskID-Sektor ") + Num(*disk_id_sector) + T(" nicht lesbar."));
    return out;
  }
  DiskIdCheck disk_id = CheckDiskId(id.data(), type);
  std::move(disk_id.findings.begin(), disk_id.findings.end(), std::back_inserter(out));
  if (!disk_id.usable) return out;
  const LogicalGeometry geometry = disk_id.usable->geometry;
  std::vector<CheckFinding> areas = CheckAreas(AreaMap::Of(
      *disk_id_sector, geometry, disk_id.usable->start_track, device.Length()));
  std::move(areas.begin(), areas.end(), std::back_inserter(out));

  std::vector<uint8_t> dir(kDirectoryBytes);
  size_t sectors_read = 0;
  if (*disk_id_sector >= kDvhdDirectorySectors) {
    const uint64_t first = *disk_id_sector - kDvhdDirectorySectors;
    while (sectors_read < kDvhdDirectorySectors &&
           read_sector(first + sectors_read, dir.data() + sectors_read * kSectorSize)) {
      ++sectors_read;
    }
  }
  std::vector<CheckFinding> dvhd = CheckDvhd(
      dir.data(), sectors_read, geometry, disk_id.usable->start_track, *disk_id_sector);
  std::move(dvhd.begin(), dvhd.end(), std::back_inserter(out));

  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    const CpmDriveLayout layout = CpmLayoutFor(geometry, drive);
    SectorBytes first{};
    if (!read_sector(layout.first_sector, first.data()) || !IsCpmDrive(first)) continue;
    CpmDirectory entries;
    const IoResult io = ReadCpmDirectory(device, layout, entries);
    if (!CpmTransferComplete(io, layout.DirectoryBytes())) {
      Add(out, CheckKind::kCpmUnreadable,
          T("Inhaltsverzeichnis von Laufwerk ") + std::string(1, layout.letter) +
              T(": nicht lesbar."));
      continue;
    }
    std::vector<CheckFinding> cpm = CheckCpmDrive(entries, layout);
    std::move(cpm.begin(), cpm.end(), std::back_inserter(out));
  }
  return out;
}

std::string CheckSummaryLine(size_t findings) {
  if (findings == 0) return T("Prüfung beendet: keine Befunde.");
  return T("Prüfung beendet: ") + Num(findings) +
         (findings == 1 ? " Befund." : " Befunde.");
}

}  // namespace sektorix
