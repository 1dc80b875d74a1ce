#include "core/medium/area_map.h"

#include <algorithm>

#include "core/util/text.h"

namespace sektorix {
namespace {

std::string T(std::string_view utf8) { return Utf8ToCp1252(utf8); }

std::string Num(uint64_t value) { return FormatUnsigned(value); }

// "Sektoren 8 bis 5119", "Sektor 1031", "keine Sektoren".
std::string Sectors(const SectorRange& r) {
  if (r.empty()) return "keine Sektoren";
  if (r.count == 1) return "Sektor " + Num(r.first);
  return "Sektoren " + Num(r.first) + " bis " + Num(r.last());
}

std::string Named(Area area, const SectorRange& r) {
  return AreaName(area) + " (" + Sectors(r) + ")";
}

// "Die Sektoren 8 bis 15 <plural>" or "Der Sektor 8 <singular>".
std::string Subject(const SectorRange& r, std::string_view singular,
                    std::string_view plural) {
  if (r.count == 1) return "Der Sektor " + Num(r.first) + " " + T(singular);
  return "Die " + Sectors(r) + " " + T(plural);
}

std::string MediumEnd(uint64_t medium_sectors) {
  return medium_sectors == 0 ? T("das Medium hat keinen Sektor")
                             : "letzter Sektor " + Num(medium_sectors - 1);
}

uint64_t TrackFirst(const LogicalGeometry& g, uint64_t track) {
  return track * g.heads * g.sectors_per_track;
}

constexpr const char* kNothingWritten =
    "Es wird nichts geschrieben; Lesen, Auflisten und Extrahieren bleiben möglich.";

}  // namespace

SectorRange SectorRange::Intersection(const SectorRange& other) const {
  if (!Overlaps(other)) return {};
  const uint64_t from = std::max(first, other.first);
  const uint64_t to = std::min(end(), other.end());
  return {from, to - from};
}

std::string AreaName(Area area) {
  switch (area) {
    case Area::kDvhdDirectory:
      return "DVHD-Inhaltsverzeichnis mit DiskID-Sektor";
    case Area::kDvhdData:
      return "DVHD-Datenbereich";
    case Area::kCpmC:
      return "CP/M-Laufwerk C:";
    case Area::kCpmD:
      return "CP/M-Laufwerk D:";
    case Area::kCpmE:
      return "CP/M-Laufwerk E:";
  }
  return "";
}

AreaMap AreaMap::Of(uint32_t disk_id_sector, const LogicalGeometry& geometry,
                    uint32_t start_track, std::optional<uint64_t> medium_bytes) {
  AreaMap map;
  auto set = [&map](Area area, uint64_t first, uint64_t end) {
    map.ranges_[static_cast<size_t>(area)] = {first, end > first ? end - first : 0};
  };
  const uint64_t directory = disk_id_sector >= kDvhdDirectorySectors
                                 ? disk_id_sector - kDvhdDirectorySectors
                                 : 0;
  set(Area::kDvhdDirectory, directory, uint64_t{disk_id_sector} + 1);
  set(Area::kDvhdData, TrackFirst(geometry, start_track) + kDvhdDataOffsetInTrack,
      TrackFirst(geometry, kDvhdLastTrack + 1));
  const uint32_t tracks[] = {kCpmFirstTrackC, kCpmFirstTrackD, kCpmFirstTrackE};
  for (int drive = 0; drive < 3; ++drive) {
    const uint64_t first = TrackFirst(geometry, tracks[drive]);
    set(CpmDriveArea(drive), first, first + kCpmDriveSectorCount);
  }
  if (medium_bytes) map.medium_sectors_ = *medium_bytes / 512;
  return map;
}

std::vector<AreaFinding> CheckAreaMap(const AreaMap& map) {
  std::vector<AreaFinding> findings;
  for (size_t i = 0; i < kAllAreas.size(); ++i) {
    for (size_t j = i + 1; j < kAllAreas.size(); ++j) {
      const SectorRange& a = map.range(kAllAreas[i]);
      const SectorRange& b = map.range(kAllAreas[j]);
      if (!a.Overlaps(b)) continue;
      AreaFinding f;
      f.kind = AreaFinding::Kind::kOverlap;
      f.area = kAllAreas[i];
      f.area_range = a;
      f.other = kAllAreas[j];
      f.other_range = b;
      f.shared = a.Intersection(b);
      findings.push_back(f);
    }
  }
  if (const std::optional<uint64_t> sectors = map.medium_sectors()) {
    for (Area area : kAllAreas) {
      const SectorRange& r = map.range(area);
      if (r.empty() || r.end() <= *sectors) continue;
      AreaFinding f;
      f.kind = AreaFinding::Kind::kOutsideMedium;
      f.area = area;
      f.area_range = r;
      f.medium_sectors = *sectors;
      findings.push_back(f);
    }
  }
  return findings;
}

std::string AreaFindingText(const AreaFinding& f) {
  if (f.kind == AreaFinding::Kind::kOutsideMedium) {
    return Named(f.area, f.area_range) + T(" reicht über das Ende des Mediums hinaus (") +
           MediumEnd(f.medium_sectors) + ").";
  }
  std::string shared = Sectors(f.shared);
  shared = f.shared.count == 1 ? "im " + shared : "in den " + shared;
  return Named(f.area, f.area_range) + " und " + Named(f.other, f.other_range) +
         T(" überschneiden sich ") + shared + ".";
}

std::optional<AreaFinding> AreaOverlapOf(const AreaMap& map, Area area) {
  for (const AreaFinding& f : CheckAreaMap(map)) {
    if (f.kind == AreaFinding::Kind::kOverlap && (f.area == area || f.other == area)) {
      return f;
    }
  }
  return std::nullopt;
}

WriteCheck CheckAreaWrite(const AreaMap& map, Area area, const SectorRange& range) {
  WriteCheck check;
  check.area = area;
  check.area_range = map.range(area);
  check.range = range;
  check.medium_sectors = map.medium_sectors().value_or(0);
  if (std::optional<AreaFinding> overlap = AreaOverlapOf(map, area)) {
    check.verdict = WriteVerdict::kAreaOverlaps;
    check.finding = overlap;
    return check;
  }
  if (!check.area_range.Contains(range)) {
    check.verdict = WriteVerdict::kOutsideArea;
    return check;
  }
  if (map.medium_sectors() && range.end() > *map.medium_sectors()) {
    check.verdict = WriteVerdict::kOutsideMedium;
  }
  return check;
}

WriteCheck CheckSpanWrite(const AreaMap& map, const SectorRange& range,
                          std::initializer_list<Area> keep_clear) {
  WriteCheck check;
  check.span = true;
  check.range = range;
  check.medium_sectors = map.medium_sectors().value_or(0);
  for (Area area : keep_clear) {
    const SectorRange& kept = map.range(area);
    if (!range.Overlaps(kept)) continue;
    check.verdict = WriteVerdict::kTouchesArea;
    check.area = area;
    check.area_range = kept;
    AreaFinding f;
    f.area = area;
    f.area_range = kept;
    f.shared = range.Intersection(kept);
    check.finding = f;
    return check;
  }
  if (map.medium_sectors() && range.end() > *map.medium_sectors()) {
    check.verdict = WriteVerdict::kOutsideMedium;
  }
  return check;
}

std::string WriteRefusalText(const WriteCheck& check) {
  const std::string what = T("Schreiben verweigert: ");
  const std::string nothing = "\r\n" + T(kNothingWritten);
  switch (check.verdict) {
    case WriteVerdict::kAllowed:
      return "";
    case WriteVerdict::kAreaOverlaps:
      return what + T("Die Aufteilung des Mediums ist fehlerhaft.\r\n") +
             AreaFindingText(*check.finding) + nothing;
    case WriteVerdict::kTouchesArea:
      return what + Subject(check.range, "reicht in", "reichen in") + " " +
             Named(check.area, check.area_range) + " hinein." + nothing;
    case WriteVerdict::kOutsideArea:
      return what + Subject(check.range, "liegt nicht in", "liegen nicht in") + " " +
             Named(check.area, check.area_range) + "." + nothing;
    case WriteVerdict::kOutsideMedium:
      return what +
             Subject(check.range, "reicht über das Ende des Mediums hinaus",
                     "reichen über das Ende des Mediums hinaus") +
             " (" + MediumEnd(check.medium_sectors) + ")." + nothing;
  }
  return "";
}

std::optional<size_t> ChangeOutside(std::span<const uint8_t> before,
                                    std::span<const uint8_t> after,
                                    std::span<const ByteSpan> owned) {
  const size_t common = std::min(before.size(), after.size());
  for (size_t i = 0; i < common; ++i) {
    if (before[i] == after[i]) continue;
    const bool mine = std::any_of(owned.begin(), owned.end(), [i](const ByteSpan& s) {
      return i >= s.offset && i - s.offset < s.length;
    });
    if (!mine) return i;
  }
  if (before.size() != after.size()) return common;
  return std::nullopt;
}

std::string ForeignChangeText(uint64_t sector, size_t byte) {
  return T("Schreiben verweigert: In Sektor ") + Num(sector) +
         T(" würden auch Bytes geändert, die nicht zu diesem Vorgang gehören (ab Byte ") +
         Num(byte) +
         T("); der Sektor hat sich seit dem Lesen verändert.\r\nEs wird nichts "
           "geschrieben.");
}

}  // namespace sektorix
