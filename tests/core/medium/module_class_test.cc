// The table of module classes against the size rules written out one by one
// as they were decided: every CapacityMB from 0 to 1000 (and the largest)
// takes the same geometry, DiskID sector, free figure, trailer byte, medium
// class and sectors-per-track verdict as before the table existed.
#include "core/medium/module_class.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace sektorix {
namespace {

// The rules as separate thresholds (the oracle).
InitLayout OldInitLayout(uint32_t mb) {
  if (mb > 400) return {{1015, 16, 63}, 2023, 4096};
  if (mb > 200) return {{984, 16, 32}, 1031, 2048};
  return {{500, 16, 32}, 1031, 2048};
}
uint32_t OldCandidate(uint32_t mb) { return mb > 400 ? 2023u : 1031u; }
uint8_t OldTrailerByte(uint32_t mb) { return mb > 400 ? 0x3F : 0x20; }
uint32_t OldTrailerSpt(uint32_t mb, uint8_t byte) {
  return (mb > 400 && byte == 0x3F) ? 63 : 32;
}
int OldMediumClass(uint32_t mb) { return mb < 200 ? 1 : mb < 400 ? 2 : 3; }
uint32_t OldNominal(uint32_t mb) { return mb > 400 ? 512 : mb > 200 ? 256 : 128; }
bool OldSptRule(uint32_t mb, uint32_t spt) {
  return (mb < 400 && spt == 63) || (mb > 400 && spt == 32);
}

std::vector<uint32_t> Capacities() {
  std::vector<uint32_t> all;
  for (uint32_t mb = 0; mb <= 1000; ++mb) all.push_back(mb);
  all.push_back(std::numeric_limits<uint32_t>::max());
  return all;
}

TEST(ModuleClassTest, EveryCapacityKeepsItsLayoutAndCandidate) {
  for (uint32_t mb : Capacities()) {
    const InitLayout want = OldInitLayout(mb);
    const InitLayout got = InitLayoutFor(mb);
    EXPECT_EQ(got.geometry, want.geometry) << mb;
    EXPECT_EQ(got.disk_id_sector, want.disk_id_sector) << mb;
    EXPECT_EQ(got.free_kb, want.free_kb) << mb;
    EXPECT_EQ(CandidateDiskIdSector(mb), OldCandidate(mb)) << mb;
    EXPECT_EQ(LayoutClassOf(mb).trailer_spt_byte, OldTrailerByte(mb)) << mb;
    EXPECT_EQ(LayoutClassOf(mb).nominal_mb, OldNominal(mb)) << mb;
  }
}

TEST(ModuleClassTest, EveryCapacityKeepsItsRestoreClassAndSptVerdicts) {
  for (uint32_t mb : Capacities()) {
    EXPECT_EQ(RestoreClassOf(mb).restore_class, OldMediumClass(mb)) << mb;
    for (uint32_t spt : {0u, 1u, 17u, 31u, 32u, 33u, 62u, 63u, 64u, 255u}) {
      EXPECT_EQ(OtherModuleSectorsPerTrack(mb, spt), OldSptRule(mb, spt))
          << mb << "/" << spt;
    }
    for (int byte = 0; byte < 256; ++byte) {
      const auto b = static_cast<uint8_t>(byte);
      EXPECT_EQ(TrailerSectorsPerTrack(mb, b), OldTrailerSpt(mb, b)) << mb << "/" << byte;
    }
  }
}

// The edges where the two windows disagree, named.
TEST(ModuleClassTest, TheWindowsDisagreeAt200And400) {
  EXPECT_EQ(LayoutClassOf(200).nominal_mb, 128u);
  EXPECT_EQ(RestoreClassOf(200).restore_class, 2);
  EXPECT_EQ(LayoutClassOf(400).nominal_mb, 256u);
  EXPECT_EQ(RestoreClassOf(400).restore_class, 3);
  EXPECT_EQ(StrictSectorsPerTrack(399), 32u);
  EXPECT_EQ(StrictSectorsPerTrack(400), std::nullopt);
  EXPECT_EQ(StrictSectorsPerTrack(401), 63u);
}

}  // namespace
}  // namespace sektorix
