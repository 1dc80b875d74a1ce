// The viewer's pictures, BASIC listings and character sets in the window,
// the list's "Als PNG speichern..." and "Als Text speichern...", and the add
// dialog's pictures from the PC with their preview, driven as a user would
// through a recording view.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "app/texts/viewer_texts.h"
#include "app/window/app.h"
#include "app/window/dvhd_dialogs.h"
#include "core/cpm/cpm_drive.h"
#include "core/formats/pc_file.h"
#include "core/formats/picture_file.h"
#include "core/util/text.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/view_fixtures.h"

namespace sektorix::testing {
namespace {

using Lines = std::vector<std::string>;

// A medium with the fixture program (type B), the grid picture (H) and a
// text in the LLC2's characters (T), in this order.
class WindowViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InitializeStandard(store_.Add("/m", 8 * kMiB), MachineType::kLlc2);
    app_ = std::make_unique<App>(view_, store_.Opener(), NoDrives);
    app_->SetCommandLineMedia({"/m"});
    app_->Start();
    const std::vector<uint8_t> program = BasicProgram(FixtureBasicLines());
    const std::string text = "Gr}~e aus dem LLC2\r\n";
    view_.OnDialog<ImportDialog>([](ImportDialog& d) {
      if (d.path().ends_with(".bin") && d.name() == "PROG") d.SetTypeIndex(1);
      if (d.path().ends_with(".txt")) {
        d.SetName("BRIEF");
        d.SetLoadText("0000");
        d.SetEndText("0013");
        d.SetTypeIndex(2);
      }
      d.Add();
    });
    app_->DropFilesOnList(
        Page::kDvhd,
        {Write("PROG_60F7_" +
                   FormatHex(static_cast<uint32_t>(0x60F7 + program.size() - 1), 4) +
                   "_0000.bin",
               program),
         Write("GITTER.PIX", GridPix()),
         Write("brief.txt", std::vector<uint8_t>(text.begin(), text.end()))});
    view_.on_dialog = nullptr;
    view_.Clear();
    ASSERT_EQ(app_->ui().page(Page::kDvhd).lines.size(), 3u);
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
  }
  // The viewer of line `line` through the list's "Anzeigen".
  void View(int line, std::function<void(ViewerDialog&)> act) {
    view_.OnDialog<ViewerDialog>(std::move(act));
    app_->SelectLines(Page::kDvhd, {line});
    app_->ContextAction(Page::kDvhd, ContextId::kView);
    view_.on_dialog = nullptr;
  }

  MediaStore store_;
  RecordingView view_;
  std::unique_ptr<App> app_;
  std::string dir_ = TempDir();
};

TEST_F(WindowViewsTest, TheListingItsInterpreterAndItsCharacters) {
  bool viewed = false;
  View(0, [&](ViewerDialog& v) {
    viewed = true;
    EXPECT_EQ(v.view(), FileView::kBasic);
    EXPECT_TRUE(v.offers_charset());
    EXPECT_TRUE(v.offers_interpreter());
    EXPECT_FALSE(v.offers_picture());
    EXPECT_EQ(v.InterpreterChoices()[static_cast<size_t>(v.interpreter_index())],
              "SCCH-BASIC");
    EXPECT_EQ(v.CharsetChoices(), (Lines{"LLC2", "AC1", "ASCII"}));
    EXPECT_EQ(v.charset_index(), 0);
    ASSERT_EQ(v.shown_lines().size(), 4u);
    EXPECT_EQ(v.shown_lines()[3], "40 PRINT\"äöüßÄÖÜ§\"");
    v.SetInterpreterIndex(5);  // AC1-BASIC6: 9Eh is LPRINT there
    EXPECT_EQ(v.shown_lines()[0].substr(0, 9), "10 LPRINT");
    v.SetCharsetIndex(1);  // the AC1's set keeps ASCII on { | } ~
    EXPECT_EQ(v.shown_lines()[3], "40 LPRINT\"{|}~[\\]@\"");
    v.SetView(FileView::kText);  // the choice stays, the interpreter goes
    EXPECT_TRUE(v.offers_charset());
    EXPECT_FALSE(v.offers_interpreter());
  });
  EXPECT_TRUE(viewed);
  // A text of the machine in its characters.
  View(2, [&](ViewerDialog& v) {
    EXPECT_EQ(v.view(), FileView::kText);
    EXPECT_EQ(v.shown_lines(), (Lines{"Grüße aus dem LLC2"}));
  });
}

TEST_F(WindowViewsTest, ThePictureItsSizeAndInversion) {
  const HiresPicture grid = PictureOfPix(GridPix());
  View(1, [&](ViewerDialog& v) {
    EXPECT_EQ(v.view(), FileView::kPicture);
    EXPECT_TRUE(v.shown_lines().empty());
    EXPECT_EQ(v.picture(), grid);
    EXPECT_EQ(v.SizeChoices(), (Lines{"1:1", "einpassen"}));
    EXPECT_EQ(v.PictureScale(1100, 600), 1);  // 1:1
    v.SetSizeIndex(1);
    EXPECT_EQ(v.PictureScale(1100, 600), 2);  // fitted in whole steps
    EXPECT_EQ(v.PictureScale(600, 300), 1);
    v.SetInverted(true);
    EXPECT_EQ(v.picture(), Inverted(grid));
    v.SetView(FileView::kHex);
    EXPECT_FALSE(v.offers_picture());
    EXPECT_EQ(v.shown_lines().size(), 1024u);
  });
}

TEST_F(WindowViewsTest, SavedAsPngAndAsText) {
  // One file: through the save chooser.
  view_.chosen_files = {dir_ + "/gitter.png"};
  app_->SelectLines(Page::kDvhd, {1});
  app_->ContextAction(Page::kDvhd, ContextId::kSavePng);
  EXPECT_EQ(view_.chooser_titles, (Lines{kSavePngTitle}));
  const DecodedImage png = DecodePictureFile(ReadFile(dir_ + "/gitter.png"));
  ASSERT_EQ(png.error, PictureReadError::kOk);
  EXPECT_EQ(PictureOfImage(png.image, Dither::kThreshold), PictureOfPix(GridPix()));

  view_.chosen_files = {dir_ + "/prog.txt"};
  app_->SelectLines(Page::kDvhd, {0});
  app_->ContextAction(Page::kDvhd, ContextId::kSaveText);
  const std::vector<uint8_t> text = ReadFile(dir_ + "/prog.txt");
  const std::string nl = kPcLineEnd;
  EXPECT_TRUE(std::string(text.begin(), text.end())
                  .starts_with("10 PRINT\"\u25CB HALLO \u2501\"" + nl + "20 FOR"));

  // Several: into a chosen folder, a summary at the end.
  const std::string out = TempDir();
  view_.Clear();
  view_.chosen_folders = {out};
  app_->SelectLines(Page::kDvhd, {0, 1, 2});
  app_->ContextAction(Page::kDvhd, ContextId::kSavePng);
  for (const char* name : {"PROG.png", "GITTER.png", "BRIEF.png"}) {
    EXPECT_TRUE(FileExists(out + "/" + name)) << name;
  }
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_TRUE(view_.boxes[0].text.starts_with("3 Dateien gespeichert"))
      << view_.boxes[0].text;
  // Cancelled choosers write nothing.
  view_.Clear();
  app_->SelectLines(Page::kDvhd, {1});
  app_->ContextAction(Page::kDvhd, ContextId::kSaveText);
  EXPECT_TRUE(view_.boxes.empty());
}

TEST_F(WindowViewsTest, APictureFromThePcWithItsPreviewAndDithering) {
  // A grey of 40 %: dark by the threshold, dotted by Floyd-Steinberg.
  const std::string grey =
      Write("grau.png", GreyPng(256, 128, std::vector<uint8_t>(256 * 128, 102)));
  bool opened = false;
  view_.OnDialog<ImportDialog>([&](ImportDialog& d) {
    opened = true;
    view_.chosen_files = {grey};
    d.ChooseFile();
    const std::vector<FileFilter>& filters = view_.chooser_filters.back();
    EXPECT_EQ(filters.back().description, kPictureFilesFilter);
    EXPECT_EQ(filters.back().pattern, "*.png;*.bmp;*.gif");
    EXPECT_TRUE(d.add_enabled());
    EXPECT_EQ(d.name(), "GRAU");
    EXPECT_EQ(d.load_text(), "8000");
    EXPECT_EQ(d.type_index(), 4);
    ASSERT_TRUE(d.preview().has_value());
    EXPECT_EQ(*d.preview(), HiresPicture{});
    EXPECT_EQ(d.DitherChoices().size(), 3u);
    d.SetDitherIndex(2);
    ASSERT_TRUE(d.preview().has_value());
    int lit = 0;
    for (uint8_t b : d.preview()->bits) lit += std::popcount(b);
    EXPECT_NEAR(lit, 512 * 256 * 102 / 255, 600);
    EXPECT_EQ(d.data_length(), 16384u);
    d.Add();
  });
  app_->PressButton(Page::kDvhd, ButtonId::kAddFile);
  EXPECT_TRUE(opened);
  ASSERT_EQ(app_->ui().page(Page::kDvhd).lines.size(), 4u);
  EXPECT_EQ(app_->ui().page(Page::kDvhd).lines[3].substr(6, 21), "GRAU             8000");
}

// A CP/M text saved as text, through the CP/M list's context menu.
TEST(WindowViewsCpmTest, ACpmTextIsSavedAsText) {
  constexpr uint64_t kSize = 128000000;
  MediaStore store;
  MemoryDevice& m = store.Add("/m", kSize);
  const LogicalGeometry geometry{500, 16, 32};
  WriteDiskId(m, MachineType::kLlc2, 1031, geometry);
  FormatCpmDrives(m, geometry);
  RecordingView view;
  App app(view, store.Opener(), NoDrives);
  app.SetCommandLineMedia({"/m"});
  app.Start();
  app.PressButton(Page::kCpm, CpmDriveButton(kCpmDriveC));
  const std::string dir = TempDir();
  const std::string text = "EINS\r\nZWEI \xE4\r\n\x1A";
  ASSERT_TRUE(
      WriteFile(dir + "/NOTIZ.TXT", std::vector<uint8_t>(text.begin(), text.end())));
  view.answers = {Answer::kYes};
  app.DropFilesOnList(Page::kCpm, {dir + "/NOTIZ.TXT"});
  ASSERT_EQ(app.ui().page(Page::kCpm).lines.size(), 1u);
  view.Clear();
  view.chosen_files = {dir + "/notiz-ansicht.txt"};
  app.SelectLines(Page::kCpm, {0});
  app.ContextAction(Page::kCpm, ContextId::kSaveText);
  const std::vector<uint8_t> saved = ReadFile(dir + "/notiz-ansicht.txt");
  // The PC's characters for a CP/M file; the end mark ends the text.
  const std::string nl = kPcLineEnd;
  EXPECT_EQ(std::string(saved.begin(), saved.end()), "EINS" + nl + "ZWEI ä" + nl);
}

}  // namespace
}  // namespace sektorix::testing
