/*
 * Pins the byte layout of the DiskID sector from both ends. A capacity in MB selects a layout, the
 * layout and a machine type are composed into a sector, and the parser has to get the same
 * geometry back from it. The raw offsets are checked as well as the round trip, because a mistake
 * shared by composer and parser would cancel out there. The remaining tests cover the disk name
 * field and the sector arithmetic that the layouts rest on.
 */
#include "core/medium/disk_id.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/medium/geometry.h"

namespace sektorix {
namespace {

using namespace std::string_literals;

// The explicit length keeps zero bytes in the result instead of ending the text at them; offset
// plus length must stay inside the sector.
std::string Bytes(const SectorBytes& s, size_t offset, size_t length) {
  return std::string(reinterpret_cast<const char*>(s.data()) + offset, length);
}

TEST(SignatureTest, TextsAndKeys) {
  EXPECT_EQ(DvhdSignature(MachineType::kLlc2), "LLC2 DVHD 3.1 05.05.2013 Quorvent");
  // The three trailing blanks are part of the value: they bring 30 visible characters up to the 33
  // bytes that the other signature fills by itself.
  EXPECT_EQ(DvhdSignature(MachineType::kAc1), "DVHD 3.1 (09.05.2013) Quorvent   ");
  EXPECT_EQ(DvhdSignature(MachineType::kAc1).size(), 33u);
  EXPECT_EQ(SignatureKey(MachineType::kLlc2), "LLC2 D");
  EXPECT_EQ(SignatureKey(MachineType::kAc1), "DVHD 3");
  EXPECT_EQ(DefaultDiskName(MachineType::kLlc2), "LLC2-DISK");
  EXPECT_EQ(DefaultDiskName(MachineType::kAc1), "AC1-DISK");
  EXPECT_EQ(MachineName(MachineType::kLlc2), "LLC2");
  EXPECT_EQ(MachineName(MachineType::kAc1), "AC1");
}

TEST(FreeFigureBcdTest, PackedDigits) {
  // The low pair of decimal digits comes first: 4096 splits into 40 and 96 and is stored as 0x96,
  // 0x40.
  EXPECT_EQ(FreeFigureBcd(4096), (std::array<uint8_t, 2>{0x96, 0x40}));
  EXPECT_EQ(FreeFigureBcd(2048), (std::array<uint8_t, 2>{0x48, 0x20}));
  EXPECT_EQ(FreeFigureBcd(0), (std::array<uint8_t, 2>{0x00, 0x00}));
  EXPECT_EQ(FreeFigureBcd(7), (std::array<uint8_t, 2>{0x07, 0x00}));
  EXPECT_EQ(FreeFigureBcd(1234), (std::array<uint8_t, 2>{0x34, 0x12}));
  EXPECT_EQ(FreeFigureBcd(9999), (std::array<uint8_t, 2>{0x99, 0x99}));
  EXPECT_EQ(FreeFigureBcd(123456), (std::array<uint8_t, 2>{0x99, 0x99}));  // capped
}

TEST(ComposeDiskIdTest, Llc2On256MbModule) {
  const InitLayout layout = InitLayoutFor(244);
  ASSERT_EQ(layout.disk_id_sector, 1031u);
  const SectorBytes s = ComposeDiskId(MachineType::kLlc2, layout);

  EXPECT_EQ(Bytes(s, 0, 24), "LLC2-DISK" + std::string(15, ' '));
  EXPECT_EQ(s[33], 0x48);
  EXPECT_EQ(s[34], 0x20);
  EXPECT_EQ(Bytes(s, 80, 33), "LLC2 DVHD 3.1 05.05.2013 Quorvent");
  EXPECT_EQ(Bytes(s, 128, 3), "RWT");
  // Low byte first: 984 is 0x03D8, so byte 131 holds 0xD8 and byte 132 holds 0x03.
  EXPECT_EQ(s[131] | (s[132] << 8), 984);
  EXPECT_EQ(s[133], 16);
  EXPECT_EQ(s[134], 32);
  EXPECT_EQ(s[135] | (s[136] << 8), 2);
  EXPECT_EQ(s[137] | (s[138] << 8), 9);
  // Everything outside the fields is zero.
  auto in_field = [](size_t i) {
    // The name counts as 24 bytes because it is padded with blanks, not zeros. The last range is 3
    // bytes of text plus 8 bytes of numbers, 128 to 138.
    return i < 24 || i == 33 || i == 34 || (i >= 80 && i < 113) || (i >= 128 && i < 139);
  };
  for (size_t i = 0; i < s.size(); ++i) {
    if (!in_field(i)) {
      EXPECT_EQ(s[i], 0) << "offset " << i;
    }
  }
}

TEST(ComposeDiskIdTest, Ac1On512MbModule) {
  const InitLayout layout = InitLayoutFor(488);
  const SectorBytes s = ComposeDiskId(MachineType::kAc1, layout);
  EXPECT_EQ(Bytes(s, 0, 24), "AC1-DISK" + std::string(16, ' '));
  EXPECT_EQ(s[33], 0x96);
  EXPECT_EQ(s[34], 0x40);
  EXPECT_EQ(Bytes(s, 80, 33), "DVHD 3.1 (09.05.2013) Quorvent   ");
  EXPECT_EQ(s[131], 1015 & 0xFF);
  EXPECT_EQ(s[132], 1015 >> 8);
  EXPECT_EQ(s[134], 63);
}

TEST(InitLayoutTest, CapacityThresholds) {
  struct Case {
    uint32_t mb;
    LogicalGeometry geometry;
    uint32_t disk_id;
    uint32_t free_kb;
  };
  // The rows stand on both sides of each threshold: 200 and 400 still belong to the smaller
  // layout, 201 and 401 to the next one.
  const Case cases[] = {
      {0, {500, 16, 32}, 1031, 2048},    {122, {500, 16, 32}, 1031, 2048},
      {200, {500, 16, 32}, 1031, 2048},  {201, {984, 16, 32}, 1031, 2048},
      {400, {984, 16, 32}, 1031, 2048},  {401, {1015, 16, 63}, 2023, 4096},
      {488, {1015, 16, 63}, 2023, 4096},
  };
  for (const Case& c : cases) {
    const InitLayout layout = InitLayoutFor(c.mb);
    EXPECT_EQ(layout.geometry, c.geometry) << c.mb;
    EXPECT_EQ(layout.disk_id_sector, c.disk_id) << c.mb;
    EXPECT_EQ(layout.free_kb, c.free_kb) << c.mb;
    // A freshly initialized medium is found by the first probe, and the DiskID
    // sector is the 8th sector of track 2.
    EXPECT_EQ(CandidateDiskIdSector(c.mb), c.disk_id) << c.mb;
    // Sectors count from 1 within a track, so the 8th adds 7: 2 * 16 * 32 + 7 = 1031, and with 63
    // sectors 2 * 16 * 63 + 7 = 2023.
    EXPECT_EQ(ChsToSector(layout.geometry, 2, 0, 0, 8), c.disk_id) << c.mb;
  }
}

TEST(ChsToSectorTest, Examples) {
  const LogicalGeometry g{984, 16, 32};
  EXPECT_EQ(ChsToSector(g, 2, 0, 0, 1), 1024u);
  // The track number comes in two bytes, low one first: 44 + 1 * 256 = 300, and 300 * 16 * 32 =
  // 153600, the same start that TrackStart gives below.
  EXPECT_EQ(ChsToSector(g, 44, 1, 0, 1), 153600u);
  EXPECT_EQ(TrackStart(g, 300), 153600u);
  EXPECT_EQ(TrackStart(LogicalGeometry{1015, 16, 63}, 11) * 512u, 5677056u);
  EXPECT_TRUE(IsUsableGeometry(g));
  EXPECT_FALSE(IsUsableGeometry(LogicalGeometry{984, 0, 32}));
  EXPECT_FALSE(IsUsableGeometry(LogicalGeometry{984, 16, 0}));
}

TEST(ParseDiskIdTest, RoundTripsComposedSector) {
  for (MachineType type : {MachineType::kLlc2, MachineType::kAc1}) {
    // One capacity for each of the three geometries.
    for (uint32_t mb : {122u, 244u, 488u}) {
      const InitLayout layout = InitLayoutFor(mb);
      const SectorBytes s = ComposeDiskId(type, layout);
      const auto info = ParseDiskId(s.data(), type);
      ASSERT_TRUE(info.has_value()) << mb;
      EXPECT_EQ(info->geometry, layout.geometry);
      EXPECT_EQ(info->start_track, 2u);
    }
  }
}

TEST(ParseDiskIdTest, OtherMachineTypeIsNotRecognized) {
  const InitLayout layout = InitLayoutFor(244);
  EXPECT_FALSE(
      ParseDiskId(ComposeDiskId(MachineType::kLlc2, layout).data(), MachineType::kAc1));
  EXPECT_FALSE(
      ParseDiskId(ComposeDiskId(MachineType::kAc1, layout).data(), MachineType::kLlc2));
}

TEST(ParseDiskIdTest, LetterCaseIgnoredOnlyForLetters) {
  SectorBytes s = ComposeDiskId(MachineType::kLlc2, InitLayoutFor(244));
  // These six bytes are the signature key, and the lower-case forms stay in s for the rest of the
  // test, so the damage cases below start from a sector that is still accepted.
  std::memcpy(&s[80], "llc2 d", 6);
  std::memcpy(&s[128], "rwt", 3);
  EXPECT_TRUE(ParseDiskId(s.data(), MachineType::kLlc2).has_value());

  // Only bytes 80-85 count: the rest of the signature may say anything.
  std::memset(&s[86], 'X', 27);
  EXPECT_TRUE(ParseDiskId(s.data(), MachineType::kLlc2).has_value());

  struct Damage {
    size_t offset;
    uint8_t byte;
  };
  // Folding covers plain letters only. A tab does not pass for the blank at byte 84, and a C with
  // its high bit set does not pass for the letter at byte 82.
  const Damage damages[] = {
      {80, 0},  {85, 0},  {85, 'E'},  {84, '\t'},
      {128, 0}, {130, 0}, {130, 'X'}, {82, 'C' | 0x80},
  };
  for (const Damage& d : damages) {
    // A fresh copy for each case, so that a rejection can come only from the one changed byte.
    SectorBytes bad = s;
    bad[d.offset] = d.byte;
    EXPECT_FALSE(ParseDiskId(bad.data(), MachineType::kLlc2).has_value())
        << "offset " << d.offset << " byte " << int{d.byte};
  }
}

TEST(ParseDiskIdTest, GeometryFieldsAreLittleEndian) {
  SectorBytes s = ComposeDiskId(MachineType::kAc1, InitLayoutFor(244));
  // The two bytes of each pair differ, so a swapped order would show. 0xFF and 0x80 would turn
  // negative if read as signed characters. The parser hands these values on without holding them
  // to a known layout.
  s[131] = 0x34;
  s[132] = 0x12;
  s[133] = 0xFF;
  s[134] = 0x80;
  s[135] = 0x05;
  s[136] = 0x01;
  const auto info = ParseDiskId(s.data(), MachineType::kAc1);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->geometry.tracks, 0x1234u);
  EXPECT_EQ(info->geometry.heads, 0xFFu);
  EXPECT_EQ(info->geometry.sectors_per_track, 0x80u);
  EXPECT_EQ(info->start_track, 0x105u);
}

TEST(DiskNameOfTest, FullAndShortenedNames) {
  SectorBytes s{};
  std::memcpy(s.data(), "ABCDEFGHIJKLMNOPQRSTUVWX", 24);
  s[24] = 'Y';  // byte 24 is not part of the name
  EXPECT_EQ(DiskNameOf(s.data()), "ABCDEFGHIJKLMNOPQRSTUVWX");
  // The name ends at the first zero byte or after 24 bytes, whichever comes first; a zero at index
  // 10 leaves the ten letters A to J.
  s[10] = 0;
  EXPECT_EQ(DiskNameOf(s.data()), "ABCDEFGHIJ");
  s[0] = 0;
  EXPECT_EQ(DiskNameOf(s.data()), "");
}

TEST(DiskNameFieldTest, TrimPadAndCut) {
  // The field has no terminator, so the text is built from its full range, and the comparisons
  // below also check the length of 24.
  auto field = [](std::string_view typed) {
    const auto f = DiskNameField(typed);
    return std::string(f.begin(), f.end());
  };
  EXPECT_EQ(field("TEST"), "TEST" + std::string(20, ' '));
  EXPECT_EQ(field("   ABC  "), "ABC" + std::string(21, ' '));
  // An entry of blanks only gives a field full of blanks, not zeros.
  EXPECT_EQ(field("    "), std::string(24, ' '));
  EXPECT_EQ(field("\tname\r\n"), "name" + std::string(20, ' '));
  EXPECT_EQ(field("123456789012345678901234567890"), "123456789012345678901234");
  // Byte 0xFC is neither trimmed nor widened: the name takes 6 bytes and leaves 18 for padding.
  EXPECT_EQ(field("M\xFC"
                  "ller"),
            "M\xFC"
            "ller" +
                std::string(18, ' '));
}

}  // namespace
}  // namespace sektorix
