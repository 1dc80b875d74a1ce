// Screenshots of the bound window on a module image and of every dialog the
// App opens, with the system's boxes, input box and choosers, as the user
// sees them. Not part of the test run: win/tools/shots runs it
// (--gtest_also_run_disabled_tests) with SEKTORIX_SHOT_DIR (where the BMP
// files go) and SEKTORIX_SHOT_MEDIUM (the image, which it may change: a
// copy) set.
#include "tests/windows/ui/bound_window.h"
// The common controls' header after windows.h.
#include <commctrl.h>

#include <cstdlib>
#include <deque>

#include "app/device_open.h"
#include "core/device/forwarding_device.h"
#include "tests/support/core/fixtures.h"
#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

// The system's questions, but scripted answers while there are some.
struct ShotQuestions : SystemQuestions {
  // Answers for all three choosers, taken from the front whatever the chooser, so they must be
  // queued in the order the choosers open. A nullopt entry is handed back like any other; an empty
  // queue brings up the system's chooser.
  std::deque<std::optional<std::string>> paths;
  std::deque<Answer> answers;
  Answer Show(const MessageBox& box) override {
    // With no answer left the real box appears, which is what lets it be photographed.
    if (answers.empty()) return SystemQuestions::Show(box);
    const Answer answer = answers.front();
    answers.pop_front();
    return answer;
  }
  // Needs a non-empty queue: front() on an empty deque is undefined, so each chooser checks
  // paths.empty() first.
  std::optional<std::string> Next() {
    std::optional<std::string> path = paths.front();
    paths.pop_front();
    return path;
  }
  std::optional<std::string> ChooseOpenFile(
      const std::string& title, const std::vector<FileFilter>& filters) override {
    return paths.empty() ? SystemQuestions::ChooseOpenFile(title, filters) : Next();
  }
  std::optional<std::string> ChooseSaveFile(const std::string& title,
                                            const std::vector<FileFilter>& filters,
                                            const std::string& proposed) override {
    return paths.empty() ? SystemQuestions::ChooseSaveFile(title, filters, proposed)
                         : Next();
  }
  std::optional<std::string> ChooseFolder(const std::string& title,
                                          const std::string& prompt) override {
    return paths.empty() ? SystemQuestions::ChooseFolder(title, prompt) : Next();
  }
};

// Shoots the main window once, when the progress bar has passed half-way.
class ShootingDevice : public ForwardingDevice {
 public:
  // Takes over the inner device but only refers to the window, which must outlive it.
  ShootingDevice(std::unique_ptr<SectorDevice> inner, MainWindow& window)
      : ForwardingDevice(std::move(inner)), window_(window) {}
  // The device's reads serve as the clock: the bar is looked at before each one, and the read
  // itself then goes through unchanged.
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    HWND bar = window_.progress_bar();
    if (!shot_ && bar != nullptr) {
      const auto at = SendMessageW(bar, PBM_GETPOS, 0, 0);
      // With FALSE the message returns the upper limit. It stays 0 until a range is set, and 0 * 2
      // >= 0 would shoot at once, hence the test for top > 0. For a top of 100, position 49 gives
      // 98 and waits, 50 gives 100 and shoots.
      const auto top = SendMessageW(bar, PBM_GETRANGE, FALSE, 0);
      if (top > 0 && at * 2 >= top) {
        // Set before shooting, so that a read reached during the shot cannot start a second one.
        shot_ = true;
        Shoot(window_.hwnd(), L"main-progress");
      }
    }
    return inner().Read(offset, buffer, length);
  }

 private:
  MainWindow& window_;
  bool shot_ = false;
};

std::string ShotMedium() {
  // The wide variant keeps characters outside the ANSI code page; an unset variable becomes the
  // empty string the test asserts against.
  const wchar_t* medium = _wgetenv(L"SEKTORIX_SHOT_MEDIUM");
  return medium == nullptr ? std::string() : Utf8(medium);
}

// Posted, not sent: the button may open a modal dialog, and a sent message would return only after
// that closed, holding up the step that has to find it.
void Post(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

// Opens a dialog from `open`, then the one its button `button` opens
// (`caption`), shoots that and closes it with `close`; the first one closes
// with `close_first` (0: it closes by itself).
void ShootNested(const std::function<void()>& open, const std::wstring& first, int button,
                 const std::wstring& caption, const std::wstring& name, int close,
                 int close_first) {
  HWND outer = nullptr;
  HWND inner = nullptr;
  // The steps hold outer and inner by reference, which is sound because RunModal runs them while
  // this function's locals still live. Those that look for a dialog yield false until it is there.
  std::vector<std::function<bool()>> steps = {
      [&] { return (outer = FindDialog(first)) != nullptr; },
      [&] {
        Post(outer, button);
        return true;
      },
      [&] { return (inner = FindDialog(caption)) != nullptr; },
      [&] {
        Shoot(inner, name);
        // The bare id suffices: the high word is then 0, which is BN_CLICKED.
        PostMessageW(inner, WM_COMMAND, close, 0);
        return true;
      }};
  if (close_first != 0) {
    // The inner dialog must be gone first, or the close command would reach the outer one while
    // its modal child is still open.
    steps.push_back([&] { return FindDialog(caption) == nullptr; });
    steps.push_back([&] {
      PostMessageW(outer, WM_COMMAND, close_first, 0);
      return true;
    });
  }
  RunModal(open, steps);
}

TEST(ShotTest, DISABLED_BoundWindowAndDialogs) {
  ASSERT_FALSE(ShotFolder().empty()) << "SEKTORIX_SHOT_DIR fehlt";
  const std::string medium = ShotMedium();
  ASSERT_FALSE(medium.empty()) << "SEKTORIX_SHOT_MEDIUM fehlt";
  // Declared before the opener and the App, so destroyed after them: the opener's lambda and every
  // ShootingDevice it makes refer to this window.
  MainWindow window;
  ShotQuestions questions;
  WindowView view(Instance(), window, questions);
  DeviceOpener opener = [&window](const std::string& path) {
    OpenedDevice opened = OpenMediumPath(path);
    // A failed opening is passed on as it is; wrapped, its null device would look like a usable
    // one.
    if (opened.device != nullptr)
      opened.device = std::make_unique<ShootingDevice>(std::move(opened.device), window);
    return opened;
  };
  App app(view, opener, testing::NoDrives);
  app.SetCommandLineMedia({medium});
  ASSERT_TRUE(window.Create(Instance(), app));
  // Only possible now, as the handle exists only after Create.
  questions.set_main(window.hwnd());
  SetWindowPos(window.hwnd(), nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(window.hwnd(), SW_SHOW);
  SetForegroundWindow(window.hwnd());
  app.Start();
  window.UpdateAll();
  SetFocus(window.page_list(Page::kDvhd));
  Shoot(window.hwnd(), L"main-dvhd");

  HWND main = window.hwnd();
  HWND dvhd = window.page(Page::kDvhd);
  HWND dvhd_list = window.page_list(Page::kDvhd);
  // Sent, so it returns only when the command is done. For a command with a modal dialog that
  // means after its closing, which is why such calls run inside RunModal.
  auto menu = [main](int id) { SendMessageW(main, WM_COMMAND, id, 0); };
  auto button = [](HWND page, int id) {
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
  };
  auto double_click = [](HWND page, HWND list, int index) {
    // LB_SETCURSEL notifies nobody, so the double click is reported to the page by hand
    // afterwards.
    SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(IDC_PAGE_LIST, LBN_DBLCLK),
                 reinterpret_cast<LPARAM>(list));
  };
  auto open_action = [&] { double_click(dvhd, dvhd_list, 0); };

  // The DVHD file's dialogs.
  ShootModal(open_action, L"Welche Aktion?", L"action-dvhd", IDC_CLOSE);
  ShootNested(open_action, L"Welche Aktion?", IDC_RENAME, L"Umbenennen DVHD-File",
              L"rename-dvhd", IDC_CLOSE, 0);
  // The caption waited for is a file name with its padding, so the medium's first DVHD line has to
  // be this file.
  ShootNested(open_action, L"Welche Aktion?", IDC_SHOW_DUMP, L"HALLO           ",
              L"viewer", IDC_CLOSE, 0);
  ShootNested(open_action, L"Welche Aktion?", IDC_ACTION, L"Extrahieren ...", L"extract",
              IDC_CLOSE, IDC_CLOSE);
  // No answers are queued here, so the real box opens; IDNO declines the mark.
  ShootNested(open_action, L"Welche Aktion?", IDC_SET_MARK,
              L"L\u00f6schmarkierung setzen?", L"messagebox-yes-no", IDNO, IDC_CLOSE);
  // The folder chooser of the extract dialog.
  {
    // Three dialogs deep, one more than ShootNested handles; they are closed from the innermost
    // outwards, each awaited before the next.
    HWND action = nullptr;
    HWND extract = nullptr;
    HWND chooser = nullptr;
    RunModal(open_action,
             {[&] { return (action = FindDialog(L"Welche Aktion?")) != nullptr; },
              [&] {
                Post(action, IDC_ACTION);
                return true;
              },
              [&] { return (extract = FindDialog(L"Extrahieren ...")) != nullptr; },
              [&] {
                Post(extract, IDC_CHOOSE);
                return true;
              },
              [&] { return (chooser = FindDialog(L"Ablageort w\u00e4hlen")) != nullptr; },
              [&] {
                // The chooser's caption can be found before its contents are drawn, so it gets
                // time to fill.
                Pump(500);
                Shoot(chooser, L"folder-chooser");
                PostMessageW(chooser, WM_COMMAND, IDCANCEL, 0);
                return true;
              },
              [&] { return FindDialog(L"Ablageort w\u00e4hlen") == nullptr; },
              [&] {
                PostMessageW(extract, WM_COMMAND, IDC_CLOSE, 0);
                return true;
              },
              [&] { return FindDialog(L"Extrahieren ...") == nullptr; },
              [&] {
                PostMessageW(action, WM_COMMAND, IDC_CLOSE, 0);
                return true;
              }});
  }

  // The add dialog over a chosen file.
  const std::string file = TempDir() + "\\SPIEL_4000_47FF_4000.BIN";
  // The size fits the name: 0x47FF - 0x4000 + 1 = 0x800 = 2048 bytes.
  ASSERT_TRUE(WriteFile(file, PatternBytes(2048, 3)));
  {
    HWND add = nullptr;
    RunModal([&] { button(dvhd, IDC_ADD_FILE); },
             {[&] { return (add = FindDialog(L"Hinzuf\u00fcgen ...")) != nullptr; },
              [&] {
                // Queued before the click, so the chooser answers without opening. Taking it
                // empties the queue again, and the open chooser below is the system's own.
                questions.paths = {file};
                Post(add, IDC_CHOOSE);
                return true;
              },
              [&] { return ItemText(add, IDC_PATH) == Wide(file); },
              [&] {
                Shoot(add, L"add");
                PostMessageW(add, WM_COMMAND, IDC_CLOSE, 0);
                return true;
              }});
  }
  ShootModal([&] { menu(IDM_OPEN_IMAGE); }, L"Imagedatei \u00f6ffnen", L"open-chooser",
             IDCANCEL, [](HWND) { Pump(500); });
  // The number is filled in only for the picture; IDCANCEL drops it.
  ShootModal([&] { button(dvhd, IDC_GOTO_SECTOR); }, L"gehe zu Sektor:", L"inputbox",
             IDCANCEL, [](HWND box) { SetDlgItemTextW(box, IDC_INPUT_EDIT, L"1031"); });
  button(dvhd, IDC_SECTOR_INFO);
  Shoot(main, L"main-hexdump");
  button(dvhd, IDC_SHOW_FILES);

  // The CP/M page with drive C: listed, its dialogs.
  HWND tabs = window.tabs();
  // TCM_SETCURSEL does not send TCN_SELCHANGE, so the page change is announced by the WM_NOTIFY
  // below.
  SendMessageW(tabs, TCM_SETCURSEL, 1, 0);
  NMHDR header = {tabs, static_cast<UINT_PTR>(IDC_TABS),
                  static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(main, WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
  HWND cpm = window.page(Page::kCpm);
  button(cpm, IDC_DRIVE_C);
  Shoot(main, L"main-cpm");
  auto open_cpm_action = [&] { double_click(cpm, window.page_list(Page::kCpm), 0); };
  ShootModal(open_cpm_action, L"Welche Aktion?", L"action-cpm", IDC_CLOSE);
  {
    HWND action = nullptr;
    HWND names = nullptr;
    RunModal(open_cpm_action,
             {[&] { return (action = FindDialog(L"Welche Aktion?")) != nullptr; },
              [&] {
                Post(action, IDC_RENAME);
                return true;
              },
              [&] {
                // The caption goes on with a name not known here, so only its start is compared.
                // Until the dialog opens, the last active popup may still be the action dialog or
                // the main window itself.
                names = GetLastActivePopup(main);
                return names != action && names != main &&
                       Text(names).rfind(L"Umbenennen: '", 0) == 0;
              },
              [&] {
                Shoot(names, L"rename-cpm");
                PostMessageW(names, WM_COMMAND, IDC_CLOSE, 0);
                return true;
              }});
  }

  // The check, the help, the about dialog.
  ShootModal([&] { menu(IDM_CHECK); }, L"Pr\u00fcfen", L"check", IDC_CLOSE);
  ShootModal([&] { menu(IDM_HELP); }, L"Kurzanleitung Sektorix", L"help", IDC_HELP_OK);
  ShootModal([&] { menu(IDM_ABOUT); }, L"Autor und Download", L"about", IDC_CLOSE);

  // Long work: a backup of drive C:, shot half-way (ShootingDevice).
  questions.paths = {TempDir() + "\\C.LCI"};
  // Used up in this order by the first two boxes; a third would open for real and wait for the
  // user.
  questions.answers = {Answer::kYes, Answer::kOk};
  // Sent, so the backup runs inside this call, and the half-way shot is taken from within its
  // reads.
  menu(IDM_BACKUP_C);
  window.Close();
}

}  // namespace
}  // namespace sektorix::win::test
