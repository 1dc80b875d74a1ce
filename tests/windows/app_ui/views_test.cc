// The viewer's picture, BASIC and character-set views and the add dialog's
// preview in the bound window, driven by messages: the picture stands,
// drawn through its DIB section pixel for pixel, where the list stood, the
// choices beside the view choice follow the view, and the interpreter
// changes the listing. The disabled ViewsShotTest photographs them for
// win/tools/shots (SEKTORIX_SHOT_PHOTO: a photo for the add dialog).
#include <cstdlib>

#include "app/window/dvhd_dialogs.h"
#include "core/util/text.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/view_fixtures.h"
#include "tests/windows/ui/bound_window.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

class ViewsTest : public BoundWindowTest {
 protected:
  std::string PcFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "\\" + name;
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
  }
  // The fixture program (type B), the grid picture (H) and a text in the
  // LLC2's characters (T) in the DVHD area, in this order.
  void StartWithViews() {
    AddModule();
    Start();
    const std::vector<uint8_t> program = BasicProgram(FixtureBasicLines());
    const std::string text =
        "Gr}~e aus dem LLC2: [rger mit \\l und ]bung.\r\n"
        "@ 1 Die Zeichen [ \\ ] { | } ~ sind hier Umlaute.\r\n";
    const struct {
      std::string file;
      std::vector<uint8_t> bytes;
      int type;
    } files[] = {
        {"PROG_60F7_" + FormatHex(static_cast<uint32_t>(0x60F7 + program.size() - 1), 4) +
             "_0000.BIN",
         program, 1},
        {"GITTER.PIX", GridPix(), 4},
        {"BRIEF_0000_" + FormatHex(static_cast<uint32_t>(text.size() - 1), 4) +
             "_0000.BIN",
         std::vector<uint8_t>(text.begin(), text.end()), 2}};
    for (const auto& f : files) {
      ImportDialog add(*app_);
      add.SetPath(PcFile(f.file, f.bytes));
      add.SetTypeIndex(f.type);
      ASSERT_TRUE(add.Add()) << f.file;
    }
    window_.UpdateAll();
  }
  // The visible viewer dialog, if one is open.
  static HWND Viewer() {
    struct Search {
      HWND found;
    } search{nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
          if (IsWindowVisible(window) && ClassName(window) == L"#32770" &&
              GetDlgItem(window, IDC_VIEWER_PICTURE) != nullptr) {
            reinterpret_cast<Search*>(data)->found = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
  }
  // The viewer of DVHD line `line` (the list's "Anzeigen"), `act` inside it.
  void View(int line, const std::function<void(HWND)>& act) {
    app_->SelectLines(Page::kDvhd, {line});
    HWND dialog = nullptr;
    EXPECT_TRUE(RunModal(
        [&] {
          SendMessageW(window_.page_list(Page::kDvhd), WM_COMMAND,
                       MAKEWPARAM(static_cast<int>(ContextId::kView), 0), 0);
        },
        {[&] { return (dialog = Viewer()) != nullptr; },
         [&] {
           Pump(100);
           act(dialog);
           Click(dialog, IDC_CLOSE);
           return true;
         }}));
  }
  static bool Visible(HWND dialog, int id) {
    return IsWindowVisible(GetDlgItem(dialog, id)) != 0;
  }
  // A pixel of the picture as its canvas shows it (centred in the canvas).
  static COLORREF PicturePixel(HWND dialog, int x, int y) {
    HWND canvas = GetDlgItem(dialog, IDC_VIEWER_PICTURE);
    UpdateWindow(canvas);
    RECT r;
    GetClientRect(canvas, &r);
    HDC dc = GetDC(canvas);
    const COLORREF c = GetPixel(dc, (r.right - 512) / 2 + x, (r.bottom - 256) / 2 + y);
    ReleaseDC(canvas, dc);
    return c;
  }

  std::string dir_ = TempDir();
};

TEST_F(ViewsTest, ThePictureIsDrawnWhereTheListStood) {
  StartWithViews();
  View(1, [&](HWND d) {
    EXPECT_EQ(
        ComboTexts(GetDlgItem(d, IDC_VIEW_CHOICE)),
        (std::vector<std::wstring>{L"Hex", L"Z80-Code", L"Text", L"BASIC", L"Bild"}));
    EXPECT_EQ(ItemText(d, IDC_VIEW_CHOICE), L"Bild");
    EXPECT_TRUE(Visible(d, IDC_VIEWER_PICTURE));
    EXPECT_FALSE(Visible(d, IDC_VIEWER_LIST));
    EXPECT_TRUE(Visible(d, IDC_SIZE_CHOICE) && Visible(d, IDC_INVERTED));
    EXPECT_FALSE(Visible(d, IDC_CHARSET_CHOICE) || Visible(d, IDC_INTERPRETER_CHOICE));
    // Every eighth line and column lit, nothing between.
    EXPECT_EQ(PicturePixel(d, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(PicturePixel(d, 8, 3), RGB(255, 255, 255));
    EXPECT_EQ(PicturePixel(d, 1, 1), RGB(0, 0, 0));
    EXPECT_EQ(PicturePixel(d, 7, 7), RGB(0, 0, 0));
    SendMessageW(GetDlgItem(d, IDC_INVERTED), BM_CLICK, 0, 0);  // as a click ticks it
    Pump(100);
    EXPECT_EQ(PicturePixel(d, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(PicturePixel(d, 1, 1), RGB(255, 255, 255));
    // Back to the list for the hex dump.
    Choose(d, IDC_VIEW_CHOICE, 0);
    Pump(50);
    EXPECT_TRUE(Visible(d, IDC_VIEWER_LIST));
    EXPECT_FALSE(Visible(d, IDC_VIEWER_PICTURE) || Visible(d, IDC_SIZE_CHOICE));
  });
}

TEST_F(ViewsTest, TheListingFollowsItsInterpreterAndCharacters) {
  StartWithViews();
  View(0, [&](HWND d) {
    EXPECT_EQ(ItemText(d, IDC_VIEW_CHOICE), L"BASIC");
    EXPECT_TRUE(Visible(d, IDC_CHARSET_CHOICE) && Visible(d, IDC_INTERPRETER_CHOICE));
    EXPECT_EQ(ItemText(d, IDC_INTERPRETER_CHOICE), L"SCCH-BASIC");
    const std::vector<std::wstring> lines = ListLines(GetDlgItem(d, IDC_VIEWER_LIST));
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[3], L"40 PRINT\"\u00E4\u00F6\u00FC\u00DF\u00C4\u00D6\u00DC\u00A7\"");
    Choose(d, IDC_INTERPRETER_CHOICE, 5);  // AC1-BASIC6
    Pump(50);
    EXPECT_EQ(ListLines(GetDlgItem(d, IDC_VIEWER_LIST))[0].substr(0, 9), L"10 LPRINT");
    Choose(d, IDC_CHARSET_CHOICE, 1);  // AC1
    Pump(50);
    EXPECT_EQ(ListLines(GetDlgItem(d, IDC_VIEWER_LIST))[3], L"40 LPRINT\"{|}~[\\]@\"");
  });
  View(2, [&](HWND d) {
    EXPECT_EQ(ItemText(d, IDC_CHARSET_CHOICE), L"LLC2");
    EXPECT_EQ(ListLines(GetDlgItem(d, IDC_VIEWER_LIST))[0],
              L"Gr\u00FC\u00DFe aus dem LLC2: \u00C4rger mit \u00D6l und \u00DCbung.");
  });
}

// Screenshots (not part of the test run: win/tools/shots runs it with
// SEKTORIX_SHOT_DIR set): the viewer's picture, BASIC and text views and the
// add dialog's preview of a photo dithered by Floyd-Steinberg.
class ViewsShotTest : public ViewsTest {};

TEST_F(ViewsShotTest, DISABLED_Views) {
  if (ShotFolder().empty()) GTEST_SKIP() << "SEKTORIX_SHOT_DIR fehlt";
  StartWithViews();
  SetWindowPos(window_.hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  View(1, [&](HWND d) { Shoot(d, L"viewer-picture"); });
  View(0, [&](HWND d) { Shoot(d, L"viewer-basic"); });
  View(2, [&](HWND d) { Shoot(d, L"viewer-text-umlauts"); });
  const char* photo = std::getenv("SEKTORIX_SHOT_PHOTO");
  const std::string path = photo != nullptr
                               ? std::string(photo)
                               : PcFile("foto.png", GreyPng(320, 200, Gradient()));
  questions_.paths = {path};
  HWND dialog = nullptr;
  RunModal([&] { Button(Page::kDvhd, static_cast<int>(ButtonId::kAddFile)); },
           {[&] { return (dialog = FindDialog(L"Hinzuf\u00fcgen ...")) != nullptr; },
            [&] {
              Click(dialog, IDC_CHOOSE);
              return true;
            },
            [&] { return !ItemText(dialog, IDC_NAME).empty(); },
            [&] {
              Choose(dialog, IDC_DITHER_CHOICE, 2);
              Pump(200);
              Shoot(dialog, L"add-preview");
              Click(dialog, IDC_CLOSE);
              return true;
            }});
}

}  // namespace
}  // namespace sektorix::win::test
