// The map of areas on a medium and the write guard built on it.
//
// The DiskID sector decides where everything lies: the DVHD directory with
// the DiskID sector (DiskID sector - 7 to DiskID sector), the DVHD data area
// (sector 9 of StartTrack, head 0, up to the end of track 9, where adds place
// files), and the three 16 MB CP/M drives from tracks 11, 150 and 300. A
// damaged or foreign DiskID sector can make these areas lie on each other or
// past the medium's end; CheckAreaMap names every such case, and every write
// of the program states the area and the sectors it writes, so that a write
// into an area that overlaps another, outside its area or past the medium's
// end is refused before anything is written. Layout in docs/formats/diskid.md.
//
// Usage:
//   AreaMap map = AreaMap::Of(disk_id_sector, geometry, start_track, length);
//   for (const AreaFinding& f : CheckAreaMap(map)) report f (app/texts/area_texts.h)
//   WriteCheck w = CheckAreaWrite(map, Area::kDvhdData, {first, blocks});
//   if (!w.ok()) refuse, naming w;                   // nothing written
//   // A directory sector written back changes only the bytes the flow owns:
//   if (ChangeOutside(on_medium, to_write, {{entry_offset, 32}})) refuse;
//
// The texts of findings and refusals are the app's (app/texts/area_texts.h).
#ifndef SEKTORIX_CORE_MEDIUM_AREA_MAP_H_
#define SEKTORIX_CORE_MEDIUM_AREA_MAP_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/medium/geometry.h"

namespace sektorix {

// A run of logical sectors, in 64 bits so that nothing wraps.
struct SectorRange {
  uint64_t first = 0;
  uint64_t count = 0;

  uint64_t end() const { return first + count; }  // first sector behind the run
  uint64_t last() const { return first + count - 1; }
  bool empty() const { return count == 0; }
  // Every sector of `other` lies in this run (an empty `other` nowhere).
  bool Contains(const SectorRange& other) const {
    return !other.empty() && other.first >= first && other.end() <= end();
  }
  bool Overlaps(const SectorRange& other) const {
    return !empty() && !other.empty() && first < other.end() && other.first < end();
  }
  // The sectors both runs share (empty when they do not overlap).
  SectorRange Intersection(const SectorRange& other) const;
  bool operator==(const SectorRange&) const = default;
};

enum class Area : uint8_t {
  kDvhdDirectory,  // the seven directory sectors and the DiskID sector
  kDvhdData,       // sector 9 of StartTrack (head 0) to the end of track 9
  kCpmC,
  kCpmD,
  kCpmE,
};
inline constexpr int kAreaCount = 5;
inline constexpr std::array<Area, kAreaCount> kAllAreas = {
    Area::kDvhdDirectory, Area::kDvhdData, Area::kCpmC, Area::kCpmD, Area::kCpmE};

// The CP/M drive of index 0..2 (C:, D:, E:).
constexpr Area CpmDriveArea(int drive) {
  return drive <= 0 ? Area::kCpmC : drive == 1 ? Area::kCpmD : Area::kCpmE;
}

class AreaMap {
 public:
  // The areas the DiskID values give. `medium_bytes` is the medium's length
  // (nullopt: unknown, nothing lies outside it). A StartTrack of 10 or more,
  // or a geometry whose tracks hold fewer than 9 sectors before track 10,
  // leaves the DVHD data area empty.
  static AreaMap Of(uint32_t disk_id_sector, const LogicalGeometry& geometry,
                    uint32_t start_track, std::optional<uint64_t> medium_bytes);

  const SectorRange& range(Area area) const { return ranges_[static_cast<size_t>(area)]; }
  std::optional<uint64_t> medium_sectors() const { return medium_sectors_; }

 private:
  std::array<SectorRange, kAreaCount> ranges_{};
  std::optional<uint64_t> medium_sectors_;
};

struct AreaFinding {
  enum class Kind : uint8_t {
    kOverlap,        // `area` and `other` share the sectors `shared`
    kOutsideMedium,  // `area` reaches past the medium's last sector
  };
  Kind kind = Kind::kOverlap;
  Area area = Area::kDvhdDirectory;
  SectorRange area_range;
  Area other = Area::kDvhdDirectory;  // kOverlap only
  SectorRange other_range;
  SectorRange shared;
  uint64_t medium_sectors = 0;  // kOutsideMedium only
  bool operator==(const AreaFinding&) const = default;
};

// Every pair of areas that overlap (in the order of kAllAreas, the earlier
// area first), then every area that reaches past the medium's end. Empty
// areas overlap nothing. An empty result: the map is consistent.
std::vector<AreaFinding> CheckAreaMap(const AreaMap& map);

// --- The write guard ----------------------------------------------------------

enum class WriteVerdict : uint8_t {
  kAllowed,
  kAreaOverlaps,   // the area written overlaps another area (finding)
  kTouchesArea,    // a span write would reach an area it must leave alone (finding)
  kOutsideArea,    // the sectors do not lie inside the area written (or it is empty)
  kOutsideMedium,  // the sectors reach past the medium's end
};

struct WriteCheck {
  WriteVerdict verdict = WriteVerdict::kAllowed;
  Area area = Area::kDvhdDirectory;  // the area written (not for span writes)
  SectorRange area_range;
  SectorRange range;  // the sectors to be written
  bool span = false;  // a write over several areas (CheckSpanWrite)
  std::optional<AreaFinding> finding;
  uint64_t medium_sectors = 0;
  bool ok() const { return verdict == WriteVerdict::kAllowed; }
};

// The first overlap of `area` with another area (CheckAreaMap's order);
// nullopt when it lies apart from all of them.
std::optional<AreaFinding> AreaOverlapOf(const AreaMap& map, Area area);

// A write of `range` into `area`: allowed when the area overlaps no other
// area, the range lies inside the area, and inside the medium.
WriteCheck CheckAreaWrite(const AreaMap& map, Area area, const SectorRange& range);

// A write that covers several areas by design (erasing the CP/M area,
// restoring the DVHD area): allowed when it touches none of `keep_clear` and
// lies inside the medium.
WriteCheck CheckSpanWrite(const AreaMap& map, const SectorRange& range,
                          std::initializer_list<Area> keep_clear);

// Bytes of a sector that a flow owns (for a directory entry: its 32 bytes).
struct ByteSpan {
  size_t offset = 0;
  size_t length = 0;
};
// The first byte at which `after` differs from `before` outside `owned`;
// nullopt when every change lies inside. Sizes that differ count as a change
// at the shorter length.
std::optional<size_t> ChangeOutside(std::span<const uint8_t> before,
                                    std::span<const uint8_t> after,
                                    std::span<const ByteSpan> owned);
inline std::optional<size_t> ChangeOutside(std::span<const uint8_t> before,
                                           std::span<const uint8_t> after,
                                           std::initializer_list<ByteSpan> owned) {
  return ChangeOutside(before, after,
                       std::span<const ByteSpan>(owned.begin(), owned.size()));
}

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_AREA_MAP_H_
