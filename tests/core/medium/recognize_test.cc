// Recognition and initialization over a device, without a window: where the
// DiskID sector is found, what the search tells on the way, where it stops,
// and that an initialized medium is found at once by the probe.
#include "core/medium/recognize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/medium/initialize.h"
#include "tests/support/core/fault_device.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

constexpr uint64_t kMiB = 1048576;

// Writes straight into the device memory, at a sector of the caller's choice. The content always
// describes the 122 MB layout, wherever it is put, so a found sector must report that geometry.
void PutDiskId(MemoryDevice& d, uint32_t sector, MachineType type) {
  const SectorBytes id = ComposeDiskId(type, InitLayoutFor(122));
  std::memcpy(d.data().data() + uint64_t{sector} * 512, id.data(), id.size());
}

// Records what the recognition reports through its callbacks. The callbacks hold a pointer to this
// object, so it must stay in place and outlive the call that uses them.
struct Told {
  std::vector<RecognitionNote> notes;
  int search_started = 0;
  uint32_t examined = 0;
  uint32_t last_examined = 0;
  RecognitionEvents Events() {
    RecognitionEvents e;
    e.note = [this](RecognitionNote n) { notes.push_back(n); };
    e.search_started = [this] { ++search_started; };
    e.examined = [this](uint32_t s) {
      ++examined;
      last_examined = s;
    };
    return e;
  }
};

TEST(RecognizeTest, ProbeOrSearchFindsTheSectorForTheMachineType) {
  // The probe looks at sector 1031 for this capacity. The search then covers 1000 to 5600, so 5600
  // is the last sector that can be found and 5601 is already too far. The 8 MiB device has 16384
  // sectors, so it is the search limit that ends the run, not the end of the medium.
  struct Case {
    uint32_t at;
    MachineType written, wanted;
    bool found, searched;
  } cases[] = {
      {1031, MachineType::kLlc2, MachineType::kLlc2, true, false},
      {1000, MachineType::kLlc2, MachineType::kLlc2, true, true},
      {5600, MachineType::kAc1, MachineType::kAc1, true, true},
      {5601, MachineType::kLlc2, MachineType::kLlc2, false, true},
      {1031, MachineType::kLlc2, MachineType::kAc1, false, true},
  };
  for (const Case& c : cases) {
    auto d = MakeMemoryDevice(8 * kMiB);
    PutDiskId(*d, c.at, c.written);
    Told told;
    const Recognition r = RecognizeMedium(d.get(), c.wanted, 8, told.Events());
    EXPECT_EQ(r.found, c.found) << c.at;
    EXPECT_EQ(r.searched, c.searched) << c.at;
    EXPECT_EQ(told.search_started, c.searched ? 1 : 0) << c.at;
    EXPECT_TRUE(told.notes.empty()) << c.at;
    // After a fruitless search the result holds the sector just past the range, 5601, and 5600 -
    // 1000 + 1 = 4601 sectors have been told as examined.
    EXPECT_EQ(r.disk_id_sector, c.found ? c.at : 5601u) << c.at;
    if (c.found) {
      EXPECT_EQ(r.info.geometry, InitLayoutFor(122).geometry);
      EXPECT_EQ(std::memcmp(r.disk_id.data(), d->data().data() + c.at * 512ull, 512), 0);
      // Every sector searched before it was examined and told.
      EXPECT_EQ(told.examined, c.searched ? c.at - 1000 : 0u) << c.at;
    } else {
      EXPECT_EQ(told.examined, 4601u);
    }
  }
}

TEST(RecognizeTest, AFailingChunkIsReadSectorBySectorToTheFailingOne) {
  auto d = MakeMemoryDevice(8 * kMiB);
  PutDiskId(*d, 3000, MachineType::kLlc2);
  FaultDevice fault(d.get());
  // The DiskID at 3000 lies behind the failing sector and must stay unfound, because a read error
  // ends the search. That 2499 is the last sector examined shows that the good sectors ahead of
  // the failing one were still looked at.
  fault.FailRange(uint64_t{2500} * 512, 512, FaultDevice::kReads);
  Told told;
  const Recognition r = RecognizeMedium(&fault, MachineType::kLlc2, 8, told.Events());
  EXPECT_FALSE(r.found);
  EXPECT_EQ(r.disk_id_sector, 2500u);
  EXPECT_EQ(told.notes,
            (std::vector<RecognitionNote>{RecognitionNote::kSearchReadError,
                                          RecognitionNote::kCannotReadSector}));
  EXPECT_EQ(told.last_examined, 2499u);
}

TEST(RecognizeTest, WithoutAMediumNothingIsReadAndTheProbeCannotSetItsSector) {
  Told told;
  const Recognition r = RecognizeMedium(nullptr, MachineType::kLlc2, 122, told.Events());
  EXPECT_FALSE(r.found);
  // The search stops at its very first sector, so its start is what remains in the result.
  EXPECT_EQ(r.disk_id_sector, 1000u);
  EXPECT_EQ(told.notes,
            (std::vector<RecognitionNote>{RecognitionNote::kCannotSetSector,
                                          RecognitionNote::kSearchReadError,
                                          RecognitionNote::kCannotReadSector}));
}

TEST(InitializeTest, AnInitializedMediumIsFoundByTheProbe) {
  // One size for each of the three layouts.
  for (uint64_t mib : {122, 245, 488}) {
    auto d = MakeMemoryDevice(mib * kMiB);
    // Fills sectors 1024 to 3071 with a nonzero pattern, so that the zeros checked below must come
    // from the initialization. The range covers both possible directory places, which start at
    // 1024 and 2016.
    std::memset(d->data().data() + 1024 * 512, 0x77, 2048 * 512);
    const InitializeOutcome done =
        InitializeMedium(d.get(), MachineType::kAc1, static_cast<uint32_t>(mib));
    EXPECT_EQ(done.status, InitializeStatus::kWritten) << mib;
    EXPECT_TRUE(done.failed_writes.empty());
    const Recognition r =
        RecognizeMedium(d.get(), MachineType::kAc1, static_cast<uint32_t>(mib));
    EXPECT_TRUE(r.found) << mib;
    EXPECT_FALSE(r.searched) << mib;
    EXPECT_EQ(r.disk_id_sector, done.layout.disk_id_sector);
    // The directory and the first data sector are zero.
    const uint8_t* dir = d->data().data() + (done.layout.disk_id_sector - 7ull) * 512;
    // The directory is the 7 sectors ahead of the DiskID. Sector 7 from its start is the DiskID
    // itself and is skipped; sector 8 is the first data sector.
    EXPECT_TRUE(std::all_of(dir, dir + 7 * 512, [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(
        std::all_of(dir + 8 * 512, dir + 9 * 512, [](uint8_t b) { return b == 0; }));
  }
}

TEST(InitializeTest, AFailedDirectoryWriteLeavesTheDiskIdUnwritten) {
  auto d = MakeMemoryDevice(122 * kMiB);
  FaultDevice fault(d.get());
  fault.FailNthWrite(3);
  const InitializeOutcome done = InitializeMedium(&fault, MachineType::kLlc2, 122);
  EXPECT_EQ(done.status, InitializeStatus::kWriteFailed);
  ASSERT_EQ(done.failed_writes.size(), 1u);
  // Writing starts at sector 1024, so the third write hits 1026. The run goes on after the
  // failure, up to nine writes, but withholds the DiskID, so a half-initialized medium is not
  // recognized afterwards.
  EXPECT_EQ(done.failed_writes[0].sector, 1026u);
  EXPECT_EQ(done.failed_writes[0].status, SectorIo::kWriteFailed);
  EXPECT_EQ(fault.writes(), 9);  // the DiskID sector was not written
  EXPECT_FALSE(RecognizeMedium(d.get(), MachineType::kLlc2, 122).found);
}

TEST(InitializeTest, ALayoutPastTheMediumIsRefusedBeforeAnyWrite) {
  // Sectors 0 to 1030 exist, so the directory from 1024 on would still fit. The refusal must
  // nevertheless come first, before the existing contents are touched.
  auto d = MakeMemoryDevice(1031 * 512);  // ends before the DiskID sector
  FaultDevice fault(d.get());
  const InitializeOutcome done = InitializeMedium(&fault, MachineType::kLlc2, 0);
  EXPECT_EQ(done.status, InitializeStatus::kRefused);
  EXPECT_FALSE(done.refusal.ok());
  EXPECT_EQ(fault.writes(), 0);
}

}  // namespace
}  // namespace sektorix
