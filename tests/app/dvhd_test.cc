// The DVHD area's flows: the list and its figures, the action, rename, add
// and extract dialogs, and the medium commands (rename, erase), driven as a
// user would through a recording view.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "app/window/app.h"
#include "app/window/dvhd_dialogs.h"
#include "core/dvhd/entry.h"
#include "core/util/crc.h"
#include "core/util/text.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

using Lines = std::vector<std::string>;

// An 8 MiB medium whose DiskID sector records 16 heads and 63 sectors per
// track at 2023 (found by the search), or 32 sectors at 1031.
struct Medium {
  // Number of the 512-byte sector that holds the DiskID. The directory starts seven sectors before
  // it, which is track 2, head 0, sector 1 in both layouts: 2023 - 7 = 2 * 16 * 63 and 1031 - 7 =
  // 2 * 16 * 32.
  uint32_t disk_id;
  LogicalGeometry geometry;
};
constexpr Medium k63 = {2023, {1015, 16, 63}};
constexpr Medium k32 = {1031, {500, 16, 32}};

// Builds one raw 32-byte directory entry. The name is padded with blanks to 16 bytes and must not
// be longer, addresses are stored low byte first, and bytes 29 and 31 stay 0. Nothing is checked
// for consistency, so tests can also build entries whose blocks and addresses contradict each
// other.
std::array<uint8_t, 32> Entry(const char* name, uint8_t status, uint16_t load,
                              uint16_t end, uint8_t type, uint8_t blocks, uint8_t track,
                              uint8_t sector, uint8_t head) {
  std::array<uint8_t, 32> e{};
  std::memset(e.data(), ' ', 16);
  std::memcpy(e.data(), name, std::strlen(name));
  e[16] = status;
  e[17] = static_cast<uint8_t>(load);
  e[18] = static_cast<uint8_t>(load >> 8);
  e[19] = static_cast<uint8_t>(end);
  e[20] = static_cast<uint8_t>(end >> 8);
  // The third address repeats the load address; an entry with a different one has to be built by
  // hand.
  e[21] = static_cast<uint8_t>(load);
  e[22] = static_cast<uint8_t>(load >> 8);
  // Fixed checksum field, shown as 1234 in the list. It does not match any data, and the entries
  // are listed all the same.
  e[23] = 0x34;
  e[24] = 0x12;
  e[25] = type;
  e[26] = blocks;
  e[27] = track;
  e[28] = sector;
  e[30] = head;
  return e;
}

// Fixture around one medium stored as "/m". The order is MakeMedium, then PutEntry as often as
// needed, then Start, because the entries go straight into the medium's bytes and the app must
// find them when it opens it. The members are public so that the case tables can call PutEntry
// through a plain DvhdTest reference, which protected access would forbid from a derived test
// class.
class DvhdTest : public ::testing::Test {
 public:
  // Also remembers the DiskID sector of the chosen layout, from which PutEntry and the tests
  // compute their byte offsets.
  MemoryDevice& MakeMedium(const Medium& m = k63, uint64_t size = 8 * kMiB) {
    MemoryDevice& d = store_.Add("/m", size);
    WriteDiskId(d, MachineType::kLlc2, m.disk_id, m.geometry);
    disk_id_ = m.disk_id;
    return d;
  }
  // Slots count from 0 while the list numbers its lines from 001. With k63, slot 1 lies at byte
  // 2016 * 512 + 32. Valid slots are 0 to 111, since seven sectors hold 16 entries each.
  void PutEntry(int slot, const std::array<uint8_t, 32>& e) {
    std::memcpy(medium().data().data() + (disk_id_ - 7) * 512 + slot * 32, e.data(), 32);
  }
  MemoryDevice& medium() { return store_.at("/m"); }
  // Replaces an app from an earlier call with a new one that opens "/m" as if it were given on the
  // command line.
  App& Start() {
    app_ = std::make_unique<App>(view_, store_.Opener(), NoDrives);
    app_->SetCommandLineMedia({"/m"});
    app_->Start();
    return *app_;
  }
  const Lines& list() { return app_->ui().page(Page::kDvhd).lines; }
  std::string field(Field f) { return app_->ui().FieldText(f); }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    WriteFile(path, bytes);
    return path;
  }
  // Adds a PC file through the add dialog; true when it was added.
  bool Add(const std::string& path, std::function<void(ImportDialog&)> adjust = {}) {
    bool added = false;
    view_.OnDialog<ImportDialog>([&](ImportDialog& d) {
      d.SetPath(path);
      if (adjust) adjust(d);
      // A dialog whose add button is disabled leaves the result false without calling Add.
      if (d.add_enabled()) added = d.Add();
    });
    app_->PressButton(Page::kDvhd, button::kAddFile);
    // The handler refers to this call's locals, so it must be gone before they are.
    view_.on_dialog = nullptr;
    return added;
  }

  MediaStore store_;
  RecordingView view_;
  // Declared after the store and the view so that it is destroyed before them; the app works on
  // both.
  std::unique_ptr<App> app_;
  uint32_t disk_id_ = 0;
  std::string dir_ = TempDir();
};

// A status of FF is a live file and 00 a marked one. Any other status, as in NOFILE, or a name
// starting with a zero byte keeps the slot out of the list. Lines are numbered by what is listed,
// so slot 4 appears as 003.
TEST_F(DvhdTest, ListShowsEveryKindOfSlotAsTheMediumHoldsIt) {
  MakeMedium();
  PutEntry(0, Entry("LIVE", 0xFF, 0x1000, 0x11FF, 'P', 1, 2, 9, 0));
  PutEntry(1, Entry("MARKED", 0x00, 0x2000, 0x21FF, 'X', 1, 2, 10, 0));
  PutEntry(2, Entry("NOFILE", 0x01, 0x2000, 0x21FF, 'B', 1, 2, 11, 0));
  auto zero = Entry("ZERO", 0xFF, 0x2000, 0x21FF, 'B', 1, 2, 12, 0);
  zero[0] = 0;
  PutEntry(3, zero);
  PutEntry(4, Entry("PLACE", 0xFF, 0x3000, 0x31FF, 'T', 2, 2, 5, 3));
  App& app = Start();

  EXPECT_EQ(list(),
            (Lines{
                "001   LIVE             1000 11FF 1000  1234 (P)rogramm  0102090000",
                "002 * MARKED           2000 21FF 2000  1234 (unbekannt) 01020A0000",
                "003   PLACE            3000 31FF 3000  1234 (T)ext      0202050003",
            }));
  // The marked file is counted here too, besides having its own figure.
  EXPECT_EQ(field(Field::kFiles), "3");
  EXPECT_EQ(field(Field::kDeleted), "1");
  EXPECT_EQ(field(Field::kFree), "4030");  // (8064 - 4 blocks) / 2
  // Track 2, head 3, sector 5 gives 2 * 1008 + 3 * 63 + 4 = 2209; sectors count from 1, tracks and
  // heads from 0.
  EXPECT_EQ(FileInfoOf(app.dvhd_rows().at(2).entry, app.geometry()).first_data_sector,
            2209u);
  EXPECT_EQ(app.current_sector(), disk_id_ - 7);
  EXPECT_EQ(app.ui().status[3],
            "Doppelklick auf Eintrag für Aktionen oder 'neue Datei hinzufügen'...");
}

TEST_F(DvhdTest, EmptyStandardMediaShowTheirFreeSpace) {
  for (const Medium& m : {k63, k32}) {
    MediaStore store;
    WriteDiskId(store.Add("/m", 8 * kMiB), MachineType::kLlc2, m.disk_id, m.geometry);
    RecordingView view;
    App app(view, store.Opener(), NoDrives);
    app.SetCommandLineMedia({"/m"});
    app.Start();
    EXPECT_EQ(app.ui().page(Page::kDvhd).lines,
              Lines{"Im DVHD-Bereich sind keine Dateien gespeichert."});
    // The area spans eight tracks of 16 heads: 8 * 16 * 63 = 8064 sectors or 4032 kB, and 8 * 16 *
    // 32 = 4096 sectors or 2048 kB. The directory and DiskID sectors are not deducted.
    EXPECT_EQ(app.ui().FieldText(Field::kFree),
              m.geometry.sectors_per_track == 63 ? "4032" : "2048");
    EXPECT_EQ(app.ui().FieldText(Field::kFiles), "-");
    // The line opens nothing.
    app.DoubleClickLine(Page::kDvhd, 0);
    EXPECT_TRUE(view.dialog_captions.empty());
  }
}

// The adds build on each other: each file lands in the next slot and its data directly after the
// previous file, so their order determines the expected lines and sectors.
TEST_F(DvhdTest, AddsProposeFromTheFileAndPlaceTheData) {
  MakeMedium();
  App& app = Start();
  std::vector<uint8_t> bin(4096);
  for (size_t i = 0; i < bin.size(); ++i) bin[i] = static_cast<uint8_t>(i * 7);
  ASSERT_TRUE(Add(Write("TEST_1000_1FFF_1000.BIN", bin)));
  EXPECT_EQ(list()[0], "001   TEST             1000 1FFF 1000  " +
                           FormatHex(Crc16(bin.data(), bin.size()), 4) +
                           " (P)rogramm  0802090000");
  // The data lie at track 2, head 0, sector 9: logical sector 2024.
  EXPECT_TRUE(std::equal(bin.begin(), bin.end(), medium().data().begin() + 2024 * 512));
  EXPECT_TRUE(view_.boxes.empty());

  // GAME_8000.bin: incomplete addresses are reported. As proposed (end 0000
  // before load 8000) the entry could not be read back: refused, nothing
  // written; with the end address typed in the file is added.
  const std::string game = Write("GAME_8000.bin", std::vector<uint8_t>(1000, 1));
  const std::vector<uint8_t> before = medium().data();
  EXPECT_FALSE(Add(game));
  EXPECT_EQ(medium().data(), before);
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].caption, "Adressangaben unvollständig");
  EXPECT_EQ(view_.boxes[0].text, "Angaben prüfen und ggf. händisch eintragen ");
  EXPECT_EQ(view_.boxes[1].caption, "Fehler");
  EXPECT_EQ(view_.boxes[1].text,
            "Die Endadresse 0000 liegt vor der Anfangsadresse 8000; so könnte die Datei "
            "nicht wieder gelesen werden. Die Datei wird nicht hinzugefügt.");
  // 1000 bytes from 8000 end at 8000 + 3E7 = 83E7. Small hex digits are accepted.
  ASSERT_TRUE(Add(game, [](ImportDialog& d) { d.SetEndText("83e7"); }));
  EXPECT_EQ(list()[1].substr(0, 43),
            "002   GAME             8000 83E7 0000  " +
                FormatHex(Crc16(std::vector<uint8_t>(1000, 1).data(), 1000), 4));
  EXPECT_EQ(list()[1].substr(56), "0202110000");  // after 8 blocks from sector 9

  // DATA.BIN: no "_" at all, typed values win.
  view_.Clear();
  // The load and end addresses fit the size: 4000 to 4200 inclusive are 513 bytes. The typed name
  // keeps its small letters, unlike in the rename dialog.
  ASSERT_TRUE(Add(Write("DATA.BIN", std::vector<uint8_t>(513, 2)), [](ImportDialog& d) {
    EXPECT_EQ(d.name(), "");
    d.SetName("daten");
    d.SetLoadText("4000");
    d.SetEndText("4200");
    d.SetTypeIndex(2);
  }));
  EXPECT_EQ(view_.Captions(), Lines{"Adressangaben unvollständig"});
  EXPECT_EQ(list()[2].substr(6, 16), "daten           ");
  EXPECT_EQ(list()[2].substr(44, 11), "(T)ext     ");
  EXPECT_EQ(list()[2].substr(56, 2), "02");  // 513 bytes: 2 blocks

  // A Headersave file: its header proposes everything.
  std::vector<uint8_t> z80 = {0x00, 0x30, 0xFF, 0x30, 0x00, 0x30, 'L',  'L',
                              'C',  '2',  'F',  'F',  'B',  0xD3, 0xD3, 0xD3};
  // Sixteen characters that complete the 32-byte header. The 256 data bytes appended after it
  // match the header's range 3000 to 30FF, and the listed name comes from here, not from prog.z80.
  const std::string name = "BASICPROG       ";
  z80.insert(z80.end(), name.begin(), name.end());
  z80.insert(z80.end(), 256, 0x42);
  ASSERT_TRUE(Add(Write("prog.z80", z80)));
  EXPECT_EQ(list()[3].substr(0, 37), "004   BASICPROG        3000 30FF 3000");
  EXPECT_EQ(list()[3].substr(44, 11), "(B)asic    ");

  // bild.pix: 16384 bytes, HiRes picture at 8000.
  view_.Clear();
  ASSERT_TRUE(Add(Write("bild.pix", std::vector<uint8_t>(16384, 0x0F))));
  EXPECT_TRUE(view_.boxes.empty());
  EXPECT_EQ(list()[4].substr(0, 37), "005   BILD             8000 BFFF 0000");
  // The block count 20 is hexadecimal: 16384 / 512 = 32.
  EXPECT_EQ(list()[4].substr(44, 14), "(H)ires PIC 20");

  // The DiskID sector records the free figure in packed BCD.
  const uint32_t free_kb = ParseDecimal(field(Field::kFree));
  const uint8_t* id = medium().data().data() + disk_id_ * 512;
  EXPECT_EQ(id[33], ((free_kb / 10 % 10) << 4) | (free_kb % 10));
  EXPECT_EQ(id[34], ((free_kb / 1000 % 10) << 4) | (free_kb / 100 % 10));
  EXPECT_EQ(app.current_sector(), disk_id_ - 7);
}

// BIG starts at sector 2016 + 15 * 63 + 59 = 3020 and has 128 blocks, so the next file begins at
// 3148. That is 124 sectors into track 3: one full head of 63 plus 61, hence head 1, sector 62.
// The sum must carry through both the sector and the head.
TEST_F(DvhdTest, AFileAfterALargeOneCarriesIntoTheNextTrack) {
  MakeMedium();
  PutEntry(0, Entry("BIG", 0xFF, 0x0000, 0xFFFF, 'P', 128, 2, 60, 15));
  Start();
  ASSERT_TRUE(Add(Write("X_1000_1009_1000.bin", std::vector<uint8_t>(10, 3))));
  EXPECT_EQ(list()[1].substr(56), "01033E0001");  // track 3, head 1, sector 62
  EXPECT_EQ(FileInfoOf(app_->dvhd_rows().at(1).entry, app_->geometry()).first_data_sector,
            3148u);
}

// Marked entries still use up space in the free figure, which lets 27 slots of 255 blocks fill
// most of the area without any data behind them.
TEST_F(DvhdTest, FreeFigureIsStoredAsPackedBcd) {
  MakeMedium();
  PutEntry(0, Entry("HUGE", 0xFF, 0, 0xFFFF, 'P', 255, 2, 9, 0));
  for (int i = 1; i < 27; ++i) {
    PutEntry(i, Entry("HUGE", 0x00, 0, 0xFFFF, 'P', 255, 9, 1, 0));
  }
  // The new entry takes slot 1, right after the last live one, over a marked
  // entry: 26 * 255 + 1 blocks are listed, 1433 sectors stay free: 716 kB.
  Start();
  ASSERT_TRUE(Add(Write("A_1000_1063_1000.bin", std::vector<uint8_t>(100, 1))));
  EXPECT_EQ(field(Field::kFree), "716");
  const uint8_t* id = medium().data().data() + disk_id_ * 512;
  // 716 is padded to 0716 and stored low pair first. A binary value would give other bytes here.
  EXPECT_EQ(id[33], 0x16);
  EXPECT_EQ(id[34], 0x07);
}

// Covers refusals due to the file itself, to missing space and to the directory's state. Each case
// prepares a new medium, tries one add and compares all bytes of the medium afterwards.
TEST_F(DvhdTest, RefusedAddsLeaveTheMediumByteIdentical) {
  struct Case {
    const char* name;
    // Runs between MakeMedium and Start: the medium must exist by then, and the app must not have
    // read it yet.
    std::function<void(DvhdTest&)> arrange;
    std::string file;
    std::vector<uint8_t> bytes;
    const char* caption;
  };
  std::vector<uint8_t> z80_empty = {0,   0,   0,   0,   0,   0,    'L',  'L',
                                    'C', '2', 'F', 'F', 'P', 0xD3, 0xD3, 0xD3};
  // Fills the name field with blanks up to the full 32-byte header. The file ends right there, so
  // the header is complete but no data follow.
  z80_empty.resize(32, ' ');
  const Case cases[] = {
      {"pix of the wrong size", [](DvhdTest&) {}, "bild.pix", std::vector<uint8_t>(16000),
       "Längenfehler"},
      {"too long", [](DvhdTest&) {}, "big.bin", std::vector<uint8_t>(65537), "Fehler"},
      {"empty file", [](DvhdTest&) {}, "empty.bin", {}, "Fehler"},
      {"headersave without data", [](DvhdTest&) {}, "empty.z80", z80_empty, "Fehler"},
      {"not headersave", [](DvhdTest&) {}, "plain.z80", std::vector<uint8_t>(100),
       "Fehler"},
      {"hex", [](DvhdTest&) {}, "x.HEX", std::vector<uint8_t>(100), "Fehler"},
      {"no space",
       [](DvhdTest& t) {
         // 32 entries of 255 blocks list 8160 blocks, more than the 8064 of the area. Nothing
         // counts as free even though 31 of them are marked and a new entry could overwrite one.
         t.PutEntry(0, Entry("FULL", 0xFF, 0, 0xFFFF, 'P', 255, 2, 9, 0));
         for (int i = 1; i < 32; ++i)
           t.PutEntry(i, Entry("FULL", 0, 0, 0xFFFF, 'P', 255, 9, 1, 0));
       },
       "a.bin", std::vector<uint8_t>(600), "Problem"},
      {"last live entry in slot 112",
       [](DvhdTest& t) {
         // A new entry goes right after the last live one, and no slot follows number 112. The
         // empty slots before it are not used.
         t.PutEntry(111, Entry("LAST", 0xFF, 0, 0x1FF, 'P', 1, 2, 9, 0));
       },
       "A_1000_1009_1000.bin", std::vector<uint8_t>(10), "Fehler"},
      {"data would leave the area",
       [](DvhdTest& t) {
         // The last file ends one sector before the end of track 9, the last track of the area.
         // The 1024 bytes need two sectors in a row, so the add fails although the free figure is
         // large.
         t.PutEntry(0, Entry("END", 0xFF, 0, 0x1FF, 'P', 1, 9, 62, 15));
       },
       "A_1000_13FF_1000.bin", std::vector<uint8_t>(1024), "Problem"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    store_ = MediaStore();
    view_ = RecordingView();
    MakeMedium();
    c.arrange(*this);
    Start();
    // Copied after Start, so the comparison covers the add alone.
    const std::vector<uint8_t> before = medium().data();
    EXPECT_FALSE(Add(Write(c.file, c.bytes)));
    EXPECT_EQ(medium().data(), before);
    ASSERT_FALSE(view_.boxes.empty());
    // Looks at the last box because a notice about incomplete addresses can come before the
    // refusal.
    EXPECT_EQ(view_.boxes.back().caption, c.caption);
  }
}

// All 112 entries are marked and none is live, yet the directory counts as full. The button
// refuses at once, before the add dialog opens.
TEST_F(DvhdTest, TheListHoldsAtMost112Entries) {
  MakeMedium();
  for (int i = 0; i < 112; ++i) PutEntry(i, Entry("F", 0x00, 0, 0x1FF, 'P', 1, 2, 9, 0));
  Start();
  app_->PressButton(Page::kDvhd, button::kAddFile);
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].text,
            "Hinzufügen weiterer Dateien nicht möglich,\n\res ist das Maximum von 112 "
            "Einträgen erreicht!");
  EXPECT_TRUE(view_.dialog_captions.empty());
}

TEST_F(DvhdTest, MarksAndRenameChangeExactlyTheirBytes) {
  MakeMedium();
  PutEntry(0, Entry("ONE", 0xFF, 0x1000, 0x11FF, 'T', 1, 2, 9, 0));
  PutEntry(1, Entry("TWO", 0xFF, 0x1000, 0x11FF, 'T', 1, 2, 10, 0));
  Start();
  const size_t status_byte = (disk_id_ - 7) * 512 + 32 + 16;
  // Running copy of the whole medium. Each step changes in it just the bytes the action may touch,
  // so a stray write elsewhere fails the comparison.
  std::vector<uint8_t> expected = medium().data();

  // "No" to the question changes nothing and leaves the dialog open.
  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) {
    EXPECT_TRUE(d.delete_enabled());
    EXPECT_FALSE(d.undelete_enabled());
    d.SetMark();
    EXPECT_FALSE(d.closed());
  });
  view_.answers = {Answer::kNo};
  app_->DoubleClickLine(Page::kDvhd, 1);
  EXPECT_EQ(view_.boxes.back().caption, "Löschmarkierung setzen?");
  EXPECT_EQ(view_.boxes.back().text, "002   TWO             ");
  EXPECT_EQ(medium().data(), expected);

  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.SetMark(); });
  view_.answers = {Answer::kYes};
  app_->DoubleClickLine(Page::kDvhd, 1);
  // Setting the mark writes this one byte. The entry's other fields, the file's data and the
  // DiskID sector stay as they were.
  expected[status_byte] = 0x00;
  EXPECT_EQ(medium().data(), expected);
  EXPECT_EQ(list()[1].substr(0, 6), "002 * ");
  EXPECT_EQ(field(Field::kDeleted), "1");
  EXPECT_EQ(field(Field::kFiles), "2");
  // The marked file still occupies its block: (8064 - 2) / 2 = 4031, the same as with both files
  // live.
  EXPECT_EQ(field(Field::kFree), "4031");

  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) {
    EXPECT_FALSE(d.delete_enabled());
    EXPECT_TRUE(d.undelete_enabled());
    d.RemoveMark();
  });
  app_->DoubleClickLine(Page::kDvhd, 1);
  expected[status_byte] = 0xFF;
  EXPECT_EQ(medium().data(), expected);

  // Rename: a leading blank and small letters, only name and type change.
  view_.OnDialog<DvhdActionDialog>([this](DvhdActionDialog& d) {
    // Set from inside the action dialog's handler, since Rename opens the second dialog while the
    // first is still open.
    view_.OnDialog<DvhdRenameDialog>([](DvhdRenameDialog& r) {
      EXPECT_EQ(r.name(), "TWO             ");
      EXPECT_EQ(r.type_index(), TypeIndexInTable('T'));
      // The dialog turns the text into capitals and cuts it to 16 characters, leading blank
      // included. Trimming happens later: the stored name loses that blank and is padded at the
      // end again.
      r.SetName(" neuer name ist zu lang");
      EXPECT_EQ(r.name(), " NEUER NAME IST ");
      r.SetTypeIndex(kUnknownTypeIndex);
      r.Apply();
    });
    d.Rename();
  });
  app_->DoubleClickLine(Page::kDvhd, 1);
  const size_t entry = (disk_id_ - 7) * 512 + 32;
  std::memcpy(expected.data() + entry, "NEUER NAME IST  ", 16);
  // The unknown type is stored as a question mark.
  expected[entry + 25] = '?';
  EXPECT_EQ(medium().data(), expected);
  EXPECT_EQ(list()[1].substr(44, 11), "(unbekannt)");
}

TEST_F(DvhdTest, ExtractionWritesTheChosenFormatIntoTheFolder) {
  MakeMedium();
  // The name contains path separators, which must not lead the export out of the chosen folder.
  PutEntry(0, Entry("../../x", 0xFF, 0x1000, 0x1FFF, 'P', 8, 2, 9, 0));
  for (int i = 0; i < 4096; ++i)
    medium().data()[2024 * 512 + i] = static_cast<uint8_t>(i);
  Start();
  const std::string folder = TempDir();
  // Opens the action dialog on the first line and the export dialog from within it, and returns
  // whether a file was written. The checks inside also show that the format starts at 0 again each
  // time, whatever the previous export used.
  auto extract = [&](int format, std::optional<std::string> name = std::nullopt) {
    bool written = false;
    view_.OnDialog<DvhdActionDialog>([&](DvhdActionDialog& d) {
      view_.OnDialog<ExportDialog>([&](ExportDialog& e) {
        EXPECT_EQ(e.format_index(), 0);
        EXPECT_EQ(e.name(), "../../x");
        e.SetFormatIndex(format);
        if (name) e.SetName(*name);
        e.SetFolder(folder);
        e.Extract();
        written = e.written();
      });
      d.Extract();
      EXPECT_FALSE(d.closed());  // extracting keeps the action dialog open
    });
    app_->DoubleClickLine(Page::kDvhd, 0);
    return written;
  };
  ASSERT_TRUE(extract(0));
  EXPECT_EQ(view_.boxes[0].caption, "Speichern?");
  // Slashes become underscores, and the proposed BIN name carries load, end and start address.
  EXPECT_EQ(view_.boxes[0].text, folder + "/.._.._x_1000_1FFF_1000.BIN");
  EXPECT_EQ(view_.boxes[0].question, Question::kConfirmsNewFile);
  EXPECT_EQ(ReadFile(folder + "/.._.._x_1000_1FFF_1000.BIN").size(), 4096u);
  // Format 3 writes the bare data, and a typed name gets the extension but no addresses.
  ASSERT_TRUE(extract(3, "TEST"));
  EXPECT_EQ(ReadFile(folder + "/TEST.PIX"),
            std::vector<uint8_t>(medium().data().begin() + 2024 * 512,
                                 medium().data().begin() + 2024 * 512 + 4096));
  ASSERT_TRUE(extract(2, "TEST"));
  // A 32-byte header precedes the eight blocks of data.
  EXPECT_EQ(ReadFile(folder + "/TEST.z80").size(), 32u + 4096u);
  // Creates the file that the repeated export below finds in its way.
  ASSERT_TRUE(extract(1, "TEST"));
  // Extracting again over an existing file asks as a replacement.
  view_.Clear();
  view_.answers = {Answer::kNo};
  EXPECT_FALSE(extract(1, "TEST"));
  EXPECT_EQ(view_.boxes[0].question, Question::kReplacesFile);
  // The export folder is kept for the run.
  EXPECT_EQ(app_->export_folder(), folder);
}

// Three contradictions between addresses and blocks: LONG claims 200 blocks for 65536 bytes, which
// need 128; BACK ends before it starts; SHORT has one block for 4096 bytes, which need eight.
TEST_F(DvhdTest, DamagedEntriesAreNotExtracted) {
  MakeMedium();
  PutEntry(0, Entry("LONG", 0xFF, 0x0000, 0xFFFF, 'P', 200, 2, 9, 0));
  PutEntry(1, Entry("BACK", 0xFF, 0x2000, 0x1000, 'P', 1, 2, 9, 0));
  PutEntry(2, Entry("SHORT", 0xFF, 0x1000, 0x1FFF, 'P', 1, 2, 9, 0));
  Start();
  for (int line = 0; line < 3; ++line) {
    view_.Clear();
    view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.Extract(); });
    app_->DoubleClickLine(Page::kDvhd, line);
    ASSERT_EQ(view_.boxes.size(), 1u) << line;
    EXPECT_EQ(view_.boxes[0].caption, "Fehler");
    EXPECT_EQ(view_.dialog_captions, Lines{"Welche Aktion?"});  // no extract dialog
  }
}

TEST_F(DvhdTest, ViewerShowsTheWholeFileAtItsAddresses) {
  MakeMedium();
  PutEntry(0, Entry("TOP", 0xFF, 0xFF00, 0xFFFF, 'P', 1, 2, 9, 0));
  Start();
  std::vector<std::string> lines;
  std::string title;
  // One handler for both dialogs, because the viewer opens while the action dialog's handler is
  // still running.
  view_.on_dialog = [&](DialogModel& m) {
    if (auto* d = dynamic_cast<DvhdActionDialog*>(&m)) d->ShowDump();
    if (auto* v = dynamic_cast<ViewerDialog*>(&m)) {
      lines = v->lines();
      title = v->Caption();
    }
  };
  app_->DoubleClickLine(Page::kDvhd, 0);
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(title, "TOP             ");
  EXPECT_EQ(lines[0].substr(0, 4), "FF00");
  EXPECT_EQ(lines[15].substr(0, 4), "FFF0");
  EXPECT_EQ(lines[16].substr(0, 4), "0000");
  EXPECT_EQ(lines[31].substr(0, 4), "00F0");
}

// The name fills the first 24 bytes of the DiskID sector. Outer blanks are removed, longer text is
// cut and shorter text padded.
TEST_F(DvhdTest, RenameDiskStoresTheTrimmedPaddedName) {
  struct Case {
    std::string typed;
    std::string stored;
  };
  const Case cases[] = {
      {"TEST", "TEST" + std::string(20, ' ')},
      {"   ABC  ", "ABC" + std::string(21, ' ')},
      {"123456789012345678901234567890", "123456789012345678901234"},
      {"    ", std::string(24, ' ')},
  };
  MakeMedium();
  Start();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Copied anew for each case, since the previous name remains on the medium.
    std::vector<uint8_t> expected = medium().data();
    std::memcpy(expected.data() + disk_id_ * 512, c.stored.data(), 24);
    view_.inputs = {c.typed};
    app_->Command(menu::kRenameDisk);
    EXPECT_EQ(medium().data(), expected);
    EXPECT_EQ(view_.input_captions.back().substr(0, 12), "Alter Name: ");
    EXPECT_EQ(app_->current_sector(), disk_id_ - 7);
  }
  // Cancelling writes nothing and keeps the log.
  const std::vector<uint8_t> before = medium().data();
  const Lines log = app_->ui().log;
  // An empty input counts as cancelling, whereas the input of four blanks above stores a blank
  // name.
  view_.inputs = {""};
  app_->Command(menu::kRenameDisk);
  EXPECT_EQ(medium().data(), before);
  EXPECT_EQ(app_->ui().log, log);
}

TEST_F(DvhdTest, ErasingAsksTwiceAndNoWritesNothing) {
  MakeMedium(k32, 128000000);
  PutEntry(0, Entry("ONE", 0xFF, 0x1000, 0x11FF, 'T', 1, 2, 9, 0));
  Start();
  const std::vector<uint8_t> before = medium().data();
  for (MenuId command : {menu::kEraseDvhd, menu::kEraseCpm, menu::kEraseAll}) {
    for (Answer first : {Answer::kNo, Answer::kYes}) {
      view_.Clear();
      // With "no" first, the second answer is there in case a further question comes; with "yes"
      // first, it declines the final confirmation.
      view_.answers = {first, Answer::kNo};
      app_->Command(command);
      EXPECT_EQ(medium().data(), before) << command;
      ASSERT_FALSE(view_.boxes.empty());
      EXPECT_EQ(view_.boxes[0].caption, "Warnung!");
      // "No" is the default at both questions, so simply confirming a box erases nothing.
      EXPECT_EQ(view_.boxes[0].default_answer, Answer::kNo);
      if (first == Answer::kYes) {
        EXPECT_EQ(view_.boxes[1].text, "Wirklich löschen?");
        EXPECT_EQ(view_.boxes[1].default_answer, Answer::kNo);
      }
    }
  }
  // "No" at the second question of the DVHD erasure still lists the files.
  EXPECT_EQ(list().size(), 1u);

  view_.answers = {Answer::kYes, Answer::kYes};
  app_->Command(menu::kEraseDvhd);
  EXPECT_EQ(list(), Lines{"Im DVHD-Bereich sind keine Dateien gespeichert."});
  EXPECT_EQ(field(Field::kFiles), "-");
  // Nine characters plus 15 blanks make up the 24-byte name field.
  EXPECT_EQ(field(Field::kDiskName), "LLC2-DISK" + std::string(15, ' '));
}

TEST_F(DvhdTest, ErasingTheWholeMediumOffersInitialization) {
  MakeMedium(k32, 128000000);
  Start();
  // Two answers confirm the erasure, the third declines the initialization offered afterwards.
  view_.answers = {Answer::kYes, Answer::kYes, Answer::kNo};
  app_->Command(menu::kEraseAll);
  const auto& d = medium().data();
  // The fill value covers whole MiB: 128000000 bytes contain 122 of them. The remaining 73728
  // bytes, 144 sectors, hold zeros.
  EXPECT_TRUE(std::all_of(d.begin(), d.begin() + 122 * kMiB,
                          [](uint8_t b) { return b == 0xE5; }));
  EXPECT_TRUE(
      std::all_of(d.begin() + 122 * kMiB, d.end(), [](uint8_t b) { return b == 0; }));
  ASSERT_EQ(view_.boxes.size(), 3u);
  EXPECT_EQ(view_.boxes[2].text,
            "Der Datenträger ist nicht für LLC2 eingerichtet/formatiert.\n\r"
            "Soll dies jetzt erfolgen?");
  EXPECT_EQ(app_->ui().status[0], "Bereit");
}

TEST_F(DvhdTest, ReadOnlyMediaRefuseEveryWriteBeforeAsking) {
  MakeMedium();
  PutEntry(0, Entry("ONE", 0xFF, 0x1000, 0x11FF, 'T', 1, 2, 9, 0));
  // Set before Start, so the app opens the medium as read-only from the beginning.
  medium().set_read_only(true);
  Start();
  const std::vector<uint8_t> before = medium().data();
  for (MenuId command :
       {menu::kRenameDisk, menu::kEraseDvhd, menu::kEraseCpm, menu::kEraseAll}) {
    view_.Clear();
    app_->Command(command);
    // A single error box and no question: the refusal comes before the warning that erasing would
    // otherwise show.
    ASSERT_EQ(view_.boxes.size(), 1u) << command;
    EXPECT_EQ(view_.boxes[0].caption, "Fehler");
  }
  view_.Clear();
  app_->PressButton(Page::kDvhd, button::kAddFile);
  EXPECT_EQ(view_.Captions(), Lines{"Fehler"});
  // Each refused action leaves the dialog open, so all three can be tried in one go and give one
  // error box apiece.
  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) {
    d.SetMark();
    d.RemoveMark();
    d.Rename();
  });
  // Clears the recorded boxes but keeps the handler set just above, which the double click needs.
  view_.Clear();
  app_->DoubleClickLine(Page::kDvhd, 0);
  EXPECT_EQ(view_.Captions(), (Lines{"Fehler", "Fehler", "Fehler"}));
  EXPECT_EQ(medium().data(), before);
}

}  // namespace
}  // namespace sektorix::testing
