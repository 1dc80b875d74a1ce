// The real main window over the real App, driven by messages as a user
// would: the opening sequence fills the fields and the log, the menu states
// follow the medium, a DVHD file is added through the add dialog and
// extracted again, a CP/M drive is listed, a restore is refused with its
// "Fehler" box, long work shows its progress and keeps the window painted,
// and drops are taken as the Qt window takes them. Questions are answered
// through the scripted Questions, dialogs by messages from inside their
// modal loops.
#include "tests/windows/ui/bound_window.h"
// The common controls' header after windows.h.
#include <commctrl.h>

#include <algorithm>
#include <functional>

#include "app/window/dvhd_dialogs.h"
#include "app/window/image_commands.h"
#include "core/device/forwarding_device.h"
#include "core/util/text.h"
#include "tests/support/core/fixtures.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

using WideLines = std::vector<std::wstring>;

class WindowFlowsTest : public BoundWindowTest {
 protected:
  // A PC file of `size` patterned bytes in a fresh folder.
  std::string PcFile(const std::string& name, size_t size) {
    const std::string path = TempDir() + "\\" + name;
    EXPECT_TRUE(WriteFile(path, PatternBytes(size, 5)));
    return path;
  }
  // Adds `path` to the DVHD area as the add dialog's "&hinzufügen" does.
  void AddDvhdFile(const std::string& path) {
    ImportDialog add(*app_);
    add.SetPath(path);
    ASSERT_TRUE(add.Add());
    window_.UpdateAll();
  }
  static std::function<bool()> Find(const std::wstring& caption, HWND& dialog) {
    return [&dialog, caption] { return (dialog = FindDialog(caption)) != nullptr; };
  }
  static std::function<bool()> Gone(const std::wstring& caption) {
    return [caption] { return FindDialog(caption) == nullptr; };
  }
};

TEST_F(WindowFlowsTest, OpeningSequenceFillsFieldsLogAndStatusBar) {
  AddModule();
  Start();
  EXPECT_EQ(ComboTexts(window_.drives()),
            WideLines{L"llc2.img            Z:\\Module\\llc2.img"});
  EXPECT_EQ(Log(), (WideLines{L"G\u00fcltige Laufwerke (128MB-512MB): 1",
                              L"LW wurde automatisch ausgew\u00e4hlt",
                              L"Laufwerk erkannt", L"Geometrie erkannt", L"Daten ok."}));
  EXPECT_EQ(SendMessageW(window_.log(), LB_GETCURSEL, 0, 0), 4);
  EXPECT_EQ(Field(IDC_FIELD_TYPE), L"Imagedatei");
  EXPECT_EQ(Field(IDC_FIELD_CHS), L"500/16/32");
  EXPECT_EQ(Field(IDC_FIELD_CAPACITY), L"ca. 122 MB");
  EXPECT_EQ(Field(IDC_FIELD_KENNUNG), L"LLC2 D/RWT");
  EXPECT_EQ(Field(IDC_FIELD_START_TRACK), L"2");
  EXPECT_EQ(Field(IDC_FIELD_CPM_C), L"---");
  EXPECT_EQ(StatusText(window_.status_bar(), 0), L"Bereit");
  EXPECT_EQ(StatusText(window_.status_bar(), 1), L"DiskID-Sektor=1031");
  EXPECT_EQ(StatusText(window_.status_bar(), 2), L"akt. Sektor=1024");
  EXPECT_TRUE(questions_.asked.empty());
  ExpectWindowMirrorsUiState();
}

TEST_F(WindowFlowsTest, MenuStatesFollowTheMediumAndTheMachineType) {
  // No medium at all: nothing to rename, erase, back up or write back.
  Start({});
  for (int id : {IDM_RENAME_DISK, IDM_ERASE_DVHD, IDM_BACKUP_DVHD, IDM_BACKUP_FULL,
                 IDM_RESTORE_DVHD, IDM_RESTORE_FULL})
    EXPECT_TRUE(MenuGrayed(id)) << id;
  EXPECT_FALSE(MenuGrayed(IDM_OPEN_IMAGE));
  EXPECT_TRUE(MenuChecked(IDM_LLC2));
  EXPECT_FALSE(MenuChecked(IDM_AC1));
  ExpectWindowMirrorsUiState();

  // The machine type moves the checks and the picture.
  HWND picture = GetDlgItem(window_.hwnd(), IDC_PICTURE);
  const LRESULT llc2_picture = SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0);
  Menu(IDM_AC1);
  EXPECT_TRUE(MenuChecked(IDM_AC1));
  EXPECT_FALSE(MenuChecked(IDM_LLC2));
  EXPECT_NE(SendMessageW(picture, STM_GETIMAGE, IMAGE_BITMAP, 0), llc2_picture);
  ExpectWindowMirrorsUiState();
  Menu(IDM_LLC2);
  EXPECT_TRUE(MenuChecked(IDM_LLC2));

  // An image opened from the chooser: a recognized LLC2 module without
  // CP/M data.
  AddModule();
  questions_.paths = {std::string(kMediumPath)};
  Menu(IDM_OPEN_IMAGE);
  ASSERT_EQ(questions_.asked.size(), 1u);
  EXPECT_EQ(questions_.asked[0].kind, "open");
  EXPECT_EQ(ChooserPattern(questions_.asked[0].filters[0].pattern), L"*.img;*.raw;*.bin");
  EXPECT_EQ(Field(IDC_FIELD_KENNUNG), L"LLC2 D/RWT");
  for (int id : {IDM_RENAME_DISK, IDM_ERASE_DVHD, IDM_ERASE_ALL, IDM_CHECK,
                 IDM_BACKUP_FULL, IDM_RESTORE_DVHD, IDM_RESTORE_FULL})
    EXPECT_FALSE(MenuGrayed(id)) << id;
  for (int id : {IDM_ERASE_CPM, IDM_BACKUP_C, IDM_BACKUP_D, IDM_BACKUP_E})
    EXPECT_TRUE(MenuGrayed(id)) << id;
  ExpectWindowMirrorsUiState();
}

TEST_F(WindowFlowsTest, DvhdFileIsAddedThroughTheAddDialog) {
  AddModule();
  Start();
  const std::string file = PcFile("HALLO_1000_10FF_1000.BIN", 256);
  questions_.paths = {file};
  HWND add = nullptr;
  EXPECT_TRUE(RunModal(
      [&] { Button(Page::kDvhd, IDC_ADD_FILE); },
      {Find(L"Hinzuf\u00fcgen ...", add),
       [&] {
         // Nothing chosen yet: nothing to add.
         EXPECT_FALSE(IsWindowEnabled(GetDlgItem(add, IDC_ACTION)));
         Click(add, IDC_CHOOSE);
         return true;
       },
       [&] { return ItemText(add, IDC_PATH) == Wide(file); },
       [&] {
         EXPECT_EQ(ItemText(add, IDC_LOAD), L"1000");
         EXPECT_EQ(ItemText(add, IDC_END), L"10FF");
         EXPECT_EQ(ItemText(add, IDC_START), L"1000");
         EXPECT_EQ(ItemText(add, IDC_NAME), L"HALLO");
         EXPECT_EQ(SendDlgItemMessageW(add, IDC_ADD_TYPE, CB_GETCURSEL, 0, 0), 0);
         EXPECT_TRUE(IsWindowEnabled(GetDlgItem(add, IDC_ACTION)));
         Click(add, IDC_ACTION);
         return true;
       }}));
  EXPECT_EQ(FindDialog(L"Hinzuf\u00fcgen ..."), nullptr);
  ASSERT_EQ(questions_.asked.size(), 1u);
  EXPECT_EQ(questions_.asked[0].kind, "open");
  EXPECT_EQ(questions_.asked[0].filters[0].pattern, "*.bin");
  // The entry in the list, its data on the medium, the figures in the fields.
  const WideLines lines = Lines(Page::kDvhd);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0].substr(0, 37), L"001   HALLO            1000 10FF 1000");
  EXPECT_EQ(Field(IDC_FIELD_FILES), L"1");
  ExpectWindowMirrorsUiState();
}

TEST_F(WindowFlowsTest, DvhdFileIsExtractedThroughTheActionAndExtractDialogs) {
  AddModule();
  Start();
  AddDvhdFile(PcFile("HALLO_1000_10FF_1000.BIN", 256));
  const std::string folder = TempDir();
  questions_.paths = {folder};
  HWND action = nullptr;
  HWND extract = nullptr;
  EXPECT_TRUE(RunModal([&] { DoubleClick(Page::kDvhd, 0); },
                       {Find(L"Welche Aktion?", action),
                        [&] {
                          EXPECT_EQ(ItemText(action, IDC_NAME), L"HALLO           ");
                          EXPECT_TRUE(IsWindowEnabled(GetDlgItem(action, IDC_SET_MARK)));
                          EXPECT_FALSE(
                              IsWindowEnabled(GetDlgItem(action, IDC_REMOVE_MARK)));
                          Click(action, IDC_ACTION);
                          return true;
                        },
                        Find(L"Extrahieren ...", extract),
                        [&] {
                          EXPECT_EQ(ItemText(extract, IDC_LOAD), L"1000");
                          EXPECT_EQ(ItemText(extract, IDC_END), L"10FF");
                          EXPECT_EQ(ItemText(extract, IDC_EXPORT_TYPE), L"P");
                          EXPECT_EQ(ItemText(extract, IDC_NAME), L"HALLO");
                          Click(extract, IDC_CHOOSE);
                          return true;
                        },
                        [&] { return ItemText(extract, IDC_PATH) == Wide(folder); },
                        [&] {
                          Click(extract, IDC_ACTION);
                          return true;
                        },
                        Gone(L"Extrahieren ..."),
                        [&] {
                          // Extracting keeps the action dialog open.
                          EXPECT_NE(FindDialog(L"Welche Aktion?"), nullptr);
                          Click(action, IDC_CLOSE);
                          return true;
                        }}));
  EXPECT_EQ(FindDialog(L"Welche Aktion?"), nullptr);
  ASSERT_EQ(questions_.asked.size(), 3u);
  EXPECT_EQ(questions_.asked[0].kind, "folder");
  EXPECT_EQ(questions_.asked[1].caption, "Speichern?");
  EXPECT_EQ(questions_.asked[2].text, "Datei wurde erfolgreich extrahiert.");
  const std::string written = questions_.asked[1].text;
  EXPECT_EQ(FileNameOfPath(written), "HALLO_1000_10FF_1000.BIN");
  EXPECT_EQ(ReadFile(written), PatternBytes(256, 5));
  ExpectWindowMirrorsUiState();
}

TEST_F(WindowFlowsTest, CpmDriveIsListedByItsButton) {
  MemoryDevice& medium = AddModule();
  EmptyCpmDirectories(medium);
  PutCpmFile(medium, 0, {"HELLO   COM", 10, 16, 1});
  PutCpmFile(medium, 1, {"README  TXT", 2, 17, 2});
  Start();
  EXPECT_FALSE(MenuGrayed(IDM_BACKUP_C));
  EXPECT_EQ(Field(IDC_FIELD_CPM_C), L" 16 MB\t      8 kB\t  2");
  SwitchTab(Page::kCpm);
  EXPECT_TRUE(IsWindowVisible(window_.page(Page::kCpm)));
  EXPECT_EQ(Lines(Page::kCpm), WideLines{L"Zuerst ein Laufwerk ausw\u00e4hlen!"});
  EXPECT_FALSE(ButtonEnabled(Page::kCpm, IDC_ADD_FILE));

  Button(Page::kCpm, IDC_DRIVE_C);
  EXPECT_EQ(
      ItemText(window_.page(Page::kCpm), IDC_PAGE_HEADER),
      L"Nr.   Filename Typ   Gr\u00f6\u00dfe            Lage           Records a 128 "
      L"Byte");
  const std::wstring gap(11, L' ');
  EXPECT_EQ(Lines(Page::kCpm),
            (WideLines{L"001   HELLO   .COM    1280" + gap + L" ab Block  16 :  10",
                       L"002   README  .TXT     256" + gap + L" ab Block  17 :   2"}));
  EXPECT_EQ(SendDlgItemMessageW(window_.page(Page::kCpm), IDC_DRIVE_C, BM_GETCHECK, 0, 0),
            BST_CHECKED);
  EXPECT_TRUE(ButtonEnabled(Page::kCpm, IDC_ADD_FILE));
  EXPECT_EQ(StatusText(window_.status_bar(), 3),
            L"Laufwerk w\u00e4hlen oder Doppelklick auf Eintrag f\u00fcr Aktionen...");
  ExpectWindowMirrorsUiState();
}

TEST_F(WindowFlowsTest, RefusedRestoreShowsItsFehlerBoxAndWritesNothing) {
  MemoryDevice& medium = AddModule();
  questions_.system = &system_questions_;
  Start();
  const std::vector<uint8_t> before = medium.data();

  // A drive C: image onto the DVHD area.
  const std::string image = TempDir() + "\\c.LCI";
  ASSERT_TRUE(WriteSparseFile(image, 16 * testing::kMiB, 16 * testing::kMiB - 5,
                              {'R', 'W', 'T', ' ', 'C'}));
  questions_.paths = {image};
  HWND box = nullptr;
  EXPECT_TRUE(RunModal(
      [&] { Menu(IDM_RESTORE_DVHD); },
      {Find(L"Fehler", box), [&] {
         const std::wstring text = ItemText(box, 0xFFFF);
         EXPECT_NE(text.find(L"Ein CP/M-Image kann nicht in den DVHD-Bereich geschrieben "
                             L"werden."),
                   std::wstring::npos)
             << Utf8(text);
         EXPECT_NE(text.find(L"R\u00fcckschreiben nicht m\u00f6glich"),
                   std::wstring::npos);
         EXPECT_EQ(GetWindow(box, GW_OWNER), window_.hwnd());
         EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
         EXPECT_EQ(GetDlgItem(box, IDYES), nullptr);
         PostMessageW(box, WM_COMMAND, IDOK, 0);
         return true;
       }}));
  ASSERT_EQ(questions_.asked.size(), 2u);
  EXPECT_EQ(questions_.asked[1].box.icon, Icon::kStop);
  EXPECT_TRUE(medium.data() == before);
  const WideLines log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), L"Image passt nicht"), log.end());
}

// Looks at the window while the medium is read: the progress bar over
// status part 3 and its position; at each new position the lists were
// painted since the one before (where they are made invalid again).
class WatchingDevice : public ForwardingDevice {
 public:
  struct Seen {
    std::vector<int> positions;
    int unpainted = 0;  // positions at which a list still waited for paint
  };
  WatchingDevice(std::unique_ptr<SectorDevice> inner, MainWindow& window, Seen& seen)
      : ForwardingDevice(std::move(inner)), window_(window), seen_(seen) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    if (HWND bar = window_.progress_bar()) {
      const int at = static_cast<int>(SendMessageW(bar, PBM_GETPOS, 0, 0));
      if (seen_.positions.empty() || seen_.positions.back() != at) {
        const HWND lists[] = {window_.log(), window_.page_list(Page::kDvhd)};
        if (!seen_.positions.empty()) {
          for (HWND list : lists)
            if (GetUpdateRect(list, nullptr, FALSE)) ++seen_.unpainted;
        }
        seen_.positions.push_back(at);
        for (HWND list : lists) InvalidateRect(list, nullptr, TRUE);
      }
    }
    return inner().Read(offset, buffer, length);
  }

 private:
  MainWindow& window_;
  Seen& seen_;
};

TEST_F(WindowFlowsTest, BackupShowsItsProgressAndKeepsTheWindowPainted) {
  MemoryDevice& medium = AddModule();
  EmptyCpmDirectories(medium);
  PutCpmFile(medium, 0, {"HELLO   COM", 10, 16, 1});
  WatchingDevice::Seen seen;
  store_.wrap =
      [&](std::unique_ptr<SectorDevice> inner) -> std::unique_ptr<SectorDevice> {
    return std::make_unique<WatchingDevice>(std::move(inner), window_, seen);
  };
  Start();
  const std::string image = TempDir() + "\\C.LCI";
  questions_.paths = {image};
  questions_.answers = {Answer::kYes};  // "sichern?"
  Menu(IDM_BACKUP_C);
  // 16 MB, one step a megabyte, and again for the verification.
  ASSERT_GE(seen.positions.size(), 16u);
  EXPECT_EQ(*std::max_element(seen.positions.begin(), seen.positions.end()), 15);
  EXPECT_EQ(seen.unpainted, 0);
  EXPECT_EQ(window_.progress_bar(), nullptr);  // gone when the work is done
  EXPECT_EQ(StatusText(window_.status_bar(), 0), L"Bereit");
  EXPECT_EQ(FileSize(image), 16 * testing::kMiB);
  ExpectWindowMirrorsUiState();
}

// Paths longer than MAX_PATH, as the choosers return them, are taken: a
// backup is written under one and written back from it.
TEST_F(WindowFlowsTest, LongPathsFromTheChoosersAreTaken) {
  MemoryDevice& medium = AddModule();
  EmptyCpmDirectories(medium);
  PutCpmFile(medium, 0, {"HELLO   COM", 10, 16, 1});
  Start();
  std::string folder = TempDir();
  std::replace(folder.begin(), folder.end(), '/', '\\');
  for (size_t at = folder.find("\\\\"); at != std::string::npos; at = folder.find("\\\\"))
    folder.erase(at, 1);
  while (folder.size() < 250) {
    folder += "\\" + std::string(40, 'x');
    ASSERT_TRUE(CreateDirectoryW((L"\\\\?\\" + Wide(folder)).c_str(), nullptr));
  }
  const std::string image = folder + "\\SICHERUNG_MIT_LANGEM_NAMEN.LCI";
  ASSERT_GT(image.size(), 269u);
  questions_.paths = {image};
  questions_.answers = {Answer::kYes};  // "sichern?"
  Menu(IDM_BACKUP_C);
  EXPECT_EQ(FileSize(image), 16 * testing::kMiB);
  // Written back from there: its question names the file, nothing fails.
  questions_.asked.clear();
  questions_.paths = {image};
  questions_.answers = {Answer::kYes};
  Menu(IDM_RESTORE_C);
  ASSERT_GE(questions_.asked.size(), 2u);
  EXPECT_EQ(questions_.asked[1].text.rfind(image, 0), 0u) << questions_.asked[1].text;
  EXPECT_EQ(app_->images().outcome(), ImageCommands::Outcome::kDone);
  ExpectWindowMirrorsUiState();
}

TEST_F(WindowFlowsTest, DropsAreTakenAsTheQtWindowTakesThem) {
  AddModule();
  Start();
  const std::string file = PcFile("HALLO_1000_10FF_1000.BIN", 256);
  const std::string other = PcFile("ZWEI.BIN", 16);
  // One regular file onto the DVHD list: the add dialog with that file.
  HWND add = nullptr;
  bool shown = false;
  EXPECT_TRUE(RunModal(
      [&] {
        Drop(window_.page_list(Page::kDvhd), {Wide(file)});
        PumpUntil([&] { return shown; }, 10000);
      },
      {Find(L"Hinzuf\u00fcgen ...", add), [&] {
         EXPECT_EQ(ItemText(add, IDC_PATH), Wide(file));
         EXPECT_EQ(ItemText(add, IDC_LOAD), L"1000");
         Click(add, IDC_CLOSE);
         shown = true;
         return true;
       }}));
  EXPECT_TRUE(Lines(Page::kDvhd).empty() ||
              Lines(Page::kDvhd)[0].find(L"HALLO") == std::wstring::npos);

  // A folder, a file beside a folder, a file onto the CP/M list before a
  // drive is chosen (its add button is off), a file that is no image, and
  // two files, onto the window: none is taken. (Several files onto a list
  // are added in turn: tests/windows/app_ui/batch_test.cc.)
  const std::string folder = TempDir();
  const struct {
    HWND target;
    std::vector<std::wstring> paths;
  } refused[] = {
      {window_.page_list(Page::kDvhd), {Wide(folder)}},
      {window_.page_list(Page::kDvhd), {Wide(file), Wide(folder)}},
      {window_.page_list(Page::kCpm), {Wide(file)}},
      {window_.hwnd(), {Wide(file)}},
      {window_.hwnd(), {Wide(other), Wide(other)}},
  };
  for (const auto& drop : refused) {
    EXPECT_FALSE(OpensADialog([&] { Drop(drop.target, drop.paths); }))
        << Utf8(drop.paths[0]);
  }
  EXPECT_TRUE(questions_.asked.empty());

  // An image onto the window: its restore, which asks about that file.
  const std::string image = TempDir() + "\\c.LCI";
  ASSERT_TRUE(WriteSparseFile(image, 16 * testing::kMiB, 16 * testing::kMiB - 5,
                              {'R', 'W', 'T', ' ', 'C'}));
  Drop(window_.hwnd(), {Wide(image)});
  EXPECT_TRUE(PumpUntil([&] { return !questions_.asked.empty(); }, 5000));
  if (!questions_.asked.empty()) {
    EXPECT_EQ(questions_.asked[0].kind, "box");
    EXPECT_EQ(questions_.asked[0].text.rfind(image, 0), 0u) << questions_.asked[0].text;
  }
}

TEST_F(WindowFlowsTest, DraggedFileLinesAreWrittenAndOtherLinesNot) {
  AddModule();
  Start();
  AddDvhdFile(PcFile("HALLO_1000_10FF_1000.BIN", 256));
  const std::string folder = TempDir();
  const std::string written = app_->DragOutLine(Page::kDvhd, 0, folder);
  EXPECT_EQ(FileNameOfPath(written), "HALLO_1000_10FF_1000.BIN");
  EXPECT_EQ(ReadFile(written), PatternBytes(256, 5));
  EXPECT_EQ(app_->DragOutLine(Page::kDvhd, 7, folder), "");  // no such line
  // A sector dump's lines carry no file.
  Button(Page::kDvhd, IDC_SECTOR_INFO);
  ASSERT_FALSE(Lines(Page::kDvhd).empty());
  EXPECT_EQ(app_->DragOutLine(Page::kDvhd, 0, TempDir()), "");
}

}  // namespace
}  // namespace sektorix::win::test
