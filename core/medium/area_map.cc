/*
 * Turns the numbers of a DiskID sector into sector ranges and judges planned writes against them,
 * without touching a device. AreaMap::Of builds the ranges and rejects nothing; CheckAreaMap then
 * compares them with each other and with the medium's length. CheckAreaWrite looks for overlaps
 * through AreaOverlapOf, which runs CheckAreaMap again on every call, while CheckSpanWrite tests
 * its range directly. Both return a WriteCheck that starts out as allowed and takes the verdict of
 * the first rule that fails.
 */
#include "core/medium/area_map.h"

#include <algorithm>

namespace sektorix {
namespace {

uint64_t TrackFirst(const LogicalGeometry& g, uint64_t track) {
  // `track` is 64 bits wide, so the whole product is formed in 64 bits. With 16 heads and 63
  // sectors per track, track 2 starts at 2 * 16 * 63 = 2016.
  return track * g.heads * g.sectors_per_track;
}

}  // namespace

SectorRange SectorRange::Intersection(const SectorRange& other) const {
  if (!Overlaps(other)) return {};
  const uint64_t from = std::max(first, other.first);
  const uint64_t to = std::min(end(), other.end());
  return {from, to - from};
}

AreaMap AreaMap::Of(uint32_t disk_id_sector, const LogicalGeometry& geometry,
                    uint32_t start_track, std::optional<uint64_t> medium_bytes) {
  AreaMap map;
  // An end at or before the start gives a count of 0 instead of a wrapped one: with 16 heads and
  // 63 sectors, StartTrack 10 yields first 10088 and end 10080.
  auto set = [&map](Area area, uint64_t first, uint64_t end) {
    map.ranges_[static_cast<size_t>(area)] = {first, end > first ? end - first : 0};
  };
  // The unsigned subtraction would wrap for a small DiskID sector; sector 3 gives the range 0 to
  // 3.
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
  // Comes first, so an overlapping area refuses the write even where `range` stays clear of the
  // shared sectors.
  if (std::optional<AreaFinding> overlap = AreaOverlapOf(map, area)) {
    check.verdict = WriteVerdict::kAreaOverlaps;
    check.finding = overlap;
    return check;
  }
  // An empty area or an empty `range` ends here too, as Contains is false for both.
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
    // `kind` keeps its default kOverlap and `other` is not filled in; `shared` holds the sectors
    // of the write that fall into the kept area.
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

std::optional<size_t> ChangeOutside(std::span<const uint8_t> before,
                                    std::span<const uint8_t> after,
                                    std::span<const ByteSpan> owned) {
  const size_t common = std::min(before.size(), after.size());
  for (size_t i = 0; i < common; ++i) {
    if (before[i] == after[i]) continue;
    const bool mine = std::any_of(owned.begin(), owned.end(), [i](const ByteSpan& s) {
      // Testing `i` against the offset first keeps the subtraction from wrapping, and no sum of
      // offset and length is needed.
      return i >= s.offset && i - s.offset < s.length;
    });
    if (!mine) return i;
  }
  if (before.size() != after.size()) return common;
  return std::nullopt;
}

}  // namespace sektorix
