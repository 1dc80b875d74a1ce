// The check sees what the readers refuse: every damaged file goes through
// the reader (the DVHD extract check, the CP/M file reader that saving and
// the viewer use) and through the check of the whole medium; the reader
// refuses exactly where the check has a finding.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/texts/check_texts.h"
#include "app/texts/dvhd_texts.h"
#include "core/check/check.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_file.h"
#include "core/device/memory_device.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/extract.h"
#include "core/dvhd/listing.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// One head, 240 sectors per track: the areas lie apart on 53 MB.
constexpr LogicalGeometry kGeometry{500, 1, 240};
// Sector 487, the eighth sector of track 2. The DVHD directory starts 7 sectors earlier, at 480,
// which is why the code below works with kDiskId - 7.
constexpr uint32_t kDiskId = 2 * 240 + 7;

// A small disk in memory with a DiskID and two empty CP/M directories. Each case builds its own,
// so no entry from an earlier case can add a finding to a later one.
struct Medium {
  MemoryDevice device{(size_t{300} * 240 + kCpmDriveSectors) * kSectorSize};
  Medium() {
    const SectorBytes id = ComposeDiskId(MachineType::kLlc2, {kGeometry, kDiskId, 2048});
    std::copy(id.begin(), id.end(), At(kDiskId));
    // 0xE5 in the first byte marks an unused CP/M directory entry. With both directories filled
    // this way, the only files are those a case writes itself.
    for (int drive : {kCpmDriveC, kCpmDriveD}) {
      const CpmDriveLayout layout = CpmLayoutFor(kGeometry, drive);
      std::fill_n(At(layout.first_sector), layout.DirectoryBytes(), uint8_t{0xE5});
    }
  }
  // Points straight into the device's buffer, so what is written here is what later reads return.
  // The sector must lie on the device, as nothing checks it.
  uint8_t* At(uint64_t sector) { return device.data().data() + sector * kSectorSize; }
  // Fills the first directory slot; a second call would overwrite the first entry.
  void Dvhd(const DvhdEntry& e) { e.SerializeTo(At(kDiskId - 7)); }
  // pos counts entries of 32 bytes, so pos 1 starts at byte 32 of the drive's directory.
  void Cpm(int drive, size_t pos, const CpmDirEntry& e) {
    std::copy(e.bytes.begin(), e.bytes.end(),
              At(CpmLayoutFor(kGeometry, drive).first_sector) + pos * 32);
  }
  std::vector<CheckFinding> Check() {
    return CheckMedium(device, MachineType::kLlc2, kDiskId);
  }
};

// The end address is inclusive: 1000h to 13E7h is 1000 bytes and fits in 2 blocks of 512.
DvhdEntry File(uint16_t load, uint16_t end, uint8_t blocks) {
  DvhdEntry e;
  e.name.fill(' ');
  e.name[0] = 'F';
  e.status = kStatusLive;
  e.load_address = load;
  e.end_address = end;
  e.type = 'P';
  e.blocks = blocks;
  e.track = 2;
  e.sector = 9;
  return e;
}

// Every entry gets user 0 and the same name, so several entries in one case form one file. Byte 0
// holds the user, and the name follows as 8 + 3 characters padded with spaces.
CpmDirEntry Entry(uint32_t extent, uint8_t rc, std::initializer_list<uint16_t> blocks) {
  CpmDirEntry e;
  e.set_user(0);
  const std::string_view name = "X       COM";
  std::copy(name.begin(), name.end(), e.bytes.begin() + 1);
  e.set_extent(extent);
  e.set_rc(rc);
  int i = 0;
  for (uint16_t b : blocks) e.set_block(i++, b);
  return e;
}

std::string Lines(const std::vector<CheckFinding>& findings) {
  std::string out;
  for (const CheckFinding& f : findings) out += CheckFindingText(f) + "\n";
  return out;
}

TEST(CheckReadersTest, DvhdExtractRefusesExactlyWhereTheCheckFindsSomething) {
  struct Case {
    const char* what;
    DvhdEntry entry;
    bool refused;
  };
  // 0000h to FFFFh is 65536 bytes, exactly 128 blocks of 512; the refused cases break the range or
  // the block count. Too many blocks for the range is accepted.
  const std::vector<Case> cases = {
      {"1000 bytes in 2 blocks", File(0x1000, 0x13E7, 2), false},
      {"64 KB in 128 blocks", File(0x0000, 0xFFFF, 128), false},
      {"one byte in one block", File(0x8000, 0x8000, 1), false},
      {"more than 128 blocks", File(0x0000, 0xFFFF, 129), true},
      {"end before load", File(0xFFFF, 0x0062, 1), true},
      {"range larger than the blocks", File(0x0000, 0xFFFF, 1), true},
      {"range smaller than the blocks (a note)", File(0x1000, 0x10FF, 8), false},
      {"no block at all", File(0x1000, 0x1000, 0), true},
  };
  for (const Case& c : cases) {
    Medium m;
    m.Dvhd(c.entry);
    std::vector<uint8_t> dir(kDirectoryBytes);
    ASSERT_TRUE(
        m.device.Read((kDiskId - 7) * uint64_t{kSectorSize}, dir.data(), dir.size())
            .ok());
    const DvhdListing listing = ListDvhd(dir.data(), 7);
    ASSERT_EQ(listing.lines.size(), 1u) << c.what;
    // The entry is parsed back from the sectors read, so the extract check judges the same bytes
    // as the check of the medium.
    const bool refused = CheckExtractable(FileInfoOf(DvhdEntry::Parse(dir.data()),
                                                     kGeometry)) != ExtractCheck::kOk;
    const std::vector<CheckFinding> findings = m.Check();
    EXPECT_EQ(refused, c.refused) << c.what;
    // Counts findings instead of testing for an empty list, because the case marked as a note must
    // not count as a refusal.
    EXPECT_EQ(CountFindings(findings) > 0, refused) << c.what << "\n" << Lines(findings);
  }
}

TEST(CheckReadersTest, CpmReaderRefusesExactlyWhereTheCheckFindsSomething) {
  struct Case {
    const char* what;
    int drive;
    std::vector<CpmDirEntry> entries;
    CpmReadStatus reader;
  };
  // RC counts records of 128 bytes: RC 128 is 16 KB, four blocks on C: or two on D:. RC 64 needs
  // two blocks on C:, but in {16, 0, 17} the 0 ends the list after one. An entry with extent 1 and
  // RC 128 covers extents 0 and 1, so 32 KB in eight blocks.
  const std::vector<Case> cases = {
      {"one record in one block", kCpmDriveC, {Entry(0, 1, {16})}, CpmReadStatus::kOk},
      {"16 KB in four 4 KB blocks",
       kCpmDriveC,
       {Entry(0, 128, {16, 17, 18, 19})},
       CpmReadStatus::kOk},
      {"40 KB in two entries",
       kCpmDriveC,
       {Entry(1, 128, {16, 17, 18, 19, 20, 21, 22, 23}), Entry(2, 64, {24, 25})},
       CpmReadStatus::kOk},
      {"16 KB in two 8 KB blocks on D:",
       kCpmDriveD,
       {Entry(0, 128, {16, 17})},
       CpmReadStatus::kOk},
      {"RC 1 with no block",
       kCpmDriveC,
       {Entry(0, 1, {})},
       CpmReadStatus::kMissingBlocks},
      {"RC 128 with one 4 KB block",
       kCpmDriveC,
       {Entry(0, 128, {16})},
       CpmReadStatus::kMissingBlocks},
      {"RC 128 with one 8 KB block on D:",
       kCpmDriveD,
       {Entry(0, 128, {16})},
       CpmReadStatus::kMissingBlocks},
      {"the second entry without blocks",
       kCpmDriveC,
       {Entry(1, 128, {16, 17, 18, 19, 20, 21, 22, 23}), Entry(2, 64, {})},
       CpmReadStatus::kMissingBlocks},
      {"a 0 ends the entry's blocks",
       kCpmDriveC,
       {Entry(0, 64, {16, 0, 17})},
       CpmReadStatus::kMissingBlocks},
      {"a block in the directory",
       kCpmDriveC,
       {Entry(0, 8, {5})},
       CpmReadStatus::kBlockOutsideDrive},
      {"a block past the drive",
       kCpmDriveC,
       {Entry(0, 64, {16, 4096})},
       CpmReadStatus::kBlockOutsideDrive},
      {"a block past D:",
       kCpmDriveD,
       {Entry(0, 8, {2048})},
       CpmReadStatus::kBlockOutsideDrive},
  };
  for (const Case& c : cases) {
    Medium m;
    for (size_t i = 0; i < c.entries.size(); ++i) m.Cpm(c.drive, i, c.entries[i]);
    const CpmDriveLayout layout = CpmLayoutFor(kGeometry, c.drive);
    CpmDirectory dir;
    // A directory read only in part could hide entries, so the transfer must be complete before
    // grouping.
    ASSERT_TRUE(CpmTransferComplete(ReadCpmDirectory(m.device, layout, dir),
                                    layout.DirectoryBytes()));
    const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
    ASSERT_EQ(groups.size(), 1u) << c.what;
    const CpmFileData read = ReadCpmFile(m.device, layout, dir, groups[0]);
    const std::vector<CheckFinding> findings = m.Check();
    EXPECT_EQ(read.status, c.reader) << c.what;
    // Stricter than the DVHD test: for a file the reader accepts, the list must be empty, without
    // even a note.
    EXPECT_EQ(!findings.empty(), read.status != CpmReadStatus::kOk) << c.what << "\n"
                                                                    << Lines(findings);
  }
}

}  // namespace
}  // namespace sektorix
