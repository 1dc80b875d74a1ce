// Shows the program's window over the App on an in-memory module that the
// App's own flows set up (initialized, CP/M drives formatted, files added),
// and every dialog of the window over its model, saves a screenshot of each,
// and checks the resources: the texts with umlauts, the menu tree, the
// version block, what the manifest did, and texts that do not fit their
// controls. It carries the same resources as the program, manifest included,
// and runs under Wine (on an X display) as on Windows.
//
//   preview OUT_DIR
//     OUT_DIR/<shot>.bmp   one screenshot per window and per popup menu
//     OUT_DIR/menu.txt     menu 200 as a tree: text, id, separators
//     OUT_DIR/checks.txt   every check with "ok" or "FEHLT"/"PASST NICHT"
// Exit status 0 when every check passed, 1 otherwise, 2 on wrong usage.
#include "win/ui/windows_first.h"
// The other Windows headers after windows.h, the app layer after its macros.
#include <commctrl.h>
#include <ole2.h>
#include <shlwapi.h>
#include <uxtheme.h>

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/ops/viewer_ops.h"
#include "app/texts/help_texts.h"
#include "app/window/app.h"
#include "app/window/batch_dialogs.h"
#include "app/window/check_dialog.h"
#include "app/window/cpm_area.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/device/forwarding_device.h"
#include "core/device/memory_device.h"
#include "core/dvhd/listing.h"
#include "core/util/text.h"
#include "win/resource.h"
#include "win/ui/dialogs.h"
#include "win/ui/input_box.h"
#include "win/ui/main_window.h"
#include "win/ui/questions.h"
#include "win/ui/window_view.h"

namespace {

// Builds a module in memory, drives the real window over it and turns what it sees into pictures
// and a list of check lines. Wmain sets up OLE, the common controls and the App; SetUpModule must
// run before ShootMain and ShootDialogs, which rely on the four DVHD rows and the files on drive
// C: that it adds. A modal window blocks its caller, so the code that checks and photographs it
// runs from thread timers which that window's own message loop dispatches. Results gather in
// g_checks and g_failures, and wmain turns these into checks.txt and the exit status once the
// window is closed.
HINSTANCE g_instance;
std::wstring g_out_dir;
std::vector<std::wstring> g_checks;
int g_failures = 0;

std::wstring W(std::string_view utf8) {
  if (utf8.empty()) return {};
  // The first call only counts the UTF-16 units, the second fills the string. With an explicit
  // length the API neither needs nor writes a terminator, so n is exactly the text's length. Empty
  // input returns earlier because the API treats a length of 0 as an error.
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                      n);
  return out;
}

std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  // Same two-call pattern as W in the other direction. The two null arguments at the end are
  // required for CP_UTF8, which accepts no default character.
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                          0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                      n, nullptr, nullptr);
  return out;
}

// Both outcomes leave a line in the report, but only a failed one raises g_failures, which decides
// the exit status. The two prefixes have the same width so that the texts line up.
void Check(bool ok, const std::wstring& what) {
  g_checks.push_back((ok ? L"ok     " : L"FEHLT  ") + what);
  if (!ok) ++g_failures;
}

// For measurements that are worth reading but are not judged: the line carries neither "ok" nor
// "FEHLT" and leaves g_failures alone.
void Note(const std::wstring& what) { g_checks.push_back(L"       " + what); }

std::wstring Text(HWND window) {
  const int n = GetWindowTextLengthW(window);
  // GetWindowTextW writes a terminator as well, so the buffer has one character more than the
  // text; the resize below drops it again. Without that, comparisons with == would fail on the
  // trailing null.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(window, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

void CheckText(HWND dialog, int id, const wchar_t* expected, const wchar_t* where) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control gives a placeholder that differs from the expected texts, so it is reported
  // as a failed check instead of being read through a null handle.
  const std::wstring text = control != nullptr ? Text(control) : L"(kein Element)";
  Check(text == expected,
        std::wstring(where) + L" " + std::to_wstring(id) + L": \"" + text + L"\"");
}

// Lets the windows paint.
void Pump(DWORD milliseconds) {
  // The end time may wrap past zero, as GetTickCount does after about 49.7 days, so the loop looks
  // at the sign of the difference. Started at 0xFFFFFFF0 for 400 ms, until is 0x180; the
  // difference is still -400 and the loop runs its full time.
  const DWORD until = GetTickCount() + milliseconds;
  MSG msg;
  while (static_cast<LONG>(GetTickCount() - until) < 0) {
    // Empties the queue before each short sleep. Timer messages are dispatched here too, so a step
    // that calls Pump can cause StepTick to be entered again; Steps::busy exists for that case.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

// Copies a rectangle of the screen into a 24-bit BMP file.
bool SaveScreen(const RECT& r, const std::wstring& name) {
  // The pixels come from the screen and not from the window, so whatever covers the rectangle ends
  // up in the picture. Callers must have the window visible, in front and painted.
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  // A positive height makes the section bottom-up, which is the row order of a BMP file; the bits
  // can therefore be written out in one piece without turning the rows.
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GDI may batch its drawing calls. The flush makes sure that BitBlt has finished before the
  // program reads the section's memory directly.
  GdiFlush();
  // Rows of a DIB are padded to a multiple of four bytes. A width of 5 pixels needs 15 bytes: 15 +
  // 3 = 18, and clearing the two low bits gives 16.
  const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
  const DWORD image_bytes = stride * static_cast<DWORD>(h);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  // The pixels follow directly after the two headers, 14 + 40 = 54 bytes into the file; a 24-bit
  // picture has no colour table between them.
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + image_bytes;
  const std::wstring path = g_out_dir + L"\\" + name + L".bmp";
  FILE* out = _wfopen(path.c_str(), L"wb");
  bool ok = out != nullptr;
  if (ok) {
    ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
         std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
         std::fwrite(bits, image_bytes, 1, out) == 1;
    // The fclose stands first so that it runs even when a write failed. Its result counts as well,
    // since buffered data may reach the disk only here.
    ok = std::fclose(out) == 0 && ok;
  }
  // The bitmap has to be taken out of the memory DC before it is deleted; GDI does not delete a
  // bitmap that is still selected.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  Check(ok, L"Bild " + name + L".bmp geschrieben");
  return ok;
}

void Shot(HWND window, const std::wstring& name) {
  // Invalidates the frame and all children and paints them at once. The pump that follows gives
  // work that arrives through the message queue time to appear before the screen is copied.
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(400);
  RECT r;
  GetWindowRect(window, &r);
  SaveScreen(r, name);
}

// --- Texts that do not fit their controls ---------------------------------------

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Measures with DT_CALCRECT, which draws nothing and only adjusts the rectangle. With DT_WORDBREAK
// the width is the wrapping limit and the height grows; a single word wider than the limit widens
// the rectangle, so callers must compare both directions. For single lines the width passed in has
// no effect.
SIZE TextSize(HWND control, const std::wstring& text, UINT format, int width) {
  HDC dc = GetDC(control);
  // A fresh DC has the system's default font. The control's own font must be selected, otherwise
  // the measured size says nothing about what the control draws.
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r = {0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {r.right - r.left, r.bottom - r.top};
}

// Compares the text's measured size with the client area less the given margins. With margins 8
// and 4, a button of 75 x 23 pixels leaves 67 x 19, so a text 70 pixels wide is reported. Only
// wrapping texts are measured against the room's width. A text that fits leaves no line in the
// report.
void CheckFit(HWND control, const std::wstring& dialog, int margin_x, int margin_y,
              UINT format, bool wraps) {
  const std::wstring text = Text(control);
  // Nothing to measure in a control without text; a single blank is treated the same way.
  if (text.empty() || text == L" ") return;
  RECT client;
  GetClientRect(control, &client);
  const int room_w = client.right - margin_x;
  const int room_h = client.bottom - margin_y;
  const SIZE need = TextSize(control, text, format, wraps ? room_w : 0);
  const bool fits = need.cx <= room_w && need.cy <= room_h;
  if (!fits) {
    // Counted and recorded here instead of through Check, because the line has its own prefix and
    // is written only on failure.
    ++g_failures;
    g_checks.push_back(L"PASST NICHT " + dialog + L" " +
                       std::to_wstring(GetDlgCtrlID(control)) + L" \"" + text +
                       L"\": braucht " + std::to_wstring(need.cx) + L"x" +
                       std::to_wstring(need.cy) + L", hat " + std::to_wstring(room_w) +
                       L"x" + std::to_wstring(room_h));
  }
}

// Widest list line against the list's room (a note: lists may scroll).
void NoteListWidth(HWND list, const std::wstring& dialog) {
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  int widest = 0;
  std::wstring widest_line;
  for (int i = 0; i < count; ++i) {
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, hence the extra character
    // and the resize afterwards.
    const int n = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
    std::wstring line(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<size_t>(n));
    // Tabs are expanded in the measurement, as they count for more than one character's width in a
    // line. An "&" is measured as an ordinary character.
    const SIZE s = TextSize(list, line, DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS, 0);
    if (s.cx > widest) {
      widest = s.cx;
      widest_line = line;
    }
  }
  // An empty list gets no note, as it has no widest line to report.
  if (count == 0) return;
  RECT client;
  GetClientRect(list, &client);
  const int room = client.right - 4;  // the items' text margins
  Note(dialog + L" Liste " + std::to_wstring(GetDlgCtrlID(list)) + L": breiteste Zeile " +
       std::to_wstring(widest) + L" px, Platz " + std::to_wstring(room) + L" px" +
       (widest > room ? L" (abgeschnitten: \"" + widest_line + L"\")" : L""));
}

// Every item of a drop-down list beside the arrow button.
void CheckComboFit(HWND combo, const std::wstring& dialog) {
  RECT client;
  GetClientRect(combo, &client);
  // The arrow button takes the width of a vertical scroll bar, and six more pixels are left for
  // the edges. A client width of 150 with a 17 pixel arrow leaves 127.
  const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - 6;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int n = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
    std::wstring item(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(n));
    const SIZE need = TextSize(combo, item, DT_SINGLELINE | DT_NOPREFIX, 0);
    if (need.cx <= room) continue;
    // Items of the drive list contain a device path and may be wider than the closed box, so they
    // give a note and no failure. Other combo boxes fail for each item that is too wide.
    if (GetDlgCtrlID(combo) == IDC_DRIVES) {
      // Name, twelve blanks and device path: the open list may be wider.
      Note(dialog + L" Laufwerksliste: \"" + item + L"\" braucht " +
           std::to_wstring(need.cx) + L" px, hat " + std::to_wstring(room) + L" px");
      continue;
    }
    ++g_failures;
    g_checks.push_back(L"PASST NICHT " + dialog + L" " +
                       std::to_wstring(GetDlgCtrlID(combo)) + L" \"" + item +
                       L"\": braucht " + std::to_wstring(need.cx) + L", hat " +
                       std::to_wstring(room));
  }
}

void CheckFits(HWND dialog, const std::wstring& name) {
  // Walks the direct children in z-order, whether visible or not, and chooses the measurement by
  // window class. Dialog pages and tab controls are entered recursively; a class without a branch
  // here is passed over.
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring cls = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    if (lstrcmpiW(cls.c_str(), L"Static") == 0) {
      if (style & SS_ELLIPSISMASK) continue;  // shortens itself
      const LONG type = style & SS_TYPEMASK;
      const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
      // Only statics that hold text are measured. The type is a value within SS_TYPEMASK and not a
      // single flag, so it has to be compared as a whole; icon and bitmap statics fall through
      // both branches.
      if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
        CheckFit(child, name, 0, 0, DT_WORDBREAK | DT_EXPANDTABS | prefix, true);
      } else if (type == SS_LEFTNOWORDWRAP) {
        CheckFit(child, name, 0, 0, DT_SINGLELINE | DT_EXPANDTABS | prefix, false);
      }
    } else if (lstrcmpiW(cls.c_str(), L"Button") == 0) {
      const LONG type = style & BS_TYPEMASK;
      if (type == BS_GROUPBOX) {
        // The title of a group box sits in the top frame line, so only its width is limited, with
        // 12 pixels kept back.
        CheckFit(child, name, 12, 0, DT_SINGLELINE, false);
      } else {
        // Push buttons and push-like radio buttons: frame and focus margins.
        CheckFit(child, name, 8, 4, DT_SINGLELINE, false);
      }
    } else if (lstrcmpiW(cls.c_str(), L"ComboBox") == 0) {
      CheckComboFit(child, name);
    } else if (lstrcmpiW(cls.c_str(), L"ListBox") == 0) {
      NoteListWidth(child, name);
    } else if (lstrcmpiW(cls.c_str(), L"#32770") == 0) {
      // The suffix tells a page's controls apart from those of the surrounding dialog in the
      // report, because control ids repeat between dialogs.
      CheckFits(child, name + L"/Seite");
    } else if (lstrcmpiW(cls.c_str(), WC_TABCONTROLW) == 0) {
      CheckFits(child, name);
    }
  }
}

// --- The module and the answers ------------------------------------------------

using sektorix::Answer;
using sektorix::App;
using sektorix::MemoryDevice;
using sektorix::Page;
using sektorix::win::MainWindow;

// Where the window lists the module.
constexpr char kModulePath[] = "Z:\\tmp\\shot-demo.img";

// Every question answered Yes and every chooser with the next path while the
// module is set up; the system's boxes and choosers when shown for a shot.
class PreviewQuestions : public sektorix::win::SystemQuestions {
 public:
  // While true, questions are answered without a window, since nobody is there to press a button.
  // ShootDialogs clears it just before the one question that is to appear as a real box.
  bool setting_up = true;
  std::deque<std::string> paths;
  Answer Show(const sektorix::MessageBox& box) override {
    if (!setting_up) return SystemQuestions::Show(box);
    // A box with only an OK button has no Yes to give; every other kind of question gets Yes,
    // which lets the erasing and formatting flows go ahead.
    return box.buttons == sektorix::Buttons::kOk ? Answer::kOk : Answer::kYes;
  }
  Answer ShowWithAll(const sektorix::MessageBox& box, const std::string& all_text,
                     bool* for_all) override {
    if (!setting_up) return SystemQuestions::ShowWithAll(box, all_text, for_all);
    *for_all = false;
    // With for_all left false the Yes holds for this one question, and the caller is not told to
    // extend it to the rest.
    return Show(box);
  }
};

// A fresh folder of the preview's own below the user's temporary folder.
std::wstring TempFolder(const std::wstring& name) {
  wchar_t base[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, base);
  // GetTempPathW returns the path with a trailing backslash, so the name can be appended directly.
  // An existing folder is used again; one that cannot be created shows up in the failed checks of
  // PcFile.
  const std::wstring folder = std::wstring(base) + name;
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

// A PC file of `bytes` in `folder`; its path (UTF-8).
std::string PcFile(const std::wstring& folder, const std::wstring& name,
                   const std::vector<uint8_t>& bytes) {
  const std::wstring path = folder + L"\\" + name;
  HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  DWORD written = 0;
  // The chain stops at the first failure, so WriteFile never sees an invalid handle. A short write
  // counts as failure too. The path is returned in either case; the failed check is what reports
  // the problem.
  const bool ok = file != INVALID_HANDLE_VALUE &&
                  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()),
                            &written, nullptr) &&
                  written == bytes.size();
  if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  Check(ok, L"PC-Datei " + name + L" geschrieben");
  return Utf8(path);
}

std::vector<uint8_t> Bytes(std::string_view text, size_t size) {
  // The vector starts as zeros, and the copy is limited to the shorter of the two lengths: a short
  // text is padded, a long one is cut. The 37 UTF-8 bytes of the LIESMICH text are followed by
  // zeros up to 0x228 bytes.
  std::vector<uint8_t> bytes(size, 0);
  std::copy_n(text.begin(), std::min(text.size(), size), bytes.begin());
  return bytes;
}

std::vector<uint8_t> Pattern(size_t size, uint8_t seed) {
  std::vector<uint8_t> bytes(size);
  // The cast keeps the low eight bits. With seed 3 the bytes run 3, 10, 17 and so on; at i = 37
  // the sum 262 becomes 6. As 7 is odd, the sequence repeats only after 256 bytes, and different
  // seeds give files that can be told apart.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + seed);
  return bytes;
}

// The HALLO program: prints its text through the monitor's output routine.
std::vector<uint8_t> HalloProgram() {
  std::vector<uint8_t> bytes = {0x21, 0x0D, 0x10, 0x7E, 0xB7, 0xC8, 0xD7,
                                0x23, 0x18, 0xF9, 0x00, 0x00, 0x00};
  for (char c : std::string_view("Hallo vom LLC2!\r\n"))
    bytes.push_back(static_cast<uint8_t>(c));
  // The 13 bytes above and the 17 of the text make 30, so this adds one zero after the text. The
  // result is 31 (0x1F) bytes, the span from 1000 to 101E in the file's name.
  bytes.resize(31, 0);
  return bytes;
}

// The module the shots show, made by the App's own flows: initialized for
// the LLC2, its CP/M area formatted, three files on drive C:, four in the
// DVHD area (ALT marked for deletion).
void SetUpModule(App& app, MainWindow& window) {
  // The App has to be started, and the module recognized, before any command can work on it.
  // Questions on the way are answered by PreviewQuestions, whose setting_up must still be true
  // here.
  app.Start();
  Check(app.recognized(), L"Modul eingerichtet und erkannt");
  app.Command(sektorix::menu::kEraseCpm);
  const std::wstring folder = TempFolder(L"sektorix-vorschau");
  // The type as the add dialog's choice: P, T, H.
  const struct {
    // The first two hexadecimal numbers in a name span exactly the bytes given: 8000 to BFFF is
    // 0x4000 bytes, 4000 to 47FF is 0x800. Keep both in step when changing a file.
    const wchar_t* name;
    std::vector<uint8_t> bytes;
    int type;
  } files[] = {
      {L"HALLO_1000_101E_1000.BIN", HalloProgram(), 0},
      {L"LIESMICH_0000_0227_0000.BIN",
       Bytes("Dies ist der Vorführ-Datenträger.\r\n", 0x228), 2},
      {L"MUSTER_8000_BFFF_0000.BIN", Pattern(0x4000, 3), 4},
      {L"ALT_4000_47FF_4000.BIN", Pattern(0x800, 9), 0},
  };
  for (const auto& [name, bytes, type] : files) {
    // Each file gets its own model, so no path or type is carried over from the one before. The
    // dialog's window is never opened; Add runs the same flow as its button.
    sektorix::ImportDialog add(app);
    add.SetPath(PcFile(folder, name, bytes));
    add.SetTypeIndex(type);
    Check(add.Add(), std::wstring(L"DVHD-Datei ") + name + L" hinzugefügt");
  }
  // If an add failed, the list is shorter and row 3 does not exist; the failed check is already
  // recorded, so only the marking is left out.
  if (app.dvhd_rows().size() == 4) {
    sektorix::DvhdActionDialog old(app, app.dvhd_rows()[3]);
    old.SetMark();
  }
  // DropFile is given a path and no drive, so drive C: has to be chosen first. The sizes are whole
  // CP/M records of 128 bytes: one, one, and 1792 / 128 = 14.
  app.PressButton(Page::kCpm, sektorix::button::kDriveC);
  for (const auto& [name, bytes] : {std::pair{L"HELLO.COM", Pattern(128, 1)},
                                    std::pair{L"README.TXT", Pattern(128, 2)},
                                    std::pair{L"DATA.DAT", Pattern(1792, 4)}}) {
    app.cpm().DropFile(PcFile(folder, name, bytes));
    Check(app.cpm().last_add_ok(), std::wstring(L"CP/M-Datei ") + name + L" hinzugefügt");
  }
  // Ends on the DVHD file list, the state the first picture of the main window is taken in.
  app.PressButton(Page::kDvhd, sektorix::button::kShowFiles);
  window.UpdateAll();
}

// --- Modal windows, run from a timer inside their own loop ---------------------------

struct Steps {
  // A step returns false to be called again at the next tick and true when it is done. `next` is
  // the index of the current step and equals the number of finished ones, which RunSteps uses as
  // its result.
  std::vector<std::function<bool()>> steps;
  size_t next = 0;
  bool busy = false;
  DWORD deadline = 0;
};
// A timer callback gets no user pointer, so the running steps are reached through this global. It
// is set only while RunSteps is active, which allows one such run at a time.
Steps* g_steps = nullptr;

void CALLBACK StepTick(HWND, UINT, UINT_PTR, DWORD) {
  Steps* steps = g_steps;
  if (steps == nullptr || steps->busy || steps->next >= steps->steps.size()) return;
  // The deadline covers all steps together. Once it has passed, each further tick posts WM_CLOSE
  // to windows that are both visible and enabled; a modal window's owner is disabled and therefore
  // spared. No step advances any more, so RunSteps returns false.
  if (static_cast<LONG>(GetTickCount() - steps->deadline) > 0) {
    // Gone wrong: every window of the thread is asked to close.
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND w, LPARAM) -> BOOL {
          if (IsWindowVisible(w) && IsWindowEnabled(w)) PostMessageW(w, WM_CLOSE, 0, 0);
          return TRUE;
        },
        0);
    return;
  }
  // A step may pump messages itself, as Shot does for 400 ms, and this timer then fires inside it.
  // Without the flag the same step would start again within itself.
  steps->busy = true;
  if (steps->steps[steps->next]()) ++steps->next;
  steps->busy = false;
}

// Runs `modal` (which returns when its window ends) with `steps` called
// every 20 ms inside its loop until each says it is done; true when all were.
bool RunSteps(const std::function<void()>& modal,
              std::vector<std::function<bool()>> steps) {
  // The 15 seconds begin before the window is opened. `run` lives on this stack frame, so the
  // timer is killed and g_steps cleared before the function returns.
  Steps run{std::move(steps), 0, false, GetTickCount() + 15000};
  g_steps = &run;
  // A timer without a window reaches its callback through DispatchMessage, so it ticks only
  // because the loop inside `modal` dispatches messages. It must be set first, as `modal` blocks.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, StepTick);
  modal();
  KillTimer(nullptr, timer);
  g_steps = nullptr;
  return run.next == run.steps.size();
}

// The visible dialog of this thread with this caption, else nullptr.
HWND FindDialog(const std::wstring& caption) {
  // A callback for EnumThreadWindows cannot capture anything, so the caption and the result travel
  // through its LPARAM in this struct.
  struct Find {
    const std::wstring* caption;
    HWND found;
  } find{&caption, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND w, LPARAM data) -> BOOL {
        auto* f = reinterpret_cast<Find*>(data);
        // Class #32770 is shared by dialogs and system message boxes, so both are found; the
        // caption decides which one is meant. Returning FALSE ends the enumeration at the first
        // match.
        if (IsWindowVisible(w) && ClassOf(w) == L"#32770" && Text(w) == *f->caption) {
          f->found = w;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&find));
  return find.found;
}

// Shows the window `open` opens (caption `caption`), checks that its texts
// fit, photographs it and closes it.
void ShootDialog(const std::wstring& name, const std::wstring& caption,
                 const std::wstring& shot, const std::function<void()>& open,
                 const std::function<void(HWND)>& fill = {}) {
  HWND dialog = nullptr;
  // The first step repeats until the window is there and stores its handle; the second uses that
  // handle once. `fill` runs before the fit check and the picture, so both see the filled text.
  const bool shown =
      RunSteps(open, {[&] { return (dialog = FindDialog(caption)) != nullptr; },
                      [&] {
                        if (fill) fill(dialog);
                        CheckFits(dialog, name);
                        Shot(dialog, shot);
                        // Posted and not sent, so the step has returned and been counted before
                        // the window handles the message.
                        PostMessageW(dialog, WM_CLOSE, 0, 0);
                        return true;
                      }});
  Check(shown, L"Fenster " + name + L" gezeigt");
}

// --- Menu ---------------------------------------------------------------------------

void DumpMenu(HMENU menu, int depth, std::wstring& out) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    wchar_t text[128] = {};
    MENUITEMINFOW info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_SUBMENU | MIIM_STRING | MIIM_STATE;
    info.dwTypeData = text;
    // One less than the zeroed buffer holds, so the text is terminated in any case. The buffer and
    // `info` are set up anew for each item because the call overwrites them.
    info.cch = 127;
    // TRUE addresses items by position. Ids would not do, since separators and popups have to be
    // listed as well.
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    // Two blanks for each level: "DVHD-Bereich" below "Löschen" is at depth 2 and gets four.
    // kExpectedMenu is compared character by character, so a change of this format has to be made
    // there too.
    out += std::wstring(static_cast<size_t>(depth) * 2, L' ');
    if (info.fType & MFT_SEPARATOR) {
      out += L"----\n";
      continue;
    }
    out += text;
    if (info.hSubMenu != nullptr) {
      out += L" >\n";
      DumpMenu(info.hSubMenu, depth + 1, out);
    } else {
      out += L"  (" + std::to_wstring(info.wID) + L")\n";
    }
  }
}

// The expected menu, as DumpMenu writes it.
const wchar_t kExpectedMenu[] =
    L"&Datei >\n"
    L"  Imagedatei öffnen...  (1998)\n"
    L"  ----\n"
    L"  B&eenden  (1999)\n"
    L"&Rechnertyp >\n"
    L"  AC1  (1001)\n"
    L"  ----\n"
    L"  LLC2  (1002)\n"
    L"Daten&träger >\n"
    L"  Neu einlesen  (1010)\n"
    L"  Prüfen...  (1040)\n"
    L"  ----\n"
    L"  Umbenennen  (1020)\n"
    L"  ----\n"
    L"  Löschen >\n"
    L"    DVHD-Bereich  (1030)\n"
    L"    ----\n"
    L"    CP/M-Bereich  (1031)\n"
    L"    ----\n"
    L"    komplett  (1032)\n"
    L"&Image >\n"
    L"  Sichern >\n"
    L"    DVHD-Bereich  (2010)\n"
    L"    ----\n"
    L"    CP/M-Bereich >\n"
    L"      Laufwerk C:  (2011)\n"
    L"      Laufwerk D:  (2012)\n"
    L"      Laufwerk E:  (2013)\n"
    L"    ----\n"
    L"    Komplett-Image (128/256/512MB)  (2014)\n"
    L"  ----\n"
    L"  Rückschreiben >\n"
    L"    DVHD-Bereich  (2020)\n"
    L"    ----\n"
    L"    CP/M-Bereich >\n"
    L"      Laufwerk C:  (2021)\n"
    L"      Laufwerk D:  (2022)\n"
    L"      Laufwerk E:  (2023)\n"
    L"    ----\n"
    L"    Komplett-Image (128/256/512MB)  (2024)\n"
    L"&Hilfe >\n"
    L"  &Kurzanleitung  (9999)\n"
    L"  ----\n"
    L"  über...  (8888)\n";

bool WriteUtf8File(const std::wstring& name, const std::wstring& text) {
  const std::string bytes = Utf8(text);
  FILE* out = _wfopen((g_out_dir + L"\\" + name).c_str(), L"wb");
  if (out == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  // As in SaveScreen, the file is closed whether or not the write succeeded, and both results
  // count. Binary mode keeps each line end a single \n.
  return std::fclose(out) == 0 && ok;
}

// Opens each popup of the menu in turn and takes its picture while it is open.
struct PopupShot {
  std::wstring name;
  bool done = false;
};
// Gives the timer callback access to the shot in progress, which is a local of ShootPopups; it is
// null whenever no menu is being tracked.
PopupShot* g_popup_shot = nullptr;

void CALLBACK TakePopupShot(HWND, UINT, UINT_PTR timer, DWORD) {
  // Thread timers repeat, so this one is stopped at its first tick; each popup sets a new one.
  KillTimer(nullptr, timer);
  if (g_popup_shot == nullptr || g_popup_shot->done) return;
  // #32768 is the system's window class for menus. If no such window is open, a failed check takes
  // the place of the picture.
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (popup != nullptr) {
    RECT r;
    GetWindowRect(popup, &r);
    SaveScreen(r, g_popup_shot->name);
  } else {
    Check(false, L"Menü " + g_popup_shot->name + L" geöffnet");
  }
  g_popup_shot->done = true;
  // Ends the menu's modal loop, which lets TrackPopupMenuEx return in ShootPopups. It is needed
  // after a failed search as well, or the call would keep waiting for input.
  EndMenu();
}

void ShootPopups(HWND owner, HMENU menu, const std::wstring& prefix, int& counter) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    // Plain items and separators have no submenu and give null.
    if (sub == nullptr) continue;
    // The counter is shared by all levels and rises before the recursion, so a popup comes before
    // its own submenus. For menu 200, "Datenträger" is 3, its "Löschen" 4 and "Image" 5.
    PopupShot shot{prefix + L"-" + std::to_wstring(++counter)};
    g_popup_shot = &shot;
    RECT r;
    GetWindowRect(owner, &r);
    // A popup menu's owner should be the foreground window, otherwise the menu may not close as
    // expected.
    SetForegroundWindow(owner);
    // Set before the menu opens because TrackPopupMenuEx returns only when the menu has closed;
    // the callback fires inside the menu's loop.
    SetTimer(nullptr, 0, 400, TakePopupShot);
    TrackPopupMenuEx(sub, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, r.left + 40,
                     r.top + 60, owner, nullptr);
    g_popup_shot = nullptr;
    Pump(50);
    ShootPopups(owner, sub, prefix, counter);
  }
}

// --- Resource checks ----------------------------------------------------------

void CheckVersionBlock() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeW(path, &handle);
  std::vector<unsigned char> block(size);
  wchar_t* description = nullptr;
  UINT length = 0;
  // A size of 0 means there is no version block and stops the chain before the empty buffer is
  // used. The last part of the query names language 0407 (German) and code page 04B0 (1200,
  // Unicode). The result points into `block`, so it is copied into a string below.
  const bool read =
      size > 0 && GetFileVersionInfoW(path, 0, size, block.data()) &&
      VerQueryValueW(block.data(), L"\\StringFileInfo\\040704B0\\FileDescription",
                     reinterpret_cast<void**>(&description), &length);
  const std::wstring text = read ? std::wstring(description) : L"(nicht lesbar)";
  Check(text == L"Werkzeug für LLC2/AC1",
        L"Versionsblock FileDescription: \"" + text + L"\"");
}

// The version of the comctl32 whose status bar the window got.
void CheckCommonControls(HWND status) {
  HMODULE module = nullptr;
  // Several copies of comctl32 may be loaded in one process, so the module is found from the
  // address of the status bar's own window procedure and not by file name. The reference count
  // stays unchanged, so the handle needs no release.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                         GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(GetWindowLongPtrW(status, GWLP_WNDPROC)),
                     &module);
  wchar_t path[MAX_PATH] = {};
  if (module != nullptr) GetModuleFileNameW(module, path, MAX_PATH);
  using DllGetVersionFn = HRESULT(CALLBACK*)(DLLVERSIONINFO*);
  auto get_version = module == nullptr
                         ? nullptr
                         : reinterpret_cast<DllGetVersionFn>(reinterpret_cast<void*>(
                               GetProcAddress(module, "DllGetVersion")));
  DLLVERSIONINFO version = {};
  version.cbSize = sizeof version;
  const bool got = get_version != nullptr && SUCCEEDED(get_version(&version));
  // Wine's comctl32 of the version-6 assembly still reports 5.81.
  const bool side_by_side =
      StrStrIW(path, L"microsoft.windows.common-controls_6595b64144ccf1df_6.") != nullptr;
  // Passes on either sign: the DLL reports major version 6, or its path shows that it comes from
  // the version-6 assembly. Without a module the path is empty and the version 0.0, which fails.
  Check((got && version.dwMajorVersion == 6) || side_by_side,
        L"Common Controls der Statusleiste: Version " +
            std::to_wstring(version.dwMajorVersion) + L"." +
            std::to_wstring(version.dwMinorVersion) + L" aus " + path);
}

void CheckManifestEffects() {
  using GetThreadContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using GetAwarenessFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // Both functions are looked up at run time, so the program also starts where user32 lacks them;
  // that case is only noted further down.
  auto get_context = reinterpret_cast<GetThreadContextFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto get_awareness = reinterpret_cast<GetAwarenessFn>(reinterpret_cast<void*>(
      GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (get_context != nullptr && get_awareness != nullptr) {
    // The context is reduced to its awareness level because contexts are opaque values. Both
    // versions of per-monitor awareness give the same level, 2.
    const DPI_AWARENESS awareness = get_awareness(get_context());
    Check(awareness == DPI_AWARENESS_PER_MONITOR_AWARE,
          L"DPI-Bewusstsein " + std::to_wstring(static_cast<int>(awareness)) +
              L" (2 = je Bildschirm)");
  } else {
    Note(L"DPI-Bewusstsein: keine Abfrage in user32");
  }
  // Windows 10 from 1903 on and Wine 8 follow activeCodePage.
  Check(GetACP() == CP_UTF8, L"ANSI-Codepage " + std::to_wstring(GetACP()) + L" (UTF-8)");
}

void CheckTexts(MainWindow& m) {
  // Many labels share IDC_STATIC; GetDlgItem returns the first child with that id, so this check
  // depends on the label's place in the template.
  CheckText(m.hwnd(), IDC_STATIC, L"Datenträger wählen:", L"Hauptdialog");
  HWND tabs_item = m.tabs();
  Check(tabs_item != nullptr && ClassOf(tabs_item) == WC_TABCONTROLW,
        L"Hauptdialog 3041 ist ein Karteireiter");
  CheckText(m.page(Page::kDvhd), IDC_ADD_FILE, L"Neue Datei hinzufügen", L"TabDialog1");
  CheckText(m.page(Page::kCpm), IDC_PAGE_HEADER,
            L"Nr.   Filename Typ   Größe            Lage           Records a 128 Byte",
            L"TabDialog2");
  wchar_t text[256] = {};
  // Media-type texts are addressed as base plus type: 16000 + 11 = 16011. The first and the last
  // check together show that the table's umlauts and its upper end are there.
  LoadStringW(g_instance, IDS_MEDIA_TYPE_0 + 11, text, 256);
  Check(std::wstring(text) == L"Wechseldatenträger",
        L"Text 16011: \"" + std::wstring(text) + L"\"");
  LoadStringW(g_instance, IDS_MEDIA_TYPE_LAST, text, 256);
  Check(std::wstring(text) == L"F3_32M_512",
        L"Text 16025: \"" + std::wstring(text) + L"\"");
  Check(LoadImageW(g_instance, MAKEINTRESOURCEW(IDI_SEKTORIX), IMAGE_ICON, 256, 256, 0) !=
            nullptr,
        L"Symbol 100 in 256 x 256");
  Check(LoadImageW(g_instance, MAKEINTRESOURCEW(IDI_SEKTORIX), IMAGE_ICON, 16, 16, 0) !=
            nullptr,
        L"Symbol 100 in 16 x 16");
  // Width and height 0 without a default-size flag load each bitmap in its own size.
  for (int id : {IDB_LLC2, IDB_AC1, IDB_ABOUT}) {
    Check(LoadImageW(g_instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0) != nullptr,
          L"Bild " + std::to_wstring(id));
  }
}

// --- The shots ------------------------------------------------------------------

void ShootMain(App& app, MainWindow& window) {
  HWND main = window.hwnd();
  // Only the position changes. The window has to lie fully on the screen, because SaveScreen
  // copies screen pixels.
  SetWindowPos(main, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(main, SW_SHOW);
  SetForegroundWindow(main);
  CheckTexts(window);
  CheckCommonControls(window.status_bar());
  CheckFits(main, L"Hauptdialog");
  CheckFits(window.page(Page::kCpm), L"TabDialog2");
  Shot(main, L"main-dvhd");

  // The App's state changes first and UpdateAll then brings the window in line; the picture must
  // come after both.
  app.SwitchTab(Page::kCpm);
  app.PressButton(Page::kCpm, sektorix::button::kDriveC);
  window.UpdateAll();
  Shot(main, L"main-cpm");
  app.SwitchTab(Page::kDvhd);

  std::wstring menu_text;
  DumpMenu(GetMenu(main), 0, menu_text);
  Check(WriteUtf8File(L"menu.txt", menu_text), L"menu.txt geschrieben");
  Check(menu_text == kExpectedMenu,
        L"Menü 200: Einträge, Trenner und Nummern wie vorgesehen");
  int counter = 0;
  ShootPopups(main, GetMenu(main), L"menu", counter);

  // The DiskID sector's dump; the AC1's picture and a name of 24 characters
  // (two lines, an "&" as it is), as the window shows them.
  app.PressButton(Page::kDvhd, sektorix::button::kSectorInfo);
  // Written straight into the App's screen state, not produced by a flow, so the module itself
  // keeps its name and type. UpdateAll carries the values into the controls.
  app.ui().picture = sektorix::MachineType::kAc1;
  app.ui().fields[sektorix::Field::kDiskName] = "AC1SPIELEUNDWERKZEUGE&CO";
  window.UpdateAll();
  Shot(main, L"main-hexdump-ac1");
  app.ApplyMachineType();

  // A long operation: the progress bar over status part 3.
  app.SetStatus(sektorix::StatusPart::kActivity, "Komplettlöschung...");
  app.SetStatus(sektorix::StatusPart::kSector, "noch 77 MB zu schreiben");
  app.CreateProgressBar(122, 1);
  // The bar is advanced by hand, as no operation is running, and stays up just for the picture.
  // Status texts and bar are put back right after it.
  for (int step = 0; step < 45; ++step) app.StepProgressBar();
  Shot(main, L"main-progress");
  app.DestroyProgressBar();
  app.SetStatus(sektorix::StatusPart::kActivity, "Bereit");
  // Returns the page from the sector dump chosen above to its file list.
  app.PressButton(Page::kDvhd, sektorix::button::kShowFiles);
  window.UpdateAll();
}

void ShootDialogs(App& app, MainWindow& window, PreviewQuestions& questions) {
  using namespace sektorix;  // the dialog models
  HWND main = window.hwnd();
  // Runs a model's dialog modally and returns when it ends. Each model is built inside its own
  // `open` function, so it lives exactly as long as its window.
  auto run = [main](auto& model) { win::RunDialog(g_instance, main, model); };
  const std::vector<DvhdRow>& rows = app.dvhd_rows();
  // Rows 0 and 1 are indexed below without further tests; a shorter list means that the setup
  // failed, and no dialog is shown then.
  if (rows.size() < 4) {
    Check(false, L"DVHD-Liste für die Dialoge");
    return;
  }
  ShootDialog(kTemplateAction, L"Welche Aktion?", L"action-dvhd", [&] {
    DvhdActionDialog model(app, rows[1]);
    run(model);
  });
  app.PressButton(Page::kCpm, button::kDriveC);
  if (auto row = app.cpm().RowAt(1)) {
    ShootDialog(kTemplateAction, L"Welche Aktion?", L"action-cpm", [&] {
      CpmActionDialog model(app, kCpmDriveC, *row);
      run(model);
    });
  } else {
    Check(false, L"CP/M-Liste für die Dialoge");
  }
  ShootDialog(kTemplateDvhdRename, L"Umbenennen DVHD-File", L"rename-dvhd", [&] {
    DvhdRenameDialog model(app, rows[1]);
    run(model);
  });
  {
    // The model is given this volume's directory, so the volume must be read first and stay alive
    // until the dialog has closed; the block's scope ensures both.
    CpmVolume volume = app.session().Cpm(kCpmDriveC);
    volume.Read();
    ShootDialog(kTemplateCpmName, L"Umbenennen: 'README.TXT'", L"rename-cpm", [&] {
      CpmNameDialog model(volume.directory(), "README  .TXT", 1);
      run(model);
    });
  }
  const std::wstring folder = TempFolder(L"\u00dcbertragung");
  // 0x1000 bytes match the range 1000 to 1FFF in the name. The umlaut in the folder's name puts
  // the path's conversion to the test as well.
  const std::string test_file =
      PcFile(folder, L"TEST_1000_1FFF_1000.BIN", Pattern(4096, 5));
  ShootDialog(kTemplateImport, L"Hinzuf\u00fcgen ...", L"import", [&] {
    ImportDialog model(app);
    model.SetPath(test_file);
    run(model);
  });
  // Serves only as a long text for the folder fields of the two export dialogs.
  const std::string long_folder =
      "Z:\\home\\benutzer\\Dokumente\\LLC2-Dateien\\Übertragung";
  const FileInfo hallo = FileInfoOf(rows[0].entry, app.geometry());
  ShootDialog(kTemplateExport, L"Extrahieren ...", L"export", [&] {
    // Reading can fail; the dialog is then shown with empty data, so that the picture is still
    // taken.
    std::optional<std::vector<uint8_t>> data =
        ops::ReadDvhdFile(app.session(), app.talk(), hallo);
    ExportDialog model(app, hallo, data ? *data : std::vector<uint8_t>{});
    model.SetFolder(long_folder);
    run(model);
  });
  ShootDialog(kTemplateBatchExport, L"Extrahieren ...", L"export-several", [&] {
    BatchExportDialog model(app, 12);
    model.SetFolder(long_folder);
    run(model);
  });
  // The entry's name is held in code page 1252. It goes to UTF-8 and then to UTF-16, as FindDialog
  // compares wide captions.
  ShootDialog(kTemplateViewer, W(Cp1252ToUtf8(hallo.name)), L"viewer", [&] {
    ops::ViewedFile file = ops::ReadDvhdForView(app.session(), app, rows[0]);
    ViewerDialog model(Cp1252ToUtf8(hallo.name), std::move(file), FileView::kHex);
    run(model);
  });
  {
    // Findings of three kinds, with lines longer than the list.
    auto file = [](uint32_t number, std::string_view name) {
      // Names go in as raw bytes at full field width, padded with blanks: 16 characters for the
      // DVHD area, 8 + 3 without a dot for CP/M. The numbers follow the order in which SetUpModule
      // added the files.
      return CheckFile{number, std::vector<uint8_t>(name.begin(), name.end()), false};
    };
    // The findings are composed by hand; the module is not examined for them. Each kind gets only
    // the fields set here.
    CheckFinding outside;
    outside.kind = CheckKind::kDvhdOutsideArea;
    outside.file = file(3, "MUSTER          ");
    outside.blocks = 32;
    outside.track = 2;
    outside.head = 12;
    outside.sector = 2;
    CheckFinding overlap;
    overlap.kind = CheckKind::kDvhdOverlap;
    overlap.other = file(1, "HALLO           ");
    overlap.file = file(4, "ALT             ");
    overlap.first = 1097;
    overlap.last = 1098;
    CheckFinding shared;
    shared.kind = CheckKind::kCpmBlockShared;
    shared.drive = 'C';
    shared.file = file(3, "DATA    DAT");
    shared.count = 1;
    shared.first = 18;
    ShootDialog(kTemplateCheck, L"Pr\u00fcfen", L"check", [&] {
      CheckDialog model({outside, overlap, shared});
      run(model);
    });
  }
  ShootDialog(kTemplateHelp, L"Kurzanleitung Sektorix", L"help", [&] {
    const std::vector<std::string> lines(kHelpLines.begin(), kHelpLines.end());
    win::ShowHelpDialog(g_instance, main, lines);
  });
  ShootDialog(kTemplateAbout, L"Autor und Download", L"about", [&] {
    // The last argument does nothing when it is called, so the preview opens no link.
    win::ShowAboutDialog(g_instance, main, win::AboutTextsOfProgram(),
                         [](const std::wstring&) {});
  });
  ShootDialog(
      L"Eingabebox", L"gehe zu Sektor:", L"inputbox",
      [&] {
        win::RunInputBox(g_instance, main, L"gehe zu Sektor:", L"logische Sektornummer:");
      },
      [](HWND box) {
        // Runs as `fill`, while the box is open, since its style and edit field exist only then.
        Check(static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)) & WS_CAPTION,
              L"Eingabebox hat eine Titelleiste");
        SetDlgItemTextW(box, IDC_INPUT_EDIT, L"1031");
      });
  // The system's box of a question, as the window asks it.
  questions.setting_up = false;
  ShootDialog(L"Warnung", L"Warnung!", L"messagebox-yes-no",
              [&] { app.Command(menu::kEraseAll); });
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) {
    std::fputs("usage: preview OUT_DIR\n", stderr);
    return 2;
  }
  g_instance = GetModuleHandleW(nullptr);
  g_out_dir = argv[1];
  SetCursorPos(0, 0);  // no button under the pointer looks hovered
  // OLE is started on the window's thread before the window exists; the matching OleUninitialize
  // follows after the inner block has destroyed window and App.
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {
      sizeof controls,
      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
  // Registers the classes of the status bar, tab control and progress bar, which must be known
  // before the main window is created.
  InitCommonControlsEx(&controls);

  CheckManifestEffects();
  CheckVersionBlock();
  {
    // The order of these locals matters: they are destroyed in reverse, so the App goes before the
    // view it uses, and the view before the window and the questions it refers to.
    auto medium = std::make_shared<MemoryDevice>(size_t{128000000});
    PreviewQuestions questions;
    MainWindow window;
    sektorix::win::WindowView view(g_instance, window, questions);
    App app(
        view,
        [medium](const std::string& path) {
          sektorix::OpenedDevice opened;
          if (path == kModulePath) {
            // Shares the one medium, so that the App's reopenings keep
            // what its flows wrote.
            opened.device = std::make_unique<sektorix::ForwardingDevice>(medium);
          } else {
            // Any path other than the module's is reported as not found, so no real medium is
            // opened through this function. The drive list passed below is empty for the same
            // reason.
            opened.error = ENOENT;
          }
          return opened;
        },
        [] { return std::vector<sektorix::DriveEntry>{}; });
    app.SetCommandLineMedia({kModulePath});
    Check(window.Create(g_instance, app), L"Hauptdialog erzeugt");
    // The questions need the main window's handle, which exists only after Create. SetUpModule
    // asks questions, so it comes after this.
    questions.set_main(window.hwnd());
    SetUpModule(app, window);
    questions.setting_up = true;
    ShootMain(app, window);
    ShootDialogs(app, window, questions);
    window.Close();
  }

  std::wstring report;
  // Lines appear in the order the checks ran. The same text goes to checks.txt and to standard
  // output.
  for (const std::wstring& line : g_checks) report += line + L"\n";
  report += g_failures == 0
                ? L"Alle Prüfungen bestanden.\n"
                : std::to_wstring(g_failures) + L" Prüfungen fehlgeschlagen.\n";
  WriteUtf8File(L"checks.txt", report);
  std::fputs(Utf8(report).c_str(), stdout);
  OleUninitialize();
  return g_failures == 0 ? 0 : 1;
}
