// The opening sequence: drive list, machine type, opening, recognition and
// the initialization question, driven through a recording view.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "app/ops/info_fields.h"
#include "app/texts/medium_texts.h"
#include "app/texts/sector_texts.h"
#include "app/window/app.h"
#include "core/cpm/cpm_drive.h"
#include "core/medium/sector_io.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fault_device.h"

namespace sektorix::testing {
namespace {

using Log = std::vector<std::string>;

// Fixture for one App over in-memory media and a scripted view. A test puts media into store_,
// lets MakeApp build the App, queues answers or inputs in view_ and then calls Start or a command.
// app_ is declared last and so is destroyed first, while the store and the view it works on still
// exist.
class OpeningTest : public ::testing::Test {
 protected:
  // An app over the media of the store, each named on the command line.
  App& MakeApp(std::vector<std::string> media, MachineType type = MachineType::kLlc2) {
    // A second call in one test replaces the App: the new one is built before the old one is
    // destroyed. References returned by earlier calls dangle from then on, so a loop has to take
    // the new one in each pass.
    app_ = std::make_unique<App>(view_, store_.Opener(), NoDrives);
    app_->SetCommandLineMedia(std::move(media));
    // Media and machine type are set before the caller runs Start, because a single medium is
    // opened and recognized inside Start, and the type decides which identification is looked for.
    app_->SetMachineType(type);
    return *app_;
  }
  // Returns the live state, not a snapshot. A test that compares before and after has to copy it
  // first.
  const UiState& ui() { return app_->ui(); }
  std::string field(Field f) { return ui().FieldText(f); }

  MediaStore store_;
  RecordingView view_;
  std::unique_ptr<App> app_;
};

// The window's fields are what the command line's info prints: one
// function (ops::InfoFields) for both, for a recognized medium and for one
// that is not.
TEST_F(OpeningTest, TheFieldsAreTheInfoFields) {
  // One medium with a valid identification and one left blank. For the blank one the App also asks
  // its initialization question; with no answer queued the view declines, so both openings
  // compared below see the same untouched bytes.
  InitializeStandard(store_.Add("/m/llc2.img", 128000000), MachineType::kLlc2);
  store_.Add("/m/blank.img", 128000000);
  for (const std::string path : {"/m/llc2.img", "/m/blank.img"}) {
    SCOPED_TRACE(path);
    App& app = MakeApp({path});
    app.Start();
    // One object plays both roles of Talk, the questions and the message log, and is therefore
    // passed twice. It acknowledges boxes that have only an OK button and declines the others, so
    // no flow could go on to write to the medium.
    struct Quiet : Confirmation, MessageLog {
      Answer Confirm(const MessageBox& box) override {
        return box.buttons == Buttons::kOk ? Answer::kOk : Answer::kNo;
      }
      void Log(const std::string&) override {}
      void Clear() override {}
    } quiet;
    // A second session opens the same path by itself, so the expected texts come from a separate
    // reading of the medium and not from anything the App has stored.
    Session other(store_.Opener());
    const ops::OpenOutcome opened = ops::OpenMedium(other, path, Talk{quiet, quiet}, {},
                                                    /*offer_initialization=*/false);
    // The loop runs over what InfoFields returns; FieldOf maps each entry to the window's field. A
    // window field without such an entry is not compared here.
    for (const ops::InfoFieldText& f : ops::InfoFields(other, opened)) {
      EXPECT_EQ(ui().FieldText(FieldOf(f.field)), f.text) << f.label;
    }
    app.CloseDrive();
  }
}

// The numbers belong together: start track 2 with 16 heads and 32 sectors gives 2 * 16 * 32 = 1024
// as the first directory sector, and the disk ID lies 7 sectors further, at 1031. The log has no
// "suchen..." line, which shows that no search was needed.
TEST_F(OpeningTest, Llc2MediumOf122MibIsRecognizedByTheFirstProbe) {
  MemoryDevice& medium = store_.Add("/m/llc2.img", 128000000);
  InitializeStandard(medium, MachineType::kLlc2);
  App& app = MakeApp({"/m/llc2.img"});
  app.Start();

  EXPECT_EQ(ui().log,
            (Log{"Gültige Laufwerke (128MB-512MB): 1", "LW wurde automatisch ausgewählt",
                 "Laufwerk erkannt", "Geometrie erkannt", "Daten ok."}));
  // The selection is a zero-based index, so 4 is the last of the five lines above.
  EXPECT_EQ(ui().log_selected, 4);
  EXPECT_EQ(field(Field::kType), "Imagedatei");
  EXPECT_EQ(field(Field::kChs), "500/16/32");
  EXPECT_EQ(field(Field::kBytesPerSector), "512");
  // 128000000 / 1048576 is about 122.07, so the figure counts in units of 1048576 bytes although
  // the label says MB.
  EXPECT_EQ(field(Field::kCapacity), "ca. 122 MB");
  EXPECT_EQ(field(Field::kKennung), "LLC2 D/RWT");
  // The name is shown at its full width of 24 characters: 9 letters followed by 15 spaces.
  EXPECT_EQ(field(Field::kDiskName), "LLC2-DISK" + std::string(15, ' '));
  EXPECT_EQ(field(Field::kStartTrack), "2");
  EXPECT_EQ(ui().status[1], "DiskID-Sektor=1031");
  EXPECT_EQ(ui().status[2], "akt. Sektor=1024");
  EXPECT_EQ(app.current_sector(), 1024u);
  // Opening also presets the sector remembered for the CP/M page, which is not the page in front.
  // Without this the first switch to that tab would have no defined position.
  EXPECT_EQ(app.sectors().saved(Page::kCpm), 1024u);
  EXPECT_TRUE(app.recognized());
  EXPECT_TRUE(view_.boxes.empty());
  EXPECT_FALSE(ui().progress.visible);
}

TEST_F(OpeningTest, Llc2MediumInAc1ModeIsSearchedAndNotRecognized) {
  InitializeStandard(store_.Add("/m/llc2.img", 128000000), MachineType::kLlc2);
  App& app = MakeApp({"/m/llc2.img"}, MachineType::kAc1);
  // The answer has to be queued before Start, because the question is asked while Start is still
  // running.
  view_.answers = {Answer::kNo};
  app.Start();

  EXPECT_EQ(ui().log,
            (Log{"Gültige Laufwerke (128MB-512MB): 1", "LW wurde automatisch ausgewählt",
                 "Laufwerk erkannt", "Geometrie erkannt", "suchen...",
                 "kein gültiges AC1-Medium", "'DVHD' nicht gefunden"}));
  ASSERT_EQ(view_.boxes.size(), 1u);
  const MessageBox& box = view_.boxes[0];
  EXPECT_EQ(box.caption, "Anfrage");
  EXPECT_EQ(box.text,
            "Der Datenträger ist nicht für AC1 eingerichtet/formatiert.\n\r"
            "Soll dies jetzt erfolgen?");
  EXPECT_EQ(box.buttons, Buttons::kYesNo);
  EXPECT_EQ(box.icon, Icon::kExclamation);
  EXPECT_EQ(box.default_answer, Answer::kNo);
  EXPECT_EQ(ui().status[3],
            "Hier gibt es nichts zu sehen, da kein eingerichtetes Medium");
  EXPECT_EQ(ui().status[1], " ");
  EXPECT_EQ(field(Field::kKennung), "-");
  EXPECT_EQ(field(Field::kCpmC), "---");
  EXPECT_FALSE(app.recognized());
  EXPECT_FALSE(ui().MenuEnabled(menu::kRenameDisk));
  EXPECT_FALSE(ui().MenuEnabled(menu::kEraseDvhd));
  EXPECT_FALSE(ui().page(Page::kDvhd).ButtonEnabled(button::kShowFiles));
  EXPECT_FALSE(ui().page(Page::kDvhd).ButtonEnabled(button::kAddFile));
  EXPECT_TRUE(ui().MenuChecked(menu::kAc1));
  EXPECT_FALSE(ui().MenuChecked(menu::kLlc2));
  EXPECT_EQ(ui().picture, MachineType::kAc1);
}

// Covers identifications found directly and by searching. Whether a search is needed depends on
// the medium as well as on the sector: 1031 is found at once on the 128000000-byte medium of the
// test above, but only by searching on the 512483328-byte one here. In the AC1 case 2023 is again
// the directory start plus 7, as 2 * 16 * 63 = 2016.
TEST_F(OpeningTest, DiskIdSectorFoundWhereverTheMediumKeepsIt) {
  struct Case {
    const char* name;
    uint64_t size;
    MachineType type;
    uint32_t sector;
    LogicalGeometry geometry;
    bool search;  // "suchen..." expected
    const char* kennung;
    const char* chs;
  };
  const Case cases[] = {
      {"ac1-488-at-2023",
       512483328,
       MachineType::kAc1,
       2023,
       {1015, 16, 63},
       false,
       "DVHD 3/RWT",
       "1015/16/63"},
      {"llc2-488-at-1031",
       512483328,
       MachineType::kLlc2,
       1031,
       {984, 16, 32},
       true,
       "LLC2 D/RWT",
       "984/16/32"},
      {"llc2-122-at-5600",
       128000000,
       MachineType::kLlc2,
       5600,
       {500, 16, 32},
       true,
       "LLC2 D/RWT",
       "500/16/32"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Store, view and App are new for each case, so the path "/m" can be used again and the count
    // of "suchen..." lines covers this case alone.
    MediaStore store;
    WriteDiskId(store.Add("/m", c.size), c.type, c.sector, c.geometry);
    RecordingView view;
    App app(view, store.Opener(), NoDrives);
    app.SetCommandLineMedia({"/m"});
    app.SetMachineType(c.type);
    app.Start();
    const Log& log = app.ui().log;
    EXPECT_EQ(std::count(log.begin(), log.end(), "suchen..."), c.search ? 1 : 0);
    EXPECT_EQ(log.back(), "Daten ok.");
    EXPECT_EQ(app.disk_id_sector(), c.sector);
    EXPECT_EQ(app.ui().FieldText(Field::kKennung), c.kennung);
    EXPECT_EQ(app.ui().FieldText(Field::kChs), c.chs);
    EXPECT_EQ(app.ui().status[1], "DiskID-Sektor=" + std::to_string(c.sector));
    EXPECT_FALSE(app.ui().progress.visible);
  }
}

TEST_F(OpeningTest, SearchStepsTheProgressBarPerExaminedSector) {
  WriteDiskId(store_.Add("/m", 512483328), MachineType::kLlc2, 1031, {984, 16, 32});
  App& app = MakeApp({"/m"});
  std::vector<ProgressState> seen;
  // Records a copy of the progress state at each progress update, since the live state has moved
  // on by the time the checks run.
  struct Spy : RecordingView {
    // A pointer to a pointer, because the App takes the view in its constructor and so does not
    // exist when the view is set up. Until target is assigned, *app is null and updates sent
    // during construction are skipped.
    App** app;
    std::vector<ProgressState>* seen;
    void Update(UiPart part) override {
      if (part == UiPart::kProgress && *app) seen->push_back((*app)->ui().progress);
    }
  };
  Spy spy;
  App* target = nullptr;
  spy.app = &target;
  spy.seen = &seen;
  App spied(spy, store_.Opener(), NoDrives);
  target = &spied;
  spied.SetCommandLineMedia({"/m"});
  spied.Start();
  // Has to be an ASSERT: the checks below use front(), back() and the element before the last,
  // which need a vector that is long enough.
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen.front().maximum, 5600);
  // Sectors 1000 to 1030 are examined and stepped; 1031 is the find.
  EXPECT_EQ(seen[seen.size() - 2].value, 31);
  EXPECT_FALSE(seen.back().visible);
  (void)app;
}

TEST_F(OpeningTest, KeyAndTagAreComparedWithoutLetterCase) {
  MemoryDevice& medium = store_.Add("/m", 128000000);
  InitializeStandard(medium, MachineType::kLlc2);
  // Points at the disk ID sector, byte offset 1031 * 512 = 527872. The bytes are changed before
  // Start, as the opening is what reads them.
  uint8_t* id = medium.data().data() + 1031 * 512;
  // Overwrites the key at byte 80 and the tag at byte 128 with lower-case letters of the same
  // length. The missing "suchen..." line below shows that the direct probe accepted them, not a
  // later search.
  std::memcpy(id + 80, "llc2 d", 6);
  std::memcpy(id + 128, "rwt", 3);
  MakeApp({"/m"}).Start();
  EXPECT_TRUE(app_->recognized());
  EXPECT_EQ(std::count(ui().log.begin(), ui().log.end(), "suchen..."), 0);
}

TEST_F(OpeningTest, DiskNameEndsAtAZeroByte) {
  MemoryDevice& medium = store_.Add("/m", 128000000);
  InitializeStandard(medium, MachineType::kLlc2);
  uint8_t* id = medium.data().data() + 1031 * 512;
  // memcpy copies all 24 bytes, past the embedded zero: 10 letters, the zero, then 13 more
  // letters. The zero therefore sits inside the name field with other text behind it, and the text
  // after it must not show up.
  std::memcpy(id, "ABCDEFGHIJ\0LMNOPQRSTUVWX", 24);
  MakeApp({"/m"}).Start();
  EXPECT_EQ(field(Field::kDiskName), "ABCDEFGHIJ");

  // Now the field is filled to its last byte without a terminator, so only the field length of 24
  // can end the name. The medium changes behind the open App, which shows the new name once it has
  // been read again.
  std::memcpy(id, "ABCDEFGHIJKLMNOPQRSTUVWX", 24);
  app_->Command(menu::kReread);
  EXPECT_EQ(field(Field::kDiskName), "ABCDEFGHIJKLMNOPQRSTUVWX");
}

// Follows one App through three states: nothing opened, a recognized medium, and a blank one whose
// initialization is declined. The steps build on each other, since each check depends on the menu
// state left by the step before.
TEST_F(OpeningTest, MenuStatesFollowRefreshRecognitionAndDecline) {
  InitializeStandard(store_.Add("/m/a", 128000000), MachineType::kLlc2);
  store_.Add("/m/blank", 128000000);
  App& app = MakeApp({"/m/a", "/m/blank"});
  app.Start();
  // Two media: nothing is opened, everything that needs a medium is gray.
  EXPECT_EQ(store_.opens(), 0);
  EXPECT_EQ(ui().log.back(), "zutreffendes LW manuell auswählen");
  for (MenuId id : {menu::kRenameDisk, menu::kEraseDvhd, menu::kEraseCpm,
                    menu::kBackupDvhd, menu::kBackupC, menu::kBackupD, menu::kBackupE,
                    menu::kBackupFull, menu::kRestoreDvhd, menu::kRestoreC,
                    menu::kRestoreD, menu::kRestoreE, menu::kRestoreFull}) {
    EXPECT_FALSE(ui().MenuEnabled(id)) << id;
  }
  for (MenuId id : {menu::kEraseAll, menu::kReread, menu::kAc1, menu::kLlc2, menu::kQuit,
                    menu::kHelp, menu::kAbout}) {
    EXPECT_TRUE(ui().MenuEnabled(id)) << id;
  }

  app.SelectDrive(0);
  EXPECT_EQ(ui().log.front(), "Laufwerk erkannt");  // the log was emptied first
  for (MenuId id : {menu::kRenameDisk, menu::kEraseDvhd, menu::kBackupDvhd,
                    menu::kBackupFull, menu::kRestoreDvhd, menu::kRestoreC,
                    menu::kRestoreD, menu::kRestoreE, menu::kRestoreFull}) {
    EXPECT_TRUE(ui().MenuEnabled(id)) << id;
  }
  EXPECT_FALSE(ui().MenuEnabled(menu::kEraseCpm));  // no CP/M data

  // Setting up takes two confirmations. Yes followed by No must still leave the medium untouched,
  // which the check for all zeros below proves.
  view_.answers = {Answer::kYes, Answer::kNo};  // decline at the second question
  app.SelectDrive(1);
  EXPECT_EQ(view_.Captions(), (std::vector<std::string>{"Anfrage", "Anfrage"}));
  EXPECT_EQ(view_.boxes[1].text, "Wirklich einrichten?");
  EXPECT_EQ(view_.boxes[1].icon, Icon::kQuestion);
  EXPECT_FALSE(ui().MenuEnabled(menu::kRenameDisk));
  EXPECT_FALSE(ui().MenuEnabled(menu::kEraseDvhd));
  EXPECT_TRUE(ui().MenuEnabled(menu::kBackupFull));  // only 1020 and 1030 are grayed
  EXPECT_TRUE(std::all_of(store_.at("/m/blank").data().begin(),
                          store_.at("/m/blank").data().end(),
                          [](uint8_t b) { return b == 0; }));

  // Reading the drives again turns the full backup gray, which the declined initialization had
  // left enabled.
  app.Command(menu::kReread);
  EXPECT_FALSE(ui().MenuEnabled(menu::kBackupFull));
}

TEST_F(OpeningTest, AnsweringYesTwiceInitializesABlankMedium) {
  MemoryDevice& medium = store_.Add("/m", 256000000);  // CapacityMB 244
  medium.data()[1032 * 512 + 7] = 0x55;                // the first data sector is zeroed
  App& app = MakeApp({"/m"});
  view_.answers = {Answer::kYes, Answer::kYes};
  app.Start();

  EXPECT_TRUE(app.recognized());
  // The lines about counting and choosing the drive are gone: the log was emptied before the
  // opening that follows the initialization, so it holds only that second, successful pass.
  EXPECT_EQ(ui().log, (Log{"Laufwerk erkannt", "Geometrie erkannt", "Daten ok."}));
  EXPECT_EQ(field(Field::kChs), "984/16/32");
  EXPECT_EQ(app.disk_id_sector(), 1031u);
  EXPECT_EQ(app.current_sector(), 1024u);
  EXPECT_EQ(ui().status[2], "akt. Sektor=1024");
  EXPECT_TRUE(ui().MenuEnabled(menu::kRenameDisk));
  EXPECT_TRUE(ui().page(Page::kDvhd).ButtonEnabled(button::kShowFiles));
  const uint8_t* id = medium.data().data() + 1031 * 512;
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(id), 24),
            "LLC2-DISK" + std::string(15, ' '));
  EXPECT_EQ(id[33], 0x48);
  EXPECT_EQ(id[34], 0x20);
  EXPECT_EQ(medium.data()[1032 * 512 + 7], 0);
  // Nothing outside sectors 1024 to 1032 was written.
  const auto& d = medium.data();
  // The medium began as zeros except for the one byte set above, so a nonzero byte outside the
  // nine sectors must come from the initialization. Zeros written out there would not be noticed
  // by this check.
  auto nonzero = [](uint8_t b) { return b != 0; };
  EXPECT_TRUE(std::none_of(d.begin(), d.begin() + 1024 * 512, nonzero));
  EXPECT_TRUE(std::none_of(d.begin() + 1033 * 512, d.end(), nonzero));
}

// With no medium at all the page area stays hidden and the machine type only picks the wording of
// the request. This differs from a medium that is listed but cannot be opened, where the tab stays
// visible.
TEST_F(OpeningTest, NoMediumAskMediumToBeConnected) {
  App& app = MakeApp({}, MachineType::kAc1);
  app.Start();
  EXPECT_EQ(ui().log,
            (Log{"Gültige Laufwerke (128MB-512MB): 0", "AC1-Medium anschließen!"}));
  EXPECT_EQ(ui().status[3], "Kein gültiges Medium im Zugriff.");
  EXPECT_FALSE(ui().tab_visible);
}

// Switching tabs stores the current sector for the page being left and brings back the one stored
// for the page being entered. Moving to 1025 on one page must not disturb the 1024 or 5632 of the
// other.
TEST_F(OpeningTest, TabSwitchKeepsEachPagesSector) {
  InitializeStandard(store_.Add("/m", 128000000), MachineType::kLlc2);
  App& app = MakeApp({"/m"});
  app.Start();
  app.PressButton(Page::kDvhd, button::kNextSector);
  EXPECT_EQ(app.current_sector(), 1025u);
  app.SwitchTab(Page::kCpm);
  EXPECT_EQ(app.current_sector(), 1024u);  // set for the CP/M page at opening
  EXPECT_EQ(ui().status[3], "Laufwerk auswählen...");
  app.sectors().set_current(5632);
  app.SwitchTab(Page::kDvhd);
  EXPECT_EQ(app.current_sector(), 1025u);
  EXPECT_EQ(ui().status[2], "akt. Sektor=1025");
  app.SwitchTab(Page::kCpm);
  EXPECT_EQ(app.current_sector(), 5632u);
}

TEST_F(OpeningTest, SectorButtonsStepThroughTheMedium) {
  MemoryDevice& medium = store_.Add("/m", 128000000);
  InitializeStandard(medium, MachineType::kLlc2);
  App& app = MakeApp({"/m"});
  app.Start();
  app.PressButton(Page::kDvhd, button::kSectorInfo);
  const PageState& page = ui().page(Page::kDvhd);
  // One line shows 16 bytes, so a 512-byte sector fills 32 lines, and the last one starts at 31 *
  // 16 = 496, hexadecimal 01F0.
  ASSERT_EQ(page.lines.size(), 32u);
  EXPECT_EQ(page.header, "        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F");
  EXPECT_EQ(page.lines[0],
            "0000:  4C 4C 43 32 2D 44 49 53 4B 20 20 20 20 20 20 20 | LLC2-DISK       ");
  EXPECT_EQ(page.lines[31].substr(0, 4), "01F0");

  // "< Sektor" at 0 changes nothing, not even the status bar.
  view_.inputs = {"0"};
  app.PressButton(Page::kDvhd, button::kGotoSector);
  EXPECT_EQ(app.current_sector(), 0u);
  // A real copy is needed here, because ui() returns a reference and would otherwise be compared
  // with itself.
  const UiState before = ui();
  app.PressButton(Page::kDvhd, button::kPrevSector);
  EXPECT_EQ(ui().status, before.status);
  EXPECT_EQ(ui().page(Page::kDvhd).lines, before.page(Page::kDvhd).lines);

  // Past the end: "Disk zuende.", and back again.
  const uint32_t last = 128000000 / 512 - 1;
  view_.inputs = {std::to_string(last)};
  app.PressButton(Page::kDvhd, button::kGotoSector);
  EXPECT_EQ(ui().page(Page::kDvhd).lines.size(), 32u);
  app.PressButton(Page::kDvhd, button::kNextSector);
  EXPECT_EQ(ui().page(Page::kDvhd).lines, (std::vector<std::string>{"Disk zuende."}));
  EXPECT_EQ(ui().log.back(), "Daten ok.");  // no message for the end of the medium
  app.PressButton(Page::kDvhd, button::kPrevSector);
  EXPECT_EQ(ui().page(Page::kDvhd).lines.size(), 32u);
  EXPECT_EQ(ui().status[2], "akt. Sektor=" + std::to_string(last));

  // "gehe zu..." cancelled changes nothing.
  view_.inputs = {""};
  app.PressButton(Page::kDvhd, button::kGotoSector);
  EXPECT_EQ(app.current_sector(), last);
  EXPECT_EQ(view_.input_captions.back(), "gehe zu Sektor:|logische Sektornummer:");
}

TEST_F(OpeningTest, SectorIoReportsEveryFailure) {
  InitializeStandard(store_.Add("/m", 128000000), MachineType::kLlc2);
  FaultDevice* fault = nullptr;
  // Must be set before Start, as the device is wrapped when it is opened. The App's side owns the
  // wrapper; fault only points to it, and would be set anew by another opening.
  store_.wrap = [&](std::unique_ptr<SectorDevice> d) {
    auto f = std::make_unique<FaultDevice>(std::move(d));
    fault = f.get();
    return std::unique_ptr<SectorDevice>(std::move(f));
  };
  App& app = MakeApp({"/m"});
  app.Start();
  ASSERT_NE(fault, nullptr);
  // Reads into the sector view.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    uint32_t sector;
    const char* line;  // nullptr: no line
  };
  // The lambdas run only when a case is arranged, so reads() + 1 means the next read at that
  // moment, not at the time the table is built. 250000 is the first sector past the end, and
  // 4194304 * 512 = 2147483648 is the first byte offset that no longer fits a signed 32-bit
  // number.
  const Case cases[] = {
      {"read error", [&] { fault->FailNextRead(); }, 5, "Kann Sektor nicht lesen"},
      {"short read", [&] { fault->ShortNthRead(fault->reads() + 1, 100); }, 5,
       "Falsche Byteanzahl gelesen"},
      {"end of medium", [] {}, 250000, nullptr},
      {"beyond 32 bits", [] {}, 4194304, "Kann Sektor nicht setzen"},
  };
  // A recognizable pattern placed in the buffer before each read: if a failed read copied anything
  // to its start, the first byte would no longer be 0xAA.
  SectorBytes marked;
  marked.fill(0xAA);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    app.ClearLog();
    app.sectors().set_bytes(marked);
    c.arrange();
    // Counted after the fault is arranged and just before the read. An unchanged count for the too
    // large sector shows that it is refused before the device is asked.
    const int reads = fault->reads();
    app.sectors().Read(c.sector);
    EXPECT_FALSE(app.sectors().ok());
    EXPECT_EQ(ui().status[2], "akt. Sektor=" + std::to_string(c.sector));
    if (c.line) {
      EXPECT_EQ(ui().log, Log{c.line});
    } else {
      EXPECT_TRUE(ui().log.empty());
    }
    EXPECT_EQ(app.sectors().bytes()[0], 0xAA);  // the buffer is unchanged
    if (c.sector > 4194303) {
      EXPECT_EQ(fault->reads(), reads);
    }
  }

  // A single sector is written only through the write guard of its area
  // (WriteOwnedSector); its failures carry the texts the flows log.
  const struct {
    const char* name;
    std::function<void()> arrange;
    const char* line;
  } writes[] = {
      {"write error", [&] { fault->FailNextWrite(); }, "Kann Sektor nicht schreiben"},
      {"short write", [&] { fault->ShortNthWrite(fault->writes() + 1, 10); },
       "Scheibfehler"},
  };
  // The directory starts 7 sectors before the disk ID: 1031 - 7 = 1024.
  const uint32_t directory = app.disk_id_sector() - 7;
  for (const auto& c : writes) {
    SCOPED_TRACE(c.name);
    SectorBytes bytes{};
    // The sector is read first so that the buffer differs from the medium in byte 20 only. The
    // owned span {20, 1} covers just this byte, so the guard lets the write through and the
    // arranged device fault is what fails.
    ASSERT_EQ(ReadOneSector(app.device(), directory, bytes), SectorIo::kOk);
    bytes[20] = 0x55;
    const ByteSpan owned[] = {{20, 1}};
    c.arrange();
    const OwnedWrite write = WriteOwnedSector(
        app.device(), app.area_map(), Area::kDvhdDirectory, directory, bytes, owned);
    EXPECT_EQ(write.status, OwnedWriteStatus::kWriteFailed);
    EXPECT_EQ(SectorIoText(write.io), c.line);
  }
  // The short write moved 10 bytes.
  EXPECT_EQ(store_.at("/m").data()[uint64_t{directory} * 512 + 20], 0);
  // Past what 32 bits of byte offset reach nothing is written.
  const int writes_before = fault->writes();
  EXPECT_EQ(SectorIoText(WriteOneSector(app.device(), 4194304, marked)),
            "Kann Sektor nicht setzen");
  EXPECT_EQ(fault->writes(), writes_before);
}

// While the offer to set up an unrecognized medium is asked, the window
// shows that medium: a blank image opened after a recognized module, with
// none of the module's figures left (both windows show the UiState).
TEST(InitializationOfferTest, IsAskedOverTheFieldsOfTheMediumItIsAbout) {
  // Keeps a copy of the whole UiState at the moment the question is put. Checking after
  // SelectDrive returns would be too late, as the state goes on changing once the answer is given.
  struct ViewAtTheOffer : RecordingView {
    App* app = nullptr;
    std::optional<UiState> shown;
    Answer Show(const MessageBox& box) override {
      // The text picks out this one question among possible other boxes. The null check covers the
      // time before the App is attached, and the call still goes to RecordingView, which records
      // the box and supplies the answer.
      if (app != nullptr && box.text == InitializeOfferText(app->machine_type()))
        shown = app->ui();
      return RecordingView::Show(box);
    }
  };
  MediaStore store;
  InitializeStandard(store.Add("/module", 128000000), MachineType::kLlc2);
  store.Add("/blank", 256000000);
  ViewAtTheOffer view;
  App app(view, store.Opener(), NoDrives);
  view.app = &app;
  // With two media nothing is opened by itself, so the test controls the order: the recognized
  // module first, to fill the fields, then the blank image, which must not inherit them.
  app.SetCommandLineMedia({"/module", "/blank"});
  app.Start();
  app.SelectDrive(0);
  ASSERT_TRUE(app.recognized());
  ASSERT_EQ(app.ui().status[1], "DiskID-Sektor=1031");

  app.SelectDrive(1);
  ASSERT_TRUE(view.shown.has_value());
  const UiState& at_offer = *view.shown;
  EXPECT_EQ(at_offer.FieldText(Field::kCapacity), "ca. 244 MB");
  for (Field f : {Field::kKennung, Field::kDiskName, Field::kStartTrack, Field::kFiles,
                  Field::kDeleted, Field::kFree}) {
    EXPECT_EQ(at_offer.FieldText(f), "-") << static_cast<int>(f);
  }
  for (Field f : {Field::kCpmC, Field::kCpmD, Field::kCpmE})
    EXPECT_EQ(at_offer.FieldText(f), "---") << static_cast<int>(f);
  EXPECT_EQ(at_offer.status[1], " ");
  EXPECT_FALSE(at_offer.page(Page::kDvhd).ButtonEnabled(button::kAddFile));
  EXPECT_FALSE(at_offer.page(Page::kDvhd).ButtonEnabled(button::kShowFiles));
  EXPECT_GT(view.repaints, 0);
}

// The UiState is what the window shows, never what the App decides from:
// with every shown state turned around, the App still offers, opens and
// lists what its own state says.
TEST_F(OpeningTest, TheAppDecidesFromItsOwnStateNotFromWhatItShows) {
  MemoryDevice& module = store_.Add("/module", 128000000);
  InitializeStandard(module, MachineType::kLlc2);
  // The expected position of drive D: is worked out separately from the geometry and compared
  // later with the sector the App goes to.
  const CpmDriveLayout d = CpmLayoutFor({500, 16, 32}, kCpmDriveD);
  FormatCpmDrive(module, {500, 16, 32}, kCpmDriveD);
  InitializeStandard(store_.Add("/other", 128000000), MachineType::kLlc2);
  App& app = MakeApp({"/module", "/other"});
  app.Start();
  app.SelectDrive(0);
  // Chooses D: in the App before the shown state is falsified. The later directory command has to
  // follow this choice.
  app.PressButton(Page::kCpm, button::kDriveD);
  ASSERT_TRUE(app.recognized());
  EXPECT_TRUE(app.CanAdd(Page::kDvhd));
  EXPECT_TRUE(app.CanAdd(Page::kCpm));
  EXPECT_TRUE(app.CanRestore());

  // A writable reference to the App's own shown state. The code below disables buttons and menus,
  // marks C: instead of D: and empties the drive list, so a decision taken from any of these would
  // give a different result.
  UiState& shown = app_->ui();
  for (Page page : {Page::kDvhd, Page::kCpm}) {
    for (ButtonId id :
         {button::kAddFile, button::kShowFiles, button::kSectorDir, button::kNextSector})
      shown.page(page).button_enabled[id] = false;
  }
  for (MenuId id : {menu::kRestoreDvhd, menu::kRestoreC, menu::kRestoreD, menu::kRestoreE,
                    menu::kRestoreFull})
    shown.menu_enabled[id] = false;
  shown.cpm_drive_checked = {true, false, false};
  shown.drives.clear();
  shown.drive_selected = -1;

  EXPECT_TRUE(app.AcceptsDropOnList(Page::kDvhd));
  EXPECT_TRUE(app.AcceptsDropOnList(Page::kCpm));
  EXPECT_TRUE(app.AcceptsDropOnWindow({"/tmp/SICHERUNG.LCI"}));
  EXPECT_EQ(app.SelectedDevicePath(), "/module");
  // The CP/M page's commands work on the drive chosen, D:.
  app.PressButton(Page::kCpm, button::kSectorDir);
  EXPECT_EQ(app.current_sector(), d.first_sector);
  EXPECT_EQ(ui().status[2], "akt. Sektor=" + std::to_string(d.first_sector));
  // A choice in the drive list opens the App's own entry.
  const int opens = store_.opens();
  app.SelectDrive(1);
  EXPECT_EQ(store_.opens(), opens + 1);
  EXPECT_EQ(app.SelectedDevicePath(), "/other");
  // The list emptied above is filled again with both entries, so the App rebuilt the display from
  // its own list.
  EXPECT_EQ(ui().drives.size(), 2u);
}

TEST_F(OpeningTest, BadMediaNeverCrash) {
  struct Case {
    const char* name;
    std::function<void(MemoryDevice&)> fill;
    uint64_t size;
    std::optional<uint64_t> reported;
  };
  const Case cases[] = {
      {"random bytes",
       [](MemoryDevice& m) {
         // A fixed seed gives the same bytes in each run, so a failure can be repeated. The
         // unsigned arithmetic wraps modulo 2^32, and the shift by 24 keeps the top byte of each
         // value.
         uint32_t x = 12345;
         for (uint8_t& b : m.data())
           b = static_cast<uint8_t>((x = x * 1103515245 + 12345) >> 24);
       },
       4 << 20, std::nullopt},
      {"one byte", [](MemoryDevice&) {}, 1, std::nullopt},
      {"zero heads and sectors",
       [](MemoryDevice& m) {
         // The identification itself is well formed but gives 0 heads and 0 sectors, so arithmetic
         // that divides by their product without a check would fail here.
         WriteDiskId(m, MachineType::kLlc2, 1031, {500, 0, 0});
       },
       4 << 20, std::nullopt},
      {"over 4 GiB", [](MemoryDevice&) {}, 4 << 20, uint64_t{5} << 30},
  };
  // The 4 MiB media have 8192 sectors, so sectors as high as 5600 can really be read. The large
  // medium only reports 5 GiB and is backed by 4 MiB, which tests the size handling without
  // allocating that much.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MediaStore store;
    MemoryDevice& m = store.Add("/m", c.size);
    c.fill(m);
    if (c.reported) m.set_reported_length(c.reported);
    // Taken after the medium is filled and before it is opened, so the comparison at the end
    // covers the opening as well as each button press.
    const std::vector<uint8_t> before = m.data();
    RecordingView view;  // default answers: No
    App app(view, store.Opener(), NoDrives);
    app.SetCommandLineMedia({"/m"});
    app.Start();
    for (ButtonId b : {button::kSectorDir, button::kSectorInfo, button::kNextSector,
                       button::kPrevSector, button::kShowFiles}) {
      app.PressButton(Page::kDvhd, b);
    }
    EXPECT_EQ(m.data(), before);
    if (c.reported) {
      EXPECT_EQ(app.ui().FieldText(Field::kCapacity), "> 4 GB!");
    }
  }
}

TEST_F(OpeningTest, AMediumThatCannotBeOpenedIsReportedInGerman) {
  App& app = MakeApp({"/m/missing"});
  app.Start();
  EXPECT_EQ(ui().log.back(), "Programm neu starten!");
  EXPECT_EQ(
      ui().log[ui().log.size() - 2],
      "Kann /m/missing nicht öffnen: Die Datei oder das Gerät wurde nicht gefunden.");
  EXPECT_FALSE(app.drive_open());
  EXPECT_TRUE(ui().tab_visible);
}

// The raw drive of each platform and what a user must do to open it.
#ifdef _WIN32
constexpr char kRawDrive[] = "\\\\.\\PhysicalDrive9";
constexpr char kAccessHint[] = " (Programm als Administrator ausführen)";
#else
constexpr char kRawDrive[] = "/dev/sdz";
constexpr char kAccessHint[] = " (root oder Gruppe 'disk' nötig)";
#endif

TEST_F(OpeningTest, ADeviceWithoutPermissionIsExplained) {
  RecordingView view;
  App app(
      view,
      [](const std::string&) {
        // The opener is a stub that fails with EACCES for whatever path it gets, so no real drive
        // is touched and the result does not depend on the rights of the user running the tests.
        return OpenedDevice{nullptr, EACCES, false, false, false};
      },
      [] {
        return std::vector<DriveEntry>{{"USB DOM", kRawDrive}};
      });
  app.Start();
  EXPECT_EQ(app.ui().log,
            (Log{"Gültige Laufwerke (128MB-512MB): 1", "LW wurde automatisch ausgewählt",
                 "Kann " + std::string(kRawDrive) + " nicht öffnen: Zugriff verweigert" +
                     kAccessHint,
                 "Programm neu starten!"}));
  EXPECT_TRUE(view.boxes.empty());
  EXPECT_EQ(app.ui().drives[0].Text(), "USB DOM            " + std::string(kRawDrive));
}

// Windows: an image file needs no administrator, and a module whose volume
// is in use says what holds it.
#ifdef _WIN32
TEST_F(OpeningTest, WindowsCausesNameWhatToDo) {
  // The same error code as for a raw drive, but the path names an ordinary file, so the line ends
  // without the hint about the administrator.
  EXPECT_EQ(CannotOpenLine("C:\\m.img", EACCES),
            "Kann C:\\m.img nicht öffnen: Zugriff verweigert");
  EXPECT_EQ(
      CannotOpenLine(kRawDrive, EBUSY),
      "Kann " + std::string(kRawDrive) +
          " nicht öffnen: Das Gerät ist belegt (ein Laufwerk darauf wird benutzt, z. B. "
          "von einem Explorer-Fenster oder einem Programm mit einer geöffneten Datei, "
          "oder ein anderes Programm hat das Gerät geöffnet).");
}
#endif

// A freshly initialized medium is recognized and has its backup menu enabled, yet holds no files.
// The command therefore has to notice this itself, and the error is the only box shown.
TEST_F(OpeningTest, BackupOfAnEmptyDvhdAreaHasNothingToSave) {
  InitializeStandard(store_.Add("/m", 128000000), MachineType::kLlc2);
  App& app = MakeApp({"/m"});
  app.Start();
  app.Command(menu::kBackupDvhd);
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].caption, "Fehler");
  EXPECT_EQ(view_.boxes[0].text, "Nichts zum sichern da...");
}

}  // namespace
}  // namespace sektorix::testing
