/*
 * Runs the main window: a modeless dialog with two tab pages as child dialogs, a status bar and a
 * drive list, all showing the state of an App. Input arrives in OnMainMessage, OnPageMessage or
 * OnListMessage, goes to the App as a call, and Shown then copies the App's UiState back into the
 * controls. Create has to succeed before Run can loop. The window procedures reach the object
 * through raw pointers stored with the windows, so it must outlive them. An App call or a menu may
 * end the window, which is why dialog_ or live() is tested again afterwards. Dropped files are
 * queued and delivered by a posted message, while files dragged out are first written to a
 * temporary folder that WM_DESTROY removes.
 */
#include "win/ui/main_window.h"

// The common controls' and the shell's headers after windows.h.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <utility>

#include "app/texts/help_texts.h"
#include "app/window/app.h"
#include "app/window/dialog_table.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"
#include "win/disk_name_field.h"
#include "win/resource.h"
#include "win/ui/context_menu.h"
#include "win/ui/drop.h"
#include "win/ui/shell.h"
#include "win/ui/single_instance.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

// The app layer names the window's controls and commands by the ids of
// win/resource.h.
static_assert(static_cast<int>(MenuId::kAc1) == IDM_AC1);
// Casts such as static_cast<MenuId>(id) in WM_COMMAND rest on these equalities. Only the ids
// listed are checked, so one changed between them would not stop the build.
static_assert(static_cast<int>(MenuId::kQuit) == IDM_QUIT);
static_assert(static_cast<int>(MenuId::kRestoreFull) == IDM_RESTORE_FULL);
static_assert(static_cast<int>(MenuId::kHelp) == IDM_HELP);
static_assert(static_cast<int>(ButtonId::kAddFile) == IDC_ADD_FILE);
static_assert(static_cast<int>(ButtonId::kGotoSector) == IDC_GOTO_SECTOR);
static_assert(static_cast<int>(ButtonId::kDriveC) == IDC_DRIVE_C);
static_assert(static_cast<int>(ButtonId::kDriveE) == IDC_DRIVE_E);
static_assert(static_cast<int>(Field::kType) == IDC_FIELD_TYPE);
static_assert(static_cast<int>(Field::kDiskName) == IDC_FIELD_DISK_NAME);
static_assert(static_cast<int>(Field::kCpmE) == IDC_FIELD_CPM_E);

// Posted to the main window: the DPI changed (after the dialog manager has
// scaled the window), and drops to hand on once the drop itself has ended.
constexpr UINT kRelayout = WM_APP + 1;
constexpr UINT kDeliverDrops = WM_APP + 2;

// The buttons of a page are its template's button rows.
const DialogTemplate& PageTemplate(int index) {
  return Dialog(kPageTemplates[static_cast<size_t>(index)]);
}
bool IsButtonRow(const ControlRow& row) {
  return row.kind == ControlKind::kButton || row.kind == ControlKind::kDriveButton;
}
// Looks through both pages' templates, so an id counts as a page button whichever page has it.
bool IsPageButton(int id) {
  for (int page = 0; page < 2; ++page) {
    const ControlRow* row = FindControl(PageTemplate(page), id);
    if (row != nullptr && IsButtonRow(*row)) return true;
  }
  return false;
}

int IdOf(ButtonId id) { return static_cast<int>(id); }

// Brings a list box to `wanted`: changed lines anywhere are replaced, lines
// beyond the shown ones appended, surplus ones removed. `shown` mirrors the
// list. Whether a line changed.
bool SyncListLines(HWND list, std::vector<std::wstring>& shown,
                   const std::vector<std::string>& wanted) {
  std::vector<std::wstring> lines;
  lines.reserve(wanted.size());
  for (const std::string& line : wanted) lines.push_back(Wide(line));
  // An unchanged list gets no message at all, so its scroll position and selection stay, and the
  // caller can skip work that only new lines need.
  if (lines == shown) return false;
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  if (lines.empty()) {
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
  } else {
    // Removing from the end keeps the indexes of the lines before it. Afterwards shown is no
    // longer than lines, so the next loop may index both. Going from {A, B, C} to {A, X} deletes
    // C, replaces B and appends nothing.
    while (shown.size() > lines.size()) {
      SendMessageW(list, LB_DELETESTRING, shown.size() - 1, 0);
      shown.pop_back();
    }
    for (size_t i = 0; i < shown.size(); ++i) {
      if (shown[i] == lines[i]) continue;
      // A list box has no message to change a line's text, so the line is deleted and inserted
      // again at the same index. That loses its selection, which is why ShowLog and ShowPage set
      // the selection after this function.
      SendMessageW(list, LB_DELETESTRING, i, 0);
      SendMessageW(list, LB_INSERTSTRING, i, reinterpret_cast<LPARAM>(lines[i].c_str()));
    }
    for (size_t i = shown.size(); i < lines.size(); ++i) {
      // Index -1 appends, and unlike LB_ADDSTRING this message does not sort the line in.
      SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(lines[i].c_str()));
    }
  }
  shown = std::move(lines);
  // Turning redraw on again does not repaint what changed meanwhile, so the whole list is
  // invalidated as well.
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
  return true;
}

// An index outside the list counts as no selection: with 5 lines, 4 selects the last one and 5
// clears the selection.
void SyncSelection(HWND list, int selected) {
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  // LB_SETCURSEL scrolls the line into view; -1 takes the selection away.
  SendMessageW(list, LB_SETCURSEL, selected >= 0 && selected < count ? selected : -1, 0);
}

// The tab pages draw the tab control's themed face (uxtheme, where there is
// one; loaded when present, so the program needs no more than the system's
// core DLLs).
void UseTabFace(HWND page) {
  using EnableThemeDialogTextureFn = HRESULT(WINAPI*)(HWND, DWORD);
  // The lookup runs once, on the first call. The library is not freed, because the function
  // pointer is kept for all later calls.
  static const auto function = [] {
    HMODULE theme = LoadLibraryW(L"uxtheme.dll");
    return theme == nullptr
               ? nullptr
               : reinterpret_cast<EnableThemeDialogTextureFn>(reinterpret_cast<void*>(
                     GetProcAddress(theme, "EnableThemeDialogTexture")));
  }();
  constexpr DWORD kEnableTab = 0x00000006;  // ETDT_ENABLETAB
  if (function != nullptr) function(page, kEnableTab);
}

// A new device context carries the system font, so the control's own font is selected before
// measuring and the old one put back before the context is released.
int TextWidth(HWND control, const std::wstring& text) {
  HDC dc = GetDC(control);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size = {};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

// Removes a folder the window made, with what is in it (no links followed).
void RemoveTree(const std::wstring& folder) {
  WIN32_FIND_DATAW entry;
  HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &entry);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring name = entry.cFileName;
      if (name == L"." || name == L"..") continue;
      const std::wstring path = folder + L"\\" + name;
      // A junction or directory link has both attributes. It is removed as an entry in the next
      // branch and not entered, so what it points to stays.
      if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
          !(entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)) {
        RemoveTree(path);
      } else if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        RemoveDirectoryW(path.c_str());
      } else {
        // DeleteFileW refuses a read-only file, so the attributes are reset first.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(path.c_str());
      }
    } while (FindNextFileW(find, &entry));
    // Closed before the folder is removed, since an open search handle would keep the folder in
    // use.
    FindClose(find);
  }
  // Succeeds only when the folder is empty; a file that could not be deleted keeps its folder too.
  RemoveDirectoryW(folder.c_str());
}

// A fresh folder under the user's temporary folder.
std::wstring MakeTempFolder() {
  wchar_t base[MAX_PATH + 1] = {};
  const DWORD length = GetTempPathW(MAX_PATH + 1, base);
  // A result above MAX_PATH is the buffer size that would have been needed, and base then holds no
  // path.
  if (length == 0 || length > MAX_PATH) return {};
  for (int attempt = 0; attempt < 100; ++attempt) {
    // The temporary path already ends with a backslash. Process 1234 at tick 5000 tries
    // sektorix-1234-5000 and, if that exists and the tick is still the same, sektorix-1234-5001.
    const std::wstring folder =
        std::wstring(base) + L"sektorix-" + std::to_wstring(GetCurrentProcessId()) +
        L"-" + std::to_wstring(GetTickCount() + static_cast<DWORD>(attempt));
    if (CreateDirectoryW(folder.c_str(), nullptr)) return folder;
    // Only a name that is taken is worth another attempt; other errors end the search with an
    // empty result.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return {};
  }
  return {};
}

// Collects the menu's command ids (items with submenus and separators have
// none).
void MenuCommands(HMENU menu, std::vector<UINT>& ids) {
  // The count is -1 for an invalid menu, and the loop then does not run.
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      MenuCommands(sub, ids);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id != 0 && id != static_cast<UINT>(-1)) ids.push_back(id);
  }
}

}  // namespace

// Dump lines and ordinary lines need different conversions. The result is still a narrow string,
// which SyncListLines widens.
std::string PageLineText(const std::string& line) {
  return IsDumpLine(line) ? DumpLineForWindow(line) : DisplayText(line);
}

MainWindow::MainWindow() = default;

MainWindow::~MainWindow() {
  if (dialog_ != nullptr) {
    closing_ = true;  // destroyed by its owner, not closed by the user
    // WM_DESTROY and WM_NCDESTROY are handled before this call returns, while the members they use
    // are still alive; they release the control rows and remove the drag folder.
    DestroyWindow(dialog_);
  }
}

bool MainWindow::Create(HINSTANCE instance, App& app, Shell* shell) {
  // While the window exists a second call changes nothing: it keeps the first instance and App and
  // reports success.
  if (dialog_ != nullptr) return true;
  instance_ = instance;
  app_ = &app;
  closing_ = false;
  // The result is only tested, not stored: MainProc sets dialog_ during WM_INITDIALOG, before this
  // call returns.
  if (CreateDialogParamW(instance, kTemplateMain, nullptr, MainProc,
                         reinterpret_cast<LPARAM>(this)) == nullptr) {
    return false;
  }
  if (!BuildControls()) {
    closing_ = true;
    DestroyWindow(dialog_);
    return false;
  }
  // Elevated (raw modules want it), the window would get no drop from
  // Explorer and no activation from a second start without this.
  Shell& calls = shell != nullptr ? *shell : SystemShell();
  AllowLowerIntegrityMessages(calls, dialog_, /*top_level=*/true);
  for (Page p : {Page::kDvhd, Page::kCpm}) {
    AllowLowerIntegrityMessages(calls, page_list(p), /*top_level=*/false);
  }
  return true;
}

// Adds to the template's window what is made at run time. The order matters, since the pages are
// children of tabs_ and ShowPicture needs main_controls_. A missing status bar, tab control or
// page returns false, upon which Create destroys the window; without the drive tooltip it carries
// on.
bool MainWindow::BuildControls() {
  SetWindowTextW(dialog_, Wide(kProgramTitle).c_str());
  for (auto [which, metric_x, metric_y] :
       {std::tuple{ICON_BIG, SM_CXICON, SM_CYICON},
        std::tuple{ICON_SMALL, SM_CXSMICON, SM_CYSMICON}}) {
    // Shared icons belong to the system, so nothing here destroys them.
    HANDLE icon =
        LoadImageW(instance_, MAKEINTRESOURCEW(IDI_SEKTORIX), IMAGE_ICON,
                   GetSystemMetrics(metric_x), GetSystemMetrics(metric_y), LR_SHARED);
    SendMessageW(dialog_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }

  // For a child window the menu argument carries the control's id. The size of zero is fine, as
  // LayoutStatusBar makes the bar size itself.
  status_ = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                            dialog_, reinterpret_cast<HMENU>(IDC_STATUS_BAR), instance_,
                            nullptr);
  if (status_ == nullptr) return false;
  LayoutStatusBar();
  // A default state supplies the status texts shown until the App's own state is copied in.
  const UiState initial;
  for (int part = 0; part < 4; ++part)
    ShowStatus(part, initial.status[static_cast<size_t>(part)]);

  tabs_ = GetDlgItem(dialog_, IDC_TABS);
  if (tabs_ == nullptr) return false;
  for (int i = 0; i < 2; ++i) {
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    std::wstring text = Wide(std::string(PageTabText(static_cast<Page>(i))));
    item.pszText = text.data();
    SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&item));
  }
  const wchar_t* templates[2] = {kTemplateDvhdPage, kTemplateCpmPage};
  main_controls_ =
      std::make_unique<TableControls>(dialog_, Dialog(DialogId::kMain), instance_);
  for (int i = 0; i < 2; ++i) {
    // Index 0 is the DVHD page and 1 the CP/M page, in the order of the tabs. pages_,
    // page_controls_ and the subclass id of the page's list share this numbering.
    pages_[static_cast<size_t>(i)] = CreateDialogParamW(
        instance_, templates[i], tabs_, PageProc, reinterpret_cast<LPARAM>(this));
    HWND page = pages_[static_cast<size_t>(i)];
    if (page == nullptr) return false;
    UseTabFace(page);
    page_controls_[static_cast<size_t>(i)] =
        std::make_unique<TableControls>(page, PageTemplate(i), instance_);
    for (const ControlRow& row : PageTemplate(i).controls) {
      if (!IsButtonRow(row)) continue;
      if (HWND button = GetDlgItem(page, row.id))
        SetWindowSubclass(button, PageButtonProc, 0, 0);
    }
    HWND list = GetDlgItem(page, IDC_PAGE_LIST);
    // The list takes drops itself, so a drop on it arrives in OnListMessage with its page, while a
    // drop elsewhere on the dialog has no page.
    DragAcceptFiles(list, TRUE);
    SetWindowSubclass(list, ListProc, static_cast<UINT_PTR>(i),
                      reinterpret_cast<DWORD_PTR>(this));
  }
  ShowPageOf(0);
  DragAcceptFiles(dialog_, TRUE);

  // The drive list's tooltip: the whole entry when the box cuts it.
  drive_tip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                               WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog_,
                               nullptr, instance_, nullptr);
  if (drive_tip_ != nullptr) {
    TOOLINFOW tool = {};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = dialog_;
    // With TTF_IDISHWND the id is the combo box's window handle. UpdateDriveTip has to pass the
    // same hwnd and uId, or the tooltip would not find its tool.
    tool.uId = reinterpret_cast<UINT_PTR>(drives());
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(drive_tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
  ShowPicture(MachineType::kLlc2);
  return true;
}

// Loops until WM_QUIT, which WM_DESTROY posts only while running_ is set. A window destroyed
// outside this loop therefore leaves no WM_QUIT in the thread's queue to end a later one.
int MainWindow::Run() {
  if (dialog_ == nullptr) return exit_code_;
  running_ = true;
  ShowWindow(dialog_, SW_SHOW);
  UpdateWindow(dialog_);
  MSG message;
  BOOL got;
  while ((got = GetMessageW(&message, nullptr, 0, 0)) != 0) {
    // GetMessageW gives -1 on an error. The message then holds no exit code, so exit_code_ is
    // returned instead.
    if (got == -1) break;
    if (HandleDialogMessage(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  running_ = false;
  return got == 0 ? static_cast<int>(message.wParam) : exit_code_;
}

bool MainWindow::HandleDialogMessage(MSG& message) {
  if (dialog_ == nullptr) return false;
  // Plain Tab and Shift+Tab are taken before the dialog manager sees them, since the pages are
  // dialogs of their own and MoveTabFocus walks the window and the shown page as one ring.
  // GetKeyState is negative while a key is down, so >= 0 means Ctrl and Alt are up.
  if (message.message == WM_KEYDOWN && message.wParam == VK_TAB &&
      GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0 &&
      (message.hwnd == dialog_ || IsChild(dialog_, message.hwnd))) {
    MoveTabFocus(GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  // True means the message has been dealt with, and Run must not translate or dispatch it again.
  return IsDialogMessageW(dialog_, &message) != 0;
}

// Collects the stops in the windows' z-order, which is a dialog's tab order. The list is built
// anew for each step, so a control that was just hidden or disabled is left out at once.
std::vector<HWND> MainWindow::TabStops() const {
  auto stops_here = [](HWND window) {
    return (GetWindowLongW(window, GWL_STYLE) & WS_TABSTOP) != 0 &&
           IsWindowVisible(window) && IsWindowEnabled(window);
  };
  std::vector<HWND> stops;
  for (HWND child = GetWindow(dialog_, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    if (stops_here(child)) stops.push_back(child);
    if (child != tabs_) continue;
    // The page shown follows its tab control, its controls in their order.
    for (HWND page : pages_) {
      // IsWindowVisible looks at the parents as well, so with the tab control hidden neither page
      // adds stops.
      if (page == nullptr || !IsWindowVisible(page)) continue;
      for (HWND control = GetWindow(page, GW_CHILD); control != nullptr;
           control = GetWindow(control, GW_HWNDNEXT)) {
        if (stops_here(control)) stops.push_back(control);
      }
    }
  }
  return stops;
}

void MainWindow::MoveTabFocus(bool backwards) {
  const std::vector<HWND> stops = TabStops();
  if (stops.empty()) return;
  HWND focus = GetFocus();
  // Used when no stop has the focus. With 5 stops a forward step goes to (4 + 1) % 5 = 0, the
  // first, and a backward step to (0 + 4) % 5 = 4, the last.
  size_t at = backwards ? 0 : stops.size() - 1;  // before the first stop
  for (size_t i = 0; i < stops.size(); ++i) {
    // IsChild covers a control made of several windows, where the focus is on an inner one.
    if (stops[i] == focus || IsChild(stops[i], focus)) at = i;
  }
  // The size is added before 1 is taken off, because an unsigned 0 - 1 would wrap around.
  const size_t next =
      backwards ? (at + stops.size() - 1) % stops.size() : (at + 1) % stops.size();
  // As the dialog manager moves it: an edit's text selected, push buttons
  // drawn as the dialog's default while they hold the focus.
  SendMessageW(dialog_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(stops[next]), TRUE);
}

// closing_ is set first, so a second Close arriving while the App closes returns at once. The App
// is let go before the window is destroyed, and dialog_ is null when DestroyWindow returns,
// cleared by MainProc.
void MainWindow::Close() {
  if (dialog_ == nullptr || closing_) return;
  closing_ = true;
  if (app_ != nullptr) app_->Close();  // the drive closed; nothing shown from now on
  app_ = nullptr;
  DestroyWindow(dialog_);
}

void MainWindow::Activate() {
  if (dialog_ == nullptr) return;
  if (IsIconic(dialog_)) ShowWindow(dialog_, SW_RESTORE);
  if (!IsWindowVisible(dialog_)) ShowWindow(dialog_, SW_SHOW);
  // Without an open popup this gives the window itself.
  HWND target = GetLastActivePopup(dialog_);  // a modal dialog over the window
  SetForegroundWindow(target != nullptr ? target : dialog_);
}

HWND MainWindow::page_list(Page page) const {
  HWND dialog = pages_[static_cast<size_t>(Index(page))];
  return dialog == nullptr ? nullptr : GetDlgItem(dialog, IDC_PAGE_LIST);
}

HWND MainWindow::log() const { return GetDlgItem(dialog_, IDC_LOG); }
HWND MainWindow::drives() const { return GetDlgItem(dialog_, IDC_DRIVES); }

int MainWindow::Dpi() const { return WindowDpi(dialog_); }

void MainWindow::LayoutStatusBar() {
  if (status_ == nullptr) return;
  // The bar takes its new width first, so the part rectangle read below for the progress bar is
  // already the new one.
  SendMessageW(status_, WM_SIZE, 0, 0);  // along the bottom edge
  const int dpi = Dpi();
  int parts[4];
  // The edges are given for 96 dpi: one at 200 lies at 300 on a 144 dpi screen.
  for (size_t i = 0; i < kStatusRightEdges.size(); ++i)
    parts[i] = MulDiv(kStatusRightEdges[i], dpi, 96);
  // -1 lets the last part reach to the bar's right border.
  parts[3] = -1;
  SendMessageW(status_, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(parts));
  if (progress_ != nullptr) {
    RECT part;
    SendMessageW(status_, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part));
    MoveWindow(progress_, part.left, part.top, part.right - part.left,
               part.bottom - part.top, TRUE);
  }
}

// The index must be 0 or 1, since 1 - index picks the page to hide. The tab control's own
// selection is not touched; ShowCurrentPage sets that.
void MainWindow::ShowPageOf(int index) {
  const int other = 1 - index;
  if (pages_[static_cast<size_t>(index)] != nullptr)
    ShowWindow(pages_[static_cast<size_t>(index)], SW_SHOW);
  if (pages_[static_cast<size_t>(other)] != nullptr)
    ShowWindow(pages_[static_cast<size_t>(other)], SW_HIDE);
}

// --- What it shows ----------------------------------------------------------

void MainWindow::Update(UiPart part) {
  // Copies one part of the App's state into the controls that show it. With no live App the change
  // is dropped.
  App* app = live();
  if (app == nullptr) return;
  const UiState& ui = app->ui();
  switch (part) {
    case UiPart::kLog:
      ShowLog(ui.log, ui.log_selected);
      break;
    case UiPart::kStatus:
      for (int i = 0; i < 4; ++i) ShowStatus(i, ui.status[static_cast<size_t>(i)]);
      break;
    case UiPart::kProgress:
      ShowProgress(ui.progress);
      break;
    case UiPart::kFields:
      for (const auto& [field, text] : ui.fields) ShowField(field, text);
      break;
    case UiPart::kMenu:
      ShowMenu(ui);
      break;
    case UiPart::kDrives:
      ShowDrives(ui.drives, ui.drive_selected);
      break;
    case UiPart::kTabVisible:
      ShowWindow(tabs_, ui.tab_visible ? SW_SHOW : SW_HIDE);
      break;
    case UiPart::kCurrentPage:
      ShowCurrentPage(ui.current_page);
      break;
    case UiPart::kDvhdPage:
      ShowPage(Page::kDvhd, ui.page(Page::kDvhd));
      break;
    case UiPart::kCpmPage:
      ShowPage(Page::kCpm, ui.page(Page::kCpm));
      ShowCpmDrives(ui.cpm_drive_checked);
      break;
    case UiPart::kPicture:
      ShowPicture(ui.picture);
      break;
  }
}

void MainWindow::UpdateAll() {
  for (UiPart part : kAllUiParts) Update(part);
}

// Called after an action has gone to the App. It refreshes every part instead of tracking what the
// action touched; SyncListLines, ShowStatus and ShowField pass over what is already shown.
void MainWindow::Shown() { UpdateAll(); }

void MainWindow::ShowLog(const std::vector<std::string>& lines, int selected) {
  HWND list = log();
  // A long line can be read to its end.
  if (SyncListLines(list, log_lines_, lines)) FitSidewaysScroll(list);
  SyncSelection(list, selected);
  // Shown at once, also while long work keeps the window from its queue.
  UpdateWindow(list);
}

void MainWindow::ShowStatus(int part, const std::string& text) {
  if (status_ == nullptr || part < 0 || part > 3) return;
  const std::wstring wide = Wide(text);
  // The current text is read back from the bar, so no mirror is kept for it. Only the low word is
  // the length; the high word tells how the part is drawn.
  const auto length = LOWORD(SendMessageW(status_, SB_GETTEXTLENGTHW, part, 0));
  std::wstring shown(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(status_, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(shown.data()));
  shown.resize(length);
  if (shown == wide) return;
  SendMessageW(status_, SB_SETTEXTW, static_cast<WPARAM>(part),
               reinterpret_cast<LPARAM>(wide.c_str()));
  // Painted at once, so the text also appears while long work keeps the message loop waiting.
  UpdateWindow(status_);
}

// The progress bar exists only while it is to be seen, as a child of the status bar laid over its
// fourth part. Hiding destroys it, and the next visible state creates a new one.
void MainWindow::ShowProgress(const ProgressState& progress) {
  if (status_ == nullptr) return;
  if (!progress.visible) {
    if (progress_ != nullptr) {
      DestroyWindow(progress_);
      progress_ = nullptr;
      UpdateWindow(status_);
    }
    return;
  }
  if (progress_ == nullptr) {
    RECT part;
    SendMessageW(status_, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part));
    progress_ =
        CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, part.left,
                        part.top, part.right - part.left, part.bottom - part.top, status_,
                        nullptr, instance_, nullptr);
    if (progress_ == nullptr) return;
  }
  // A maximum of 0 or less becomes 1, which keeps the bounds of std::clamp in order. With a
  // maximum of 5, a value of 7 shows as 5 and -1 as 0.
  const int maximum = progress.maximum > 0 ? progress.maximum : 1;
  SendMessageW(progress_, PBM_SETRANGE32, 0, maximum);
  SendMessageW(progress_, PBM_SETPOS, std::clamp(progress.value, 0, maximum), 0);
  UpdateWindow(progress_);
}

void MainWindow::ShowField(Field id, const std::string& text) {
  HWND field = GetDlgItem(dialog_, static_cast<int>(id));
  if (field == nullptr) return;
  const std::wstring wide = Wide(text);
  if (WindowText(field) != wide) SetWindowTextW(field, wide.c_str());
  if (id == Field::kDiskName) PlaceDiskNameField(dialog_);
}

// Goes by the ids found in the menu itself, so a new command needs no entry here. The grey state
// set here is also what WM_COMMAND tests before it passes a command on.
void MainWindow::ShowMenu(const UiState& ui) {
  HMENU menu = GetMenu(dialog_);
  std::vector<UINT> ids;
  MenuCommands(menu, ids);
  for (UINT id : ids) {
    const auto key = static_cast<MenuId>(id);
    EnableMenuItem(menu, id,
                   MF_BYCOMMAND | (ui.MenuEnabled(key) ? MF_ENABLED : MF_GRAYED));
    CheckMenuItem(menu, id,
                  MF_BYCOMMAND | (ui.MenuChecked(key) ? MF_CHECKED : MF_UNCHECKED));
  }
}

void MainWindow::ShowDrives(const std::vector<DriveEntry>& drives_shown, int selected) {
  HWND combo = drives();
  std::vector<std::wstring> wide;
  wide.reserve(drives_shown.size());
  for (const DriveEntry& drive : drives_shown) wide.push_back(Wide(drive.Text()));
  // drive_texts_ mirrors the entries of the box; they are filled in again only when a text, their
  // order or their number changed.
  if (wide != drive_texts_) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    int widest = 0;
    for (const std::wstring& text : wide) {
      SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                   reinterpret_cast<LPARAM>(text.c_str()));
      widest = std::max(widest, TextWidth(combo, text));
    }
    // The open list shows every entry whole.
    RECT box;
    GetWindowRect(combo, &box);
    // Space the list needs beside the text. With edges of 2 and a scroll bar of 17 this is 29
    // pixels, so a 300 pixel entry widens the list of a 200 pixel box to 329.
    const int margins =
        2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 8;
    SendMessageW(
        combo, CB_SETDROPPEDWIDTH,
        static_cast<WPARAM>(std::max<LONG>(box.right - box.left, widest + margins)), 0);
    drive_texts_ = std::move(wide);
  }
  // Counted from the mirror, since wide may have been moved from. The selection is set in either
  // case, because refilling the box clears it.
  const int count = static_cast<int>(drive_texts_.size());
  SendMessageW(combo, CB_SETCURSEL, selected >= 0 && selected < count ? selected : -1, 0);
  UpdateDriveTip();
}

void MainWindow::UpdateDriveTip() {
  if (drive_tip_ == nullptr) return;
  HWND combo = drives();
  const int selected = static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
  std::wstring text;
  // With nothing selected the text stays empty, which takes the tip away.
  if (selected >= 0 && static_cast<size_t>(selected) < drive_texts_.size()) {
    text = drive_texts_[static_cast<size_t>(selected)];
    RECT client;
    GetClientRect(combo, &client);
    // The width left for text beside the drop button: a client width of 200 and a scroll bar of 17
    // leave 177, so a text of 177 pixels gets no tip and one of 178 does.
    const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - 6;
    if (TextWidth(combo, text) <= room) text.clear();  // shown whole: no tip
  }
  TOOLINFOW tool = {};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = dialog_;
  tool.uId = reinterpret_cast<UINT_PTR>(combo);
  tool.lpszText = text.data();
  SendMessageW(drive_tip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

void MainWindow::ShowCurrentPage(Page page) {
  // This message raises no TCN_SELCHANGE, so the page has to be switched here and the App is not
  // called back.
  SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(Index(page)), 0);
  ShowPageOf(Index(page));
}

void MainWindow::ShowPage(Page which, const PageState& state) {
  HWND page = pages_[static_cast<size_t>(Index(which))];
  if (page == nullptr) return;
  HWND header = GetDlgItem(page, IDC_PAGE_HEADER);
  const std::wstring header_text = Wide(state.header);
  if (WindowText(header) != header_text) SetWindowTextW(header, header_text.c_str());
  HWND list = GetDlgItem(page, IDC_PAGE_LIST);
  std::vector<std::string> lines;
  lines.reserve(state.lines.size());
  for (const std::string& line : state.lines) lines.push_back(PageLineText(line));
  // Done before the selection is set, because replaced lines lose theirs.
  SyncListLines(list, page_lines_[static_cast<size_t>(Index(which))], lines);
  // Without a list of selected lines the single selected one is taken, and a negative one selects
  // nothing. In both branches the last argument names the line with the focus.
  if (state.selection.empty()) {
    SelectLines(
        list, state.selected >= 0 ? std::vector<int>{state.selected} : std::vector<int>{},
        state.selected);
  } else {
    SelectLines(list, state.selection, state.selected);
  }
  // The template's rows decide which buttons exist, so each page button gets its state by its id.
  for (const ControlRow& row : PageTemplate(Index(which)).controls) {
    if (!IsButtonRow(row)) continue;
    if (HWND button = GetDlgItem(page, row.id))
      EnableWindow(button, state.ButtonEnabled(static_cast<ButtonId>(row.id)));
  }
}

void MainWindow::ShowCpmDrives(const std::array<bool, 3>& checked) {
  HWND page = pages_[1];
  for (int drive = 0; drive < 3; ++drive) {
    SendDlgItemMessageW(page, IdOf(CpmDriveButton(drive)), BM_SETCHECK,
                        checked[static_cast<size_t>(drive)] ? BST_CHECKED : BST_UNCHECKED,
                        0);
  }
}

void MainWindow::ShowPicture(MachineType machine) {
  // There are no rows before BuildControls has made them, nor after WM_DESTROY has released them.
  if (main_controls_ == nullptr) return;
  main_controls_->ShowPicture(
      ctl::kPicture, machine == MachineType::kAc1 ? Picture::kAc1 : Picture::kLlc2);
}

// --- Messages -----------------------------------------------------------------

INT_PTR CALLBACK MainWindow::MainProc(HWND dialog, UINT message, WPARAM wparam,
                                      LPARAM lparam) {
  // The object arrives in lparam and is stored with the window. Messages sent before this one find
  // no object and are left to the default handling by FALSE below.
  if (message == WM_INITDIALOG) {
    auto* self = reinterpret_cast<MainWindow*>(lparam);
    SetWindowLongPtrW(dialog, DWLP_USER, lparam);
    self->dialog_ = dialog;
    return TRUE;
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(dialog, DWLP_USER));
  if (self == nullptr) return FALSE;
  const INT_PTR result = self->OnMainMessage(message, wparam, lparam);
  // The last message a window gets. With the handles cleared, later calls such as Close and
  // Activate return early, and Create can build a window again.
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(dialog, DWLP_USER, 0);
    self->dialog_ = nullptr;
    self->tabs_ = nullptr;
    self->pages_ = {};
    self->status_ = nullptr;
    self->progress_ = nullptr;
    self->drive_tip_ = nullptr;
  }
  return result;
}

INT_PTR MainWindow::OnMainMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  // The message's number is known only at run time, so it cannot be a case label. Zero is excluded
  // because WM_NULL has that number.
  if (message == ActivationMessage() && message != 0) {
    Activate();
    return TRUE;
  }
  switch (message) {
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      HWND control = reinterpret_cast<HWND>(lparam);
      if (id == IDOK || id == IDCANCEL) return TRUE;  // Enter and Escape do nothing
      if (control == nullptr) {                       // a menu command
        // A command message can name an item that is greyed or, with a state of -1, not in the
        // menu; neither reaches the App.
        const UINT state =
            GetMenuState(GetMenu(dialog_), static_cast<UINT>(id), MF_BYCOMMAND);
        if (state == static_cast<UINT>(-1) || (state & (MF_GRAYED | MF_DISABLED)))
          return TRUE;
        if (id == IDM_QUIT) {
          Close();
        } else if (App* app = live()) {
          app->Command(static_cast<MenuId>(id));
          // The command may have ended the window; Update asks live() anew for each part.
          Shown();
        }
        return TRUE;
      }
      if (id == IDC_DRIVES && code == CBN_SELCHANGE) {
        UpdateDriveTip();
        if (App* app = live()) {
          app->SelectDrive(static_cast<int>(SendMessageW(control, CB_GETCURSEL, 0, 0)));
          Shown();
        }
        // SelectDrive may have ended the window, hence the test before the focus goes to the DVHD
        // list.
        if (dialog_ != nullptr) SetFocus(page_list(Page::kDvhd));
        return TRUE;
      }
      return FALSE;
    }
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (header->hwndFrom == tabs_ && header->code == TCN_SELCHANGE) {
        const int index = static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0));
        // The index is -1 when no tab is selected.
        if (index < 0 || index > 1) return TRUE;
        ShowPageOf(index);
        if (App* app = live()) {
          app->SwitchTab(static_cast<Page>(index));
          Shown();
        }
        return TRUE;
      }
      return FALSE;
    }
    case WM_DROPFILES:
      OnDrop(std::nullopt, reinterpret_cast<HDROP>(wparam));
      return TRUE;
    case kDeliverDrops: {
      std::vector<std::pair<DropTarget, std::vector<std::string>>> drops;
      // The queue is emptied before anything is delivered. Delivering may open a dialog with its
      // own message loop, and a drop queued meanwhile then goes into the member, not into the
      // vector being walked.
      drops.swap(pending_drops_);
      for (auto& [target, paths] : drops) DeliverDrop(target, paths);
      return TRUE;
    }
    case WM_CLOSE:
      Close();
      return TRUE;
    case WM_DPICHANGED:
      PostMessageW(dialog_, kRelayout, 0, 0);
      return FALSE;  // the dialog manager scales the window and its template fonts
    case kRelayout:
      // Fonts and pictures of the rows for the new dpi.
      if (main_controls_ != nullptr) main_controls_->Rescale();
      for (auto& page : page_controls_) {
        if (page != nullptr) page->Rescale();
      }
      LayoutStatusBar();
      return TRUE;
    case WM_SIZE:
      LayoutStatusBar();
      return FALSE;
    case WM_DESTROY:
      // WM_DESTROY reaches the dialog before its children are destroyed, so the rows are released
      // while their controls still exist.
      main_controls_.reset();
      for (auto& page : page_controls_) page.reset();
      if (!drag_root_.empty()) {
        RemoveTree(drag_root_);  // the files dragged out are copies at their targets now
        drag_root_.clear();
      }
      // The mirrors have to go with the controls. If Create builds empty lists again, a mirror
      // left over would make SyncListLines take old lines for shown ones.
      log_lines_.clear();
      page_lines_ = {};
      drive_texts_.clear();
      pending_drops_.clear();
      if (running_) PostQuitMessage(exit_code_);  // Run ends
      return FALSE;
    default:
      return FALSE;
  }
}

INT_PTR CALLBACK MainWindow::PageProc(HWND page, UINT message, WPARAM wparam,
                                      LPARAM lparam) {
  if (message == WM_INITDIALOG) {
    SetWindowLongPtrW(page, DWLP_USER, lparam);
    return FALSE;  // the focus stays where it is
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(page, DWLP_USER));
  if (self == nullptr) return FALSE;
  const Page which = page == self->pages_[1] ? Page::kCpm : Page::kDvhd;
  if (message == WM_NCDESTROY) SetWindowLongPtrW(page, DWLP_USER, 0);
  return self->OnPageMessage(which, message, wparam, lparam);
}

INT_PTR MainWindow::OnPageMessage(Page page, UINT message, WPARAM wparam, LPARAM) {
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wparam);
  const int code = HIWORD(wparam);
  if (id == IDOK || id == IDCANCEL) return TRUE;
  if (id == IDC_PAGE_LIST && code == LBN_DBLCLK) {
    // The line with the focus, which the double-click selected (none below
    // the lines).
    HWND list = page_list(page);
    // The focus line alone is not enough: it also has to be selected, otherwise the double-click
    // is ignored.
    const int index = FocusLine(list);
    App* app = live();
    if (index >= 0 && SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0 &&
        app != nullptr) {
      app->DoubleClickLine(page, index);
      Shown();
    }
    return TRUE;
  }
  // The list sends this for the user's own selecting, not for messages such as LB_SETSEL, so
  // OnListMessage calls ReportSelection itself after Ctrl+A.
  if (id == IDC_PAGE_LIST && code == LBN_SELCHANGE) {
    ReportSelection(page, page_list(page));
    return TRUE;
  }
  if (IsPageButton(id) && code == BN_CLICKED) {
    HWND button = GetDlgItem(pages_[static_cast<size_t>(Index(page))], id);
    // A click message can be sent to a disabled button too, and ends here.
    if (button == nullptr || !IsWindowEnabled(button)) return TRUE;
    if (App* app = live()) {
      app->PressButton(page, static_cast<ButtonId>(id));
      Shown();
    }
    // Back to the lines, so the keyboard goes on working there, unless the action has ended the
    // window.
    if (dialog_ != nullptr) SetFocus(page_list(page));
    return TRUE;
  }
  return FALSE;
}

LRESULT CALLBACK MainWindow::PageButtonProc(HWND button, UINT message, WPARAM wparam,
                                            LPARAM lparam, UINT_PTR id, DWORD_PTR) {
  if (message == WM_NCDESTROY) {
    // A subclass has to be removed before its window is gone, and this is the window's last
    // message.
    RemoveWindowSubclass(button, PageButtonProc, id);
  } else if (message == WM_KILLFOCUS) {
    // A page button drawn as the default while it had the focus is drawn as
    // a plain button again: the pages have no default button.
    if ((GetWindowLongW(button, GWL_STYLE) & 0x0F) == BS_DEFPUSHBUTTON)
      SendMessageW(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  }
  return DefSubclassProc(button, message, wparam, lparam);
}

LRESULT CALLBACK MainWindow::ListProc(HWND list, UINT message, WPARAM wparam,
                                      LPARAM lparam, UINT_PTR id, DWORD_PTR data) {
  auto* self = reinterpret_cast<MainWindow*>(data);
  if (message == WM_NCDESTROY) {
    RemoveWindowSubclass(list, ListProc, id);
    return DefSubclassProc(list, message, wparam, lparam);
  }
  // OnListMessage sets this only where its result replaces the list's own. Messages it merely
  // watches go on to the list, and the value returned for them is dropped.
  bool handled = false;
  const LRESULT result =
      self->OnListMessage(static_cast<Page>(id), list, message, wparam, lparam, &handled);
  return handled ? result : DefSubclassProc(list, message, wparam, lparam);
}

LRESULT MainWindow::OnListMessage(Page page, HWND list, UINT message, WPARAM wparam,
                                  LPARAM lparam, bool* handled) {
  switch (message) {
    case WM_DROPFILES:
      *handled = true;
      OnDrop(page, reinterpret_cast<HDROP>(wparam));
      return 0;
    // The page lists select several lines; the one-line messages act on
    // one: LB_SETCURSEL selects that line alone with the focus, LB_GETCURSEL
    // gives the line with the focus while it is selected.
    case LB_SETCURSEL: {
      *handled = true;
      const int line = static_cast<int>(wparam);
      const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
      // An index off the list, -1 included, clears the selection and returns LB_ERR, as a
      // single-selection list answers -1.
      if (line < 0 || line >= count) {
        SelectLines(list, {}, -1);
        return LB_ERR;
      }
      SelectLines(list, {line}, line);
      return line;
    }
    case LB_GETCURSEL: {
      *handled = true;
      const int focus = FocusLine(list);
      return focus >= 0 &&
                     SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(focus), 0) > 0
                 ? focus
                 : LB_ERR;
    }
    case WM_KEYDOWN:
      if (wparam == 'A' && GetKeyState(VK_CONTROL) < 0) {  // Ctrl+A: every line
        *handled = true;
        const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
        if (count <= 0) return 0;
        // Index -1 stands for every line. No LBN_SELCHANGE follows, so the selection is reported
        // by hand.
        SendMessageW(list, LB_SETSEL, TRUE, -1);
        ReportSelection(page, list);
      }
      return 0;
    case WM_RBUTTONDOWN: {
      // A right click on a line outside the selection selects that line.
      SetFocus(list);
      // The low word names the nearest line even for a point off the lines; a high word other than
      // 0 marks that case, and no line is taken.
      const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lparam);
      const int row = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
      // A click inside the selection leaves it alone, so the context menu can act on all the
      // selected lines.
      if (row >= 0 && SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(row), 0) <= 0) {
        SelectLines(list, {row}, row);
        ReportSelection(page, list);
      }
      return 0;
    }
    case WM_CONTEXTMENU:
      *handled = true;
      OpenContextMenu(page, list, lparam);
      return 0;
    case WM_COMMAND:
      // An item of the context menu, as the menu hands it back.
      if (lparam == 0 && HIWORD(wparam) == 0) {
        *handled = true;
        ChooseContextItem(page, list, LOWORD(wparam));
      }
      return 0;
    case WM_LBUTTONDOWN: {
      press_point_ = {static_cast<short>(LOWORD(lparam)),
                      static_cast<short>(HIWORD(lparam))};
      const LRESULT hit = SendMessageW(list, LB_ITEMFROMPOINT, 0, lparam);
      // From here until the button is released or a drag starts, a press_row_ of 0 or more means
      // that a drag may follow; -1 means none can.
      press_row_ = HIWORD(hit) == 0 ? static_cast<int>(LOWORD(hit)) : -1;
      press_keeps_selection_ = false;
      // A press on a line of a selection of several keeps it, for dragging
      // them all out.
      if (press_row_ >= 0 && (wparam & (MK_SHIFT | MK_CONTROL)) == 0 &&
          SendMessageW(list, LB_GETSELCOUNT, 0, 0) > 1 &&
          SendMessageW(list, LB_GETSEL, static_cast<WPARAM>(press_row_), 0) > 0) {
        press_keeps_selection_ = true;
        *handled = true;
        // The list does not get this press, so the focus and the caret line it would set itself
        // are set here.
        SetFocus(list);
        SendMessageW(list, LB_SETCARETINDEX, static_cast<WPARAM>(press_row_), FALSE);
      }
      return 0;  // otherwise the list selects the line as usual
    }
    case WM_LBUTTONUP:
      if (press_keeps_selection_ && press_row_ >= 0) {
        // No drag: the click selects its line alone, as the list does.
        SelectLines(list, {press_row_}, press_row_);
        ReportSelection(page, list);
      }
      // Reset after a click of either kind, so a later mouse move cannot start a drag from an old
      // press.
      press_keeps_selection_ = false;
      press_row_ = -1;
      return 0;
    case WM_MOUSEMOVE: {
      if (press_row_ < 0 || (wparam & MK_LBUTTON) == 0) return 0;
      // The casts to short keep the sign: with the mouse captured, a point 3 pixels left of the
      // list arrives as 0xFFFD and would otherwise read as 65533.
      const POINT at = {static_cast<short>(LOWORD(lparam)),
                        static_cast<short>(HIWORD(lparam))};
      // Still a click while both distances are below the system's threshold. With a threshold of 4
      // by 4, a move of 3 across and 3 down waits, and one of 4 across starts the drag.
      if (std::abs(at.x - press_point_.x) < GetSystemMetrics(SM_CXDRAG) &&
          std::abs(at.y - press_point_.y) < GetSystemMetrics(SM_CYDRAG)) {
        return 0;
      }
      const int row = press_row_;
      // Cleared before the drag, because OLE takes the button's release for itself and the list
      // may get no WM_LBUTTONUP to clear it.
      press_row_ = -1;
      press_keeps_selection_ = false;
      ReleaseCapture();  // the list's own tracking of the button ends here
      *handled = true;
      // The selected lines go together when the pressed one is among them.
      std::vector<int> lines = SelectedLines(list);
      if (std::find(lines.begin(), lines.end(), row) == lines.end()) lines = {row};
      StartDragOut(page, lines);
      return 0;
    }
    default:
      return 0;
  }
}

// The context menu does not disable the window, so in_menu_ covers it. A window that no longer
// exists counts as asking too, so nothing is delivered to it.
bool MainWindow::Asking() const {
  // A dialog, a box or a chooser of the window disables it while it is open.
  return in_menu_ || dialog_ == nullptr || !IsWindowEnabled(dialog_);
}

void MainWindow::OnDrop(DropTarget target, HDROP drop) {
  std::vector<std::wstring> paths = DroppedPaths(drop);
  // Frees the drop's memory, so the paths are copied out first. It comes before the tests, so a
  // drop that is turned away is freed as well.
  DragFinish(drop);
  // A drop while the window asks would start a second flow over the first.
  if (Asking()) return;
  std::vector<std::string> utf8;
  // Paths under drag_root_ are passed over, compared without regard to case. The character after
  // the root must be a separator: under a root ending in sektorix-7-50, a file in sektorix-7-500
  // does not count as inside.
  for (const std::wstring& path : paths) {
    // A line dragged out of a list and dropped back is no new file.
    if (!drag_root_.empty() && path.size() > drag_root_.size() &&
        CompareStringOrdinal(path.c_str(), static_cast<int>(drag_root_.size()),
                             drag_root_.c_str(), static_cast<int>(drag_root_.size()),
                             TRUE) == CSTR_EQUAL &&
        (path[drag_root_.size()] == L'\\' || path[drag_root_.size()] == L'/')) {
      continue;
    }
    utf8.push_back(Utf8(path));
  }
  if (utf8.empty()) return;
  // The owner's answer may ask questions; the drop's source is let go first.
  pending_drops_.emplace_back(target, std::move(utf8));
  PostMessageW(dialog_, kDeliverDrops, 0, 0);
}

void MainWindow::DeliverDrop(DropTarget target, const std::vector<std::string>& paths) {
  App* app = live();
  // Tested again, because a dialog may have opened or the window closed between the posting and
  // this call.
  if (app == nullptr || paths.empty() || Asking()) return;
  // Regular PC files only: no folder, no device.
  for (const std::string& path : paths) {
    // One folder or device among the paths turns the whole drop away, not just that path.
    if (!IsRegularFile(Wide(path))) return;
  }
  // Without a page the drop was on the window itself: the App judges all the paths, but only the
  // first is passed on. A list gets all of them.
  if (!target) {
    if (!app->AcceptsDropOnWindow(paths)) return;
    app->DropFileOnWindow(paths.front());
  } else {
    if (!app->AcceptsDropOnList(*target)) return;
    app->DropFilesOnList(*target, paths);
  }
  Shown();
}

void MainWindow::StartDragOut(Page page, const std::vector<int>& lines) {
  if (live() == nullptr || lines.empty()) return;
  // The root is made with the first drag and used by the later ones until WM_DESTROY removes it.
  // If it could not be made it stays empty, and the next drag tries again.
  if (drag_root_.empty()) drag_root_ = MakeTempFolder();
  if (drag_root_.empty()) return;
  // A fresh folder per drag: files of the same name never meet.
  const std::wstring folder = drag_root_ + L"\\" + std::to_wstring(++drag_count_);
  if (!CreateDirectoryW(folder.c_str(), nullptr)) return;
  // Lines that are no file lines (a sector dump's) write nothing.
  std::vector<std::wstring> written;
  // The files are written before the drag starts, since DragFilesOut needs paths that exist.
  for (const std::string& path : app_->DragOutLines(page, lines, Utf8(folder)))
    written.push_back(Wide(path));
  Shown();  // a refusal's reason is in the log
  if (written.empty()) return;
  // Returns only when the drop is done or cancelled. The files stay on the disk, so a target that
  // copies late still finds them while the window lives.
  DragFilesOut(written);
}

void MainWindow::ReportSelection(Page page, HWND list) {
  // The list shows the selection already; nothing else changes.
  if (App* app = live()) app->SelectLines(page, SelectedLines(list), FocusLine(list));
}

void MainWindow::OpenContextMenu(Page page, HWND list, LPARAM at) {
  App* app = live();
  if (app == nullptr) return;
  // The menu runs its own message loop. A drop arriving in it is turned away, because Asking sees
  // this flag.
  in_menu_ = true;
  const std::optional<ContextId> chosen =
      ShowContextMenu(list, ContextMenuPoint(list, at), app->ContextMenu(page));
  in_menu_ = false;
  // The window may have been closed while the menu was open, so the app pointer from above is used
  // only after live() has been asked again.
  if (chosen && live() != nullptr) {
    app->ContextAction(page, *chosen);
    Shown();
  }
  if (dialog_ != nullptr) SetFocus(page_list(page));
}

void MainWindow::ChooseContextItem(Page page, HWND list, int id) {
  App* app = live();
  if (app == nullptr) return;
  // The menu's items are fetched anew, so an id counts only if the item is offered and enabled at
  // this moment. Otherwise only the focus goes back to the list.
  for (const ContextItem& item : app->ContextMenu(page)) {
    if (static_cast<int>(item.id) != id) continue;
    if (item.enabled) {
      app->ContextAction(page, item.id);
      Shown();
    }
    break;
  }
  if (dialog_ != nullptr) SetFocus(list);
}

}  // namespace sektorix::win
