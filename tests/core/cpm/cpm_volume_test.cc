// A CP/M drive as a volume: the image read in one transfer, written back only
// when it was read wholly and the drive's area lies apart, the summary as
// numbers.
#include "core/cpm/cpm_volume.h"

#include <gtest/gtest.h>

#include "core/cpm/cpm_actions.h"
#include "tests/core/cpm/cpm_test_util.h"
#include "tests/support/core/fault_device.h"

namespace sektorix::testing {
namespace {

// Drive C: of a 16-head medium that ends with it.
struct Medium {
  LogicalGeometry geometry{1015, 16, 63};
  CpmDriveLayout drive = CpmLayoutFor(geometry, kCpmDriveC);
  MemoryDevice device{(size_t{drive.first_sector} + kCpmDriveSectors) * kSectorSize};
  AreaMap map = AreaMap::Of(2023, geometry, 2, device.data().size());
  CpmDirectory ReadDir() {
    CpmDirectory dir;
    ReadCpmDirectory(device, drive, dir);
    return dir;
  }
};

TEST(CpmVolumeTest, ReadsListsAndWritesBackTheImage) {
  Medium m;
  const CpmDirectory dir = Dir(
      {Entry(0, "HELLO   COM", 0, 3, {16}), Entry(0, "DATA    DAT", 0, 64, {17, 18})});
  WriteCpmDirectory(m.device, m.drive, dir);
  CpmVolume v(&m.device, m.drive, m.map);
  ASSERT_TRUE(v.Read());
  EXPECT_EQ(v.Groups().size(), 2u);
  const CpmSummary s = v.Summary();
  EXPECT_EQ(s.capacity_mb, 16u);
  EXPECT_EQ(s.used_kb, 12u);  // blocks 16 to 18 of 4 KB
  EXPECT_EQ(s.files, 2u);
  ASSERT_EQ(MarkCpmGroup(v.directory(), v.Groups()[0]).status, CpmActionStatus::kDone);
  EXPECT_TRUE(v.Write().written());
  EXPECT_EQ(m.ReadDir()[0].user(), 0xE5);
}

TEST(CpmVolumeTest, AnImageNotReadWhollyIsNeverWritten) {
  Medium m;
  FaultDevice fault(&m.device);
  fault.ShortNthRead(1);
  CpmVolume v(&fault, m.drive, m.map);
  EXPECT_FALSE(v.Read());
  EXPECT_EQ(v.Write().status, CpmWriteStatus::kNotRead);
  EXPECT_EQ(fault.writes(), 0);
}

TEST(CpmVolumeTest, ADriveOverlappingAnotherAreaIsNotWritten) {
  CpmMedium m(kCpmDriveC);
  FaultDevice fault(&m.device);
  // A DiskID sector inside drive C: puts the DVHD directory over it.
  const AreaMap map =
      AreaMap::Of(m.drive.first_sector + 100, m.geometry, 2, m.device.data().size());
  CpmVolume v(&fault, m.drive, map);
  ASSERT_TRUE(v.Read());
  const CpmWrite w = v.Write();
  EXPECT_EQ(w.status, CpmWriteStatus::kRefused);
  EXPECT_EQ(w.refusal.verdict, WriteVerdict::kAreaOverlaps);
  EXPECT_EQ(fault.writes(), 0);
}

}  // namespace
}  // namespace sektorix::testing
