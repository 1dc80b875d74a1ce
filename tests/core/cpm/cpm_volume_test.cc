// A CP/M drive as a volume: the image read in one transfer; every change
// finds its file again, changes the image and writes only the directory
// sectors that hold a changed entry (through the guard and a fresh read of
// the sector); an add writes its data first; a batch of staged changes
// writes each changed sector once.
#include "core/cpm/cpm_volume.h"

#include <gtest/gtest.h>

#include <numeric>

#include "app/texts/cpm_texts.h"
#include "tests/core/cpm/cpm_test_util.h"
#include "tests/support/core/fault_device.h"

namespace sektorix::testing {
namespace {

// Drive C: with its drives apart (240 sectors per track).
struct Drive {
  explicit Drive(int drive = kCpmDriveC) : m(drive, 240), fault(&m.device) {}
  CpmVolume Volume() { return CpmVolume(&fault, m.drive, m.Map()); }
  void Put(const CpmDirectory& dir) { WriteCpmDirectory(m.device, m.drive, dir); }
  // The directory sectors (0..127) the writes since the last Reset went to,
  // in order, and the bytes written outside the directory.
  std::vector<uint64_t> DirectoryWrites(uint64_t* other_bytes = nullptr) const {
    std::vector<uint64_t> sectors;
    const uint64_t begin = uint64_t{m.drive.first_sector} * kSectorSize;
    for (const FaultDevice::Transfer& t : fault.transfers()) {
      if (!t.write) continue;
      if (t.offset >= begin && t.offset < begin + m.drive.DirectoryBytes()) {
        EXPECT_EQ(t.length, kSectorSize);
        sectors.push_back((t.offset - begin) / kSectorSize);
      } else if (other_bytes != nullptr) {
        *other_bytes += t.length;
      }
    }
    return sectors;
  }
  void Reset() { fault.ClearLog(); }
  CpmMedium m;
  FaultDevice fault;
};

CpmRow RowNamed(const CpmVolume& v, const char* display, bool marked = false) {
  for (const CpmRow& row : v.Rows()) {
    if (row.marked() == marked && CpmDisplayName(row.Key()) == display) return row;
  }
  ADD_FAILURE() << display;
  return {};
}

// A: sector 0; B: two entries across sectors 0 and 1; C: sector 2.
CpmDirectory ThreeFiles() {
  CpmDirectory dir = Dir({Entry(0, "A       COM", 0, 3, {16})});
  dir[15] = Entry(0, "B       COM", 1, 128, {17, 18, 19, 20, 21, 22, 23, 24});
  dir[16] = Entry(0, "B       COM", 2, 1, {25});
  dir[40] = Entry(0, "C       TXT", 0, 1, {26});
  return dir;
}

TEST(CpmVolumeTest, ReadsListsAndSummarizes) {
  Drive d;
  d.Put(ThreeFiles());
  CpmVolume v = d.Volume();
  ASSERT_TRUE(v.Read());
  ASSERT_EQ(v.Rows().size(), 3u);
  EXPECT_EQ(v.Rows()[1].number, 2u);
  const CpmSummary s = v.Summary();
  EXPECT_EQ(s.capacity_mb, 16u);
  EXPECT_EQ(s.used_kb, 44u);  // blocks 16 to 26 of 4 KB
  EXPECT_EQ(s.files, 3u);
  EXPECT_FALSE(v.Unformatted());
}

TEST(CpmVolumeTest, EachChangeWritesTheSectorsOfItsEntriesOnly) {
  struct Case {
    const char* what;
    std::function<CpmChange(CpmVolume&)> change;
    std::vector<uint64_t> sectors;
    uint64_t data_bytes;
  };
  const Case cases[] = {
      {"mark A", [](CpmVolume& v) { return v.Mark(RowNamed(v, "A.COM")); }, {0}, 0},
      {"mark B", [](CpmVolume& v) { return v.Mark(RowNamed(v, "B.COM")); }, {0, 1}, 0},
      {"rename C",
       [](CpmVolume& v) { return v.Rename(RowNamed(v, "C.TXT"), "D       TXT"); },
       {2},
       0},
      // Behind the last entry (41: sector 2), behind the last block (27).
      {"add",
       [](CpmVolume& v) {
         return v.Add("NEW     DAT", std::vector<uint8_t>(5000, 0x5A));
       },
       {2},
       8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Drive d;
    d.Put(ThreeFiles());
    CpmVolume v = d.Volume();
    ASSERT_TRUE(v.Read());
    const std::vector<uint8_t> before = d.m.device.data();
    d.Reset();
    const CpmChange change = c.change(v);
    ASSERT_EQ(change.status, CpmChangeStatus::kDone);
    uint64_t data = 0;
    EXPECT_EQ(d.DirectoryWrites(&data), c.sectors);
    EXPECT_EQ(data, c.data_bytes);
    // Nothing but the changed entries (and the new data) differs.
    const uint64_t dir_begin = uint64_t{d.m.drive.first_sector} * kSectorSize;
    for (uint64_t i = 0; i < before.size(); ++i) {
      if (before[i] == d.m.device.data()[i]) continue;
      if (i >= dir_begin + d.m.drive.DirectoryBytes()) continue;  // the data
      const size_t pos = (i - dir_begin) / 32;
      ASSERT_NE(std::find(change.changed.begin(), change.changed.end(), pos),
                change.changed.end())
          << "byte " << i;
    }
  }
}

TEST(CpmVolumeTest, UndeleteLeavesTheOlderExtentMarked) {
  Drive d;
  CpmDirectory dir = Dir({Entry(0, "A       COM", 0, 40, {16, 17})});
  dir[4] = Entry(0xE5, "A       COM", 2, 57, {24, 25});  // of an older A.COM
  d.Put(dir);
  CpmVolume v = d.Volume();
  ASSERT_TRUE(v.Read());
  ASSERT_TRUE(v.Mark(RowNamed(v, "A.COM")).done());
  ASSERT_TRUE(v.Read());
  const CpmChange back = v.Unmark(RowNamed(v, "A.COM", true));
  ASSERT_EQ(back.status, CpmChangeStatus::kDone);
  EXPECT_EQ(back.changed, std::vector<size_t>{0});
  EXPECT_EQ(back.kept, std::vector<size_t>{4});
  const CpmDirectory now = d.m.ReadDir();
  EXPECT_EQ(now[0].user(), 0);
  EXPECT_EQ(now[4].user(), 0xE5);
}

TEST(CpmVolumeTest, NothingIsWrittenFromAnImageNotReadWholly) {
  Drive d;
  d.Put(ThreeFiles());
  d.fault.ShortNthRead(1);
  CpmVolume v = d.Volume();
  const CpmChange mark = v.Mark(CpmRow{1, {}});
  EXPECT_EQ(mark.status, CpmChangeStatus::kUnreadable);
  d.fault.ShortNthRead(2);
  EXPECT_EQ(v.Add("NEW     DAT", std::vector<uint8_t>(10, 1)).status,
            CpmChangeStatus::kUnreadable);
  EXPECT_EQ(d.fault.writes(), 0);
}

TEST(CpmVolumeTest, TheGuardAndTheFreshReadStopAWrite) {
  {  // A DiskID sector inside drive C: puts the DVHD directory over it.
    Drive d;
    d.Put(ThreeFiles());
    const AreaMap map = AreaMap::Of(d.m.drive.first_sector + 100, d.m.geometry, 2,
                                    d.m.device.data().size());
    CpmVolume v(&d.fault, d.m.drive, map);
    ASSERT_TRUE(v.Read());
    const CpmChange mark = v.Mark(RowNamed(v, "A.COM"));
    EXPECT_EQ(mark.status, CpmChangeStatus::kNotWritten);
    ASSERT_TRUE(mark.commit.failed);
    EXPECT_EQ(mark.commit.failed->refusal.verdict, WriteVerdict::kAreaOverlaps);
    const CpmChange add = v.Add("NEW     DAT", std::vector<uint8_t>(10, 1));
    EXPECT_EQ(add.status, CpmChangeStatus::kGuardRefused);
    EXPECT_EQ(d.fault.writes(), 0);
  }
  {  // Another writer changed an entry of the sector since it was read.
    Drive d;
    d.Put(ThreeFiles());
    CpmVolume v = d.Volume();
    ASSERT_TRUE(v.Read());
    ASSERT_TRUE(v.StageMark(RowNamed(v, "C.TXT")).done());
    d.m.device.data()[uint64_t{d.m.drive.first_sector} * kSectorSize + 41 * 32] = 0;
    const CpmCommit commit = v.Commit();
    ASSERT_TRUE(commit.failed);
    EXPECT_EQ(commit.failed->status, OwnedWriteStatus::kForeignChange);
    EXPECT_EQ(d.fault.writes(), 0);
  }
}

TEST(CpmVolumeTest, AnAddWritesNoEntryWhenItsDataDidNotReachTheMedium) {
  for (bool flush_fails : {false, true}) {
    SCOPED_TRACE(flush_fails ? "flush fails" : "data write fails");
    Drive d(kCpmDriveD);
    CpmVolume v = d.Volume();
    ASSERT_TRUE(v.Read());
    if (flush_fails) {
      d.fault.FailFlush(EIO);
    } else {
      d.fault.FailNextWrite();
    }
    std::vector<uint8_t> data(1000);
    std::iota(data.begin(), data.end(), uint8_t{1});
    const CpmChange add = v.Add("TEST    COM", data);
    EXPECT_EQ(add.status, CpmChangeStatus::kDataNotWritten);
    EXPECT_TRUE(d.DirectoryWrites().empty());
    EXPECT_EQ(d.m.ReadDir(), Dir({}, 4096));
  }
  // Done: the data padded to the block, the list line as a user sees it.
  Drive d(kCpmDriveD);
  CpmVolume v = d.Volume();
  std::fill_n(d.m.BlockData(16), 8192, uint8_t{0x77});  // old contents
  std::vector<uint8_t> data(1000);
  std::iota(data.begin(), data.end(), uint8_t{1});
  ASSERT_TRUE(v.Add("TEST    COM", data).done());
  EXPECT_TRUE(std::equal(data.begin(), data.end(), d.m.BlockData(16)));
  EXPECT_TRUE(std::all_of(d.m.BlockData(16) + 1000, d.m.BlockData(16) + 8192,
                          [](uint8_t b) { return b == 0; }));
  ASSERT_TRUE(v.Read());
  EXPECT_EQ(CpmListLine(v.Rows()[0]),
            "001   TEST    .COM    1024" + std::string(11, ' ') + " ab Block  16 :   8");
  const CpmFileData file = v.ReadFile(v.Rows()[0].group);
  ASSERT_EQ(file.status, CpmReadStatus::kOk);
  EXPECT_TRUE(std::equal(data.begin(), data.end(), file.bytes.begin()));
}

TEST(CpmVolumeTest, StagedChangesWriteEachChangedSectorOnceAfterTheData) {
  Drive d;
  d.Put(ThreeFiles());
  CpmVolume v = d.Volume();
  ASSERT_TRUE(v.Read());
  d.Reset();
  // 40 files from position 41 on: sectors 2 to 5; A marked: sector 0.
  for (int i = 0; i < 40; ++i) {
    char name[12];
    std::snprintf(name, sizeof name, "F%02d     DAT", i);
    ASSERT_TRUE(
        v.StageAdd(name, std::vector<uint8_t>(100, static_cast<uint8_t>(i))).done());
  }
  ASSERT_TRUE(v.StageMark(RowNamed(v, "A.COM")).done());
  EXPECT_TRUE(v.pending());
  uint64_t data = 0;
  EXPECT_TRUE(d.DirectoryWrites(&data).empty());  // the data only, so far
  EXPECT_EQ(data, 40u * 4096);
  const int flushes = d.fault.flushes();
  const CpmCommit commit = v.Commit();
  ASSERT_TRUE(commit.written());
  EXPECT_EQ(d.fault.flushes(), flushes + 2);  // the data, then the directory
  EXPECT_EQ(d.DirectoryWrites(), (std::vector<uint64_t>{0, 2, 3, 4, 5}));
  EXPECT_FALSE(v.pending());
  ASSERT_TRUE(v.Read());
  EXPECT_EQ(v.Rows().size(), 43u);
  const CpmFileData last = v.ReadFile(RowNamed(v, "F39.DAT").group);
  ASSERT_EQ(last.status, CpmReadStatus::kOk);
  EXPECT_EQ(last.bytes[0], 39);
}

TEST(CpmVolumeTest, UnformattedAreas) {
  CpmDirEntry zero;
  CpmDirEntry flash;
  flash.bytes.fill(0xFF);
  CpmDirectory zeros(2048, zero);
  EXPECT_TRUE(CpmDirectoryUnformatted(zeros));
  EXPECT_TRUE(CpmDirectoryUnformatted(CpmDirectory(2048, flash)));
  EXPECT_FALSE(CpmDirectoryUnformatted(Dir({})));  // free entries
  zeros[7] = Entry(0, "A       COM", 0, 1, {16});
  EXPECT_FALSE(CpmDirectoryUnformatted(zeros));  // a file

  Drive d;
  d.Put(CpmDirectory(2048, zero));
  CpmVolume v = d.Volume();
  ASSERT_TRUE(v.Read());
  EXPECT_TRUE(v.Unformatted());
  const CpmChange add = v.Add("A       COM", std::vector<uint8_t>(10, 1));
  EXPECT_EQ(add.status, CpmChangeStatus::kRefused);
  EXPECT_EQ(add.add, CpmAddStatus::kUnformatted);
  EXPECT_EQ(d.fault.writes(), 0);
}

}  // namespace
}  // namespace sektorix::testing
