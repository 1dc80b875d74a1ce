// The write guard in the window's flows: every writing flow into an area that
// lies on another is refused with a "Fehler" box before anything is asked or
// written, while reading, listing and extracting go on and the areas that lie
// apart stay writable. And every writing flow plans from the medium as it is
// when it writes: another writer changing the medium while a dialog is open
// loses nothing. Also the DVHD undelete over a newer file and the add's
// refusals in the window.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/texts/check_texts.h"
#include "app/window/app.h"
#include "app/window/cpm_area.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/check/check.h"
#include "core/cpm/cpm_drive.h"
#include "core/dvhd/extract.h"
#include "core/util/text.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

// Runs `hook` once, at the next file chooser, input box or the box with the
// given caption, before answering as the RecordingView does: the moment
// another program writes while this one waits for the user.
class RacingView : public RecordingView {
 public:
  // Both hooks fire before the base class answers, so whatever they write to the medium is already
  // there when the waiting flow gets its reply and carries on.
  std::function<void()> at_chooser, at_input;
  std::string at_caption;
  std::function<void()> at_box;

  Answer Show(const MessageBox& box) override {
    // The hook is taken out of at_box before it runs, so a second box with the same caption finds
    // it empty and is only recorded and answered.
    if (at_box && box.caption == at_caption) Take(at_box)();
    return RecordingView::Show(box);
  }
  std::string InputBox(const std::string& caption, const std::string& prompt) override {
    if (at_input) Take(at_input)();
    return RecordingView::InputBox(caption, prompt);
  }
  std::optional<std::string> ChooseOpenFile(const std::string& title,
                                            const std::vector<FileFilter>& f) override {
    if (at_chooser) Take(at_chooser)();
    return RecordingView::ChooseOpenFile(title, f);
  }

 private:
  // Moving from a std::function leaves it in an unspecified state, so the explicit nullptr is what
  // disarms the hook. Returning the callable by value keeps the closure alive during the call,
  // even if the hook's member is assigned again meanwhile. A test that wants a second race has to
  // set the hook again.
  static std::function<void()> Take(std::function<void()>& hook) {
    std::function<void()> h = std::move(hook);
    hook = nullptr;
    return h;
  }
};

// Builds a raw directory entry for a file at 1000 to 11FF, which is 512 bytes. The name is padded
// with spaces to 16 bytes and must not be longer, or it would run into the status byte. Status
// 0xFF makes a live file and 0x00 a marked one. Bytes 27 and 28 place the data at track 2 and the
// given sector, counted from 1, so sector 9 means offset 8 in the track.
std::array<uint8_t, 32> DvhdEntry(const char* name, uint8_t status, uint8_t sector) {
  std::array<uint8_t, 32> e{};
  std::memset(e.data(), ' ', 16);
  std::memcpy(e.data(), name, std::strlen(name));
  e[16] = status;
  e[17] = 0x00;  // 1000-11FF: one block
  e[18] = 0x10;
  e[19] = 0xFF;
  e[20] = 0x11;
  e[25] = 'P';
  e[26] = 1;
  e[27] = 2;
  e[28] = sector;
  return e;
}

// The name must be exactly 11 characters, 8 for the name and 3 for the extension, padded with
// spaces, because the copy takes 11 bytes whatever the string's length. User 0xE5 makes the entry
// a deleted one. A record count of 8 gives 8 * 128 = 1024 bytes, the length the extraction test
// expects.
CpmDirEntry CpmEntry(uint8_t user, const char* name11, uint16_t block) {
  CpmDirEntry e;
  e.set_user(user);
  std::memcpy(e.bytes.data() + 1, name11, 11);
  e.set_rc(8);
  e.set_block(0, block);
  return e;
}

// A layout as a DiskID sector gives it.
struct Layout {
  const char* what;
  LogicalGeometry geometry;
  uint32_t disk_id;
  uint32_t start_track;
};
constexpr Layout kStandard{"500/16/32", {500, 16, 32}, 1031, 2};
// With start track 0 the DVHD data begins at the front of the medium, so the directory in sectors
// 1024 to 1031 falls inside it. C: stays clear of both, so only the DVHD flows are expected to be
// refused.
constexpr Layout kStartTrack0{"StartTrack 0", {500, 16, 32}, 1031, 0};
// With one head a track has 32 sectors instead of 512, so C: moves down to sector 352 and runs
// across the directory at 1024 to 1031. Both sides of that overlap must refuse writing.
constexpr Layout kOneHead{"500/1/32: C: over the directory", {500, 1, 32}, 1031, 2};
// The directory fills the seven sectors before the DiskID sector, here 1493 to 1499. Data starting
// at track 2, sector 1024, therefore runs into it.
constexpr Layout kFoundInData{"DiskID found at 1500", {500, 16, 32}, 1500, 2};

// Large enough for C:, which takes 16 MiB, with the tracks before it, but too small for the drives
// behind it. CheckOf filters out the findings this causes.
constexpr uint64_t kSize = 24 * kMiB;

// A medium with two DVHD files (EINS live, ZWEI marked) and on C: a live
// HELLO.COM and a marked OLD.TXT.
MemoryDevice& MakeMedium(MediaStore& store, const Layout& l) {
  MemoryDevice& m = store.Add("/m", kSize);
  WriteDiskId(m, MachineType::kLlc2, l.disk_id, l.geometry);
  uint8_t* bytes = m.data().data();
  // Byte 135 of the DiskID sector holds the start track. It is set after WriteDiskId so that the
  // layout's value is the one that stays.
  bytes[uint64_t{l.disk_id} * 512 + 135] = static_cast<uint8_t>(l.start_track);
  const auto eins = DvhdEntry("EINS", 0xFF, 9);
  const auto zwei = DvhdEntry("ZWEI", 0x00, 10);
  std::memcpy(bytes + (l.disk_id - 7) * 512ull, eins.data(), 32);
  std::memcpy(bytes + (l.disk_id - 7) * 512ull + 32, zwei.data(), 32);
  const CpmDriveLayout c = CpmLayoutFor(l.geometry, kCpmDriveC);
  // A directory full of 0xE5 is an empty one. This has to come before the two entries are copied
  // in, or it would wipe them.
  std::memset(bytes + uint64_t{c.first_sector} * 512, 0xE5, c.DirectoryBytes());
  const CpmDirEntry hello = CpmEntry(0, "HELLO   COM", 16);
  const CpmDirEntry old = CpmEntry(0xE5, "OLD     TXT", 17);
  std::memcpy(bytes + uint64_t{c.first_sector} * 512, hello.bytes.data(), 32);
  std::memcpy(bytes + uint64_t{c.first_sector} * 512 + 32, old.bytes.data(), 32);
  // Fills four sectors with 0x11 to 0x14, starting at sector 9 of track 2. EINS thus holds 0x11
  // and ZWEI 0x12, so an extraction from the wrong sector shows in the bytes.
  for (uint64_t s = 0; s < 4; ++s) {
    std::memset(bytes + (TrackStart(l.geometry, 2) + 8 + s) * 512,
                static_cast<int>(0x11 + s), 512);
  }
  std::memset(bytes + (c.first_sector + c.data_offset) * 512ull, 0xC3, 8192);
  return m;
}

std::unique_ptr<App> StartApp(MediaStore& store, View& view) {
  auto app = std::make_unique<App>(view, store.Opener(), NoDrives);
  app->SetCommandLineMedia({"/m"});
  app->Start();
  return app;
}

// One line per finding, so an empty string means that the check found nothing.
std::string Lines(const std::vector<CheckFinding>& findings) {
  std::string out;
  for (const CheckFinding& f : findings) out += CheckFindingText(f) + "\n";
  return out;
}

// The check's lines, leaving out that D: and E: lie past the end of the
// small test media.
std::string CheckOf(App& app) {
  std::vector<CheckFinding> findings =
      CheckMedium(*app.device(), app.machine_type(), app.disk_id_sector());
  // Both conditions must hold: the finding is about an area outside the medium and its text names
  // D: or E:. The same finding for C:, or any overlap with D: or E:, still reaches the test.
  std::erase_if(findings, [](const CheckFinding& f) {
    return f.kind == CheckKind::kAreaOutsideMedium &&
           (CheckFindingText(f).find("Laufwerk D:") != std::string::npos ||
            CheckFindingText(f).find("Laufwerk E:") != std::string::npos);
  });
  return Lines(findings);
}

struct Flow {
  // Also the key by which the test looks up whether the flow must be refused, so it has to match
  // the names in its sets exactly.
  const char* name;
  std::function<void(App&, RecordingView&)> run;
};

// Creates the input files once in dir and returns the flows, which hold their own copies of the
// paths. A flow sets up its answers and dialog handlers before it presses the button or picks the
// command, because the dialogs run inside that call.
std::vector<Flow> WritingFlows(const std::string& dir) {
  WriteFile(dir + "/NEU_1000_11FF_1000.BIN", std::vector<uint8_t>(512, 0x5A));
  WriteFile(dir + "/neu.dat", std::vector<uint8_t>(5000, 0x5A));
  // A 16 MB image of drive C: (sparse).
  const std::string c_image = dir + "/c.LCI";
  { std::ofstream(c_image, std::ios::binary); }
  // The file must exist before it can be resized. It is cut to 16 MiB less 5 bytes so that the
  // five characters appended next bring it to exactly 16 MiB. Append mode matters there, since
  // opening it for plain output would truncate it to nothing.
  std::filesystem::resize_file(c_image, 16 * kMiB - 5);
  { std::ofstream(c_image, std::ios::binary | std::ios::app) << "RWT C"; }
  auto drive_c = [](App& app) { app.PressButton(Page::kCpm, button::kDriveC); };
  return {
      {"DVHD add",
       [dir](App& app, RecordingView& view) {
         view.OnDialog<ImportDialog>([dir](ImportDialog& d) {
           d.SetPath(dir + "/NEU_1000_11FF_1000.BIN");
           d.Add();
         });
         app.PressButton(Page::kDvhd, button::kAddFile);
       }},
      {"DVHD set mark",
       [](App& app, RecordingView& view) {
         view.answers = {Answer::kYes};
         view.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.SetMark(); });
         app.DoubleClickLine(Page::kDvhd, 0);
       }},
      {"DVHD remove mark",
       [](App& app, RecordingView& view) {
         view.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.RemoveMark(); });
         app.DoubleClickLine(Page::kDvhd, 1);
       }},
      {"DVHD rename",
       [](App& app, RecordingView& view) {
         // The one handler serves both dialogs of the flow: the action dialog, whose Rename leads
         // on to the name dialog, and then the name dialog itself. The casts tell them apart.
         view.on_dialog = [](DialogModel& m) {
           if (auto* d = dynamic_cast<DvhdActionDialog*>(&m)) d->Rename();
           if (auto* r = dynamic_cast<DvhdRenameDialog*>(&m)) {
             r->SetName("ANDERS");
             r->Apply();
           }
         };
         app.DoubleClickLine(Page::kDvhd, 0);
       }},
      {"rename disk",
       [](App& app, RecordingView& view) {
         view.inputs = {"NEU"};
         app.Command(menu::kRenameDisk);
       }},
      {"CP/M add",
       [dir, drive_c](App& app, RecordingView& view) {
         // The CP/M page must show C: first, since both dropping a file and double-clicking a line
         // refer to the drive on display.
         drive_c(app);
         view.answers = {Answer::kYes};
         app.cpm().DropFile(dir + "/neu.dat");
       }},
      {"CP/M set mark",
       [drive_c](App& app, RecordingView& view) {
         drive_c(app);
         view.answers = {Answer::kYes};
         view.OnDialog<CpmActionDialog>([](CpmActionDialog& d) { d.SetMark(); });
         app.DoubleClickLine(Page::kCpm, 0);
       }},
      {"CP/M remove mark",
       [drive_c](App& app, RecordingView& view) {
         drive_c(app);
         view.answers = {Answer::kYes};
         view.OnDialog<CpmActionDialog>([](CpmActionDialog& d) { d.RemoveMark(); });
         app.DoubleClickLine(Page::kCpm, 1);
       }},
      {"CP/M rename",
       [drive_c](App& app, RecordingView& view) {
         drive_c(app);
         view.on_dialog = [](DialogModel& m) {
           if (auto* d = dynamic_cast<CpmActionDialog*>(&m)) d->Rename();
           if (auto* n = dynamic_cast<CpmNameDialog*>(&m)) {
             n->SetName("WORLD");
             n->Apply();
           }
         };
         app.DoubleClickLine(Page::kCpm, 0);
       }},
      {"erase CP/M area",
       [](App& app, RecordingView& view) {
         view.answers = {Answer::kYes, Answer::kYes};
         app.Command(menu::kEraseCpm);
       }},
      {"restore C:",
       [c_image](App& app, RecordingView& view) {
         view.chosen_files = {c_image};
         view.answers = {Answer::kYes};
         app.Command(menu::kRestoreC);
       }},
  };
}

TEST(WriteGuardTest, EveryWriteIntoAnAreaOnAnotherIsRefusedBeforeAnythingIsAsked) {
  const std::string dir = TempDir();
  const std::vector<Flow> flows = WritingFlows(dir);
  // Renaming the disk belongs here because it writes the DiskID sector, which is part of the DVHD
  // directory area.
  const std::set<std::string> dvhd = {"DVHD add", "DVHD set mark", "DVHD remove mark",
                                      "DVHD rename", "rename disk"};
  std::set<std::string> all = dvhd;
  for (const Flow& f : flows) all.insert(f.name);
  const std::map<const Layout*, std::set<std::string>> refused = {
      {&kStandard, {}},
      {&kStartTrack0, dvhd},
      {&kFoundInData, dvhd},
      {&kOneHead, all},
  };
  for (const auto& [layout, expected] : refused) {
    for (const Flow& flow : flows) {
      SCOPED_TRACE(std::string(layout->what) + ", " + flow.name);
      // Each flow gets a fresh medium, view and app, so a write by one flow can't decide the
      // outcome of the next.
      MediaStore store;
      MakeMedium(store, *layout);
      RecordingView view;
      std::unique_ptr<App> app = StartApp(store, view);
      ASSERT_TRUE(app->recognized());
      // Drops what starting the app recorded, so the counts below concern the flow alone. It must
      // come before the run, which fills in the scripted answers.
      view.Clear();
      const std::vector<uint8_t> before = store.at("/m").data();
      flow.run(*app, view);
      const bool unchanged = store.at("/m").data() == before;
      if (expected.count(flow.name) == 0) {
        // Without this, a flow that silently did nothing would pass, and its refusals on the other
        // layouts would prove nothing.
        EXPECT_FALSE(unchanged) << "the flow wrote nothing";
        for (const MessageBox& b : view.boxes) {
          EXPECT_EQ(b.text.find("Schreiben verweigert"), std::string::npos) << b.text;
        }
        continue;
      }
      EXPECT_TRUE(unchanged);
      // The refusal is the first and only box: nothing was asked before.
      ASSERT_EQ(view.boxes.size(), 1u) << (view.boxes.empty() ? "" : view.boxes[1].text);
      EXPECT_EQ(view.boxes[0].caption, "Fehler");
      // rfind with position 0 can match only at the start, so this tests for a prefix.
      EXPECT_EQ(view.boxes[0].text.rfind("Schreiben verweigert: ", 0), 0u)
          << view.boxes[0].text;
      // The restore must be refused before it asks for an image file.
      EXPECT_TRUE(view.chooser_titles.empty());
    }
  }
}

TEST(WriteGuardTest, ReadingListingAndExtractingGoOnAndInitializingMendsTheLayout) {
  const std::string dir = TempDir();
  MediaStore store;
  MakeMedium(store, kOneHead);
  RecordingView view;
  std::unique_ptr<App> app = StartApp(store, view);
  const std::string check = CheckOf(*app);
  // The directory starts at 1031 - 7 = 1024. C: ends at 352 + 32768 - 1 = 33119, as 16 MiB are
  // 32768 sectors.
  EXPECT_NE(check.find("Bereiche: DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren "
                       "1024 bis 1031) und CP/M-Laufwerk C: (Sektoren 352 bis 33119) "
                       "überschneiden sich in den Sektoren 1024 bis 1031."),
            std::string::npos)
      << check;
  ASSERT_EQ(app->ui().page(Page::kDvhd).lines.size(), 2u);

  bool extracted = false;
  view.on_dialog = [&](DialogModel& m) {
    if (auto* a = dynamic_cast<DvhdActionDialog*>(&m)) a->Extract();
    if (auto* e = dynamic_cast<ExportDialog*>(&m)) {
      e->SetFolder(dir);
      e->Extract();
      extracted = e->written();
    }
  };
  view.answers = {Answer::kYes};
  app->DoubleClickLine(Page::kDvhd, 0);
  EXPECT_TRUE(extracted);
  EXPECT_EQ(ReadFile(dir + "/EINS_1000_11FF_0000.BIN"), std::vector<uint8_t>(512, 0x11));
  app->PressButton(Page::kCpm, button::kDriveC);
  const std::string saved = app->DragOutLine(Page::kCpm, 0, dir);
  EXPECT_EQ(ReadFile(saved), std::vector<uint8_t>(1024, 0xC3));

  // Erasing the DVHD area initializes: a layout of the program's own.
  view.answers = {Answer::kYes, Answer::kYes};
  app->Command(menu::kEraseDvhd);
  // With 16 heads again, C: lies behind the directory, so the overlap is gone and the check below
  // comes back empty.
  EXPECT_EQ(app->geometry(), (LogicalGeometry{500, 16, 32}));
  EXPECT_EQ(CheckOf(*app), "");
}

// --- Other writers while a dialog is open -------------------------------------

class RaceTest : public ::testing::Test {
 protected:
  // The medium is laid out and C: formatted before the app starts, so the app finds a recognizable
  // medium with an empty directory.
  void SetUp() override {
    MemoryDevice& m = store_.Add("/m", kSize);
    InitializeStandard(m, MachineType::kLlc2);
    FormatCpmDrive(m, {500, 16, 32}, kCpmDriveC);
    app_ = StartApp(store_, view_);
  }
  // Another program (a second App on the same medium) adds a DVHD file of
  // `size` bytes from address 0000.
  void OtherAddsDvhd(const std::string& name, size_t size, uint8_t fill) {
    const std::string path = dir_ + "/" + name;
    char end[8];
    // With load address 0 the end is size - 1, so 3000 bytes give 0BB7. The size must lie between
    // 1 and 65536, whose end FFFF is the highest four-digit address.
    std::snprintf(end, sizeof end, "%04zX", size - 1);
    WriteFile(path, std::vector<uint8_t>(size, fill));
    // The other program has a view of its own, so its boxes and answers never mix with those
    // recorded in view_.
    RecordingView view;
    std::unique_ptr<App> other = StartApp(store_, view);
    bool added = false;
    view.OnDialog<ImportDialog>([&](ImportDialog& d) {
      // The path goes in first because setting it derives the name from the file name. The
      // explicit values must follow to take effect.
      d.SetPath(path);
      d.SetName(name);
      d.SetLoadText("0000");
      d.SetEndText(end);
      added = d.Add();
    });
    other->PressButton(Page::kDvhd, button::kAddFile);
    // added stays false if the dialog never opened, so that is caught too. A failed ASSERT leaves
    // only this helper, and the calling test runs on.
    ASSERT_TRUE(added) << name;
  }
  void OtherPutsCpm(const std::string& name, size_t size, uint8_t fill) {
    const std::string path = dir_ + "/" + name;
    WriteFile(path, std::vector<uint8_t>(size, fill));
    RecordingView view;
    std::unique_ptr<App> other = StartApp(store_, view);
    other->PressButton(Page::kCpm, button::kDriveC);
    view.answers = {Answer::kYes};
    other->cpm().DropFile(path);
    ASSERT_TRUE(other->cpm().last_add_ok()) << name;
  }
  // The data of the DVHD file on list line `index`.
  std::vector<uint8_t> DvhdData(App& app, int index) {
    // The entry comes from the app's current list, but the bytes are read straight from the
    // medium, so the result shows what was really written and not what the app believes.
    const FileInfo info =
        FileInfoOf(app.dvhd_rows().at(static_cast<size_t>(index)).entry, app.geometry());
    const uint8_t* at = store_.at("/m").data().data() + info.first_data_sector * 512ull;
    return {at, at + ExtractDataLength(info)};
  }

  // Members are destroyed in reverse order, so app_ goes before the view and the store it was
  // started with.
  MediaStore store_;
  RacingView view_;
  std::unique_ptr<App> app_;
  std::string dir_ = TempDir();
};

TEST_F(RaceTest, TheAddDialogPlansAgainWhenHinzufuegenIsPressed) {
  WriteFile(dir_ + "/GUI_1000_17FF_1000.BIN", std::vector<uint8_t>(2048, 0x6A));
  bool added = false;
  view_.OnDialog<ImportDialog>([&](ImportDialog& d) {
    d.SetPath(dir_ + "/GUI_1000_17FF_1000.BIN");
    // The dialog has made its plan by now, for a medium without files. Adding by that plan would
    // put GUI over CONC1.
    ASSERT_TRUE(d.add_enabled());
    // While the dialog is open, three adds by another program.
    OtherAddsDvhd("CONC1", 3000, 0x01);
    OtherAddsDvhd("CONC2", 1000, 0x02);
    OtherAddsDvhd("CONC3", 600, 0x03);
    added = d.Add();
  });
  app_->PressButton(Page::kDvhd, button::kAddFile);
  ASSERT_TRUE(added);
  const auto& lines = app_->ui().page(Page::kDvhd).lines;
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3].substr(0, 22), "004   GUI             ");
  EXPECT_EQ(DvhdData(*app_, 0), std::vector<uint8_t>(3000, 0x01));
  EXPECT_EQ(DvhdData(*app_, 1), std::vector<uint8_t>(1000, 0x02));
  EXPECT_EQ(DvhdData(*app_, 2), std::vector<uint8_t>(600, 0x03));
  EXPECT_EQ(DvhdData(*app_, 3), std::vector<uint8_t>(2048, 0x6A));
  EXPECT_EQ(CheckOf(*app_), "");
  // The DiskID sector's free figure counts all four: 2048 - (6+2+2+4) / 2.
  const uint8_t* id = store_.at("/m").data().data() + 1031 * 512;
  // The figure is stored as decimal digits, two to a byte, low byte first: 2048 - 7 = 2041 becomes
  // 0x41, 0x20.
  EXPECT_EQ(id[33], 0x41);
  EXPECT_EQ(id[34], 0x20);
}

TEST_F(RaceTest, TheAddDialogSeesSpaceTakenMeanwhile) {
  // 64 kB free when the dialog opens; while it is open, another program
  // leaves 4 kB.
  WriteFile(dir_ + "/LAST_1000_4FFF_1000.BIN", std::vector<uint8_t>(16384, 0x6A));
  // 31 files of 64 kB take 1984 of the 2048 kB.
  for (int i = 0; i < 31; ++i) OtherAddsDvhd("FILL" + std::to_string(i), 65536, 1);
  app_->PressButton(Page::kDvhd, button::kShowFiles);
  view_.OnDialog<ImportDialog>([&](ImportDialog& d) {
    d.SetPath(dir_ + "/LAST_1000_4FFF_1000.BIN");
    ASSERT_TRUE(d.add_enabled());
    // 60 kB more leave 4 kB, too little for the 16 kB file the dialog has just accepted.
    OtherAddsDvhd("FILL31", 61440, 1);
    view_.Clear();
    const std::vector<uint8_t> before = store_.at("/m").data();
    EXPECT_FALSE(d.Add());
    EXPECT_EQ(store_.at("/m").data(), before);
    EXPECT_EQ(view_.Captions(), std::vector<std::string>{"Problem"});
  });
  app_->PressButton(Page::kDvhd, button::kAddFile);
}

TEST_F(RaceTest, TheCpmAddReadsTheDirectoryAfterItsQuestion) {
  WriteFile(dir_ + "/mine.com", std::vector<uint8_t>(5000, 0x6A));
  app_->PressButton(Page::kCpm, button::kDriveC);
  // The other program writes after this app has listed C: but before it gets its file, so the
  // directory behind the list on display is out of date.
  view_.at_chooser = [&] { OtherPutsCpm("race.com", 3000, 0x77); };
  view_.chosen_files = {dir_ + "/mine.com"};
  view_.answers = {Answer::kYes};
  app_->PressButton(Page::kCpm, button::kAddFile);
  ASSERT_TRUE(app_->cpm().last_add_ok());
  const auto& lines = app_->ui().page(Page::kCpm).lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 18), "001   RACE    .COM");
  EXPECT_EQ(lines[1].substr(0, 18), "002   MINE    .COM");
  EXPECT_EQ(CheckOf(*app_), "");
  // RACE.COM keeps its block 16; MINE.COM follows it.
  const CpmDriveLayout c = CpmLayoutFor({500, 16, 32}, kCpmDriveC);
  // The directory takes 128 sectors, which are 16 blocks of 4096 bytes, so data points at block
  // 16. RACE.COM's 3000 bytes fit into that block, and MINE.COM starts at block 17, 4096 bytes on.
  const uint8_t* data = store_.at("/m").data().data() + (c.first_sector + 128ull) * 512;
  EXPECT_EQ(data[0], 0x77);
  EXPECT_EQ(data[4096], 0x6A);

  // The same name taken meanwhile: refused, nothing written.
  WriteFile(dir_ + "/twin.com", std::vector<uint8_t>(100, 1));
  view_.Clear();
  view_.at_chooser = [&] { OtherPutsCpm("twin.com", 200, 0x55); };
  view_.chosen_files = {dir_ + "/twin.com"};
  view_.answers = {Answer::kYes};
  std::vector<uint8_t> before;
  view_.at_caption = "Anfrage";
  // The snapshot is taken at the question, after the other program has stored its twin.com at the
  // chooser. The comparison thus covers just this app's add. Had the question not come, before
  // would be empty and the comparison would fail.
  view_.at_box = [&] { before = store_.at("/m").data(); };
  app_->PressButton(Page::kCpm, button::kAddFile);
  EXPECT_FALSE(app_->cpm().last_add_ok());
  EXPECT_EQ(store_.at("/m").data(), before);
  EXPECT_EQ(view_.boxes.back().text, "Name bereits vorhanden, anderen verwenden.");
}

TEST_F(RaceTest, TheCpmRenameKeepsWhatWasAddedWhileItsDialogWasOpen) {
  OtherPutsCpm("old.com", 1000, 0x11);
  app_->PressButton(Page::kCpm, button::kDriveC);
  view_.on_dialog = [&](DialogModel& m) {
    if (auto* d = dynamic_cast<CpmActionDialog*>(&m)) d->Rename();
    if (auto* n = dynamic_cast<CpmNameDialog*>(&m)) {
      // Writes to the directory while the rename is waiting. If the rename wrote back a directory
      // read earlier, NEW.COM would vanish from the list.
      OtherPutsCpm("new.com", 1000, 0x22);
      n->SetName("RENAMED");
      n->Apply();
    }
  };
  app_->DoubleClickLine(Page::kCpm, 0);
  const auto& lines = app_->ui().page(Page::kCpm).lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 18), "001   RENAMED .COM");
  EXPECT_EQ(lines[1].substr(0, 18), "002   NEW     .COM");
}

TEST_F(RaceTest, RenameDiskReadsTheDiskIdSectorAfterTheInputBox) {
  view_.at_input = [&] { OtherAddsDvhd("WHILE", 1000, 0x01); };
  view_.inputs = {"NEUER NAME"};
  app_->Command(menu::kRenameDisk);
  const uint8_t* id = store_.at("/m").data().data() + 1031 * 512;
  // The name field is 24 bytes, so the 10 characters are followed by 14 spaces.
  EXPECT_EQ(std::string(id, id + 24), "NEUER NAME              ");
  // The add's figures (track 2, sector 9, 2047 kB free) are kept.
  EXPECT_EQ(id[31], 2);
  EXPECT_EQ(id[32], 9);
  EXPECT_EQ(id[33], 0x47);
  EXPECT_EQ(id[34], 0x20);
}

TEST_F(RaceTest, MarksFindTheirEntryInAFreshRead) {
  OtherAddsDvhd("ONE", 1000, 0x01);
  app_->PressButton(Page::kDvhd, button::kShowFiles);
  // While "Löschmarkierung setzen?" is asked, another program adds a file
  // into the same directory sector.
  view_.at_caption = "Löschmarkierung setzen?";
  // The mark and the new entry share a directory sector, so writing back a copy read before the
  // question would lose TWO.
  view_.at_box = [&] { OtherAddsDvhd("TWO", 1000, 0x02); };
  view_.answers = {Answer::kYes};
  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.SetMark(); });
  app_->DoubleClickLine(Page::kDvhd, 0);
  const auto& lines = app_->ui().page(Page::kDvhd).lines;
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 10), "001 * ONE ");
  EXPECT_EQ(lines[1].substr(0, 10), "002   TWO ");
}

// --- The DVHD undelete and the add's refusals ----------------------------------

TEST_F(RaceTest, UndeleteOverANewerFileIsRefusedInTheWindow) {
  OtherAddsDvhd("A", 1000, 0x0A);
  OtherAddsDvhd("B", 1000, 0x0B);
  app_->PressButton(Page::kDvhd, button::kShowFiles);
  // Marks A and B, which hold sectors 1032 to 1033 and 1034 to 1035. Both become free for the next
  // add.
  for (int line : {0, 1}) {
    view_.answers = {Answer::kYes};
    view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.SetMark(); });
    app_->DoubleClickLine(Page::kDvhd, line);
  }
  OtherAddsDvhd("C", 3000, 0x0C);  // A's slot, the area's start, over B
  app_->PressButton(Page::kDvhd, button::kShowFiles);
  view_.Clear();
  const std::vector<uint8_t> before = store_.at("/m").data();
  // Starts as true so that the test fails if the dialog never opens.
  bool closed = true;
  view_.OnDialog<DvhdActionDialog>([&](DvhdActionDialog& d) {
    // The button is offered for a marked entry even here. The refusal comes when RemoveMark
    // compares the sectors with those of the live files.
    ASSERT_TRUE(d.undelete_enabled());
    d.RemoveMark();
    closed = d.closed();
  });
  app_->DoubleClickLine(Page::kDvhd, 1);
  EXPECT_FALSE(closed);
  EXPECT_EQ(store_.at("/m").data(), before);
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].caption, "Fehler");
  EXPECT_EQ(view_.boxes[0].text,
            "Die Sektoren der Datei sind neu belegt: Datei 001 \"C\" belegt die Sektoren "
            "1034 bis 1035. Wiederherstellen nicht möglich, es wird nichts geschrieben.");

  // A marked file nobody took comes back (D takes B's slot, after C).
  OtherAddsDvhd("D", 500, 0x0D);
  app_->PressButton(Page::kDvhd, button::kShowFiles);
  view_.answers = {Answer::kYes};
  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.SetMark(); });
  app_->DoubleClickLine(Page::kDvhd, 1);
  EXPECT_EQ(app_->ui().page(Page::kDvhd).lines[1].substr(0, 8), "002 * D ");
  view_.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.RemoveMark(); });
  app_->DoubleClickLine(Page::kDvhd, 1);
  EXPECT_EQ(app_->ui().page(Page::kDvhd).lines[1].substr(0, 8), "002   D ");
}

TEST_F(RaceTest, TheAddButtonNeedsANameAndTheAddressesMustFitTheData) {
  WriteFile(dir_ + "/nounder.bin", std::vector<uint8_t>(100, 1));
  view_.OnDialog<ImportDialog>([&](ImportDialog& d) {
    d.SetPath(dir_ + "/nounder.bin");
    // The file name carries no name and addresses in the NAME_1000_17FF_1000 pattern, so the name
    // stays empty and the button disabled. Blanks alone don't count as a name either.
    EXPECT_EQ(d.name(), "");
    EXPECT_FALSE(d.add_enabled());
    d.SetName("   ");
    EXPECT_FALSE(d.add_enabled());
    d.SetName("X");
    EXPECT_TRUE(d.add_enabled());
    const std::vector<uint8_t> before = store_.at("/m").data();
    view_.Clear();
    // 0 to FFFF spans 65536 bytes, but the file has 100.
    d.SetLoadText("0");
    d.SetEndText("FFFF");
    EXPECT_FALSE(d.Add());
    // The end lies below the load address. Reckoned in 16 bits, FFFF to 0062 would come to exactly
    // 100 bytes, so a length check that wraps around would let it pass.
    d.SetLoadText("FFFF");
    d.SetEndText("0062");
    EXPECT_FALSE(d.Add());
    EXPECT_EQ(view_.Captions(), (std::vector<std::string>{"Fehler", "Fehler"}));
    EXPECT_EQ(store_.at("/m").data(), before);
    // The dialog stays open after both refusals, so the corrected addresses can be tried in it:
    // 1000 to 1063 is 0x64 = 100 bytes.
    EXPECT_FALSE(d.closed());
    d.SetLoadText("1000");
    d.SetEndText("1063");
    EXPECT_TRUE(d.Add());
  });
  app_->PressButton(Page::kDvhd, button::kAddFile);
  EXPECT_EQ(app_->ui().page(Page::kDvhd).lines[0].substr(0, 37),
            "001   X                1000 1063 0000");
}

}  // namespace
}  // namespace sektorix::testing
