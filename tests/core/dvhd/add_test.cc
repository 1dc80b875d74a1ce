/*
 * Checks where a new file is placed in the DVHD area, which directory slot its entry takes, which
 * fields may be stored, and which entries can be extracted again. Dir builds a directory in memory
 * and passes it to PlanAdd, so the plans need no device. The plan's sector and slot both follow
 * from the last live entry, and NewEntry turns a plan into the 32 bytes of a slot. The remaining
 * tests call the helpers for names, sizes, the free figure and extraction directly.
 */
#include "core/dvhd/add.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/texts/dvhd_texts.h"
#include "core/dvhd/extract.h"
#include "core/dvhd/listing.h"

namespace sektorix {
namespace {

constexpr LogicalGeometry k63{1015, 16, 63};

// A directory with live (0xFF) or marked (0x00) entries at the given slots.
struct Dir {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kDirectoryBytes, 0);
  // The letter from the slot number keeps the first name byte non-zero, since the listing skips an
  // entry whose name starts with 0. Slots that are not filled stay all zero.
  void Add(size_t slot, uint8_t status, uint8_t blocks, uint8_t track, uint8_t sector,
           uint8_t head) {
    DvhdEntry e;
    e.name.fill(' ');
    e.name[0] = static_cast<uint8_t>('A' + slot % 26);
    e.status = status;
    e.type = 'P';
    e.blocks = blocks;
    e.track = track;
    e.sector = sector;
    e.head = head;
    e.SerializeTo(bytes.data() + slot * kDvhdEntrySize);
  }
  DvhdListing List() const { return ListDvhd(bytes.data(), 7); }
  // The 7 is the number of directory sectors read; a smaller count is refused as unreadable.
  AddPlan Plan(uint64_t length, uint32_t start_track = 2) const {
    return PlanAdd(bytes.data(), 7, start_track, k63, length);
  }
};

TEST(PlanAddTest, EmptyDirectoryStartsAfterTheDiskId) {
  Dir dir;
  // Sector 2024 is (2 * 16 + 0) * 63 + 9 - 1: the seven directory sectors and the DiskID fill 2016
  // to 2023. 1000 bytes round up to 2 blocks.
  AddPlan plan = dir.Plan(1000);
  ASSERT_EQ(plan.error, AddError::kOk);
  EXPECT_EQ(plan.blocks, 2u);
  EXPECT_EQ(plan.location, (ChsLocation{2, 0, 9}));
  EXPECT_EQ(plan.first_data_sector, 2024u);
  EXPECT_EQ(plan.slot, (EntryLocation{0, 0}));
}

TEST(PlanAddTest, FollowsTheLastLiveFile) {
  Dir dir;
  dir.Add(0, 0xFF, 2, 2, 9, 0);
  AddPlan plan = dir.Plan(512);
  ASSERT_EQ(plan.error, AddError::kOk);
  EXPECT_EQ(plan.location, (ChsLocation{2, 0, 11}));
  EXPECT_EQ(plan.blocks, 1u);
  EXPECT_EQ(plan.slot, (EntryLocation{0, 32}));

  Dir big;
  // The run crosses a head and a track: 3020 + 128 = 3148 = 49 * 63 + 61, which is sector 62 on
  // head 49, and 49 = 3 * 16 + 1 gives track 3, head 1.
  big.Add(0, 0xFF, 128, 2, 60, 15);
  EXPECT_EQ(FileInfoOf(DvhdEntry::Parse(big.bytes.data()), k63).first_data_sector, 3020u);
  plan = big.Plan(513);
  ASSERT_EQ(plan.error, AddError::kOk);
  EXPECT_EQ(plan.location, (ChsLocation{3, 1, 62}));
  EXPECT_EQ(plan.first_data_sector, 3148u);
  EXPECT_EQ(plan.blocks, 2u);
}

TEST(PlanAddTest, MarkedEntriesAtTheEnd) {
  Dir dir;
  dir.Add(0, 0xFF, 4, 2, 9, 0);
  dir.Add(1, 0x00, 4, 2, 13, 0);
  dir.Add(2, 0x00, 4, 2, 17, 0);
  AddPlan plan = dir.Plan(100);
  ASSERT_EQ(plan.error, AddError::kOk);
  EXPECT_EQ(plan.location, (ChsLocation{2, 0, 13}));  // after the live file
  EXPECT_EQ(plan.slot, (EntryLocation{0, 32}));       // over the first marked one

  // Without a live entry the marked ones hold nothing, so the plan equals that of an empty
  // directory.
  Dir all_marked;
  all_marked.Add(0, 0x00, 4, 2, 9, 0);
  all_marked.Add(1, 0x00, 4, 2, 13, 0);
  plan = all_marked.Plan(100);
  ASSERT_EQ(plan.error, AddError::kOk);
  EXPECT_EQ(plan.location, (ChsLocation{2, 0, 9}));
  EXPECT_EQ(plan.slot, (EntryLocation{0, 0}));
}

TEST(ChooseSlotTest, SectorBoundaryAndFullDirectory) {
  Dir dir;
  // Slots 0 to 14 are empty but are not chosen: the new entry goes behind the last live one. Slot
  // 16 is the first of the second sector, at 16 entries per sector.
  dir.Add(15, 0xFF, 1, 2, 9, 0);
  EXPECT_EQ(ChooseSlot(dir.bytes.data(), 7).slot, (EntryLocation{1, 0}));
  dir.Add(110, 0xFF, 1, 2, 10, 0);
  EXPECT_EQ(ChooseSlot(dir.bytes.data(), 7).slot, (EntryLocation{6, 15 * 32}));
  // Slot 111 is the last of 7 * 16 = 112, so nothing can follow it, however many earlier slots are
  // empty.
  dir.Add(111, 0xFF, 1, 2, 11, 0);
  EXPECT_EQ(ChooseSlot(dir.bytes.data(), 7).error, AddError::kDirectoryFull);
  EXPECT_EQ(dir.Plan(10).error, AddError::kDirectoryFull);
  EXPECT_EQ(ChooseSlot(dir.bytes.data(), 6).error, AddError::kDirectoryUnreadable);
}

TEST(PlanAddTest, Refusals) {
  Dir dir;
  EXPECT_EQ(dir.Plan(0).error, AddError::kEmptyFile);
  EXPECT_EQ(dir.Plan(65537).error, AddError::kTooLong);
  // 65536 bytes are exactly 128 blocks, the longest file accepted.
  EXPECT_EQ(dir.Plan(65536).blocks, 128u);
  // Unreadable directory: by the sector count, for the slot and the placement.
  EXPECT_EQ(PlanAdd(dir.bytes.data(), 6, 2, k63, 10).error,
            AddError::kDirectoryUnreadable);
  // PlanAdd needs both slot and placement, so its refusal does not show that placement checks the
  // count too; here it is called alone.
  EXPECT_EQ(PlaceNewFile(dir.bytes.data(), 6, 2, k63).error,
            AddError::kDirectoryUnreadable);
  EXPECT_EQ(PlaceNewFile(dir.bytes.data(), 0, 2, k63).error,
            AddError::kDirectoryUnreadable);
  // No area at all.
  EXPECT_EQ(dir.Plan(10, 10).error, AddError::kOutsideArea);
  // A damaged last line pointing before the data part.
  Dir low;
  // The entry's one block is sector 0 of the medium, so the next file would start at sector 1, far
  // before the area at 2016.
  low.Add(0, 0xFF, 1, 0, 1, 0);
  EXPECT_EQ(low.Plan(10).error, AddError::kOutsideArea);
}

TEST(PlanAddTest, DataMustEndBeforeTrackTen) {
  // Last sector of the area: track 9, head 15, sector 63 = 10*16*63 - 1.
  Dir exact;
  exact.Add(0, 0xFF, 63 - 44, 9, 44, 15);  // next file starts at sector 63
  AddPlan plan = exact.Plan(512);
  ASSERT_EQ(plan.error, AddError::kOk);
  EXPECT_EQ(plan.first_data_sector, 10u * 16 * 63 - 1);
  // One byte more needs a second block, which would be sector 10080, the first of track 10.
  EXPECT_EQ(exact.Plan(513).error, AddError::kOutsideArea);

  // The area ends at 2016 + 8064 = 10080. From 2024 a run may therefore have 8064 - 8 = 8056
  // sectors, and one more is refused.
  EXPECT_TRUE(RunInsideDvhdArea(2024, 8064 - 8, 2, k63));
  EXPECT_FALSE(RunInsideDvhdArea(2024, 8064 - 7, 2, k63));
  EXPECT_FALSE(RunInsideDvhdArea(2023, 1, 2, k63));  // the DiskID sector
}

// Turning a sector number back into track, head and sector divides by both counts, so a zero in
// either must yield no place.
TEST(PlaceAfterTest, DegenerateGeometryGivesNoPlace) {
  FileInfo info;
  info.sector = 9;
  info.blocks = 1;
  EXPECT_FALSE(PlaceAfter(info, LogicalGeometry{10, 0, 63}));
  EXPECT_FALSE(PlaceAfter(info, LogicalGeometry{10, 16, 0}));
}

TEST(AddFieldsTest, NameEntryAndSpace) {
  // Blanks and control characters are cut at both ends, while the space inside the name stays. The
  // result is padded or cut to 16 bytes.
  std::array<uint8_t, 16> name = EntryNameField(" \tabc def\x01");
  EXPECT_EQ(std::string(name.begin(), name.end()), "abc def         ");
  name = EntryNameField("0123456789ABCDEFGHIJ");
  EXPECT_EQ(std::string(name.begin(), name.end()), "0123456789ABCDEF");
  name = EntryNameField("");
  EXPECT_EQ(std::string(name.begin(), name.end()), std::string(16, ' '));

  EXPECT_EQ(BlocksFor(512), 1u);
  EXPECT_EQ(BlocksFor(513), 2u);
  EXPECT_FALSE(FitsFreeSpace(0, 1));
  EXPECT_TRUE(FitsFreeSpace(1, 512));
  EXPECT_FALSE(FitsFreeSpace(1, 513));

  Dir dir;
  AddPlan plan = dir.Plan(1000);
  DvhdEntry e =
      NewEntry(EntryNameField("NEU"), 0x1000, 0x13E7, 0x1000, 0xBEEF, 'T', plan);
  // Filled with 0x77 to show that the last byte of the slot is left as it was. The address words
  // are stored low byte first: 0x13E7 becomes E7 13.
  std::vector<uint8_t> slot(32, 0x77);
  e.SerializeTo(slot.data());
  const std::vector<uint8_t> expected = {'N',  'E',  'U',  ' ',  ' ',  ' ',  ' ',  ' ',
                                         ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',  ' ',
                                         0xFF, 0x00, 0x10, 0xE7, 0x13, 0x00, 0x10, 0xEF,
                                         0xBE, 'T',  2,    2,    9,    0,    0,    0x77};
  EXPECT_EQ(slot, expected);
}

TEST(AddFieldsTest, WhatCannotBeReadBackIsRefused) {
  using E = AddFieldsError;
  struct Case {
    const char* name;
    uint16_t load, end;
    uint64_t length;
    E expected;
  };
  // The range is inclusive and is measured against whole blocks: 100 bytes take one block, so
  // 0x0000-0x01FF (512 bytes) passes and 0x0200 (513) does not. 100 bytes loaded at 0xFFFF would
  // end at 0x0062 after wrapping past 64 K, which is refused as an end before the load address.
  const std::vector<Case> cases = {
      {"A", 0x1000, 0x13E7, 1000, E::kOk},
      {"A", 0x0000, 0xFFFF, 65536, E::kOk},
      {"A", 0x0000, 0x0000, 100, E::kOk},  // fewer bytes named than stored
      {"A", 0x0000, 0x01FF, 100, E::kOk},  // the block holds 512
      {"A", 0x0000, 0x0200, 100, E::kRangeBeyondBlocks},
      {"A", 0x0000, 0xFFFF, 100, E::kRangeBeyondBlocks},
      {"A", 0xFFFF, 0x0062, 100, E::kEndBeforeLoad},
      {"A", 0x1001, 0x1000, 1, E::kEndBeforeLoad},
      {"", 0x1000, 0x1000, 1, E::kEmptyName},
      {" \t \x01", 0x1000, 0x1000, 1, E::kEmptyName},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CheckAddFields(EntryNameField(c.name), c.load, c.end, c.length), c.expected)
        << c.name << " " << c.load << "-" << c.end << " " << c.length;
    // What passes can be extracted again.
    FileInfo info;
    info.load = c.load;
    info.end = c.end;
    info.blocks = BlocksFor(c.length);
    if (c.expected == E::kOk) {
      EXPECT_EQ(CheckExtractable(info), ExtractCheck::kOk);
    }
  }
}

TEST(SetFreeFigureTest, PackedBcd) {
  struct Case {
    uint32_t kbyte;
    uint8_t b33, b34;
  };
  // The low two decimal digits go to byte 33 and the high two to byte 34: 512 is 0512, stored as
  // 12 05. Four digits are the limit, so 12345 is held at 9999.
  for (const Case& c : {Case{512, 0x12, 0x05}, Case{4032, 0x32, 0x40},
                        Case{0, 0x00, 0x00}, Case{12345, 0x99, 0x99}}) {
    std::vector<uint8_t> sector(512, 0xAA);
    SetFreeFigure(sector.data(), c.kbyte);
    EXPECT_EQ(sector[33], c.b33) << c.kbyte;
    EXPECT_EQ(sector[34], c.b34) << c.kbyte;
    EXPECT_EQ(sector[32], 0xAA);
    EXPECT_EQ(sector[35], 0xAA);
  }
}

TEST(ExtractCheckTest, RefusesWhatTheBufferCannotHold) {
  struct Case {
    uint32_t load, end, blocks;
    ExtractCheck expected;
  };
  // The end address is inclusive: 0x1000-0x1FFF is 4096 bytes, just 8 blocks, and 0x2000 asks for
  // one byte more. Equal addresses still mean one byte, so 0 blocks cannot hold them.
  for (const Case& c : {Case{0x1000, 0x1FFF, 8, ExtractCheck::kOk},
                        Case{0x0000, 0xFFFF, 128, ExtractCheck::kOk},
                        Case{0x0000, 0x0000, 1, ExtractCheck::kOk},
                        Case{0x0000, 0xFFFF, 129, ExtractCheck::kTooManyBlocks},
                        Case{0x1000, 0x0FFF, 8, ExtractCheck::kEndBeforeLoad},
                        Case{0x1000, 0x2000, 8, ExtractCheck::kDataBeyondBlocks},
                        Case{0x1000, 0x1000, 0, ExtractCheck::kDataBeyondBlocks}}) {
    FileInfo info;
    info.load = c.load;
    info.end = c.end;
    info.blocks = c.blocks;
    EXPECT_EQ(CheckExtractable(info), c.expected)
        << c.load << " " << c.end << " " << c.blocks;
  }
  FileInfo info;
  info.load = 0x1000;
  info.end = 0x1FFF;
  EXPECT_EQ(ExtractDataLength(info), 4096u);
}

TEST(ExtractProposalTest, PixForThirtyTwoBlocksAt8000) {
  FileInfo info;
  info.name = "  BILD          ";
  info.load = 0x8000;
  info.blocks = 32;
  // Both conditions must hold, load address 0x8000 and exactly 32 blocks (16384 bytes); each is
  // broken on its own below.
  EXPECT_TRUE(ProposesPix(info));
  EXPECT_EQ(ExportNameProposal(info), "BILD");
  info.blocks = 31;
  EXPECT_FALSE(ProposesPix(info));
  info.blocks = 33;
  EXPECT_FALSE(ProposesPix(info));
  info.blocks = 32;
  info.load = 0x8001;
  EXPECT_FALSE(ProposesPix(info));
}

}  // namespace
}  // namespace sektorix
