// Several lines at once in the window: the selection and its context menu,
// the marks and extractions of several files, drops of several PC files with
// "Alle übernehmen" and their summary, drags of several lines, and the
// viewer's view choice, driven as a user would through a recording view.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "app/texts/batch_texts.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/window/app.h"
#include "app/window/batch_dialogs.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/cpm/cpm_drive.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

using Lines = std::vector<std::string>;

std::set<std::string> FilesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(FsPath(folder))) {
    names.insert(Utf8Path(entry.path().filename()));
  }
  return names;
}

// The enabled items of a context menu, by id.
std::vector<ContextId> Enabled(const std::vector<ContextItem>& items) {
  std::vector<ContextId> ids;
  for (const ContextItem& item : items) {
    if (item.enabled) ids.push_back(item.id);
  }
  return ids;
}

class WindowBatchTest : public ::testing::Test {
 protected:
  // A standard 8 MiB LLC2 medium (empty DVHD area, no CP/M area) opened.
  App& Start() {
    InitializeStandard(store_.Add("/m", 8 * kMiB), MachineType::kLlc2);
    app_ = std::make_unique<App>(view_, store_.Opener(), NoDrives);
    app_->SetCommandLineMedia({"/m"});
    app_->Start();
    view_.Clear();
    return *app_;
  }
  std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
  }
  // Drops the files, taking each add dialog's proposal as it stands.
  void DropAll(const std::vector<std::string>& paths) {
    view_.OnDialog<ImportDialog>([](ImportDialog& d) { d.Add(); });
    app_->DropFilesOnList(Page::kDvhd, paths);
    view_.on_dialog = nullptr;
    view_.Clear();
  }
  const Lines& list() const { return app_->ui().page(Page::kDvhd).lines; }
  std::vector<uint8_t>& bytes() { return store_.at("/m").data(); }

  MediaStore store_;
  RecordingView view_;
  std::unique_ptr<App> app_;
  std::string dir_ = TempDir();
};

// Three files: A (P at 1000h), B (P at 2000h), BILD (a 32-block picture at
// 8000h).
class WithThreeFiles : public WindowBatchTest {
 protected:
  void SetUp() override {
    Start();
    DropAll({Write("A_1000_10FF_1000.BIN", PatternBytes(256, 1)),
             Write("B_2000_20FF_2000.BIN", PatternBytes(256, 2)),
             Write("BILD.PIX", PatternBytes(16384, 3))});
    ASSERT_EQ(list().size(), 3u);
  }
};

TEST_F(WithThreeFiles, TheContextMenuOffersWhatFitsTheSelection) {
  // B carries the mark.
  app_->SelectLines(Page::kDvhd, {1});
  view_.answers = {Answer::kYes};
  app_->ContextAction(Page::kDvhd, ContextId::kMark);
  ASSERT_EQ(list()[1].substr(4, 1), "*") << list()[1];
  EXPECT_TRUE(app_->ui().page(Page::kDvhd).selection.empty());  // listed anew

  using C = ContextId;
  const struct {
    std::vector<int> selected;
    std::vector<ContextId> enabled;
  } cases[] = {
      {{0},
       {C::kView, C::kExtract, C::kSavePng, C::kSaveText, C::kMark, C::kRename,
        C::kExtractAll}},
      {{1},
       {C::kView, C::kExtract, C::kSavePng, C::kSaveText, C::kUnmark, C::kRename,
        C::kExtractAll}},
      {{0, 1},
       {C::kExtract, C::kSavePng, C::kSaveText, C::kMark, C::kUnmark, C::kExtractAll}},
      {{2, 0}, {C::kExtract, C::kSavePng, C::kSaveText, C::kMark, C::kExtractAll}},
      {{0, 7, -1},
       {C::kView, C::kExtract, C::kSavePng, C::kSaveText, C::kMark, C::kRename,
        C::kExtractAll}},
  };
  for (const auto& c : cases) {
    app_->SelectLines(Page::kDvhd, c.selected);
    EXPECT_EQ(Enabled(app_->ContextMenu(Page::kDvhd)), c.enabled)
        << ::testing::PrintToString(c.selected);
  }
  const std::vector<ContextItem> items = app_->ContextMenu(Page::kDvhd);
  ASSERT_EQ(items.size(), 8u);
  EXPECT_EQ(items[1].text, "Extrahieren...");
  EXPECT_EQ(items[2].text, "Als PNG speichern...");
  EXPECT_EQ(items[3].text, "Als Text speichern...");
  EXPECT_EQ(items[4].text, "Löschen (Markierung setzen)");

  // An empty list offers nothing; a disabled item does nothing.
  view_.Clear();
  app_->ClearList(Page::kDvhd);
  EXPECT_TRUE(Enabled(app_->ContextMenu(Page::kDvhd)).empty());
  const std::vector<uint8_t> before = bytes();
  app_->ContextAction(Page::kDvhd, ContextId::kExtractAll);
  EXPECT_TRUE(view_.boxes.empty());
  EXPECT_EQ(bytes(), before);
}

TEST_F(WithThreeFiles, MarksOfSeveralFilesAskOnceAndEndWithASummary) {
  const std::vector<uint8_t> before = bytes();
  app_->SelectLines(Page::kDvhd, {0, 2});
  view_.answers = {Answer::kNo};
  app_->ContextAction(Page::kDvhd, ContextId::kMark);
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_EQ(view_.boxes[0].caption, "Löschmarkierung setzen?");
  EXPECT_EQ(view_.boxes[0].text, "Für 2 Dateien die Löschmarkierung setzen?");
  EXPECT_EQ(bytes(), before);

  view_.Clear();
  app_->SelectLines(Page::kDvhd, {0, 2});
  view_.answers = {Answer::kYes};
  app_->ContextAction(Page::kDvhd, ContextId::kMark);
  ASSERT_EQ(view_.boxes.size(), 2u);  // the question and the summary
  EXPECT_EQ(view_.boxes[1].caption, "Löschmarkierung");
  EXPECT_TRUE(view_.boxes[1].text.starts_with("2 Dateien mit Löschmarkierung versehen"))
      << view_.boxes[1].text;
  EXPECT_EQ(list()[0].substr(4, 1), "*");
  EXPECT_EQ(list()[1].substr(4, 1), " ");
  EXPECT_EQ(list()[2].substr(4, 1), "*");
  EXPECT_EQ(app_->ui().FieldText(Field::kDeleted), "2");

  // "Wiederherstellen" over all three takes the two marked ones.
  view_.Clear();
  app_->SelectLines(Page::kDvhd, {0, 1, 2});
  view_.answers = {Answer::kYes};
  app_->ContextAction(Page::kDvhd, ContextId::kUnmark);
  EXPECT_EQ(view_.boxes[0].text, "Für 2 Dateien die Löschmarkierung entfernen?");
  EXPECT_EQ(bytes(), before);
}

TEST_F(WithThreeFiles, ExtractAllWritesEachFileAsProposedIntoTheFolder) {
  const std::string out = TempDir();
  int opened = 0;
  view_.OnDialog<BatchExportDialog>([&](BatchExportDialog& d) {
    ++opened;
    EXPECT_EQ(d.prompt(), "3 Dateien extrahieren nach:");
    EXPECT_EQ(d.FormatChoices().front(), "wie vorgeschlagen");
    EXPECT_EQ(d.format(), std::nullopt);
    d.SetFolder("");
    d.Extract();  // no folder: the box, the dialog stays open
    EXPECT_FALSE(d.closed());
    d.SetFolder(out);
    d.Extract();
  });
  app_->ContextAction(Page::kDvhd, ContextId::kExtractAll);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(FilesIn(out), (std::set<std::string>{"A_1000_10FF_1000.BIN",
                                                 "B_2000_20FF_2000.BIN", "BILD.PIX"}));
  EXPECT_EQ(ReadFile(out + "/A_1000_10FF_1000.BIN"), PatternBytes(256, 1));
  EXPECT_EQ(ReadFile(out + "/BILD.PIX"), PatternBytes(16384, 3));
  // The missing folder's box, then only the summary: no box per file.
  ASSERT_EQ(view_.boxes.size(), 2u);
  EXPECT_EQ(view_.boxes[0].text, kNoFolder);
  EXPECT_EQ(view_.boxes[1].caption, "Extrahieren ...");
  EXPECT_TRUE(view_.boxes[1].text.starts_with("3 Dateien extrahiert\r\n\r\n"))
      << view_.boxes[1].text;

  // Two selected lines in one format; a name written before is asked for.
  const std::string bin = TempDir();
  WriteFile(bin + "/BILD_8000_BFFF_0000.BIN", std::string("old"));
  view_.Clear();
  view_.OnDialog<BatchExportDialog>([&](BatchExportDialog& d) {
    d.SetFormatIndex(1);  // BIN
    d.SetFolder(bin);
    d.Extract();
  });
  view_.answers = {Answer::kNo};  // keep the old file
  app_->SelectLines(Page::kDvhd, {0, 2});
  app_->ContextAction(Page::kDvhd, ContextId::kExtract);
  EXPECT_EQ(FilesIn(bin),
            (std::set<std::string>{"A_1000_10FF_1000.BIN", "BILD_8000_BFFF_0000.BIN"}));
  EXPECT_EQ(ReadFile(bin + "/BILD_8000_BFFF_0000.BIN"),
            std::vector<uint8_t>({'o', 'l', 'd'}));
  EXPECT_EQ(view_.boxes.back().icon, Icon::kExclamation);
  EXPECT_TRUE(view_.boxes.back().text.starts_with("1 Datei extrahiert, 1 übersprungen"))
      << view_.boxes.back().text;
}

TEST_F(WithThreeFiles, SeveralLinesDraggedOutAreAllWritten) {
  const std::string out = TempDir();
  const std::vector<std::string> written =
      app_->DragOutLines(Page::kDvhd, {0, 1, 9}, out);
  EXPECT_EQ(written.size(), 2u);
  EXPECT_EQ(FilesIn(out),
            (std::set<std::string>{"A_1000_10FF_1000.BIN", "B_2000_20FF_2000.BIN"}));

  // A second "a" at the same addresses would replace the first one's file.
  DropAll({Write("a_1000_10FF_1000.BIN", PatternBytes(256, 9))});
  ASSERT_EQ(list().size(), 4u);
  const std::string again = TempDir();
  EXPECT_EQ(app_->DragOutLines(Page::kDvhd, {0, 3}, again).size(), 1u);
  EXPECT_EQ(FilesIn(again), (std::set<std::string>{"A_1000_10FF_1000.BIN"}));
  EXPECT_EQ(ReadFile(again + "/A_1000_10FF_1000.BIN"), PatternBytes(256, 1));
  EXPECT_EQ(app_->ui().log.back(),
            "a_1000_10FF_1000.BIN: " + std::string(kAlreadyWrittenInBatch));
}

TEST_F(WindowBatchTest, ADropOfSeveralFilesAddsThemWithAcceptAllAndASummary) {
  Start();
  const std::vector<std::string> paths = {
      Write("A_1000_10FF_1000.BIN", PatternBytes(256, 1)),
      Write("X.HEX", PatternBytes(64, 2)),  // refused by the analysis
      Write("C_2000_20FF_2000.BIN", PatternBytes(256, 3)),
      Write("D.BIN", PatternBytes(256, 4)),  // no name, no addresses: a notice
  };
  std::vector<std::string> positions;
  view_.OnDialog<ImportDialog>([&](ImportDialog& d) {
    positions.push_back(d.batch_position());
    if (d.path() == paths[0]) {
      d.AcceptAll();
    } else {
      d.SetName("D");
      d.SetLoadText("3000");
      d.SetEndText("30FF");
      d.SetStartText("3000");
      d.Add();
    }
  });
  app_->DropFilesOnList(Page::kDvhd, paths);
  // The refused file and C reach no dialog; D does, after its notice.
  EXPECT_EQ(positions, (Lines{"Datei 1 von 4", "Datei 4 von 4"}));
  ASSERT_EQ(list().size(), 3u);
  EXPECT_EQ(list()[0].substr(6, 2), "A ");
  EXPECT_EQ(list()[1].substr(6, 2), "C ");
  EXPECT_EQ(list()[2].substr(6, 21), "D                3000");

  ASSERT_EQ(view_.boxes.size(), 3u);
  EXPECT_EQ(view_.boxes[0].text, kHexNotAddable);
  EXPECT_EQ(view_.boxes[1].caption, kAddressesIncompleteCaption);
  const MessageBox& summary = view_.boxes[2];
  EXPECT_EQ(summary.caption, "Hinzufügen ...");
  EXPECT_EQ(summary.icon, Icon::kExclamation);
  EXPECT_EQ(summary.text, std::string("3 Dateien hinzugefügt, 1 übersprungen\r\n") +
                              "\r\nX.HEX: übersprungen: " + kHexNotAddable +
                              "\r\nA_1000_10FF_1000.BIN: hinzugefügt" +
                              "\r\nC_2000_20FF_2000.BIN: hinzugefügt" +
                              "\r\nD.BIN: hinzugefügt");

  // One file dropped: the add dialog as before, without the batch's parts.
  view_.Clear();
  bool single = false;
  view_.OnDialog<ImportDialog>([&](ImportDialog& d) {
    single = !d.in_batch() && d.path() == paths[0];
    d.Close();
  });
  app_->DropFilesOnList(Page::kDvhd, {paths[0]});
  EXPECT_TRUE(single);
  EXPECT_TRUE(view_.boxes.empty());
}

TEST_F(WithThreeFiles, TheViewerOpensInTheViewOfferedFirstAndSwitches) {
  // A program at 1000h: JP 1000h, then NOP.
  std::vector<uint8_t> code(256, 0);
  code[0] = 0xC3;
  code[1] = 0x00;
  code[2] = 0x10;
  DropAll({Write("PROG_1000_10FF_1000.BIN", code)});
  const int prog = static_cast<int>(list().size()) - 1;

  std::vector<FileView> first;
  Lines z80, text, hex;
  view_.OnDialog<ViewerDialog>([&](ViewerDialog& v) {
    first.push_back(v.view());
    EXPECT_TRUE(v.offers_views());
    EXPECT_EQ(v.ViewChoices(), (Lines{"Hex", "Z80-Code", "Text", "BASIC", "Bild"}));
    v.SetView(FileView::kZ80);
    z80 = v.shown_lines();
    EXPECT_EQ(v.header(), "");
    v.SetViewIndex(2);
    text = v.shown_lines();
    v.SetView(FileView::kHex);
    hex = v.shown_lines();
    EXPECT_EQ(v.header(), ViewerDialog::kHeader);
  });
  app_->SelectLines(Page::kDvhd, {prog});
  app_->ContextAction(Page::kDvhd, ContextId::kView);
  ASSERT_EQ(z80.size(), 254u);  // JP, then 253 NOPs
  EXPECT_EQ(z80[0], "1000  C3 00 10     JP   1000h");
  EXPECT_EQ(z80[1], "1003  00           NOP");
  ASSERT_FALSE(text.empty());
  // In the LLC2's characters C3h and 10h have none, 00h is a blank.
  EXPECT_TRUE(text[0].starts_with("\xC2\xB7 \xC2\xB7")) << text[0];
  ASSERT_EQ(hex.size(), 32u);  // the whole block
  EXPECT_TRUE(hex[0].starts_with("1000:  C3 00 10 00")) << hex[0];

  // "&DUMP zeigen" of the action dialog keeps showing the hex dump first.
  view_.on_dialog = [&](DialogModel& m) {
    if (auto* a = dynamic_cast<DvhdActionDialog*>(&m)) a->ShowDump();
    if (auto* v = dynamic_cast<ViewerDialog*>(&m)) first.push_back(v->view());
  };
  app_->DoubleClickLine(Page::kDvhd, prog);
  EXPECT_EQ(first, (std::vector<FileView>{FileView::kZ80, FileView::kHex}));
}

// --- CP/M --------------------------------------------------------------------

class CpmBatchTest : public WindowBatchTest {
 protected:
  // A 122 MiB medium whose CP/M drives are empty; drive C: chosen.
  void SetUp() override {
    constexpr uint64_t kSize = 128000000;
    MemoryDevice& m = store_.Add("/m", kSize);
    const LogicalGeometry geometry{500, 16, 32};
    WriteDiskId(m, MachineType::kLlc2, 1031, geometry);
    FormatCpmDrives(m, geometry);
    app_ = std::make_unique<App>(view_, store_.Opener(), NoDrives);
    app_->SetCommandLineMedia({"/m"});
    app_->Start();
    app_->PressButton(Page::kCpm, CpmDriveButton(kCpmDriveC));
    view_.Clear();
  }
  const Lines& cpm_list() const { return app_->ui().page(Page::kCpm).lines; }
};

TEST_F(CpmBatchTest, ADropOffersAcceptAllAtTheFirstQuestion) {
  const std::string text = "HALLO\r\nWELT\r\n\x1A";  // 1Ah ends a CP/M text
  const std::vector<std::string> paths = {
      Write("ONE.COM", PatternBytes(300, 1)),
      Write("TOOLONGNAME.TXT", PatternBytes(10, 2)),  // needs the name dialog
      Write("TWO.TXT", std::vector<uint8_t>(text.begin(), text.end())),
      Write("THREE.DAT", PatternBytes(1000, 3)),
  };
  int name_dialogs = 0;
  view_.OnDialog<CpmNameDialog>([&](CpmNameDialog& d) {
    ++name_dialogs;
    d.Close();  // cancelled: that file is left out
  });
  view_.answers = {Answer::kOk};  // "Alle übernehmen" at ONE.COM's question
  app_->DropFilesOnList(Page::kCpm, paths);
  EXPECT_EQ(view_.all_texts, (Lines{"Alle übernehmen"}));
  EXPECT_EQ(name_dialogs, 1);
  ASSERT_EQ(view_.boxes.size(), 2u);  // ONE.COM's question and the summary
  EXPECT_TRUE(view_.boxes[0].text.ends_with("ablegen auf Laufwerk C:?"));
  EXPECT_TRUE(
      view_.boxes[1].text.starts_with("3 Dateien hinzugefügt, 1 übersprungen\r\n"
                                      "\r\nTOOLONGNAME.TXT: übersprungen"))
      << view_.boxes[1].text;
  ASSERT_EQ(cpm_list().size(), 3u);

  // "Anzeigen" of a text file shows its lines first.
  int two = -1;
  for (size_t i = 0; i < cpm_list().size(); ++i) {
    if (cpm_list()[i].substr(6, 12) == "TWO     .TXT") two = static_cast<int>(i);
  }
  ASSERT_GE(two, 0);
  Lines shown;
  view_.OnDialog<ViewerDialog>([&](ViewerDialog& v) {
    EXPECT_EQ(v.view(), FileView::kText);
    shown = v.shown_lines();
  });
  app_->SelectLines(Page::kCpm, {two});
  app_->ContextAction(Page::kCpm, ContextId::kView);
  EXPECT_EQ(shown, (Lines{"HALLO", "WELT"}));

  // "Alle extrahieren..." into a chosen folder, each file as it is.
  const std::string out = TempDir();
  view_.Clear();
  view_.chosen_folders = {out};
  app_->ContextAction(Page::kCpm, ContextId::kExtractAll);
  EXPECT_EQ(FilesIn(out), (std::set<std::string>{"ONE.COM", "TWO.TXT", "THREE.DAT"}));
  EXPECT_EQ(ReadFile(out + "/TWO.TXT").size(), 128u);  // one record
  ASSERT_EQ(view_.boxes.size(), 1u);
  EXPECT_TRUE(view_.boxes[0].text.starts_with("3 Dateien gespeichert"))
      << view_.boxes[0].text;
}

}  // namespace
}  // namespace sektorix::testing
