// The CP/M page's flows: detection, listing, the page's buttons, the action
// dialog, the name dialog and adding PC files, driven as a user would.
#include "app/window/cpm_area.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/window/app.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/cpm/cpm_drive.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

using Lines = std::vector<std::string>;

// The length check comes first because a longer `end` would wrap the unsigned subtraction round to
// a huge position, for which `compare` throws. An empty `end` matches every text.
bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() &&
         text.compare(text.size() - end.size(), end.size(), end) == 0;
}
// 128000000 bytes are 250000 sectors of 512 bytes, so kLastSector is 249999, the highest sector
// number that can still be read.
constexpr uint64_t kMediumSize = 128000000;
constexpr uint32_t kLastSector = kMediumSize / 512 - 1;

// One 32-byte directory entry in readable form. The tests' expected sizes follow from extent * 128
// + rc records of 128 bytes: extent 2 with rc 44 ends a file of 300 records, 38400 bytes.
struct EntryShape {
  // 0 marks a live file, 0xE5 one with the deletion mark.
  uint8_t user = 0;
  // Must hold at least 11 bytes, blanks included, since Put copies 11 whatever the string's
  // length.
  std::string name11;  // 8 name + 3 type bytes
  uint32_t extent = 0;
  uint8_t rc = 0;
  // Up to eight numbers: they are stored as 16-bit values, low byte first, in bytes 16 to 31 of
  // the entry.
  std::vector<uint16_t> blocks;
};

// A test first builds the medium, then places entries with Put, then calls Start, which opens it
// in the app, and Choose to list a drive. The helpers write and read the bytes of the memory
// device directly, past the app, so a check on EntryAt sees what really reached the medium.
class CpmAreaTest : public ::testing::Test {
 protected:
  // A 122 MiB LLC2 medium with the given sectors per track whose three
  // CP/M directories hold 0xE5 (as erasing the CP/M area leaves them).
  MemoryDevice& MakeMedium(uint32_t spt = 32) {
    MemoryDevice& m = store_.Add("/m", kMediumSize);
    WriteDiskId(m, MachineType::kLlc2, 1031, {500, 16, spt});
    // Repeats what the DiskID sector was just given. Layout, EntryAt and BlockData compute from
    // this copy, so a different value here would make them point elsewhere than the app reads.
    geometry_ = {500, 16, spt};
    FormatCpmDrives(m, geometry_);
    medium_ = &m;
    return m;
  }
  CpmDriveLayout Layout(int drive) const { return CpmLayoutFor(geometry_, drive); }
  // The drive's first sector gives the directory's start, and each entry takes 32 bytes. With 32
  // sectors per track, position 1 of C: lies at 5632 * 512 + 32 = 2883616. The pointer leads into
  // the live medium, so it also shows later writes by the app.
  uint8_t* EntryAt(int drive, size_t pos) {
    return medium_->data().data() + uint64_t{Layout(drive).first_sector} * 512 + pos * 32;
  }
  // Overwrites the whole entry at `pos`. Entries placed after Start are seen only once the app
  // reads the directory again, for example when the drive is chosen.
  void Put(int drive, size_t pos, const EntryShape& s) {
    CpmDirEntry e;
    e.set_user(s.user);
    std::memcpy(e.bytes.data() + 1, s.name11.data(), 11);
    e.set_extent(s.extent);
    e.set_rc(s.rc);
    for (size_t i = 0; i < s.blocks.size(); ++i)
      e.set_block(static_cast<int>(i), s.blocks[i]);
    std::memcpy(EntryAt(drive, pos), e.bytes.data(), 32);
  }
  // The block's place inside the drive comes from BlockSectorOffset and not from a plain product,
  // because it depends on the track length: block 16 of C: starts 4 tracks in, at sector 128 with
  // 32 sectors per track but at 252 with 63.
  uint8_t* BlockData(int drive, uint32_t block) {
    const CpmDriveLayout l = Layout(drive);
    return medium_->data().data() + (l.first_sector + BlockSectorOffset(l, block)) * 512;
  }
  // Opens "/m" in a new App and drops what the view recorded meanwhile, so that the tests count
  // message boxes from their own first action. Script answers and choices after this call, not
  // before. The returned reference ends with the next Start.
  App& Start(bool read_only = false) {
    DeviceOpener base = store_.Opener();
    DeviceOpener opener = base;
    if (read_only) {
      // `base` is captured by value because the wrapper may be called after this function's locals
      // are gone. Only the flag is changed: the memory device below would still accept writes.
      opener = [base](const std::string& path) {
        OpenedDevice o = base(path);
        o.read_only = true;
        return o;
      };
    }
    app_ = std::make_unique<App>(view_, opener, NoDrives);
    app_->SetCommandLineMedia({"/m"});
    app_->Start();
    view_.Clear();
    return *app_;
  }
  void Choose(int drive) { app_->PressButton(Page::kCpm, CpmDriveButton(drive)); }
  // Looks the page up anew at each call, so the checks after an action see the current state.
  const PageState& page() { return app_->ui().page(Page::kCpm); }
  // A PC file in a temporary folder.
  std::string PcFile(const std::string& name, size_t size, uint32_t seed = 7) {
    const std::string path = TempDir() + "/" + name;
    // EXPECT and not ASSERT, since ASSERT needs a function returning void.
    EXPECT_TRUE(WriteFile(path, PatternBytes(size, seed)));
    return path;
  }
  // Presses "neue Datei hinzufügen" on `drive` with the file chosen.
  void Add(int drive, const std::string& path) {
    // The drive comes first, as the add button is disabled until one is chosen. The caller must
    // have queued the answers to the questions beforehand, because the whole add runs inside
    // PressButton.
    Choose(drive);
    view_.chosen_files = {path};
    app_->PressButton(Page::kCpm, button::kAddFile);
  }
  // Double-clicks list line `index` and hands the action dialog to `act`.
  void Act(int index, const std::function<void(CpmActionDialog&)>& act,
           const std::function<void(CpmNameDialog&)>& names = nullptr) {
    // Both dialogs arrive through this one hook, and the cast tells them apart. The name dialog is
    // ignored when the caller passed no `names`, which is null by default.
    view_.on_dialog = [&](DialogModel& m) {
      if (auto* a = dynamic_cast<CpmActionDialog*>(&m)) act(*a);
      if (auto* n = dynamic_cast<CpmNameDialog*>(&m); n && names) names(*n);
    };
    app_->DoubleClickLine(Page::kCpm, index);
    // The hook refers to this call's parameters, so it must not outlive the call.
    view_.on_dialog = nullptr;
  }

  // Members are destroyed in reverse order: app_ goes before the view it was given and before the
  // store that supplies its devices. medium_ points to a device added to store_ and does not own
  // it.
  MediaStore store_;
  RecordingView view_;
  std::unique_ptr<App> app_;
  MemoryDevice* medium_ = nullptr;
  LogicalGeometry geometry_;
};

// --- Detection -------------------------------------------------------------

TEST_F(CpmAreaTest, DetectionByTheFirstEntrysTypeSetsSummaryAndMenus) {
  MakeMedium();
  // The lower-case type still counts as CP/M data: C: is the one drive that gets a summary and an
  // enabled backup item below.
  Put(kCpmDriveC, 0, {0, "TEST    com", 0, 10, {16}});
  Put(kCpmDriveD, 0, {0, "TEST       ", 0, 10, {16}});  // blank type
  // The type is valid here, but the entry carries the deletion mark, so E: is not detected even
  // though a live COM file follows at position 1.
  Put(kCpmDriveE, 0, {0xE5, "TEST    COM", 0, 10, {16}});
  Put(kCpmDriveE, 1, {0, "LATER   COM", 0, 10, {17}});  // later entries do not count
  App& app = Start();
  const UiState& ui = app.ui();
  EXPECT_NE(std::find(ui.log.begin(), ui.log.end(), "CP/M-Daten gefunden"), ui.log.end());
  // Size, used space and number of files. The file has only 1280 bytes, but space is counted in
  // whole blocks, 4 kB on C:.
  EXPECT_EQ(ui.FieldText(Field::kCpmC), " 16 MB\t      4 kB\t  1");
  EXPECT_EQ(ui.FieldText(Field::kCpmD), "---");
  EXPECT_EQ(ui.FieldText(Field::kCpmE), "---");
  // One drive with data is enough for the erase item, whereas the backup items go by their own
  // drive.
  EXPECT_TRUE(ui.MenuEnabled(menu::kEraseCpm));
  EXPECT_TRUE(ui.MenuEnabled(menu::kBackupC));
  EXPECT_FALSE(ui.MenuEnabled(menu::kBackupD));
  EXPECT_FALSE(ui.MenuEnabled(menu::kBackupE));
  for (ButtonId id : {button::kAddFile, button::kSectorDir, button::kSectorInfo,
                      button::kPrevSector, button::kNextSector, button::kGotoSector}) {
    EXPECT_FALSE(page().ButtonEnabled(id)) << id;
  }
  // The list lines are Windows-1252, hence the single byte E4 for the umlaut, while the captions
  // and box texts are compared as UTF-8.
  EXPECT_EQ(page().lines, Lines{"Zuerst ein Laufwerk ausw\xE4hlen!"});
  // A drive without CP/M data can still be chosen and listed.
  Choose(kCpmDriveE);
  // Both entries of E: are listed, the marked one too: detection looks at the first entry, the
  // listing at the directory.
  EXPECT_EQ(page().lines.size(), 2u);
  EXPECT_TRUE(page().ButtonEnabled(button::kAddFile));
}

TEST_F(CpmAreaTest, WithoutCpmDataNothingIsLoggedAndTheMenusStayGray) {
  MakeMedium();
  App& app = Start();
  EXPECT_EQ(std::find(app.ui().log.begin(), app.ui().log.end(), "CP/M-Daten gefunden"),
            app.ui().log.end());
  EXPECT_EQ(app.ui().FieldText(Field::kCpmC), "---");
  EXPECT_FALSE(app.ui().MenuEnabled(menu::kEraseCpm));
  EXPECT_FALSE(app.ui().MenuEnabled(menu::kBackupC));
  Choose(kCpmDriveC);
  EXPECT_EQ(page().lines, Lines{"Disk nicht belegt."});
  // Choosing the drive replaces the "---" of the failed detection by real figures, here an empty
  // drive.
  EXPECT_EQ(app.ui().FieldText(Field::kCpmC), " 16 MB\t      0 kB\t  0");
}

// A drive of zeros (an initialized module, never formatted) lists as such
// and names the menu item that formats it, which it enables; an add is
// refused with the same advice.
TEST_F(CpmAreaTest, AnUnformattedDriveNamesTheMenuItemThatFormatsIt) {
  // Built by hand and not by MakeMedium, which would format the drives. geometry_ and medium_ are
  // still set so that the fixture's helpers would work.
  MemoryDevice& m = store_.Add("/m", kMediumSize);
  WriteDiskId(m, MachineType::kLlc2, 1031, {500, 16, 32});
  geometry_ = {500, 16, 32};
  medium_ = &m;
  App& app = Start();
  EXPECT_FALSE(app.ui().MenuEnabled(menu::kEraseCpm));
  Choose(kCpmDriveC);
  EXPECT_EQ(page().lines,
            Lines{Utf8ToCp1252("Laufwerk C: nicht formatiert (Datenträger > Löschen > "
                               "CP/M-Bereich)")});
  // Disabled after the start and enabled by the choice of the drive, since the erase item is what
  // the advice in the list names.
  EXPECT_TRUE(app.ui().MenuEnabled(menu::kEraseCpm));
  // The advice takes a list line but stands for no file, so a double click on it must find no row.
  EXPECT_FALSE(app.cpm().RowAt(0));
  const std::vector<uint8_t> before = m.data();
  Add(kCpmDriveC, PcFile("prog.com", 100));
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].kind, MessageKind::kRefusal);
  EXPECT_NE(view_.boxes[0].text.find("„Datenträger“ > „Löschen“ > „CP/M-Bereich“"),
            std::string::npos);
  EXPECT_TRUE(m.data() == before);
}

// --- Listing ----------------------------------------------------------------

TEST_F(CpmAreaTest, ListShowsOneLinePerFileWithMarksAndGroups) {
  MakeMedium();
  // The live files hold blocks 16 to 27, twelve of 4 kB, which gives the 48 kB checked below. The
  // count of 3 equals the listed rows and so includes the marked OLD.TXT.
  Put(kCpmDriveC, 0, {0, "TEST    COM", 0, 10, {16}});
  // Two entries, one file: the list joins them into 2 * 128 + 44 = 300 records, 38400 bytes, and
  // shows the first block of the first entry.
  Put(kCpmDriveC, 1, {0, "BIG     DAT", 1, 128, {17, 18, 19, 20, 21, 22, 23, 24}});
  Put(kCpmDriveC, 2, {0, "BIG     DAT", 2, 44, {25, 26, 27}});
  Put(kCpmDriveC, 3, {0xE5, "OLD     TXT", 0, 3, {28}});
  Put(kCpmDriveC, 4, {0xE5, "\xE5OLD    TXT", 0, 3, {29}});  // never used: not listed
  App& app = Start();
  Choose(kCpmDriveC);
  EXPECT_EQ(page().header,
            "Nr.   Filename Typ   Größe            Lage           Records a 128 Byte");
  const std::string gap(11, ' ');
  EXPECT_EQ(page().lines,
            (Lines{"001   TEST    .COM    1280" + gap + " ab Block  16 :  10",
                   "002   BIG     .DAT   38400" + gap + " ab Block  17 : 300",
                   "003 * OLD     .TXT     384" + gap + " ab Block  28 :   3"}));
  EXPECT_EQ(page().selected, 0);
  // The start of C: with this geometry: 11 * 16 * 32 = 5632. Choosing a drive moves the current
  // sector there.
  EXPECT_EQ(app.current_sector(), 5632u);
  EXPECT_EQ(app.ui().status[2], "akt. Sektor=5632");
  EXPECT_EQ(app.ui().status[3],
            "Laufwerk wählen oder Doppelklick auf Eintrag für Aktionen...");
  // Used: blocks 16 to 28 (the marked entry's block is behind no live one).
  EXPECT_EQ(app.ui().FieldText(Field::kCpmC), " 16 MB\t     48 kB\t  3");
  EXPECT_TRUE(app.ui().cpm_drive_checked[0]);
}

// --- Page buttons -------------------------------------------------------------

TEST_F(CpmAreaTest, FirstDataBlockButtonDependsOnSectorsPerTrack) {
  // `first` is the drive's first sector and `offset` the distance from there to block 16, the
  // first block behind the directory, both in sectors.
  struct Case {
    uint32_t spt;
    int drive;
    uint32_t first, offset;
  };
  // The expected offsets are whole tracks: 4 on C: (4 * 32 = 128, 4 * 63 = 252) and 8 on D: (256
  // and 504).
  for (const Case& c :
       {Case{32, kCpmDriveC, 5632, 128}, Case{32, kCpmDriveD, 76800, 256},
        Case{63, kCpmDriveC, 11088, 252}, Case{63, kCpmDriveD, 151200, 504}}) {
    SCOPED_TRACE(::testing::Message() << c.spt << " spt, drive " << c.drive);
    store_ = MediaStore();
    MakeMedium(c.spt);
    // A readable marker of seven bytes, without the terminating zero, to be found in the dump's
    // text column.
    std::memcpy(BlockData(c.drive, 16), "BLOCK16", 7);
    App& app = Start();
    ASSERT_TRUE(app.recognized());
    Choose(c.drive);
    app.PressButton(Page::kCpm, button::kSectorInfo);
    EXPECT_EQ(app.cpm().view_sector(), c.first + c.offset);
    EXPECT_EQ(app.ui().status[2], "akt. Sektor=" + std::to_string(c.first + c.offset));
    // 512 bytes at 16 per line.
    ASSERT_EQ(page().lines.size(), 32u);
    // The hex bytes start at column 7 and take three characters each, up to column 55; the text
    // follows at 57.
    EXPECT_EQ(page().lines[0].substr(57, 7), "BLOCK16");
    EXPECT_EQ(page().header, kDumpHeader);
    app.PressButton(Page::kCpm, button::kSectorDir);
    EXPECT_EQ(app.cpm().view_sector(), c.first);
    // The drives were formatted with 0xE5 and no entry was placed, so the directory's first byte
    // shows it.
    EXPECT_EQ(page().lines[0].substr(0, 10), "0000:  E5 ");
  }
}

TEST_F(CpmAreaTest, SectorStepsStopAtZeroAndPassTheEnd) {
  MakeMedium();
  App& app = Start();
  Choose(kCpmDriveC);
  view_.inputs = {"0"};
  app.PressButton(Page::kCpm, button::kGotoSector);
  EXPECT_EQ(view_.input_captions.back(), "gehe zu Sektor:|logische Sektornummer:");
  // The sector number is one of the whole medium, not of the chosen drive: sector 0 lies far
  // before C:.
  EXPECT_EQ(app.cpm().view_sector(), 0u);
  // A copy, not a reference, so that the state after the button can be compared with it.
  const UiState before = app.ui();
  app.PressButton(Page::kCpm, button::kPrevSector);  // nothing at all
  EXPECT_EQ(app.cpm().view_sector(), 0u);
  EXPECT_EQ(app.ui().status, before.status);
  EXPECT_EQ(page().lines, before.page(Page::kCpm).lines);

  view_.inputs = {std::to_string(kLastSector)};
  app.PressButton(Page::kCpm, button::kGotoSector);
  EXPECT_EQ(page().lines.size(), 32u);
  // The page may stand one sector behind the last one, where it shows only this message. One step
  // back from there must land on sector 249999 again, not on the one before it.
  app.PressButton(Page::kCpm, button::kNextSector);
  EXPECT_EQ(page().lines, Lines{"Disk zuende."});
  app.PressButton(Page::kCpm, button::kPrevSector);
  EXPECT_EQ(page().lines.size(), 32u);
  EXPECT_EQ(app.ui().status[2], "akt. Sektor=" + std::to_string(kLastSector));
  // The CP/M page's own position: CurrentSector stays the drive's start.
  EXPECT_EQ(app.current_sector(), 5632u);
}

// --- Actions -------------------------------------------------------------------

TEST_F(CpmAreaTest, MarkingATwoEntryFileMarksBothAndUnmarkRestoresThem) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0, "TEST    COM", 0, 10, {16}});
  Put(kCpmDriveC, 1, {0, "BIG     DAT", 1, 128, {17, 18, 19, 20, 21, 22, 23, 24}});
  Put(kCpmDriveC, 2, {0, "BIG     DAT", 2, 44, {25, 26, 27}});
  App& app = Start();
  Choose(kCpmDriveC);
  // Answers the confirmation that SetMark asks. The box's default is No, so the deletion needs a
  // deliberate Yes.
  view_.answers = {Answer::kYes};
  Act(1, [](CpmActionDialog& a) {
    EXPECT_EQ(a.display_name(), "BIG.DAT");
    EXPECT_TRUE(a.delete_enabled());
    EXPECT_FALSE(a.undelete_enabled());
    a.SetMark();
    EXPECT_TRUE(a.closed());
    EXPECT_TRUE(a.done());
  });
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].caption, "Löschmarkierung setzen?");
  EXPECT_EQ(view_.boxes[0].text, "BIG.DAT");
  EXPECT_EQ(view_.boxes[0].default_answer, Answer::kNo);
  // The mark is the 0xE5 in byte 0 of the entry. Both entries of BIG.DAT must get it, or part of
  // the file would stay live; TEST.COM at position 0 must not change.
  EXPECT_EQ(EntryAt(kCpmDriveC, 1)[0], 0xE5);
  EXPECT_EQ(EntryAt(kCpmDriveC, 2)[0], 0xE5);
  EXPECT_EQ(EntryAt(kCpmDriveC, 0)[0], 0);
  ASSERT_EQ(page().lines.size(), 2u);
  EXPECT_EQ(page().lines[1].substr(0, 18), "002 * BIG     .DAT");
  // The record count is unchanged, because the marked entries still carry their extent and RC.
  EXPECT_EQ(page().lines[1].substr(page().lines[1].size() - 3), "300");

  view_.answers = {Answer::kYes};
  Act(1, [](CpmActionDialog& a) {
    EXPECT_FALSE(a.delete_enabled());
    EXPECT_TRUE(a.undelete_enabled());
    a.RemoveMark();
  });
  EXPECT_EQ(view_.boxes.back().caption, "Löschmarkierung entfernen?");
  // Removing the mark sets byte 0 back to user 0 in both entries.
  EXPECT_EQ(EntryAt(kCpmDriveC, 1)[0], 0);
  EXPECT_EQ(EntryAt(kCpmDriveC, 2)[0], 0);
  (void)app;
}

TEST_F(CpmAreaTest, UnmarkIsRefusedWhileALiveFileOfThatNameExists) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0xE5, "TEST    COM", 0, 10, {16}});
  Put(kCpmDriveC, 1, {0, "TEST    COM", 0, 1, {17}});
  Start();
  Choose(kCpmDriveC);
  const std::vector<uint8_t> before = medium_->data();
  // The question comes first and is answered Yes; the refusal is then the second box. Without the
  // refusal two live files would share one name.
  view_.answers = {Answer::kYes};
  Act(0, [](CpmActionDialog& a) { a.RemoveMark(); });
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[1].caption, "Fehler");
  EXPECT_EQ(view_.boxes[1].text,
            "Datei dieses Namens vorhanden, Wiederherstellen nicht möglich.");
  EXPECT_TRUE(medium_->data() == before);
}

TEST_F(CpmAreaTest, NoAtEveryQuestionWritesNothing) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0, "TEST    COM", 0, 10, {16}});
  Put(kCpmDriveC, 1, {0xE5, "OLD     TXT", 0, 3, {17}});
  App& app = Start();
  Choose(kCpmDriveC);
  // A copy of the whole medium, compared at the end, so that a write anywhere and by any of the
  // steps below would show.
  const std::vector<uint8_t> before = medium_->data();
  const std::string folder = TempDir();

  // One No is queued for each action. A refused mark closes the action dialog, unlike the refused
  // save further down.
  view_.answers = {Answer::kNo};
  Act(0, [](CpmActionDialog& a) {
    a.SetMark();
    EXPECT_TRUE(a.closed());
  });
  view_.answers = {Answer::kNo};
  Act(1, [](CpmActionDialog& a) { a.RemoveMark(); });
  Act(
      0, [](CpmActionDialog& a) { a.Rename(); },
      [](CpmNameDialog& n) {
        // The new name is typed but never applied, so closing the dialog must discard it.
        n.SetName("NEU");
        n.Close();  // "&abbrechen"
      });
  // "Speichern unter" answered No: nothing written, the dialog stays open.
  view_.chosen_folders = {folder};
  view_.answers = {Answer::kNo};
  Act(0, [](CpmActionDialog& a) {
    a.Extract();
    EXPECT_FALSE(a.closed());
  });
  EXPECT_FALSE(FileExists(folder + "/TEST.COM"));
  // The add's confirmation answered No.
  view_.answers = {Answer::kNo};
  Add(kCpmDriveC, PcFile("new.com", 300));
  EXPECT_EQ(view_.boxes.back().caption, "Anfrage");
  // A declined add is not reported as a success.
  EXPECT_FALSE(app.cpm().last_add_ok());

  EXPECT_TRUE(medium_->data() == before);
}

TEST_F(CpmAreaTest, ExtractWritesTheRecordsAndAsksBeforeReplacing) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0, "TEST    COM", 0, 10, {16}});
  // Fills the whole 4 kB block although the file has only 10 records, so that saving too much
  // would show: exactly 1280 bytes are expected.
  const std::vector<uint8_t> pattern = PatternBytes(4096, 3);
  std::memcpy(BlockData(kCpmDriveC, 16), pattern.data(), pattern.size());
  Start();
  Choose(kCpmDriveC);
  const std::string folder = TempDir();
  view_.chosen_folders = {folder};
  Act(0, [](CpmActionDialog& a) { a.Extract(); });
  EXPECT_EQ(view_.chooser_titles.back(), "Ablageort wählen");
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].caption, "Speichern unter");
  EXPECT_EQ(view_.boxes[0].text, folder + "/TEST.COM");
  EXPECT_EQ(view_.boxes[1].caption, "TEST.COM");
  EXPECT_EQ(view_.boxes[1].text, "1280 Bytes geschrieben.");
  EXPECT_EQ(ReadFile(folder + "/TEST.COM"),
            std::vector<uint8_t>(pattern.begin(), pattern.begin() + 1280));

  // Existing file: No goes back to the folder choice, Cancel closes.
  WriteFile(folder + "/TEST.COM", std::string("old"));
  view_.Clear();
  // Two folders, because No at the replace question opens the folder choice again. The same folder
  // is chosen twice, so the question returns and is answered with Cancel.
  view_.chosen_folders = {folder, folder};
  view_.answers = {Answer::kNo, Answer::kCancel};
  Act(0, [](CpmActionDialog& a) {
    a.Extract();
    EXPECT_TRUE(a.closed());
  });
  EXPECT_EQ(view_.chooser_titles.size(), 2u);
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].caption, "Fehler");
  EXPECT_EQ(view_.boxes[0].text, "Datei schon vorhanden, überschreiben?\r\n\r\n" +
                                     folder +
                                     "/TEST.COM\r\n\r'NEIN' ermöglicht neue Auswahl.");
  EXPECT_EQ(view_.boxes[0].buttons, Buttons::kYesNoCancel);
  EXPECT_EQ(view_.boxes[0].question, Question::kReplacesFile);
  // Neither No nor Cancel may touch the existing file.
  EXPECT_EQ(ReadFile(folder + "/TEST.COM"), std::vector<uint8_t>({'o', 'l', 'd'}));
}

TEST_F(CpmAreaTest, ViewerShowsEightLinesPerRecordTitledByName) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0, "TEST    COM", 0, 3, {16}});
  Start();
  Choose(kCpmDriveC);
  size_t lines = 0;
  std::string title;
  // Sets the hook itself because Act does not pass on the viewer. Three records are 384 bytes, or
  // 24 lines of 16, and the last line starts at 368, hex 0170.
  view_.on_dialog = [&](DialogModel& m) {
    if (auto* a = dynamic_cast<CpmActionDialog*>(&m)) a->ShowDump();
    if (auto* v = dynamic_cast<ViewerDialog*>(&m)) {
      lines = v->lines().size();
      title = v->Caption();
      EXPECT_EQ(v->lines().back().substr(0, 4), "0170");
    }
  };
  app_->DoubleClickLine(Page::kCpm, 0);
  EXPECT_EQ(lines, 24u);
  EXPECT_EQ(title, "TEST.COM");
}

TEST_F(CpmAreaTest, RenameChangesEveryEntryAndTheNameDialogRefuses) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0, "BIG     DAT", 1, 128, {16, 17, 18, 19, 20, 21, 22, 23}});
  Put(kCpmDriveC, 1, {0, "BIG     DAT", 2, 44, {24}});
  Put(kCpmDriveC, 2, {0xE5, "GONE    TXT", 0, 1, {25}});
  Start();
  Choose(kCpmDriveC);
  std::vector<std::string> messages;
  Act(
      0, [](CpmActionDialog& a) { a.Rename(); },
      [&](CpmNameDialog& n) {
        EXPECT_EQ(n.Caption(), "Umbenennen: 'BIG.DAT'");
        EXPECT_EQ(n.name(), "BIG");
        EXPECT_EQ(n.type(), "DAT");
        EXPECT_EQ(n.message(), "");
        // Applying the unchanged name is refused like any name already in the directory.
        n.Apply();  // its own name
        messages.push_back(n.message());
        n.SetName("gone");
        n.SetType("txt");
        // Stricter than adding a file, where a name carried only by a marked entry is accepted
        // without a question.
        n.Apply();  // a name only a marked entry carries
        messages.push_back(n.message());
        n.SetName("  ");
        n.Apply();
        messages.push_back(n.message());
        // The three refusals leave the dialog open for another try; only the valid name closes it.
        EXPECT_FALSE(n.closed());
        n.SetName("neu");
        n.SetType("");
        n.Apply();
        EXPECT_TRUE(n.closed());
        // Upper case and padded with blanks to the 11 bytes of the entry, the empty type included.
        EXPECT_EQ(n.result(), "NEU        ");
      });
  EXPECT_EQ(messages, (Lines{"Name bereits vorhanden, anderen verwenden.",
                             "Name bereits vorhanden, anderen verwenden.",
                             "Kein korrekter Name, Eingabe korrigieren."}));
  // The 11 name bytes follow the user byte. Both entries must change, or the file would fall apart
  // into two names.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(EntryAt(kCpmDriveC, 0)) + 1, 11),
            "NEU        ");
  EXPECT_EQ(std::string(reinterpret_cast<char*>(EntryAt(kCpmDriveC, 1)) + 1, 11),
            "NEU        ");
  EXPECT_EQ(page().lines[0].substr(6, 12), "NEU     .   ");
}

// --- Adding -----------------------------------------------------------------------

TEST_F(CpmAreaTest, AddLayoutsFollowTheDriveAndTheSize) {
  MakeMedium();
  // Takes position 0 and block 16 of C:, so the adds to C: below start at position 1 and block 17,
  // while D: is still empty.
  Put(kCpmDriveC, 0, {0, "FIRST   COM", 0, 1, {16}});
  Start();
  view_.answers = {Answer::kYes};
  // 1000 bytes round up to 8 records, so the list shows 1024. They fit into one 8 kB block of D:,
  // whose rest is filled with zeros.
  const std::string small = PcFile("small.dat", 1000, 11);
  Add(kCpmDriveD, small);
  ASSERT_TRUE(app_->cpm().last_add_ok());
  // An empty drive takes its first file at position 0 and block 16.
  const uint8_t* e = EntryAt(kCpmDriveD, 0);
  EXPECT_EQ(e[0], 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(e) + 1, 11), "SMALL   DAT");
  EXPECT_EQ(e[12], 0);  // EX
  EXPECT_EQ(e[15], 8);  // RC
  EXPECT_EQ(e[16] | e[17] << 8, 16);
  // A zero block number stands for an unused place.
  EXPECT_EQ(e[18] | e[19] << 8, 0);
  const std::vector<uint8_t> data = ReadFile(small);
  EXPECT_EQ(0, std::memcmp(BlockData(kCpmDriveD, 16), data.data(), 1000));
  EXPECT_EQ(
      std::vector<uint8_t>(BlockData(kCpmDriveD, 16) + 1000, BlockData(kCpmDriveD, 17)),
      std::vector<uint8_t>(8192 - 1000, 0));
  EXPECT_EQ(page().lines[0],
            "001   SMALL   .DAT    1024" + std::string(11, ' ') + " ab Block  16 :   8");

  view_.answers = {Answer::kYes};
  // 20000 bytes give 157 records, 1 * 128 + 29, hence EX 1 and RC 29, and 157 * 128 = 20096 bytes
  // in the list. Bytes 24 and 25 hold the fifth block number.
  Add(kCpmDriveC, PcFile("mid.dat", 20000));
  e = EntryAt(kCpmDriveC, 1);
  EXPECT_EQ(e[12], 1);
  EXPECT_EQ(e[15], 29);
  EXPECT_EQ(e[16] | e[17] << 8, 17);
  EXPECT_EQ(e[24] | e[25] << 8, 21);  // 5 blocks: 17-21
  EXPECT_EQ(page().lines[1].substr(18, 8), "   20096");
  EXPECT_EQ(page().lines[1].substr(page().lines[1].size() - 3), "157");

  view_.answers = {Answer::kYes};
  // 40000 bytes give 313 records, which need two entries: EX 1 with RC 128 and blocks 22 to 29 (32
  // kB), then EX 2 with RC 57, as 313 - 256 = 57, and blocks 30 and 31 for the remaining 7232
  // bytes.
  const std::string big = PcFile("big.dat", 40000, 5);
  Add(kCpmDriveC, big);
  const uint8_t* first = EntryAt(kCpmDriveC, 2);
  const uint8_t* second = EntryAt(kCpmDriveC, 3);
  EXPECT_EQ(first[12], 1);
  EXPECT_EQ(first[15], 128);
  EXPECT_EQ(first[16] | first[17] << 8, 22);
  EXPECT_EQ(first[30] | first[31] << 8, 29);
  EXPECT_EQ(second[12], 2);
  EXPECT_EQ(second[15], 57);
  EXPECT_EQ(second[16] | second[17] << 8, 30);
  EXPECT_EQ(second[18] | second[19] << 8, 31);
  EXPECT_EQ(second[20] | second[21] << 8, 0);
  ASSERT_EQ(page().lines.size(), 3u);
  EXPECT_EQ(page().lines[2].substr(page().lines[2].size() - 19), " ab Block  22 : 313");

  // And back: the saved file is the PC file, padded to whole records.
  const std::string folder = TempDir();
  view_.chosen_folders = {folder};
  Act(2, [](CpmActionDialog& a) { a.Extract(); });
  std::vector<uint8_t> expected = ReadFile(big);
  // CP/M keeps the length in records only, so the file comes back with 313 * 128 = 40064 bytes,
  // the last 64 of them zero.
  expected.resize(313 * 128, 0);
  EXPECT_EQ(ReadFile(folder + "/BIG.DAT"), expected);
}

TEST_F(CpmAreaTest, NameProposalsAndTheirQuestions) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0, "TEST    COM", 0, 1, {16}});
  Put(kCpmDriveC, 1, {0xE5, "OLD     TXT", 0, 1, {17}});
  Start();
  view_.answers = {Answer::kNo};
  // The proposed type is the last three characters of the PC name, whatever they are: "prog.c"
  // yields "G.C", dot included.
  Add(kCpmDriveC, PcFile("prog.c", 10));
  EXPECT_EQ(view_.boxes.back().text, "PROG    G.C\r\n\r\nablegen auf Laufwerk C:?");
  EXPECT_EQ(view_.boxes.back().icon, Icon::kQuestion);
  EXPECT_EQ(view_.boxes.back().question, Question::kGuardsMedium);

  // test.com is taken by a live file: the name dialog with state 1.
  std::vector<std::string> seen;
  // The name dialog opens during the add here and not from an action dialog, so the hook is set
  // directly.
  view_.on_dialog = [&](DialogModel& m) {
    auto* n = dynamic_cast<CpmNameDialog*>(&m);
    ASSERT_NE(n, nullptr);
    seen.push_back(n->Caption() + "|" + n->name() + "|" + n->type() + "|" + n->message());
    // Only the name is changed. The type stays as proposed, which is why the questions show TEST2
    // once with COM and once with TXT.
    n->SetName("test2");
    n->Apply();
  };
  view_.answers = {Answer::kNo};
  Add(kCpmDriveC, PcFile("test.com", 10));
  EXPECT_EQ(view_.boxes.back().text, "TEST2   COM\r\n\r\nablegen auf Laufwerk C:?");
  // A PC name of 13 characters: state 2, first 8 and last 3 characters.
  view_.answers = {Answer::kNo};
  Add(kCpmDriveC, PcFile("longname1.txt", 10));
  EXPECT_EQ(
      seen,
      (Lines{"Umbenennen: 'TEST.COM'|TEST|COM|Name bereits vorhanden, anderen verwenden.",
             "Umbenennen: 'longname1.txt'|longname|txt|Originalname zu lang, ändern."}));
  EXPECT_EQ(view_.boxes.back().text, "TEST2   TXT\r\n\r\nablegen auf Laufwerk C:?");

  // A name only a marked entry carries is used without asking.
  view_.on_dialog = nullptr;
  // Emptied so that the check after the add proves that no dialog was opened for this file.
  view_.dialog_captions.clear();
  view_.answers = {Answer::kYes};
  Add(kCpmDriveC, PcFile("old.txt", 10));
  EXPECT_TRUE(view_.dialog_captions.empty());
  EXPECT_TRUE(app_->cpm().last_add_ok());
  // The marked entry was the last one: its position and block are reused.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(EntryAt(kCpmDriveC, 1)), 12),
            std::string("\0OLD     TXT", 12));
  EXPECT_EQ(page().lines[1].substr(page().lines[1].size() - 19), " ab Block  17 :   1");
}

TEST_F(CpmAreaTest, SizeLimitsAndAFullDirectory) {
  MakeMedium();
  Start();
  view_.answers = {Answer::kYes};
  // The largest size accepted: 65535 bytes round up to 512 records. One byte more is refused
  // below, as is an empty file.
  Add(kCpmDriveC, PcFile("max.dat", 65535));
  EXPECT_TRUE(app_->cpm().last_add_ok());
  EXPECT_EQ(page().lines[0].substr(page().lines[0].size() - 3), "512");
  for (const auto& [size, text] :
       {std::pair<size_t, std::string>{65536, "Ausgewählte Datei zu lang (max. 64k)"},
        {0, "Ausgewählte Datei ungültig (Länge 0)"}}) {
    view_.Clear();
    const std::vector<uint8_t> before = medium_->data();
    Add(kCpmDriveC, PcFile("f" + std::to_string(size) + ".dat", size));
    ASSERT_EQ(view_.boxes.size(), 1u);
    EXPECT_EQ(view_.boxes[0].caption, "Fehler");
    EXPECT_EQ(view_.boxes[0].text, text);
    EXPECT_EQ(view_.boxes[0].icon, Icon::kExclamation);
    EXPECT_FALSE(app_->cpm().last_add_ok());
    EXPECT_TRUE(medium_->data() == before);
  }
  // Every position of D:'s directory taken: refused before the chooser.
  for (size_t i = 0; i < 4096; ++i) {
    // Builds unique names of exactly 11 bytes: for 42, five zeros are put in front, giving
    // "F0000042DAT".
    std::string number = std::to_string(i);
    Put(kCpmDriveD, i,
        {0, "F" + std::string(7 - number.size(), '0') + number + "DAT", 0, 1, {0}});
  }
  view_.Clear();
  Add(kCpmDriveD, PcFile("one.dat", 10));
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(
      view_.boxes[0].text,
      "Hinzufügen weiterer Dateien nicht möglich,\n\rdas Inhaltsverzeichnis hat die "
      "maximale Anzahl von Einträgen erreicht!");
  EXPECT_TRUE(view_.chooser_titles.empty());
}

TEST_F(CpmAreaTest, HostileDirectoriesListAndSaveNothingOutsideTheDrive) {
  MakeMedium();
  // C: has 4096 blocks of 4 kB, numbered 0 to 4095, so 60000 lies beyond it. Such an entry must
  // not lead to a read from elsewhere on the medium.
  Put(kCpmDriveC, 0, {0, "FAR     COM", 0, 10, {60000}});           // past the drive
  Put(kCpmDriveC, 1, {0, "RC      COM", 0, 200, {16, 17}});         // RC above 128
  Put(kCpmDriveC, 2, {0, "HUGE    COM", 2047, 128, {16, 17, 18}});  // huge extent
  // Block 0 belongs to the directory, which fills blocks 0 to 15, and so cannot be file data.
  Put(kCpmDriveC, 3, {0, "ZERO    COM", 0, 5, {0}});                // first block 0
  Put(kCpmDriveC, 4, {0, "../EVIL COM", 0, 1, {16}});               // a path as name
  Put(kCpmDriveC, 5, {0, "DIR     \x01:*", 0, 1, {4095}});  // last block, odd type
  Start();
  Choose(kCpmDriveC);
  ASSERT_EQ(page().lines.size(), 6u);
  // The list shows the size the entry claims, 2047 * 128 + 128 = 262144 records, although only
  // three blocks are named. Listing does not reject an entry; saving and viewing do.
  EXPECT_TRUE(EndsWith(page().lines[2], " ab Block  16 : 262144"));
  const std::string folder = TempDir();
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    view_.Clear();
    view_.chosen_folders = {folder};
    view_.answers = {Answer::kYes};
    Act(i, [](CpmActionDialog& a) { a.Extract(); });
    ASSERT_FALSE(view_.boxes.empty());
    EXPECT_EQ(view_.boxes.back().caption, "Fehler");
    // The viewer must not open for these entries, neither empty nor with foreign data.
    view_.on_dialog = [](DialogModel& m) {
      if (auto* a = dynamic_cast<CpmActionDialog*>(&m)) a->ShowDump();
      EXPECT_EQ(dynamic_cast<ViewerDialog*>(&m), nullptr);
    };
    app_->DoubleClickLine(Page::kCpm, i);
  }
  // The named ones are saved inside the chosen folder under safe names.
  for (int i : {4, 5}) {
    view_.chosen_folders = {folder};
    view_.answers = {Answer::kYes};
    Act(i, [](CpmActionDialog& a) { a.Extract(); });
  }
  // The slash in the name becomes an underscore, so the name cannot act as a path. The control
  // character, colon and asterisk of the other file's type are replaced the same way.
  EXPECT_EQ(ReadFile(folder + "/.._EVIL.COM").size(), 128u);
  EXPECT_EQ(ReadFile(folder + "/DIR.___").size(), 128u);
  EXPECT_FALSE(FileExists(folder + "/../EVIL.COM"));
}

TEST_F(CpmAreaTest, ReadOnlyMediumRefusesEveryWritingAction) {
  MakeMedium();
  Put(kCpmDriveC, 0, {0, "TEST    COM", 0, 10, {16}});
  Put(kCpmDriveC, 1, {0xE5, "OLD     TXT", 0, 3, {17}});
  App& app = Start(/*read_only=*/true);
  ASSERT_TRUE(app.read_only());
  Choose(kCpmDriveC);
  // The memory device itself would take a write, so only the app's own checks keep it equal to
  // this copy.
  const std::vector<uint8_t> before = medium_->data();
  // A file is ready for the chooser, so the refusal cannot come from a cancelled choice. The
  // chooser must not even open.
  view_.chosen_files = {PcFile("a.com", 10)};
  app.PressButton(Page::kCpm, button::kAddFile);
  Act(0, [](CpmActionDialog& a) { a.SetMark(); });
  Act(1, [](CpmActionDialog& a) { a.RemoveMark(); });
  Act(0, [](CpmActionDialog& a) { a.Rename(); });
  // One box for each of the four actions: the refusal takes the place of the confirmation and does
  // not follow it.
  ASSERT_EQ(view_.boxes.size(), 4u);
  for (const MessageBox& box : view_.boxes) {
    EXPECT_EQ(box.caption, "Fehler");
    EXPECT_EQ(
        box.text,
        "Der Datenträger ist schreibgeschützt (nur zum Lesen geöffnet); es wird nichts "
        "geschrieben.");
  }
  EXPECT_TRUE(view_.chooser_titles.empty());
  EXPECT_TRUE(medium_->data() == before);
  // Reading still works.
  const std::string folder = TempDir();
  view_.chosen_folders = {folder};
  Act(0, [](CpmActionDialog& a) { a.Extract(); });
  EXPECT_EQ(ReadFile(folder + "/TEST.COM").size(), 1280u);
}

}  // namespace
}  // namespace sektorix::testing
