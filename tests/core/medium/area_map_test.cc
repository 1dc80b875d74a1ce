// The area map from the DiskID values, its consistency findings, and the
// write guard built on it.
#include "core/medium/area_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/texts/area_texts.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

using K = AreaFinding::Kind;
using A = Area;

// A finding cut down to what the tables state: its kind and the areas involved, without the sector
// ranges. The defaulted == lets EXPECT_EQ compare whole vectors of these.
struct Pair {
  K kind;
  A area;
  A other;  // == area for kOutsideMedium
  bool operator==(const Pair&) const = default;
};

// Keeps the order of the findings, so a comparison with an expected list also fixes the order in
// which they are reported. For a kind other than kOverlap the first area is repeated, so the
// result doesn't depend on what such a finding holds in its other field.
std::vector<Pair> Pairs(const std::vector<AreaFinding>& findings) {
  std::vector<Pair> out;
  for (const AreaFinding& f : findings) {
    out.push_back({f.kind, f.area, f.kind == K::kOverlap ? f.other : f.area});
  }
  return out;
}

// Ends each finding with a newline, the last one included; no findings give an empty string.
// Serves both as the expected text in FindingTexts and as the failure message of the table test.
std::string Lines(const std::vector<AreaFinding>& findings) {
  std::string out;
  for (const AreaFinding& f : findings) out += AreaFindingText(f) + "\n";
  return out;
}

TEST(AreaMapTest, AreasFollowTheDiskIdValues) {
  // One cylinder is 16 * 32 = 512 sectors. The directory is the eight sectors ending with the
  // DiskID sector: 1031 - 7 = 1024. The data area starts at sector 9 of StartTrack, 2 * 512 + 8 =
  // 1032, and ends before 10 * 512 = 5120. The drives start at cylinders 11, 150 and 300, so C: is
  // at 11 * 512 = 5632. The length is in bytes: 128000000 / 512 = 250000 sectors.
  const AreaMap m = AreaMap::Of(1031, {500, 16, 32}, 2, 128000000);
  EXPECT_EQ(m.range(A::kDvhdDirectory), (SectorRange{1024, 8}));
  EXPECT_EQ(m.range(A::kDvhdData), (SectorRange{1032, 5120 - 1032}));
  EXPECT_EQ(m.range(A::kCpmC), (SectorRange{5632, 32768}));
  EXPECT_EQ(m.range(A::kCpmD), (SectorRange{76800, 32768}));
  EXPECT_EQ(m.range(A::kCpmE), (SectorRange{153600, 32768}));
  EXPECT_EQ(m.medium_sectors(), 250000u);

  // The same rules with 16 * 63 = 1008 sectors per cylinder: data from 2 * 1008 + 8 = 2024 up to
  // 10 * 1008 = 10080, E: at 300 * 1008 = 302400. A cylinder size fixed at 512 would fail here.
  const AreaMap big = AreaMap::Of(2023, {1015, 16, 63}, 2, 512483328);
  EXPECT_EQ(big.range(A::kDvhdDirectory), (SectorRange{2016, 8}));
  EXPECT_EQ(big.range(A::kDvhdData), (SectorRange{2024, 10080 - 2024}));
  EXPECT_EQ(big.range(A::kCpmE), (SectorRange{302400, 32768}));

  // StartTrack 10 or more, or tracks too short for sector 9: no data area.
  EXPECT_TRUE(
      AreaMap::Of(1031, {500, 16, 32}, 10, 128000000).range(A::kDvhdData).empty());
  // With one sector per cylinder the start would be 2 + 8 = 10, which is already the end at
  // cylinder 10.
  EXPECT_TRUE(AreaMap::Of(1031, {500, 1, 1}, 2, 128000000).range(A::kDvhdData).empty());
  EXPECT_FALSE(AreaMap::Of(1031, {500, 16, 32}, 2, std::nullopt).medium_sectors());
}

// One row of the findings table: the inputs of AreaMap::Of in its argument order, then the
// findings in the order they must appear.
struct MapCase {
  const char* what;
  uint32_t disk_id;
  LogicalGeometry geometry;
  uint32_t start_track;
  // In bytes; nullopt stands for an unknown length, for which no area is reported as past the end.
  std::optional<uint64_t> length;
  std::vector<Pair> expected;
};

TEST(AreaMapTest, FindingsNameEveryOverlapAndEveryAreaPastTheEnd) {
  // Overlaps are listed by pairs in the order directory, data area, C:, D:, E:. For 500/1/32 a
  // cylinder has 32 sectors, so C: starts at 352, D: at 4800 and E: at 9600. Each drive is 32768
  // sectors long, so all three run into each other, but the directory at 1024 to 1031 lies in C:
  // alone. The data area, 72 to 319, ends before C: and stays free of findings.
  const std::vector<MapCase> cases = {
      {"500/16/32 on 128 MB", 1031, {500, 16, 32}, 2, 128000000, {}},
      {"984/16/32 on 256 MB", 1031, {984, 16, 32}, 2, 256000000, {}},
      {"1015/16/63 on 512 MB", 2023, {1015, 16, 63}, 2, 512483328, {}},
      {"DiskID at 1031 on a 63-sector medium (found by the search)",
       1031,
       {1015, 16, 63},
       2,
       512483328,
       {}},
      {"DiskID in the gap before the data area", 1010, {500, 16, 32}, 2, 128000000, {}},
      {"StartTrack 0: the data area runs over the directory",
       1031,
       {500, 16, 32},
       0,
       128000000,
       {{K::kOverlap, A::kDvhdDirectory, A::kDvhdData}}},
      {"StartTrack 1",
       1031,
       {500, 16, 32},
       1,
       128000000,
       {{K::kOverlap, A::kDvhdDirectory, A::kDvhdData}}},
      {"DiskID found at 1500, inside the data area",
       1500,
       {500, 16, 32},
       2,
       128000000,
       {{K::kOverlap, A::kDvhdDirectory, A::kDvhdData}}},
      {"DiskID found at 2023 under 32 sectors per track",
       2023,
       {500, 16, 32},
       2,
       128000000,
       {{K::kOverlap, A::kDvhdDirectory, A::kDvhdData}}},
      {"500/1/32: C: over the directory, the drives over each other",
       1031,
       {500, 1, 32},
       2,
       128000000,
       {{K::kOverlap, A::kDvhdDirectory, A::kCpmC},
        {K::kOverlap, A::kCpmC, A::kCpmD},
        {K::kOverlap, A::kCpmC, A::kCpmE},
        {K::kOverlap, A::kCpmD, A::kCpmE}}},
      {"one head, one sector per track",
       1031,
       {500, 1, 1},
       2,
       128000000,
       {{K::kOverlap, A::kDvhdDirectory, A::kCpmC},
        {K::kOverlap, A::kDvhdDirectory, A::kCpmD},
        {K::kOverlap, A::kDvhdDirectory, A::kCpmE},
        {K::kOverlap, A::kCpmC, A::kCpmD},
        {K::kOverlap, A::kCpmC, A::kCpmE},
        {K::kOverlap, A::kCpmD, A::kCpmE}}},
      {"heads 0: every drive at sector 0, no data area",
       1031,
       {500, 0, 32},
       2,
       128000000,
       {{K::kOverlap, A::kDvhdDirectory, A::kCpmC},
        {K::kOverlap, A::kDvhdDirectory, A::kCpmD},
        {K::kOverlap, A::kDvhdDirectory, A::kCpmE},
        {K::kOverlap, A::kCpmC, A::kCpmD},
        {K::kOverlap, A::kCpmC, A::kCpmE},
        {K::kOverlap, A::kCpmD, A::kCpmE}}},
      {"a medium shorter than E:",
       1031,
       {500, 16, 32},
       2,
       160000 * 512,
       {{K::kOutsideMedium, A::kCpmE, A::kCpmE}}},
      {"a medium shorter than D:",
       1031,
       {500, 16, 32},
       2,
       8 * 1048576,
       {{K::kOutsideMedium, A::kCpmC, A::kCpmC},
        {K::kOutsideMedium, A::kCpmD, A::kCpmD},
        {K::kOutsideMedium, A::kCpmE, A::kCpmE}}},
      {"the last sector of E: is the medium's last",
       1031,
       {500, 16, 32},
       2,
       186368 * 512,
       {}},
      {"the length unknown", 1031, {500, 16, 32}, 2, std::nullopt, {}},
  };
  for (const MapCase& c : cases) {
    const std::vector<AreaFinding> findings =
        CheckAreaMap(AreaMap::Of(c.disk_id, c.geometry, c.start_track, c.length));
    // Compares the complete list, so a missing, an extra or a reordered finding fails the row.
    EXPECT_EQ(Pairs(findings), c.expected) << c.what << "\n" << Lines(findings);
    for (const AreaFinding& f : findings) {
      if (f.kind != K::kOverlap) continue;
      // The shared sectors must lie within both areas the finding names; findings past the end of
      // the medium are skipped above, having no second area.
      EXPECT_TRUE(f.area_range.Contains(f.shared) && f.other_range.Contains(f.shared))
          << c.what;
    }
  }
}

TEST(AreaMapTest, FindingTexts) {
  // StartTrack 0 puts the data area at 8, across the directory, and 160000 sectors end inside E:.
  // This fixes that the overlap is reported before the area past the end.
  EXPECT_EQ(Lines(CheckAreaMap(AreaMap::Of(1031, {500, 16, 32}, 0, 160000 * 512))),
            "DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren 1024 bis 1031) und "
            "DVHD-Datenbereich (Sektoren 8 bis 5119) überschneiden sich in den Sektoren "
            "1024 bis 1031.\n"
            "CP/M-Laufwerk E: (Sektoren 153600 bis 186367) reicht über das Ende des "
            "Mediums hinaus (letzter Sektor 159999).\n");
  // One shared sector.
  EXPECT_EQ(Lines(CheckAreaMap(AreaMap::Of(5632, {500, 16, 32}, 2, 128000000))),
            "DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren 5625 bis 5632) und "
            "CP/M-Laufwerk C: (Sektoren 5632 bis 38399) überschneiden sich im Sektor "
            "5632.\n");
}

TEST(AreaMapTest, WriteGuard) {
  const AreaMap good = AreaMap::Of(1031, {500, 16, 32}, 2, 128000000);
  EXPECT_TRUE(CheckAreaWrite(good, A::kDvhdData, {1032, 128}).ok());
  EXPECT_TRUE(CheckAreaWrite(good, A::kDvhdData, {5119, 1}).ok());
  EXPECT_TRUE(CheckAreaWrite(good, A::kDvhdDirectory, {1031, 1}).ok());
  EXPECT_TRUE(CheckAreaWrite(good, A::kCpmE, {153600, 32768}).ok());
  // Starts on the last sector of the data area and spills into 5120, so the whole range has to
  // fit, not just its start.
  EXPECT_EQ(CheckAreaWrite(good, A::kDvhdData, {5119, 2}).verdict,
            WriteVerdict::kOutsideArea);
  EXPECT_EQ(CheckAreaWrite(good, A::kDvhdData, {1031, 1}).verdict,
            WriteVerdict::kOutsideArea);
  EXPECT_EQ(CheckAreaWrite(good, A::kDvhdDirectory, {1032, 1}).verdict,
            WriteVerdict::kOutsideArea);
  // An empty write is refused even though its start lies in the area.
  EXPECT_EQ(CheckAreaWrite(good, A::kDvhdData, {1032, 0}).verdict,
            WriteVerdict::kOutsideArea);

  // A short medium: C: is usable as far as it reaches.
  const AreaMap short_medium = AreaMap::Of(2023, {1015, 16, 63}, 2, 8 * 1048576);
  EXPECT_TRUE(CheckAreaWrite(short_medium, A::kCpmC, {11088, 128}).ok());
  // The medium has 16384 sectors and C: starts at 11 * 1008 = 11088. The write before this one
  // ends at 11215 and fits; this one ends at 16387, inside C: but past the last sector, 16383.
  const WriteCheck past = CheckAreaWrite(short_medium, A::kCpmC, {16380, 8});
  EXPECT_EQ(past.verdict, WriteVerdict::kOutsideMedium);
  EXPECT_EQ(WriteRefusalText(past),
            "Schreiben verweigert: Die Sektoren 16380 bis 16387 reichen über das Ende "
            "des Mediums hinaus (letzter Sektor 16383).\r\nEs wird nichts geschrieben; "
            "Lesen, Auflisten und Extrahieren bleiben möglich.");

  // An area that overlaps another is not written at all; the others are.
  const AreaMap st0 = AreaMap::Of(1031, {500, 16, 32}, 0, 128000000);
  // Sectors 8 to 135 are themselves clear of the directory at 1024 to 1031; the refusal comes from
  // the overlap of the areas, not from the sectors written.
  const WriteCheck data = CheckAreaWrite(st0, A::kDvhdData, {8, 128});
  EXPECT_EQ(data.verdict, WriteVerdict::kAreaOverlaps);
  EXPECT_EQ(WriteRefusalText(data),
            "Schreiben verweigert: Die Aufteilung des Mediums ist fehlerhaft.\r\n"
            "DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren 1024 bis 1031) und "
            "DVHD-Datenbereich (Sektoren 8 bis 5119) überschneiden sich in den Sektoren "
            "1024 bis 1031.\r\nEs wird nichts geschrieben; Lesen, Auflisten und "
            "Extrahieren bleiben möglich.");
  EXPECT_EQ(CheckAreaWrite(st0, A::kDvhdDirectory, {1024, 1}).verdict,
            WriteVerdict::kAreaOverlaps);
  EXPECT_TRUE(CheckAreaWrite(st0, A::kCpmC, {5632, 128}).ok());
  const AreaMap narrow = AreaMap::Of(1031, {500, 1, 32}, 2, 128000000);
  EXPECT_EQ(CheckAreaWrite(narrow, A::kCpmC, {480, 8}).verdict,
            WriteVerdict::kAreaOverlaps);
  // The data area of this map, 72 to 319, overlaps nothing, so it stays writable while C: is
  // refused.
  EXPECT_TRUE(CheckAreaWrite(narrow, A::kDvhdData, {72, 8}).ok());

  // A write over several areas by design must leave the named ones alone.
  EXPECT_TRUE(
      CheckSpanWrite(good, {5632, 100000}, {A::kDvhdDirectory, A::kDvhdData}).ok());
  // The span starts behind the data area, which ends at 319, so of the two protected areas just
  // the directory is hit and named.
  const WriteCheck erase =
      CheckSpanWrite(narrow, {352, 100000}, {A::kDvhdDirectory, A::kDvhdData});
  EXPECT_EQ(erase.verdict, WriteVerdict::kTouchesArea);
  EXPECT_EQ(WriteRefusalText(erase),
            "Schreiben verweigert: Die Sektoren 352 bis 100351 reichen in "
            "DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren 1024 bis 1031) "
            "hinein.\r\nEs wird nichts geschrieben; Lesen, Auflisten und Extrahieren "
            "bleiben möglich.");
  // Even with no area to protect, the span must end on the medium, whose last sector is 249999.
  EXPECT_EQ(CheckSpanWrite(good, {249999, 2}, {}).verdict, WriteVerdict::kOutsideMedium);
  // An erasure of drives that lie wholly past the end writes no sector.
  EXPECT_EQ(WriteRefusalText(CheckSpanWrite(short_medium, {20000, 0}, {})),
            "Schreiben verweigert: Der Bereich ab Sektor 20000 reicht über das Ende "
            "des Mediums hinaus (letzter Sektor 16383).\r\nEs wird nichts geschrieben; "
            "Lesen, Auflisten und Extrahieren bleiben möglich.");
}

// The owned ranges are given as offset and length within the sector. The result is the offset of
// the first changed byte outside them, or nothing if there is none.
TEST(AreaMapTest, ChangesOutsideTheOwnedBytes) {
  std::vector<uint8_t> before(512, 0);
  std::vector<uint8_t> after = before;
  EXPECT_FALSE(ChangeOutside(before, after, {}));
  after[32 + 16] = 0xFF;  // the status byte of entry 1
  EXPECT_FALSE(ChangeOutside(before, after, {{32, 32}}));
  EXPECT_EQ(ChangeOutside(before, after, {{0, 32}}), 48u);
  // Byte 48 falls in the one-byte gap between 0 to 47 and 49 to 58.
  EXPECT_EQ(ChangeOutside(before, after, {{0, 48}, {49, 10}}), 48u);
  after[511] = 1;
  // Byte 48 has changed too but is owned here, so the search goes on to 511.
  EXPECT_EQ(ChangeOutside(before, after, {{32, 32}}), 511u);
  // Buffers of different length count as a change at the first byte one of them lacks, even where
  // the owned range covers it.
  EXPECT_EQ(ChangeOutside(before, std::vector<uint8_t>(511, 0), {{0, 512}}), 511u);
  EXPECT_EQ(ForeignChangeText(1024, 48),
            "Schreiben verweigert: In Sektor 1024 würden auch Bytes geändert, die nicht "
            "zu diesem Vorgang gehören (ab Byte 48); der Sektor hat sich seit dem Lesen "
            "verändert.\r\nEs wird nichts geschrieben.");
}

}  // namespace
}  // namespace sektorix
