// The LogicalGeometry under which the Z80 side addresses the medium, the
// track/head/sector conversion and the fixed places of the areas. What
// depends on the module's size is in core/medium/module_class.h.
#ifndef SEKTORIX_CORE_MEDIUM_GEOMETRY_H_
#define SEKTORIX_CORE_MEDIUM_GEOMETRY_H_

#include <cstdint>

namespace sektorix {

struct LogicalGeometry {
  uint32_t tracks = 0;
  uint32_t heads = 0;
  uint32_t sectors_per_track = 0;
  bool operator==(const LogicalGeometry&) const = default;
};

// logical sector = ((trackHigh*256 + trackLow) * heads + head) * spt + sector - 1,
// in unsigned 32-bit arithmetic (sectors count from 1).
constexpr uint32_t ChsToSector(const LogicalGeometry& g, uint32_t track_low,
                               uint32_t track_high, uint32_t head, uint32_t sector) {
  return ((track_high * 256u + track_low) * g.heads + head) * g.sectors_per_track +
         sector - 1u;
}

// First sector of a whole track (head 0, sector 1).
constexpr uint32_t TrackStart(const LogicalGeometry& g, uint32_t track) {
  return ChsToSector(g, track & 0xFFu, track >> 8, 0, 1);
}

// Whether a geometry read from a DiskID sector can address the medium at all:
// with 0 heads or 0 sectors per track every ChsToSector result is wrong. The
// DiskID probe takes the bytes as they stand; callers check this before use.
constexpr bool IsUsableGeometry(const LogicalGeometry& g) {
  return g.heads != 0 && g.sectors_per_track != 0;
}

// The area map.
inline constexpr uint32_t kDvhdFirstTrack = 2;
inline constexpr uint32_t kDvhdLastTrack = 9;
inline constexpr uint32_t kDvhdDirectorySectors = 7;
inline constexpr uint32_t kDvhdEntries = 112;
inline constexpr uint32_t kCpmFirstTrackC = 11;
inline constexpr uint32_t kCpmFirstTrackD = 150;
inline constexpr uint32_t kCpmFirstTrackE = 300;
// Every CP/M drive is 16 MB long.
inline constexpr uint32_t kCpmDriveSectorCount = 32768;
// The DVHD data area starts with sector 9 of StartTrack, head 0: 8 sectors
// after the track's first sector.
inline constexpr uint32_t kDvhdDataOffsetInTrack = 8;

// Mebibytes of a medium length, rounded down (CapacityMB).
constexpr uint32_t CapacityMbOf(uint64_t length) {
  return static_cast<uint32_t>(length >> 20);
}

}  // namespace sektorix

#endif  // SEKTORIX_CORE_MEDIUM_GEOMETRY_H_
