// The medium check on media built here: a clean medium has no findings, each
// kind of damage is found, and nothing is ever written.
#include "core/check/check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/texts/check_texts.h"
#include "core/device/memory_device.h"
#include "core/dvhd/entry.h"
#include "core/util/text.h"
#include "tests/support/core/fault_device.h"

namespace sektorix {
namespace {

// A medium with a DiskID sector, two DVHD files, and CP/M drive C: with a
// one-entry file, a two-entry file and a file carrying the deletion mark.
// The default geometry has one head and tracks just long enough for the three
// drives to lie apart, so the medium stays small (53 MB): directory 480-486,
// DiskID 487, DVHD data 488-2399, C: from 2640, D: from 36000, E: from 72000.
class Medium {
 public:
  // The initializers work from the parameters, so a medium can be built for another geometry,
  // machine type or size. DiskID lies 7 sectors into track 2: 2 * 240 + 7 = 487. A size of 0 means
  // a device that ends exactly with drive E:, 72000 + 32768 = 104768 sectors. The body then fills
  // in a medium without findings, which each test damages as it needs.
  explicit Medium(LogicalGeometry geometry = {500, 1, 240},
                  MachineType type = MachineType::kLlc2, size_t size = 0)
      : geometry_(geometry),
        type_(type),
        disk_id_(TrackStart(geometry, 2) + 7),
        device_(size != 0
                    ? size
                    : (size_t{TrackStart(geometry, kCpmFirstTrackE)} + kCpmDriveSectors) *
                          kSectorSize) {
    // The sector is composed for the same type that Check() passes on later. A medium built for
    // one type and checked as another would not be a clean one.
    SectorBytes id = ComposeDiskId(type, {geometry, disk_id_, 2048});
    std::copy(id.begin(), id.end(), Sector(disk_id_));
    // 3000 bytes (6 blocks) right after the DiskID sector, then 512 bytes.
    SetDvhd(0, File("ERSTE", 0x1000, 0x1BB7, 6, 9));
    // Sector numbers in an entry count from 1: track 2, sector 9 is 480 + 8 = 488, and 6 blocks
    // run to 493. Sector 15 is therefore 494, the first one behind ERSTE.
    SetDvhd(1, File("ZWEITE", 0x2000, 0x21FF, 1, 15));
    // Only C: is prepared here. Tests that want files on D: or E: have to call FormatCpm for that
    // drive first.
    FormatCpm(kCpmDriveC);
    // One record needs one block, and 16 is the lowest block number a file on C: may use.
    SetCpm(kCpmDriveC, 0, CpmEntry(0, "HELLO   COM", 0, 1, {16}));
    // 40 KB: EX 1 / RC 128 with 8 blocks, EX 2 / RC 64 with 2.
    SetCpm(kCpmDriveC, 1,
           CpmEntry(0, "BIG     DAT", 1, 128, {17, 18, 19, 20, 21, 22, 23, 24}));
    // EX 2 stands for 2 * 128 = 256 records in front of this entry's last extent; with RC 64 that
    // makes 320 records, or 40 KB.
    SetCpm(kCpmDriveC, 2, CpmEntry(0, "BIG     DAT", 2, 64, {25, 26}));
    // Live files hold blocks 16 to 26, so 27 belongs to the marked file alone. Directory positions
    // 0 to 3 are now taken, which is why the tests put further entries at 4 and 5.
    SetCpm(kCpmDriveC, 3, CpmEntry(kCpmFreeUser, "OLD     TXT", 0, 8, {27}));
  }

  // Builds an entry from the values as given and checks nothing, so a case can pass a block count
  // that contradicts the addresses or a sector outside the data area. The name must fit the
  // entry's name field, since it is copied at its full length over the blanks.
  static DvhdEntry File(const char* name, uint16_t load, uint16_t end, uint8_t blocks,
                        uint8_t sector, uint8_t status = kStatusLive) {
    DvhdEntry e;
    e.name.fill(' ');
    std::copy_n(name, std::string_view(name).size(), e.name.begin());
    e.status = status;
    e.load_address = load;
    e.end_address = end;
    e.start_address = load;
    e.type = 'P';
    e.blocks = blocks;
    // Runs start on track 2 unless the caller changes the track in the returned entry, as the
    // cases at the end of track 9 do.
    e.track = 2;
    e.sector = sector;
    return e;
  }
  // The directory starts 7 sectors before the DiskID sector. A slot past those 7 sectors would
  // land in the DiskID sector, because nothing here limits it.
  void SetDvhd(size_t slot, const DvhdEntry& e) {
    e.SerializeTo(Sector(disk_id_ - 7) + slot * kDvhdEntrySize);
  }

  // name11 is the name as stored: 8 + 3 characters padded with blanks, without the dot. It is
  // copied behind the user byte at whatever length it has, so it must be exactly 11 characters.
  // The block list is taken unchecked, with wrong or repeated numbers too, and may be shorter than
  // RC calls for.
  static CpmDirEntry CpmEntry(uint8_t user, std::string_view name11, uint32_t extent,
                              uint8_t rc, std::initializer_list<uint16_t> blocks) {
    CpmDirEntry e;
    e.set_user(user);
    std::copy(name11.begin(), name11.end(), e.bytes.begin() + 1);
    e.set_extent(extent);
    e.set_rc(rc);
    int i = 0;
    for (uint16_t b : blocks) e.set_block(i++, b);
    return e;
  }
  CpmDriveLayout Layout(int drive) const { return CpmLayoutFor(geometry_, drive); }
  // Fills the whole directory with E5, so that each entry has the free mark in its user byte. It
  // wipes what was there and must come before the SetCpm calls for the same drive.
  void FormatCpm(int drive) {
    const CpmDriveLayout layout = Layout(drive);
    std::fill_n(Sector(layout.first_sector), layout.DirectoryBytes(), uint8_t{0xE5});
  }
  // pos counts 32-byte entries from the start of the drive's directory. An entry already at that
  // position is replaced, which several cases use to alter a file.
  void SetCpm(int drive, size_t pos, const CpmDirEntry& e) {
    std::copy(e.bytes.begin(), e.bytes.end(),
              Sector(Layout(drive).first_sector) + pos * 32);
  }

  // Points straight into the device's memory and so goes past its read and write calls. That is
  // how damage gets onto the medium without being counted as a write. The sector must lie on the
  // device; there is no range check.
  uint8_t* Sector(uint64_t sector) {
    return device_.data().data() + sector * kSectorSize;
  }
  // Offsets the tests change: 80 key, 128 tag, 131 and 132 tracks, 133 heads, 134 sectors per
  // track, 135 and 136 start track with the low byte first. Setting byte 136 to 1 thus adds 256 to
  // the start track.
  uint8_t* DiskId() { return Sector(disk_id_); }

  // Pass a device wrapped around device_ to count transfers or make reads fail. The DiskID
  // position is handed over rather than searched for, so a sector with a broken key is still
  // judged at its known place.
  std::vector<CheckFinding> Check(SectorDevice* through = nullptr) {
    return CheckMedium(through ? *through : device_, type_, disk_id_);
  }
  // Runs a new check and keeps the order of the findings, so comparing with a list tests the order
  // as well as the kinds.
  std::vector<CheckKind> Kinds() {
    std::vector<CheckKind> kinds;
    for (const CheckFinding& f : Check()) kinds.push_back(f.kind);
    return kinds;
  }

  LogicalGeometry geometry_;
  MachineType type_;
  uint32_t disk_id_;
  MemoryDevice device_;
};

// One line per finding, each ended by a newline. An empty result means no findings, and a failed
// comparison prints the texts themselves.
std::string Lines(const std::vector<CheckFinding>& findings) {
  std::string out;
  for (const CheckFinding& f : findings) out += CheckFindingText(f) + "\n";
  return out;
}

TEST(CheckTest, CleanMediaHaveNoFindingsAndAreNotWritten) {
  // A standard 128 MB medium (500/16/32, DiskID 1031) with files on C: and D:.
  Medium standard({500, 16, 32}, MachineType::kLlc2, 128000000);
  // 2 * 16 * 32 = 1024 is the start of track 2, plus 7. The medium holds 250000 sectors, fewer
  // than the 256000 of its geometry, and is still clean: the last area, E:, ends at 300 * 512 +
  // 32768 - 1 = 186367.
  EXPECT_EQ(standard.disk_id_, 1031u);
  standard.FormatCpm(kCpmDriveD);
  // D:/E: entries hold four logical extents: 64 KB = EX 3, RC 128.
  standard.SetCpm(
      kCpmDriveD, 0,
      Medium::CpmEntry(0, "GAME    COM", 3, 128, {16, 17, 18, 19, 20, 21, 22, 23}));
  // EX 4 is the first extent of the second entry on D:. Its 10 records fit into one 8 KB block.
  standard.SetCpm(kCpmDriveD, 1, Medium::CpmEntry(0, "GAME    COM", 4, 10, {24}));
  standard.device_.set_read_only(true);  // any write would fail
  // The copy is taken after all the setup, so that any difference later could only come from the
  // check.
  const std::vector<uint8_t> before = standard.device_.data();
  EXPECT_EQ(Lines(standard.Check()), "");
  EXPECT_EQ(standard.device_.data(), before);

  // AC1, and 63 sectors per track (a gap before block 16 on C:).
  Medium ac1({500, 1, 240}, MachineType::kAc1);
  EXPECT_EQ(Lines(ac1.Check()), "");
  Medium spt63({1015, 4, 63});
  EXPECT_EQ(Lines(spt63.Check()), "");

  // Every transfer of the check reads.
  FaultDevice watch(&standard.device_);
  standard.Check(&watch);
  EXPECT_EQ(watch.writes(), 0);
  // Without this the zero writes would prove little: it shows that the check really went through
  // the watching device.
  EXPECT_GT(watch.reads(), 0);
}

struct DamageCase {
  const char* what;
  std::function<void(Medium&)> damage;
  // In the order the check reports them. An empty list marks a case that looks suspicious but must
  // give no finding.
  std::vector<CheckKind> expected;
};

// Each case gets a medium of its own and the whole list of kinds is compared, so a side effect
// such as an unwanted second finding fails the case too.
TEST(CheckTest, EachDamageIsFoundAndNothingElse) {
  using K = CheckKind;
  // Areas follow from the DiskID bytes. With 32 sectors per track C: starts at 11 * 32 = 352, D:
  // at 4800 and E: at 9600, while the directory stays at 480-487. C: then covers the directory,
  // and C:/D:, C:/E: and D:/E: overlap: four findings. In the DVHD cases, track 2 sector 14 is
  // 493, ERSTE's last sector, and sector 8 is 487, the DiskID sector.
  const std::vector<DamageCase> cases = {
      // DiskID sector
      {"heads 0", [](Medium& m) { m.DiskId()[133] = 0; }, {K::kZeroGeometry}},
      {"spt 0", [](Medium& m) { m.DiskId()[134] = 0; }, {K::kZeroGeometry}},
      {"tracks 0",
       [](Medium& m) { m.DiskId()[131] = m.DiskId()[132] = 0; },
       {K::kZeroGeometry}},
      {"start track 10", [](Medium& m) { m.DiskId()[135] = 10; }, {K::kStartTrack}},
      {"start track 256", [](Medium& m) { m.DiskId()[136] = 1; }, {K::kStartTrack}},
      {"key in small letters", [](Medium& m) { m.DiskId()[80] = 'l'; }, {K::kKey}},
      {"tag in small letters", [](Medium& m) { m.DiskId()[130] = 't'; }, {K::kTag}},
      {"key gone", [](Medium& m) { m.DiskId()[82] = 'X'; }, {K::kKey}},
      // The areas the DiskID sector implies
      {"StartTrack 0: the data area over the directory",
       [](Medium& m) { m.DiskId()[135] = 0; },
       {K::kAreaOverlap}},
      {"32 sectors per track pull C: over the directory and the drives together",
       [](Medium& m) { m.DiskId()[134] = 32; },
       {K::kAreaOverlap, K::kAreaOverlap, K::kAreaOverlap, K::kAreaOverlap}},
      // DVHD entries
      {"runs overlap (marked entry)",
       [](Medium& m) { m.SetDvhd(2, Medium::File("DRITTE", 0x3000, 0x31FF, 1, 14, 0)); },
       {K::kDvhdOverlap}},
      {"run over the DiskID sector",
       [](Medium& m) { m.SetDvhd(1, Medium::File("ZWEITE", 0x2000, 0x21FF, 1, 8)); },
       {K::kDvhdOutsideArea}},
      {"run over the directory",
       [](Medium& m) { m.SetDvhd(1, Medium::File("ZWEITE", 0x2000, 0x23FF, 2, 1)); },
       {K::kDvhdOutsideArea}},
      {"run reaches track 10",
       [](Medium& m) {
         // Track 9, sector 240 is 9 * 240 + 239 = 2399. The addresses span 1024 bytes, which
         // matches 2 blocks, so only the position is wrong.
         DvhdEntry e = Medium::File("ZWEITE", 0x2000, 0x23FF, 2, 240);
         e.track = 9;  // sectors 2399 and 2400; 2400 is track 10
         m.SetDvhd(1, e);
       },
       {K::kDvhdOutsideArea}},
      {"run at the last sector of track 9 is fine",
       [](Medium& m) {
         // The counterpart to the case before: one block ends on 2399, the last sector the data
         // area may use.
         DvhdEntry e = Medium::File("ZWEITE", 0x2000, 0x21FF, 1, 240);
         e.track = 9;
         m.SetDvhd(1, e);
       },
       {}},
      {"sector 0",
       [](Medium& m) { m.SetDvhd(1, Medium::File("ZWEITE", 0x2000, 0x21FF, 1, 0)); },
       {K::kDvhdOutsideArea}},
      {"blocks too few",
       [](Medium& m) { m.SetDvhd(0, Medium::File("ERSTE", 0x1000, 0x1BB7, 5, 9)); },
       {K::kDvhdBlocks}},
      // The rest of a file added with shorter addresses: a note, no finding.
      {"blocks more than the addresses need",
       [](Medium& m) { m.SetDvhd(1, Medium::File("ZWEITE", 0x2000, 0x21FF, 2, 15)); },
       {K::kDvhdSpareBlocks}},
      {"end before load",
       [](Medium& m) { m.SetDvhd(1, Medium::File("ZWEITE", 0x2000, 0x1FFF, 1, 15)); },
       {K::kDvhdBlocks}},
      {"duplicate name (marked entry)",
       [](Medium& m) { m.SetDvhd(1, Medium::File("ERSTE", 0x2000, 0x21FF, 1, 15, 0)); },
       {K::kDvhdDuplicateName}},
      {"entry not shown is not checked",
       [](Medium& m) { m.SetDvhd(2, Medium::File("ERSTE", 0x1000, 0x0FFF, 9, 9, 0x55)); },
       {}},
      // CP/M drive C:
      {"block in the directory",
       [](Medium& m) {
         // Blocks 0 to 15 hold C:'s directory. The wrong number still counts as an entered block,
         // so one record with one block gives no finding about missing blocks.
         m.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X       COM", 0, 1, {5}));
       },
       {K::kCpmBlockOutside}},
      {"block past the drive",
       [](Medium& m) {
         // 4095 is the last valid block; the other two lie behind it but give one finding
         // together. 16 records need a single block, and entering more than needed is no finding
         // on a CP/M drive.
         m.SetCpm(kCpmDriveC, 4,
                  Medium::CpmEntry(0, "X       COM", 0, 16, {4095, 4096, 9999}));
       },
       {K::kCpmBlockOutside}},
      {"block used by two files",
       [](Medium& m) {
         // Block 20 is in the first entry of BIG.DAT.
         m.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X       COM", 0, 1, {20}));
       },
       {K::kCpmBlockShared}},
      {"block used twice by one file",
       [](Medium& m) {
         // Replaces BIG.DAT's second entry. Block 17 is already in its first one, and the count of
         // two blocks still fits 64 records.
         m.SetCpm(kCpmDriveC, 2, Medium::CpmEntry(0, "BIG     DAT", 2, 64, {25, 17}));
       },
       {K::kCpmBlockShared}},
      {"a live file took a marked file's block",
       [](Medium& m) {
         // Block 27 belongs to the marked OLD.TXT. A deleted CP/M file's blocks are free to use
         // again, unlike the DVHD runs, where the overlap with a marked entry is reported.
         m.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X       COM", 0, 1, {27}));
       },
       {}},
      {"two entries for extents 0-1",
       [](Medium& m) {
         // On C: an entry covers two extents, so EX 0 here and EX 1 in the file's first entry both
         // mean extents 0-1.
         m.SetCpm(kCpmDriveC, 2, Medium::CpmEntry(0, "BIG     DAT", 0, 64, {25, 26}));
       },
       {K::kCpmExtentDuplicate}},
      {"entry for extents 2-3 missing",
       [](Medium& m) {
         // EX 4 with RC 64 means 4 * 128 + 64 = 576 records. They need 18 blocks of 4 KB, and the
         // file has 10.
         m.SetCpm(kCpmDriveC, 2, Medium::CpmEntry(0, "BIG     DAT", 4, 64, {25, 26}));
       },
       // The gap counts as records the file's blocks do not hold.
       {K::kCpmBlocksMissing, K::kCpmExtentMissing}},
      {"RC 1 with no block",
       [](Medium& m) {
         m.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X       COM", 0, 1, {}));
       },
       {K::kCpmBlocksMissing}},
      {"RC 128 with one 4 KB block",
       [](Medium& m) {
         // 128 records are 16 KB, so four blocks are needed.
         m.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X       COM", 0, 128, {40}));
       },
       {K::kCpmBlocksMissing}},
      {"RC above 128",
       [](Medium& m) {
         // 129 records need 5 blocks, and five that no other file uses are given. That leaves RC
         // as the only thing wrong.
         m.SetCpm(kCpmDriveC, 0,
                  Medium::CpmEntry(0, "HELLO   COM", 0, 129, {16, 28, 29, 30, 31}));
       },
       {K::kCpmRcTooHigh}},
      {"control character in a name",
       [](Medium& m) {
         // Takes the place of OLD.TXT and stays marked: names of deleted files are checked as
         // well.
         m.SetCpm(kCpmDriveC, 3, Medium::CpmEntry(0xE5, "OLD\x1B    TXT", 0, 8, {27}));
       },
       {K::kCpmControlName}},
      {"a drive without CP/M data is not checked",
       [](Medium& m) {
         // RC 200 and block 5 entered twice would both be findings on C:. Formatting D: and adding
         // this entry is not enough to have the drive checked; the files in the tests where D: is
         // checked have the type COM.
         m.FormatCpm(kCpmDriveD);
         m.SetCpm(kCpmDriveD, 0, Medium::CpmEntry(0, "X       XYZ", 0, 200, {5, 5}));
       },
       {}},
  };
  for (const DamageCase& c : cases) {
    Medium medium;
    c.damage(medium);
    // Copied after the damage, which itself changes the bytes.
    const std::vector<uint8_t> before = medium.device_.data();
    EXPECT_EQ(medium.Kinds(), c.expected) << c.what << "\n" << Lines(medium.Check());
    EXPECT_EQ(medium.device_.data(), before) << c.what;
  }
}

TEST(CheckTest, AreasPastTheMediumsEndAndTheirLines) {
  // 1000 sectors short of E:'s end.
  Medium short_medium({500, 1, 240}, MachineType::kLlc2, (72000 + 31768) * kSectorSize);
  // The device has 72000 + 31768 = 103768 sectors, so its last is 103767, while E: needs sectors
  // up to 104767. The area is reported although E: was not formatted here.
  EXPECT_EQ(Lines(short_medium.Check()),
            "Bereiche: CP/M-Laufwerk E: (Sektoren 72000 bis 104767) reicht über das Ende "
            "des Mediums hinaus (letzter Sektor 103767).\n");
  Medium st1;
  // Start track 1 moves the start of the data area to 1 * 240 + 8 = 248. Both DVHD files still lie
  // inside it, so the overlap with the directory is the only finding.
  st1.DiskId()[135] = 1;
  const std::vector<CheckFinding> f = st1.Check();
  ASSERT_EQ(f.size(), 1u) << Lines(f);
  EXPECT_EQ(f[0].kind, CheckKind::kAreaOverlap);
  EXPECT_EQ(CheckFindingText(f[0]),
            "Bereiche: DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren 480 bis 487) "
            "und DVHD-Datenbereich (Sektoren 248 bis 2399) überschneiden sich in den "
            "Sektoren 480 bis 487.");
  Medium missing;
  missing.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X       COM", 0, 128, {40}));
  // The two files cover both forms of the sentence, one block where several are needed and no
  // block where one is needed.
  missing.SetCpm(kCpmDriveC, 5, Medium::CpmEntry(0, "Y       COM", 0, 1, {}));
  EXPECT_EQ(
      Lines(missing.Check()),
      "C: Datei 004 \"X.COM\": 1 Block für 128 Records eingetragen, nötig sind 4.\n"
      "C: Datei 005 \"Y.COM\": kein Block für 1 Record eingetragen, nötig ist 1.\n");
}

TEST(CheckTest, DamagedDriveDAndEAreCheckedLikeC) {
  Medium medium;
  for (int drive : {kCpmDriveD, kCpmDriveE}) {
    medium.FormatCpm(drive);
    // Block 2048 is one past the last on D: and E:. It still counts as entered, so with block 17
    // below the file has 3 blocks; 512 records need 8 of 8 KB each.
    medium.SetCpm(drive, 0, Medium::CpmEntry(0, "A       COM", 3, 128, {16, 2048}));
    // D:/E: cover four extents per entry: 3 and 0 are the same entry.
    medium.SetCpm(drive, 1, Medium::CpmEntry(0, "A       COM", 0, 1, {17}));
  }
  EXPECT_EQ(
      Lines(medium.Check()),
      "D: Datei 001 \"A.COM\": Blocknummer 2048 außerhalb des Laufwerks (16 bis "
      "2047).\n"
      "D: Datei 001 \"A.COM\": 3 Blöcke für 512 Records eingetragen, nötig sind 8.\n"
      "D: Datei 001 \"A.COM\": 2 Einträge für Extents 0-3.\n"
      "E: Datei 001 \"A.COM\": Blocknummer 2048 außerhalb des Laufwerks (16 bis "
      "2047).\n"
      "E: Datei 001 \"A.COM\": 3 Blöcke für 512 Records eingetragen, nötig sind 8.\n"
      "E: Datei 001 \"A.COM\": 2 Einträge für Extents 0-3.\n");
}

TEST(CheckTest, LinesNameTheEntriesAndShowControlBytes) {
  Medium medium;
  // Two blocks from sector 14 are 493 and 494, and ERSTE ends at 493, so they share one sector.
  // 512 bytes need one block, which adds the note.
  medium.SetDvhd(1, Medium::File("ZW\x07ITE", 0x2000, 0x21FF, 2, 14, 0));
  medium.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X\x01      COM", 0, 200, {20, 5, 3}));
  // EX 5 with RC 1 is 5 * 128 + 1 = 641 records, or 21 blocks. The entries for extents 0-1 and 2-3
  // are missing.
  medium.SetCpm(kCpmDriveC, 5, Medium::CpmEntry(0, "GAP     DAT", 5, 1, {30}));
  EXPECT_EQ(
      Lines(medium.Check()),
      "Hinweis: DVHD: Datei 002 \"ZW<07>ITE\" (gelöscht): 2 Blöcke eingetragen, für "
      "2000-21FF genügen 1; der Rest der Datei steht hinter der Endadresse.\n"
      "DVHD: Dateien 001 \"ERSTE\" und 002 \"ZW<07>ITE\" (gelöscht) belegen dieselben "
      "Sektoren (493 bis 493).\n"
      "C: Datei 004 \"X<01>.COM\": Steuerzeichen im Namen.\n"
      "C: Datei 004 \"X<01>.COM\": Verzeichniseintrag 4 (Extent 0) mit RC 200, höchstens "
      "128.\n"
      "C: Datei 004 \"X<01>.COM\": 2 Blocknummern, erste 5 außerhalb des Laufwerks (16 "
      "bis 4095).\n"
      "C: Datei 004 \"X<01>.COM\": 3 Blöcke für 200 Records eingetragen, nötig sind 7.\n"
      "C: Datei 005 \"GAP.DAT\": 1 Block für 641 Records eingetragen, nötig sind 21.\n"
      "C: Datei 005 \"GAP.DAT\": 2 Einträge fehlen, erster für Extents 0-1.\n"
      "C: Dateien 002 \"BIG.DAT\" und 004 \"X<01>.COM\" belegen dieselben Blöcke (Block "
      "20).\n");
  // No line carries a control character.
  for (const CheckFinding& f : medium.Check()) {
    const std::string text = CheckFindingText(f);
    // The cast matters where char is signed: the bytes of the umlauts would be negative and pass
    // for control characters.
    EXPECT_TRUE(std::none_of(text.begin(), text.end(),
                             [](char c) { return static_cast<uint8_t>(c) < 0x20; }));
  }
}

TEST(CheckTest, NoDiskIdAndReadFailuresAreFindings) {
  Medium medium;
  // Without a DiskID position there is no geometry to go by, so the result is a single finding.
  std::vector<CheckFinding> none =
      CheckMedium(medium.device_, MachineType::kAc1, std::nullopt);
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(
      CheckFindingText(none[0]),
      "Kein DiskID-Sektor für AC1 gefunden: kein gültiges AC1-Medium, nichts weiter "
      "geprüft.");

  FaultDevice id_fails(&medium.device_);
  id_fails.FailRange(uint64_t{medium.disk_id_} * kSectorSize, kSectorSize);
  std::vector<CheckFinding> f = medium.Check(&id_fails);
  ASSERT_EQ(f.size(), 1u);
  EXPECT_EQ(f[0].kind, CheckKind::kDiskIdUnreadable);

  // The third directory sector fails: the DVHD entries are not judged, C: is.
  medium.SetCpm(kCpmDriveC, 4, Medium::CpmEntry(0, "X       COM", 0, 129, {16}));
  FaultDevice dir_fails(&medium.device_);
  // Sector 482, the third of 480-486. Two sectors are read before it, hence "2 von 7" in the text.
  dir_fails.FailRange(uint64_t{medium.disk_id_ - 5} * kSectorSize, 1);
  std::vector<CheckFinding> g = medium.Check(&dir_fails);
  // Besides the directory, the added X.COM gives three findings: RC 129, one block where 129
  // records need 5, and block 16, which is HELLO.COM's.
  ASSERT_EQ(g.size(), 4u) << Lines(g);
  EXPECT_EQ(CheckFindingText(g[0]),
            "DVHD: Inhaltsverzeichnis nicht vollständig lesbar (2 von 7 Sektoren).");
  EXPECT_EQ(g[1].kind, CheckKind::kCpmRcTooHigh);
  EXPECT_EQ(g[2].kind, CheckKind::kCpmBlocksMissing);
  EXPECT_EQ(g[3].kind, CheckKind::kCpmBlockShared);

  // C:'s directory cannot be read past its first sector.
  FaultDevice cpm_fails(&medium.device_);
  cpm_fails.FailRange(
      (uint64_t{medium.Layout(kCpmDriveC).first_sector} + 1) * kSectorSize, 1);
  // X.COM is still on the medium, but with the directory incomplete none of its faults is
  // reported.
  std::vector<CheckFinding> h = medium.Check(&cpm_fails);
  ASSERT_EQ(h.size(), 1u) << Lines(h);
  EXPECT_EQ(CheckFindingText(h[0]), "Inhaltsverzeichnis von Laufwerk C: nicht lesbar.");
  EXPECT_EQ(id_fails.writes() + dir_fails.writes() + cpm_fails.writes(), 0);
}

TEST(CheckTest, DiskIdLines) {
  Medium medium;
  medium.DiskId()[80] = 'l';
  medium.DiskId()[128] = 'r';
  medium.DiskId()[134] = 0;
  medium.DiskId()[135] = 12;
  // All four faults of the sector are listed together, and no finding about areas or files follows
  // them.
  EXPECT_EQ(Lines(medium.Check()),
            "DiskID: Kennung \"lLC2 D\" an Byte 80 statt \"LLC2 D\".\n"
            "DiskID: Kennung \"rWT\" an Byte 128 statt \"RWT\".\n"
            "DiskID: Geometrie 500/1/0 (Spuren/Köpfe/Sektoren je Spur) enthält eine 0.\n"
            "DiskID: Startspur 12 ist nicht kleiner als 10.\n");
}

// The second argument is the number of notes. It may be left out, and a count of zero adds nothing
// to the line.
TEST(CheckTest, SummaryLine) {
  EXPECT_EQ(CheckSummaryLine(0), "Prüfung beendet: keine Befunde.");
  EXPECT_EQ(CheckSummaryLine(1), "Prüfung beendet: 1 Befund.");
  EXPECT_EQ(CheckSummaryLine(3), "Prüfung beendet: 3 Befunde.");
  EXPECT_EQ(CheckSummaryLine(0, 1), "Prüfung beendet: keine Befunde, 1 Hinweis.");
  EXPECT_EQ(CheckSummaryLine(2, 3), "Prüfung beendet: 2 Befunde, 3 Hinweise.");
}

}  // namespace
}  // namespace sektorix
