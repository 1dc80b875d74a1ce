/*
 * Builds test media byte by byte, starts the real window over them and acts as the user through
 * window messages. A medium goes into store_ first, then Start creates the App and window_, and
 * after that the helpers send what clicks, tab changes and drops would cause.
 * ExpectWindowMirrorsUiState compares the controls with the App's UiState. OpensADialog uses a
 * thread timer and g_watch to notice and cancel a dialog that would otherwise block the test.
 */
#include "tests/windows/ui/bound_window.h"

// The common controls' header after windows.h.
#include <commctrl.h>

#include <algorithm>

#include "app/window/dvhd_dialogs.h"
#include "tests/support/core/fixtures.h"
#include "win/ui/drop.h"
#include "win/ui/text.h"

namespace sektorix::win::test {

void EmptyCpmDirectories(MemoryDevice& medium) {
  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    const CpmDriveLayout layout = CpmLayoutFor(kModuleGeometry, drive);
    const uint64_t at = uint64_t{layout.first_sector} * 512;
    // A drive whose directory would end past the medium is left out, as memset would write beyond
    // the vector.
    if (at + layout.DirectoryBytes() > medium.data().size()) continue;
    std::memset(medium.data().data() + at, kCpmFreeUser, layout.DirectoryBytes());
  }
}

// position counts directory entries of 32 bytes: position 2 lies 64 bytes into the directory. The
// caller picks a position and a block that are free and inside the drive.
void PutCpmFile(MemoryDevice& medium, size_t position, const CpmFile& file) {
  const CpmDriveLayout c = CpmLayoutFor(kModuleGeometry, kCpmDriveC);
  CpmDirEntry entry;
  entry.set_user(0);
  // Byte 0 is the user, so the name fills bytes 1 to 11; name11 must hold all 11 characters,
  // padded with spaces.
  std::memcpy(entry.bytes.data() + 1, file.name11.data(), 11);
  entry.set_rc(file.rc);
  entry.set_block(0, file.block);
  std::memcpy(medium.data().data() + uint64_t{c.first_sector} * 512 + position * 32,
              entry.bytes.data(), 32);
  uint8_t* data =
      medium.data().data() + (c.first_sector + BlockSectorOffset(c, file.block)) * 512;
  // rc 14 gives 14 * 128 = 1792 bytes. The cast keeps the low 8 bits: with fill 1, byte 85 is 85 *
  // 3 + 1 = 256 and becomes 0. CpmFileBytes must use the same formula.
  for (size_t i = 0; i < size_t{file.rc} * kCpmRecordSize; ++i)
    data[i] = static_cast<uint8_t>(i * 3 + file.fill);
}

std::vector<uint8_t> CpmFileBytes(const CpmFile& file) {
  std::vector<uint8_t> bytes(size_t{file.rc} * kCpmRecordSize);
  for (size_t i = 0; i < bytes.size(); ++i)
    bytes[i] = static_cast<uint8_t>(i * 3 + file.fill);
  return bytes;
}

MemoryDevice& BoundWindowTest::AddModule(MachineType type) {
  MemoryDevice& medium = store_.Add(kMediumPath, kModuleSize);
  testing::InitializeStandard(medium, type);
  return medium;
}

void BoundWindowTest::Start(std::vector<std::string> media, MachineType type) {
  app_ = std::make_unique<App>(view_, store_.Opener(), testing::NoDrives);
  app_->SetMachineType(type);
  app_->SetCommandLineMedia(std::move(media));
  // A failed ASSERT leaves this function but not the test that called it.
  ASSERT_TRUE(window_.Create(Instance(), *app_, &shell_));
  system_questions_.set_main(window_.hwnd());
  ShowWindow(window_.hwnd(), SW_SHOW);
  app_->Start();
  window_.UpdateAll();
  Pump();
}

MemoryDevice& BoundWindowTest::StartDemoModule(const std::string& path,
                                               MachineType type) {
  MemoryDevice& medium = store_.Add(path, kModuleSize);
  testing::InitializeStandard(medium, type);
  EmptyCpmDirectories(medium);
  // Must follow EmptyCpmDirectories, which would overwrite these zeros with kCpmFreeUser.
  for (int drive : {kCpmDriveD, kCpmDriveE}) {
    const CpmDriveLayout layout = CpmLayoutFor(kModuleGeometry, drive);
    std::fill_n(medium.data().begin() + uint64_t{layout.first_sector} * 512,
                layout.DirectoryBytes(), uint8_t{0});
  }
  PutCpmFile(medium, 0, {"HELLO   COM", 1, 16, 1});
  PutCpmFile(medium, 1, {"README  TXT", 1, 17, 2});
  PutCpmFile(medium, 2, {"DATA    DAT", 14, 18, 3});
  Start({path}, type);
  // The sizes fit the addresses in the names: 101E - 1000 + 1 is 31 bytes, 0227 + 1 is 228h and
  // BFFF - 8000 + 1 is 4000h. The import needs a running App, so it comes after Start.
  AddToDvhd({MakePcFile("HALLO_1000_101E_1000.BIN", PatternBytes(31, 1)),
             MakePcFile("LIESMICH_0000_0227_0000.BIN", PatternBytes(0x228, 2)),
             MakePcFile("MUSTER_8000_BFFF_0000.BIN", PatternBytes(0x4000, 3))});
  return medium;
}

std::string BoundWindowTest::MakePcFile(const std::string& name,
                                        const std::vector<uint8_t>& bytes) {
  const std::string path = TempDir() + "\\" + name;
  // ASSERT cannot be used in a function that returns a value, so a failed write is reported and
  // the path still returned.
  EXPECT_TRUE(WriteFile(path, bytes));
  return path;
}

void BoundWindowTest::AddToDvhd(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    ImportDialog add(*app_);
    add.SetPath(path);
    EXPECT_TRUE(add.Add()) << path;
  }
  window_.UpdateAll();
}

void BoundWindowTest::Menu(int id) {
  // SendMessageW returns when the command is done, so a command that runs a modal dialog blocks
  // here until that dialog ends.
  SendMessageW(window_.hwnd(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void BoundWindowTest::Button(Page page, int id) {
  HWND dialog = window_.page(page);
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void BoundWindowTest::DoubleClick(Page page, int index) {
  HWND list = window_.page_list(page);
  // LB_SETCURSEL sends no notification, so the double click is sent by hand, after the selection
  // it refers to.
  SendMessageW(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  SendMessageW(window_.page(page), WM_COMMAND, MAKEWPARAM(IDC_PAGE_LIST, LBN_DBLCLK),
               reinterpret_cast<LPARAM>(list));
}

void BoundWindowTest::SwitchTab(Page page) {
  HWND tabs = window_.tabs();
  // TCM_SETCURSEL does not send TCN_SELCHANGE either; without the WM_NOTIFY below the window would
  // not learn of the new tab.
  SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(page), 0);
  NMHDR header = {tabs, static_cast<UINT_PTR>(IDC_TABS),
                  static_cast<UINT>(TCN_SELCHANGE)};
  SendMessageW(window_.hwnd(), WM_NOTIFY, IDC_TABS, reinterpret_cast<LPARAM>(&header));
}

void BoundWindowTest::Drop(HWND target, const std::vector<std::wstring>& paths) {
  SendMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(MakeDropFiles(paths)), 0);
}

namespace {

struct Watch {
  HWND main;
  bool opened;
};
// A timer callback gets no data of its own, so it finds the current watch here. One watch can be
// active at a time.
Watch* g_watch = nullptr;

BOOL CALLBACK CloseOwnedDialog(HWND window, LPARAM) {
  if (IsWindowVisible(window) && ClassName(window) == L"#32770" &&
      GetWindow(window, GW_OWNER) == g_watch->main) {
    g_watch->opened = true;
    // Both are posted because a dialog may ignore IDCANCEL, as the help dialog does, and still end
    // on WM_CLOSE.
    PostMessageW(window, WM_COMMAND, IDCANCEL, 0);
    PostMessageW(window, WM_CLOSE, 0, 0);
  }
  return TRUE;
}

void CALLBACK WatchTick(HWND, UINT, UINT_PTR, DWORD) {
  // KillTimer does not remove a WM_TIMER already queued, so a late tick can find g_watch null.
  if (g_watch != nullptr) EnumThreadWindows(GetCurrentThreadId(), CloseOwnedDialog, 0);
}

}  // namespace

bool BoundWindowTest::OpensADialog(const std::function<void()>& call,
                                   DWORD milliseconds) {
  Watch watch{window_.hwnd(), false};
  g_watch = &watch;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, WatchTick);
  // If this blocks in a modal dialog, that dialog's own message loop dispatches the timer every 20
  // ms and so gets it cancelled. The Pump afterwards catches a dialog that opens later.
  call();
  Pump(milliseconds);
  KillTimer(nullptr, timer);
  g_watch = nullptr;
  return watch.opened;
}

void BoundWindowTest::ExpectWindowMirrorsUiState() {
  const UiState& ui = app_->ui();
  for (const auto& [field, text] : ui.fields)
    EXPECT_EQ(Field(static_cast<int>(field)), Wide(text)) << static_cast<int>(field);
  for (int id :
       {IDM_AC1,       IDM_LLC2,      IDM_REREAD,    IDM_RENAME_DISK,  IDM_ERASE_DVHD,
        IDM_ERASE_CPM, IDM_ERASE_ALL, IDM_CHECK,     IDM_OPEN_IMAGE,   IDM_BACKUP_DVHD,
        IDM_BACKUP_C,  IDM_BACKUP_D,  IDM_BACKUP_E,  IDM_BACKUP_FULL,  IDM_RESTORE_DVHD,
        IDM_RESTORE_C, IDM_RESTORE_D, IDM_RESTORE_E, IDM_RESTORE_FULL, IDM_ABOUT,
        IDM_HELP}) {
    EXPECT_EQ(MenuGrayed(id), !ui.MenuEnabled(static_cast<MenuId>(id))) << id;
    EXPECT_EQ(MenuChecked(id), ui.MenuChecked(static_cast<MenuId>(id))) << id;
  }
  for (int part = 0; part < 4; ++part)
    EXPECT_EQ(StatusText(window_.status_bar(), part),
              Wide(ui.status[static_cast<size_t>(part)]))
        << part;
  std::vector<std::wstring> log;
  for (const std::string& line : ui.log) log.push_back(Wide(line));
  EXPECT_EQ(Log(), log);
  // With no line selected LB_GETCURSEL gives -1, so log_selected has to be -1 as well.
  EXPECT_EQ(SendMessageW(window_.log(), LB_GETCURSEL, 0, 0), ui.log_selected);
  for (Page page : {Page::kDvhd, Page::kCpm}) {
    const PageState& state = ui.page(page);
    std::vector<std::wstring> lines;
    for (const std::string& line : state.lines) lines.push_back(Wide(PageLineText(line)));
    EXPECT_EQ(Lines(page), lines);
    EXPECT_EQ(ItemText(window_.page(page), IDC_PAGE_HEADER), Wide(state.header));
    for (ButtonId id :
         {ButtonId::kAddFile, ButtonId::kSectorDir, ButtonId::kSectorInfo,
          ButtonId::kPrevSector, ButtonId::kNextSector, ButtonId::kGotoSector}) {
      EXPECT_EQ(ButtonEnabled(page, static_cast<int>(id)), state.ButtonEnabled(id))
          << static_cast<int>(id);
    }
  }
  std::vector<std::wstring> drives;
  for (const DriveEntry& drive : ui.drives) drives.push_back(Wide(drive.Text()));
  EXPECT_EQ(ComboTexts(window_.drives()), drives);
  EXPECT_EQ(SendMessageW(window_.drives(), CB_GETCURSEL, 0, 0), ui.drive_selected);
  EXPECT_EQ(SendMessageW(window_.tabs(), TCM_GETCURSEL, 0, 0),
            static_cast<int>(ui.current_page));
  EXPECT_EQ(IsWindowVisible(window_.tabs()) != 0, ui.tab_visible);
  if (ui.tab_visible) {
    // One page is visible and the other hidden; the next check tells which.
    EXPECT_TRUE(IsWindowVisible(window_.page(Page::kDvhd)) !=
                IsWindowVisible(window_.page(Page::kCpm)));
    EXPECT_TRUE(IsWindowVisible(window_.page(ui.current_page)));
  }
}

}  // namespace sektorix::win::test
