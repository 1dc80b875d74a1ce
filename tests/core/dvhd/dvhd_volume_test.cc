// The DVHD area as a volume: rows and figures from the directory, an entry
// found again by its key reading no further than its sector, the changes
// writing only the bytes they own, the add writing data before its entry and
// never over a live file.
#include "core/dvhd/dvhd_volume.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <vector>

#include "tests/support/core/fault_device.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

constexpr LogicalGeometry k63{1015, 16, 63};
constexpr uint32_t kDiskId = 2023;

// The name must have at most 16 characters, since it is copied without a length check. The end
// address fits a load address of 0: two blocks give 1023. Blocks must be 1 to 128 for it to fit in
// 16 bits.
DvhdEntry Entry(const char* name, uint8_t status, uint8_t blocks, uint8_t sector) {
  DvhdEntry e;
  e.name.fill(' ');
  std::memcpy(e.name.data(), name, std::strlen(name));
  e.status = status;
  e.end_address = static_cast<uint16_t>(blocks * 512 - 1);
  e.type = 'P';
  e.blocks = blocks;
  e.track = 2;
  e.sector = sector;
  return e;
}

// The member order matters: fault keeps a pointer to medium, and map is computed from its size, so
// medium has to be built first. A volume works through fault, so it must not outlive the fixture.
struct Fixture {
  std::unique_ptr<MemoryDevice> medium = MakeMemoryDevice(8 * 1048576);
  FaultDevice fault{medium.get()};
  AreaMap map = AreaMap::Of(kDiskId, k63, 2, medium->data().size());
  // Writes straight into the medium, past the fault device, so preparing a directory doesn't
  // change its read and write counters. The directory starts seven sectors before the DiskID.
  void Put(uint32_t slot, const DvhdEntry& e) {
    e.SerializeTo(medium->data().data() + (kDiskId - 7) * 512ull + slot * 32);
  }
  uint8_t* EntryBytes(uint32_t slot) {
    return medium->data().data() + (kDiskId - 7) * 512ull + slot * 32;
  }
  DvhdVolume Volume() { return DvhdVolume(&fault, {kDiskId, k63, 2}, map); }
};

TEST(DvhdVolumeTest, RowsAndFiguresFollowTheListedEntries) {
  Fixture f;
  f.Put(0, Entry("ONE", kStatusLive, 2, 9));
  f.Put(3, Entry("TWO", kStatusMarked, 1, 11));
  f.Put(20, Entry("DREI", 0x12, 1, 12));  // status neither live nor marked: no file
  DvhdVolume v = f.Volume();
  EXPECT_TRUE(v.Read().complete());
  EXPECT_EQ(v.status(), ListStatus::kFiles);
  ASSERT_EQ(v.rows().size(), 2u);
  // The slot is the position in the directory, 3 * 32 = 96 bytes in, while the number counts the
  // listed entries alone.
  EXPECT_EQ(v.rows()[1].slot, 3u);
  EXPECT_EQ(v.rows()[1].number, 2u);
  EXPECT_EQ(v.rows()[1].location(), (EntryLocation{0, 96}));
  EXPECT_EQ(v.figures().files, 2u);
  EXPECT_EQ(v.figures().marked, 1u);
  // The marked file still counts as used: 2 + 1 blocks leave 8064 - 3 = 8061 sectors, which rounds
  // down to 4030 kB.
  EXPECT_EQ(v.figures().free_kbyte, (8u * 16 * 63 - 3) / 2);
  // A failed sector ends the read: the area lists as "Disk zuende.".
  f.fault.FailRange((kDiskId - 4) * 512ull, 512, FaultDevice::kReads);
  // The directory begins at kDiskId - 7, so the failing sector is its fourth and three are read
  // before it. The rows of the earlier read must not survive the failed one.
  v.Read();
  EXPECT_EQ(v.last_read().sectors_read, 3u);
  EXPECT_EQ(v.last_read().failed_sector, kDiskId - 4);
  EXPECT_EQ(v.status(), ListStatus::kDiskEnd);
  EXPECT_TRUE(v.rows().empty());
}

TEST(DvhdVolumeTest, AFileIsFoundAgainByItsKeyReadingUpToItsSector) {
  Fixture f;
  const DvhdEntry e = Entry("ZWEI", kStatusLive, 1, 9);
  f.Put(17, e);  // directory sector 1
  DvhdVolume v = f.Volume();
  const int reads = f.fault.reads();
  EntryKey key = EntryKeyOf(e);
  for (char& c : key.name) c = static_cast<char>(std::tolower(c));  // case ignored
  EXPECT_EQ(v.Find(key), (EntryLocation{1, 32}));
  // Slot 17 lies in the second directory sector, so the search reads two sectors and stops there.
  EXPECT_EQ(f.fault.reads() - reads, 2);
  // The location is ten hex digits, two each for blocks, track, sector, high track byte and head.
  // Index 9 is the low digit of the head, so the name alone isn't enough for a match.
  key.location[9] = '1';  // another head
  EXPECT_FALSE(v.Find(key));
}

TEST(DvhdVolumeTest, MarkAndRenameWriteOnlyTheirBytes) {
  Fixture f;
  f.Put(1, Entry("DATEI", kStatusLive, 1, 9));
  f.EntryBytes(1)[31] = 0x77;  // the spare byte is never written
  DvhdVolume v = f.Volume();
  const EntryKey key = EntryKeyOf(Entry("DATEI", kStatusLive, 1, 9));
  EXPECT_TRUE(v.Mark(key).done());
  EXPECT_EQ(f.EntryBytes(1)[16], kStatusMarked);
  // The key holds no status, so it still finds the entry after marking. The refused second call
  // writes nothing, which the total of two writes below confirms.
  EXPECT_EQ(v.Mark(key).status, DvhdChangeStatus::kNotLive);
  std::array<uint8_t, 16> name;
  name.fill(' ');
  std::memcpy(name.data(), "NEU", 3);
  EXPECT_TRUE(v.Rename(key, name, 'B').done());
  EXPECT_EQ(std::memcmp(f.EntryBytes(1), "NEU ", 4), 0);
  EXPECT_EQ(f.EntryBytes(1)[25], 'B');
  EXPECT_EQ(f.EntryBytes(1)[31], 0x77);
  EXPECT_EQ(f.fault.writes(), 2);
}

TEST(DvhdVolumeTest, UnmarkIsRefusedWhileALiveFileUsesTheSectors) {
  Fixture f;
  f.Put(0, Entry("ALT", kStatusMarked, 2, 9));
  f.Put(1, Entry("NEU", kStatusLive, 1, 10));
  DvhdVolume v = f.Volume();
  // ALT covers sectors 9 and 10 of track 2, and NEU already sits on sector 10. Making ALT live
  // again would leave two live files sharing a sector; the conflict names NEU by its list number.
  const DvhdChange c = v.Unmark(EntryKeyOf(Entry("ALT", kStatusMarked, 2, 9)));
  EXPECT_EQ(c.status, DvhdChangeStatus::kSectorsInUse);
  ASSERT_TRUE(c.conflict);
  EXPECT_EQ(c.conflict->number, 2u);
  EXPECT_EQ(f.fault.writes(), 0);
}

TEST(DvhdVolumeTest, AddWritesTheDataFirstAndTheEntryOnlyAfterThem) {
  Fixture f;
  f.Put(0, Entry("ONE", kStatusLive, 1, 9));
  DvhdAddRequest request;
  request.data.assign(700, 0x5A);
  request.name.fill(' ');
  request.name[0] = 'X';
  request.end = 699;
  {
    DvhdVolume v = f.Volume();
    // The count is relative to the writes so far, so the second write from here fails. 700 bytes
    // need two sectors: the first is written, the second fails, and the entry is never reached.
    f.fault.FailNthWrite(f.fault.writes() + 2);
    const DvhdAddResult r = v.Add(request);
    EXPECT_EQ(r.status, DvhdAddStatus::kDataWriteFailed);
    EXPECT_EQ(r.data_sectors_written, 1u);
    EXPECT_EQ(f.EntryBytes(1)[0], 0);  // no entry
  }
  DvhdVolume v = f.Volume();
  // The failed attempt left the directory unchanged, so the retry plans the same place: 2024
  // belongs to ONE, and the new data take 2025 and 2026.
  const DvhdAddResult r = v.Add(request);
  ASSERT_TRUE(r.added());
  EXPECT_EQ(r.plan.first_data_sector, 2025u);
  EXPECT_EQ(f.EntryBytes(1)[0], 'X');
  // The second sector holds the remaining 700 - 512 = 188 bytes, so index 187 is the last data
  // byte.
  EXPECT_EQ(f.medium->data()[2026 * 512 + 187], 0x5A);
  EXPECT_EQ(f.medium->data()[2026 * 512 + 188], 0);  // the last block is padded
  const DvhdFigureStore stored = v.StoreAddFigures(1234, r.plan.location);
  EXPECT_TRUE(stored.written());
  const uint8_t* id = f.medium->data().data() + kDiskId * 512ull;
  // Location and free figure go into the DiskID sector: track 2, sector 10, then 1234 as packed
  // decimal digits, low pair first.
  EXPECT_EQ(id[31], 2);
  EXPECT_EQ(id[32], 10);
  EXPECT_EQ(id[33], 0x34);
  EXPECT_EQ(id[34], 0x12);
}

TEST(DvhdVolumeTest, AddIsRefusedWhereTheSectorsBehindTheLastLiveFileAreInUse) {
  // A directory written by other means: the last live entry lies before the
  // file in slot 0, so the sectors behind it are that file's.
  Fixture f;
  f.Put(0, Entry("WEIT", kStatusLive, 4, 11));
  f.Put(1, Entry("VORN", kStatusLive, 1, 9));
  f.Put(2, Entry("ALT", kStatusMarked, 4, 10));  // a marked file is reused
  DvhdAddRequest request;
  request.data.assign(600, 0x5A);
  request.name.fill(' ');
  request.name[0] = 'X';
  request.end = 599;
  const std::vector<uint8_t> before = f.medium->data();
  DvhdVolume v = f.Volume();
  const DvhdAddResult r = v.Add(request);
  EXPECT_EQ(r.status, DvhdAddStatus::kSectorsInUse);
  ASSERT_TRUE(r.conflict);
  EXPECT_EQ(r.conflict->number, 1u);
  EXPECT_EQ(r.conflict->first_shared, 2026u);
  EXPECT_EQ(r.conflict->last_shared, 2026u);
  EXPECT_EQ(f.fault.writes(), 0);
  EXPECT_EQ(f.medium->data(), before);
  // Behind the file that lies last, the add goes ahead over the marked one.
  f.Put(0, Entry("WEIT", kStatusLive, 4, 12));
  EXPECT_TRUE(f.Volume().Add(request).added());
}

TEST(DvhdVolumeTest, DataAreReadWhollyOrUpToTheFirstFailure) {
  Fixture f;
  const FileInfo info = FileInfoOf(Entry("ONE", kStatusLive, 3, 9), k63);
  // The file covers sectors 2024 to 2026, and its middle one fails. Without the stop flag the read
  // goes on to the third block; with it, only the first is read.
  f.fault.FailRange(2025 * 512ull, 512, FaultDevice::kReads);
  DvhdVolume v = f.Volume();
  DvhdFileData all = v.ReadData(info);
  EXPECT_FALSE(all.complete);
  EXPECT_EQ(all.blocks_read, 2u);
  EXPECT_EQ(all.failures.size(), 1u);
  DvhdFileData first = v.ReadData(info, /*stop_at_failure=*/true);
  EXPECT_EQ(first.blocks_read, 1u);
  FileInfo damaged = info;
  // 0x7000 asks for far more than the 1536 bytes in three blocks.
  damaged.end = 0x7000;
  EXPECT_EQ(v.ReadData(damaged).check, ExtractCheck::kDataBeyondBlocks);
}

}  // namespace
}  // namespace sektorix
