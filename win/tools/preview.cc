// Shows every dialog template of win/sektorix.rc with sample contents, saves
// a screenshot of each, and checks the resources: the texts with umlauts, the
// menu tree, the version block, what the manifest did, and texts that do not
// fit their controls. It carries the same resources as the program, manifest
// included, and runs under Wine (on an X display) as on Windows.
//
//   preview OUT_DIR
//     OUT_DIR/<shot>.bmp   one screenshot per window and per popup menu
//     OUT_DIR/menu.txt     menu 200 as a tree: text, id, separators
//     OUT_DIR/checks.txt   every check with "ok" or "FEHLT"/"PASST NICHT"
// Exit status 0 when every check passed, 1 otherwise, 2 on wrong usage.
#include <windows.h>
// The other Windows headers need windows.h before them.
#include <commctrl.h>
#include <shlwapi.h>
#include <uxtheme.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "app/texts/help_texts.h"
#include "win/disk_name_field.h"
#include "win/input_box_template.h"
#include "win/picture.h"
#include "win/resource.h"

namespace {

// Gathers every result in one list while it builds windows from the program's resources, fills
// them with sample contents and copies them off the screen. wmain sets the instance and output
// folder first, because creating dialogs and saving pictures read them, then runs the resource
// checks, the main window shots and the dialog shots. Helpers on the way append lines through
// Check and Note and raise the failure count. Only at the end does wmain join the lines into the
// report and turn the count into the exit status. Everything runs on one thread, and pictures come
// from the visible screen, so each window has to be shown and painted before it is saved.
HINSTANCE g_instance;
std::wstring g_out_dir;
std::vector<std::wstring> g_checks;
int g_failures = 0;

// Converts in two passes: the first call only returns the length, the second fills a string of
// exactly that size. The byte count is passed explicitly, so no terminator is counted or written.
// Empty input leaves early because the API treats a length of zero as an error.
std::wstring W(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(),
                                    static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring out(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(),
                      n);
  return out;
}

// The reverse of W, with the same two passes. The last two arguments have to stay null for
// CP_UTF8, which accepts no default character.
std::string Utf8(const std::wstring& text) {
  if (text.empty()) return {};
  const int n =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                          0, nullptr, nullptr);
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(),
                      n, nullptr, nullptr);
  return out;
}

// Records a passed check as well as a failed one, so the report shows what was tested. Both
// prefixes are seven characters wide, as is the indent in Note, which keeps the texts in one
// column.
void Check(bool ok, const std::wstring& what) {
  g_checks.push_back((ok ? L"ok     " : L"FEHLT  ") + what);
  if (!ok) ++g_failures;
}

// Adds information to the report without touching g_failures, so a note can't change the exit
// status.
void Note(const std::wstring& what) { g_checks.push_back(L"       " + what); }

std::wstring Text(HWND window) {
  const int n = GetWindowTextLengthW(window);
  // The length excludes the terminator, but GetWindowTextW writes one, hence the extra character
  // here and the resize that cuts it off again.
  std::wstring text(static_cast<size_t>(n) + 1, L'\0');
  GetWindowTextW(window, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

void CheckText(HWND dialog, int id, const wchar_t* expected, const wchar_t* where) {
  HWND control = GetDlgItem(dialog, id);
  // A missing control gets a placeholder text, so the comparison fails and the report says why,
  // instead of the check being dropped.
  const std::wstring text = control != nullptr ? Text(control) : L"(kein Element)";
  Check(text == expected,
        std::wstring(where) + L" " + std::to_wstring(id) + L": \"" + text + L"\"");
}

// Lets the windows paint.
void Pump(DWORD milliseconds) {
  const DWORD until = GetTickCount() + milliseconds;
  MSG msg;
  // The difference is compared as a signed number so that the wait survives the tick counter
  // wrapping to zero. With a start at 0xFFFFFFF0 and 400 ms, until becomes 0x180; the difference
  // is then -400 and counts up to 0, whereas a plain "now < until" would end at once.
  while (static_cast<LONG>(GetTickCount() - until) < 0) {
    // Empties the queue for all windows of this thread, then sleeps briefly so that the loop
    // doesn't use a full processor while it waits.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    Sleep(10);
  }
}

// Copies a rectangle of the screen into a 24-bit BMP file.
bool SaveScreen(const RECT& r, const std::wstring& name) {
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  // A positive height makes the bitmap bottom-up, which is the row order of a BMP file, so the
  // bits can be written out unchanged.
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GDI may batch the BitBlt. The flush makes sure the pixels have arrived before bits is read
  // directly.
  GdiFlush();
  // Bitmap rows are padded to a multiple of four bytes. A width of 101 pixels needs 303 bytes, and
  // (303 + 3) & ~3 gives 304.
  const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
  const DWORD image_bytes = stride * static_cast<DWORD>(h);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  // The pixels follow both headers directly: 14 + 40 = 54 bytes. There is no colour table at 24
  // bits per pixel.
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + image_bytes;
  const std::wstring path = g_out_dir + L"\\" + name + L".bmp";
  FILE* out = _wfopen(path.c_str(), L"wb");
  bool ok = out != nullptr;
  if (ok) {
    ok = std::fwrite(&file, sizeof file, 1, out) == 1 &&
         std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
         std::fwrite(bits, image_bytes, 1, out) == 1;
    // fclose stands first so that the file is closed even after a failed write. Its result counts
    // too, since buffered data may only reach the disk here.
    ok = std::fclose(out) == 0 && ok;
  }
  // The old bitmap goes back first, because a bitmap can't be deleted while it is selected into a
  // device context.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  Check(ok, L"Bild " + name + L".bmp geschrieben");
  return ok;
}

// Forces the window, its frame and all its children to repaint, then gives other drawing time to
// finish. The rectangle is read only after the wait, so it is the position at the moment of the
// copy. The window must already be visible, since SaveScreen copies whatever the screen shows
// there.
void Shot(HWND window, const std::wstring& name) {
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

// Measures the text with the control's own font and draws nothing, thanks to DT_CALCRECT. With
// DT_WORDBREAK the width is the wrapping limit and the height grows; a single word wider than the
// limit still widens the result. With DT_SINGLELINE the starting width doesn't matter, so callers
// pass 0.
SIZE TextSize(HWND control, const std::wstring& text, UINT format, int width) {
  HDC dc = GetDC(control);
  HGDIOBJ old =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  RECT r = {0, 0, width, 0};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, format | DT_CALCRECT);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return {r.right - r.left, r.bottom - r.top};
}

// Reports a text only when it doesn't fit, so a fitting control leaves no line in the report. The
// margins are taken off the client area first: an 80 x 23 button with margins 8 and 4 has room for
// 72 x 19, so a text of 75 x 13 fails on its width alone.
void CheckFit(HWND control, const std::wstring& dialog, int margin_x, int margin_y,
              UINT format, bool wraps) {
  const std::wstring text = Text(control);
  // A single blank is the placeholder for an empty field and has nothing to measure.
  if (text.empty() || text == L" ") return;
  RECT client;
  GetClientRect(control, &client);
  const int room_w = client.right - margin_x;
  const int room_h = client.bottom - margin_y;
  const SIZE need = TextSize(control, text, format, wraps ? room_w : 0);
  // The width is tested for wrapped text as well, because one long word can't be broken and sticks
  // out even when the height is sufficient.
  const bool fits = need.cx <= room_w && need.cy <= room_h;
  if (!fits) {
    // Counts the failure by hand rather than through Check, since these lines carry their own
    // prefix and are written only on failure.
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
    const int n = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, so the buffer is one longer
    // and is trimmed afterwards.
    std::wstring line(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<size_t>(n));
    const SIZE s = TextSize(list, line, DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS, 0);
    // The strict comparison keeps the first of several equally wide lines as the example quoted in
    // the note.
    if (s.cx > widest) {
      widest = s.cx;
      widest_line = line;
    }
  }
  // An empty list gets no note at all.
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
  // The arrow button is taken to be as wide as a vertical scroll bar, and 6 pixels go to margins.
  // A client width of 200 with a 17 pixel scroll bar leaves 177 for the text.
  const int room = client.right - GetSystemMetrics(SM_CXVSCROLL) - 6;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  // Each item is measured, not just the selected one, so a choice that would be cut off is found
  // even though the picture doesn't show it.
  for (int i = 0; i < count; ++i) {
    const int n = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
    std::wstring item(static_cast<size_t>(n) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item.data()));
    item.resize(static_cast<size_t>(n));
    const SIZE need = TextSize(combo, item, DT_SINGLELINE | DT_NOPREFIX, 0);
    if (need.cx <= room) continue;
    // The drive list is exempt from failing: an item that is too wide there becomes a note, while
    // any other drop-down list counts a failure.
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

// Walks the direct children of a dialog and picks the measuring rule by window class and style.
// Nested dialogs and tab controls are entered by recursion. Hidden children are visited too, and
// classes without a branch, such as edit fields, are skipped. Call it after the sample texts are
// set, because it measures the current contents.
void CheckFits(HWND dialog, const std::wstring& name) {
  for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    const std::wstring cls = ClassOf(child);
    const LONG style = GetWindowLongW(child, GWL_STYLE);
    // Class names are compared without regard to case, as Windows itself treats them.
    if (lstrcmpiW(cls.c_str(), L"Static") == 0) {
      if (style & SS_ELLIPSISMASK) continue;  // shortens itself
      const LONG type = style & SS_TYPEMASK;
      // Without SS_NOPREFIX a static turns "&" into an underline, so DrawTextW has to swallow it
      // in the measurement as well. With the style the "&" is drawn and takes up width.
      const UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
      // Only the text types are measured. Statics that hold an icon or bitmap, or that are drawn
      // by their owner, match neither branch.
      if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
        CheckFit(child, name, 0, 0, DT_WORDBREAK | DT_EXPANDTABS | prefix, true);
      } else if (type == SS_LEFTNOWORDWRAP) {
        CheckFit(child, name, 0, 0, DT_SINGLELINE | DT_EXPANDTABS | prefix, false);
      }
    } else if (lstrcmpiW(cls.c_str(), L"Button") == 0) {
      const LONG type = style & BS_TYPEMASK;
      if (type == BS_GROUPBOX) {
        // A group box title sits in the top line of the frame, so only the width is reduced, by 12
        // pixels for the frame on both sides.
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
      // This is the system's window class for dialogs, so the child is an embedded page. The
      // suffix separates its lines in the report from those of the outer dialog.
      CheckFits(child, name + L"/Seite");
    } else if (lstrcmpiW(cls.c_str(), WC_TABCONTROLW) == 0) {
      // The tab control has no text to check here; the call looks for pages among its children.
      CheckFits(child, name);
    }
  }
}

// --- Sample contents ----------------------------------------------------------------

// The demo module's DVHD list and the CP/M list of drive C:.
const wchar_t* const kDvhdLines[] = {
    L"001   HALLO            1000 101E 1000  0548 (P)rogramm  0102090000",
    L"002   LIESMICH         0000 0227 0000  58B9 (T)ext      02020A0000",
    L"003   MUSTER           8000 BFFF 0000  05A6 (H)ires PIC 20020C0000",
    L"004 * ALT              4000 47FF 4000  2A31 (P)rogramm  04020C0001",
};
// The sizes agree with the last column, which counts records of 128 bytes: 14 records give 14 x
// 128 = 1792.
const wchar_t* const kCpmLines[] = {
    L"001   HELLO   .COM     128            ab Block  16 :   1",
    L"002   README  .TXT     128            ab Block  17 :   1",
    L"003   DATA    .DAT    1792            ab Block  18 :  14",
};
const wchar_t* const kLogLines[] = {
    L"Gültige Laufwerke (128MB-512MB): 1",
    L"LW wurde automatisch ausgewählt",
    L"Laufwerk erkannt",
    L"Geometrie erkannt",
    L"CP/M-Daten gefunden",
    L"Daten ok.",
};
const wchar_t kDvhdHeader[] =
    L"Nr.   Dateiname        von  bis  Start CRC  Typ         Blöcke+Lage";
const wchar_t kCpmHeader[] =
    L"Nr.   Filename Typ   Größe            Lage           Records a 128 Byte";
// Aligned with DumpLine: the address part takes 7 characters and each byte 3, so every column
// number stands over the second digit of its byte.
const wchar_t kDumpHeader[] = L"        0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F";
// FillCombo selects by position in this array, so a new order would change the preselected type in
// the rename and import shots.
const wchar_t* const kTypeChoices[] = {
    L"P = ausführbares Programm", L"B = Basic-Programm",    L"T = Text",
    L"Q = Quelle (EDAS)",         L"H = HiRes Bild (LLC2)", L"unbekannt",
};
// Also supplies the last four choices of the batch export dialog, which reads the entries 0 to 3
// by index.
const wchar_t* const kFormatChoices[] = {
    L"BIN - reines Binärformat, Adressen im Dateinamen",
    L"HEX - Intel Hex",
    L"z80 - Headersave",
    L"PIX - HiRes-Bild",
};

// A 73-character dump line of 16 bytes.
std::wstring DumpLine(const unsigned char* bytes, unsigned address) {
  static const wchar_t kHex[] = L"0123456789ABCDEF";
  std::wstring line;
  // Prints the low 16 bits of the address as four digits, highest first: 0x01F0 gives "01F0", and
  // anything above 0xFFFF loses its upper digits. The whole line is 4 + 3 + 48 + 2 + 16 = 73
  // characters.
  for (int shift = 12; shift >= 0; shift -= 4) line += kHex[(address >> shift) & 0xF];
  line += L":  ";
  for (int i = 0; i < 16; ++i) {
    line += kHex[bytes[i] >> 4];
    line += kHex[bytes[i] & 0xF];
    line += L' ';
  }
  line += L"| ";
  // Bytes from 0x20 to 0x7F appear as characters and the rest as a dot, so the text column is
  // always 16 characters wide.
  for (int i = 0; i < 16; ++i)
    line +=
        (bytes[i] >= 0x20 && bytes[i] <= 0x7F) ? static_cast<wchar_t>(bytes[i]) : L'.';
  return line;
}

// Clears the list, then adds one line per full 16 bytes, so 512 bytes give 32 lines. A shorter
// rest at the end is left out, because DumpLine always reads 16 bytes. The address is that of the
// first byte and only affects the display.
void FillDump(HWND list, const unsigned char* bytes, size_t size, unsigned address) {
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  for (size_t at = 0; at + 16 <= size; at += 16) {
    const std::wstring line = DumpLine(bytes + at, address + static_cast<unsigned>(at));
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
  }
}

// The DiskID sector of an LLC2 module (500/16/32, DVHD tracks 2 to 9).
std::vector<unsigned char> DiskIdSector() {
  // Starts from zeros, so every byte not set below shows as 00 in the dump. The text copies use
  // exact lengths and add no terminator.
  std::vector<unsigned char> s(512, 0);
  std::memcpy(s.data(), "LLC2-DISK               ", 24);
  s[31] = 0x02;
  s[32] = 0x0C;
  s[33] = 0x28;
  s[34] = 0x20;
  std::memcpy(s.data() + 80, "LLC2 DVHD 3.1 (c) Sektorix-Demo  ", 33);
  std::memcpy(s.data() + 128, "RWT", 3);
  // The track count is stored low byte first: 0x01F4 is 500. The next two bytes hold the 16 and
  // the 32 of 500/16/32.
  s[131] = 0xF4;
  s[132] = 0x01;
  s[133] = 16;
  s[134] = 32;
  s[135] = 2;
  s[137] = 9;
  return s;
}

// The HALLO program of the demo module, one block.
std::vector<unsigned char> HalloBlock() {
  std::vector<unsigned char> b(512, 0);
  const unsigned char code[] = {0x21, 0x0D, 0x10, 0x7E, 0xB7, 0xC8, 0xD7,
                                0x23, 0x18, 0xF9, 0x00, 0x00, 0x00};
  std::memcpy(b.data(), code, sizeof code);
  const char text[] = "Hallo vom LLC2!\r\n";
  // The text follows the 13 code bytes, at offset 0x0D, and is copied with its terminating zero.
  // That makes 13 + 18 = 31 bytes, so with the load address 1000 the last one lies at 101E, the
  // end address shown in the file list and the export dialog.
  std::memcpy(b.data() + sizeof code, text, sizeof text);
  return b;
}

// Appends to what the list already holds. Callers that need an empty list have to clear it first,
// as FillDump does.
void AddLines(HWND list, const wchar_t* const* lines, size_t count) {
  for (size_t i = 0; i < count; ++i)
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(lines[i]));
}

// selected is a zero-based index into the texts and is right only if the combo box was empty
// before and doesn't sort its items.
void FillCombo(HWND combo, const wchar_t* const* texts, size_t count, int selected) {
  for (size_t i = 0; i < count; ++i)
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(texts[i]));
  SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// --- Fonts --------------------------------------------------------------------------

HFONT StockButtonFont() { return static_cast<HFONT>(GetStockObject(ANSI_VAR_FONT)); }

HFONT PageFont() {
  // Created on the first call and kept until the process ends. A control doesn't take ownership of
  // a font set with WM_SETFONT, so the font must outlive every window that uses it.
  static HFONT font = [] {
    HDC dc = GetDC(nullptr);
    // A negative height asks for the character height without internal leading. Ten points at 96
    // dpi give -MulDiv(10, 96, 72) = -13.
    const int height = -MulDiv(10, GetDeviceCaps(dc, LOGPIXELSY), 72);
    ReleaseDC(nullptr, dc);
    return CreateFontW(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                       OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FIXED_PITCH | FF_MODERN, L"Courier New");
  }();
  return font;
}

void SetFont(HWND dialog, int id, HFONT font) {
  SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// --- Dialog procedures ----------------------------------------------------------

// The about dialog's links: underlined, blue, on the dialog's background.
INT_PTR CALLBACK PlainProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG:
      // TRUE lets the system give the focus to the first suitable control. The fill functions may
      // move it afterwards.
      return TRUE;
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
      // The test relies on the link identifiers being consecutive numbers. Every other static gets
      // FALSE and so keeps its default colours.
      if (id < IDC_MAIL_LINK || id > IDC_WEB_LINK2) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, RGB(0, 0, 255));
      SetBkMode(dc, TRANSPARENT);
      // For the colour messages a dialog procedure returns the brush itself as its result. The
      // null brush paints nothing, so together with the transparent text background the dialog
      // shows through behind the link.
      return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    case WM_PAINT:
      // The input box draws an etched edge along its client area.
      if (GetDlgItem(dialog, IDC_INPUT_EDIT) != nullptr) {
        PAINTSTRUCT paint;
        // BeginPaint also validates the update region. Without it Windows would keep sending
        // WM_PAINT and the loop in Pump would not run dry.
        HDC dc = BeginPaint(dialog, &paint);
        RECT r;
        GetClientRect(dialog, &r);
        DrawEdge(dc, &r, EDGE_ETCHED, BF_RECT);
        EndPaint(dialog, &paint);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Makes a modeless dialog, so control returns at once and the caller can fill and show it. A
// failure is recorded here already; callers only have to stop on null. PlainProc handles no
// commands, so the buttons do nothing.
HWND Create(const wchar_t* name, HWND owner) {
  HWND dialog = CreateDialogParamW(g_instance, name, owner, PlainProc, 0);
  Check(dialog != nullptr, std::wstring(L"Vorlage ") + name + L" erzeugt");
  return dialog;
}

// Accepts null, and pumps briefly after the window is gone so that what lay behind it can repaint
// before the next picture.
void Close(HWND dialog) {
  if (dialog != nullptr) DestroyWindow(dialog);
  Pump(50);
}

// --- The main window ----------------------------------------------------------------

struct MainWindow {
  // Stays null when the template could not be created. The other members are then null too, and
  // callers must stop.
  HWND dialog = nullptr;
  HWND tabs = nullptr;
  // The index is the tab position: 0 is the DVHD page, 1 the CP/M page. ShowPage relies on this
  // order.
  HWND pages[2] = {nullptr, nullptr};
  HWND status = nullptr;
};

// Chooses the checked menu item, the picture and two of the sample fields; the file lists are the
// same for both.
enum class Machine { kLlc2, kAc1 };

// Builds the main window in the state after a module was opened, but leaves it hidden: the caller
// chooses a page with ShowPage and then shows the window. If the main template fails, the result
// holds only null handles; a failed page leaves just its own entry null.
MainWindow CreateMain(Machine machine) {
  MainWindow m;
  m.dialog = Create(kTemplateMain, nullptr);
  if (m.dialog == nullptr) return m;
  SetWindowTextW(m.dialog, W(sektorix::kProgramTitle).c_str());
  SendMessageW(
      m.dialog, WM_SETICON, ICON_BIG,
      reinterpret_cast<LPARAM>(LoadIconW(g_instance, MAKEINTRESOURCEW(IDI_SEKTORIX))));

  // The zero position and size are fine, because a status bar places itself along the bottom edge
  // of its parent.
  m.status = CreateWindowExW(0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0,
                             m.dialog, reinterpret_cast<HMENU>(IDC_STATUS_BAR),
                             g_instance, nullptr);
  // These are right edges, not widths: the parts are 235, 115 and 140 pixels wide, and -1
  // stretches the last one to the end of the bar.
  int parts[4] = {235, 350, 490, -1};
  SendMessageW(m.status, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(parts));
  const wchar_t* texts[4] = {L"Bereit", L" ", L" ", L" "};
  for (int i = 0; i < 4; ++i)
    SendMessageW(m.status, SB_SETTEXTW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(texts[i]));

  m.tabs = GetDlgItem(m.dialog, IDC_TABS);
  const wchar_t* tab_texts[2] = {L" DVHD-Bereich  ", L" CP/M-Bereich  "};
  for (int i = 0; i < 2; ++i) {
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    // The structure wants a non-const pointer, but inserting a tab only reads the text.
    item.pszText = const_cast<wchar_t*>(tab_texts[i]);
    SendMessageW(m.tabs, TCM_INSERTITEMW, static_cast<WPARAM>(i),
                 reinterpret_cast<LPARAM>(&item));
  }
  const wchar_t* page_names[2] = {kTemplateDvhdPage, kTemplateCpmPage};
  for (int i = 0; i < 2; ++i) {
    m.pages[i] = Create(page_names[i], m.tabs);
    if (m.pages[i] == nullptr) continue;
    // Lets the page draw the themed background of a tab, so it doesn't stand out as a plain grey
    // area.
    EnableThemeDialogTexture(m.pages[i], ETDT_ENABLETAB);
    for (int id : {IDC_ADD_FILE, IDC_SHOW_FILES, IDC_DRIVE_C, IDC_DRIVE_D, IDC_DRIVE_E,
                   IDC_SECTOR_DIR, IDC_SECTOR_INFO, IDC_PREV_SECTOR, IDC_NEXT_SECTOR,
                   IDC_GOTO_SECTOR}) {
      // The list of identifiers covers both pages, so those that a page lacks are passed over.
      if (GetDlgItem(m.pages[i], id) != nullptr)
        SetFont(m.pages[i], id, StockButtonFont());
    }
  }

  const bool ac1 = machine == Machine::kAc1;
  HMENU menu = GetMenu(m.dialog);
  // Both items are set explicitly, so exactly one carries the check mark whatever state the menu
  // resource starts in.
  CheckMenuItem(menu, IDM_AC1, MF_BYCOMMAND | (ac1 ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, IDM_LLC2, MF_BYCOMMAND | (ac1 ? MF_UNCHECKED : MF_CHECKED));
  SendDlgItemMessageW(m.dialog, IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                      reinterpret_cast<LPARAM>(sektorix::LoadPictureOnFace(
                          g_instance, ac1 ? IDB_AC1 : IDB_LLC2)));

  // The opened demo module.
  HWND drives = GetDlgItem(m.dialog, IDC_DRIVES);
  // One string holds name, gap and path, as the list shows them. This is the wide item that
  // CheckComboFit merely notes.
  const wchar_t drive[] = L"shot-demo.img            Z:\\tmp\\shot-demo.img";
  SendMessageW(drives, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(drive));
  SendMessageW(drives, CB_SETCURSEL, 0, 0);
  const struct {
    int id;
    const wchar_t* text;
  } fields[] = {
      {IDC_FIELD_TYPE, L"Imagedatei"},
      {IDC_FIELD_CHS, L"500/16/32"},
      {IDC_FIELD_BYTES_PER_SECTOR, L"512"},
      {IDC_FIELD_CAPACITY, L"ca. 122 MB"},
      {IDC_FIELD_KENNUNG, ac1 ? L"DVHD 3/RWT" : L"LLC2 D/RWT"},
      // 24 characters without blanks take two lines; "&" shows as it is.
      {IDC_FIELD_DISK_NAME, ac1 ? L"AC1SPIELEUNDWERKZEUGE&CO" : L"LLC2-DISK"},
      {IDC_FIELD_START_TRACK, L"2"},
      {IDC_FIELD_FILES, L"4"},
      {IDC_FIELD_DELETED, L"1"},
      {IDC_FIELD_FREE, L"2028"},
      {IDC_FIELD_CPM_C, L" 16 MB\t     12 kB\t  3"},
  };
  for (const auto& f : fields) SetDlgItemTextW(m.dialog, f.id, f.text);
  sektorix::PlaceDiskNameField(m.dialog);
  HWND log = GetDlgItem(m.dialog, IDC_LOG);
  AddLines(log, kLogLines, std::size(kLogLines));
  // Selecting the last line also scrolls it into view, so the picture shows the end of the log.
  SendMessageW(log, LB_SETCURSEL, std::size(kLogLines) - 1, 0);
  SendMessageW(m.status, SB_SETTEXTW, 1, reinterpret_cast<LPARAM>(L"DiskID-Sektor=1031"));
  SendMessageW(m.status, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(L"akt. Sektor=1024"));
  SendMessageW(
      m.status, SB_SETTEXTW, 3,
      reinterpret_cast<LPARAM>(
          L"Doppelklick auf Eintrag für Aktionen oder 'neue Datei hinzufügen'..."));

  HWND dvhd_list = GetDlgItem(m.pages[0], IDC_PAGE_LIST);
  AddLines(dvhd_list, kDvhdLines, std::size(kDvhdLines));
  SendMessageW(dvhd_list, LB_SETCURSEL, 0, 0);
  HWND cpm_list = GetDlgItem(m.pages[1], IDC_PAGE_LIST);
  AddLines(cpm_list, kCpmLines, std::size(kCpmLines));
  SendMessageW(cpm_list, LB_SETCURSEL, 0, 0);
  // Clears every button from IDC_DRIVE_C to IDC_DRIVE_E and then sets the one for C:. The three
  // identifiers have to form an unbroken range.
  CheckRadioButton(m.pages[1], IDC_DRIVE_C, IDC_DRIVE_E, IDC_DRIVE_C);
  return m;
}

// Setting the tab by message sends no change notification, so the pages are switched here by hand.
// "1 - page" names the other page and works only for 0 and 1.
void ShowPage(MainWindow& m, int page) {
  TabCtrl_SetCurSel(m.tabs, page);
  ShowWindow(m.pages[page], SW_SHOW);
  ShowWindow(m.pages[1 - page], SW_HIDE);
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
    // The call overwrites cch with the length it found, so the structure and the buffer are set up
    // afresh for each item.
    info.cch = 127;
    // TRUE addresses the item by position, which also reaches separators and submenus that have no
    // usable id.
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    out += std::wstring(static_cast<size_t>(depth) * 2, L' ');
    if (info.fType & MFT_SEPARATOR) {
      out += L"----\n";
      continue;
    }
    out += text;
    if (info.hSubMenu != nullptr) {
      // A submenu title is marked with ">" and shows no id.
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

// Binary mode keeps each "\n" as a single byte, and no byte order mark is written. Failure is only
// returned, not recorded, so the caller decides whether it counts as a check.
bool WriteUtf8File(const std::wstring& name, const std::wstring& text) {
  const std::string bytes = Utf8(text);
  FILE* out = _wfopen((g_out_dir + L"\\" + name).c_str(), L"wb");
  if (out == nullptr) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  return std::fclose(out) == 0 && ok;
}

// Opens each popup of the menu in turn and takes its picture while it is open.
struct PopupShot {
  std::wstring name;
  // Set once the timer has acted, whether or not a picture came out, so that a late timer message
  // does nothing.
  bool done = false;
};
// A timer callback gets no pointer of its own, so the current shot is passed through this
// variable. It points to a local object in ShootPopups and is null whenever no popup is being
// tracked.
PopupShot* g_popup_shot = nullptr;

// Runs inside the modal loop of TrackPopupMenuEx, which dispatches the timer message while the
// menu is open.
void CALLBACK TakePopupShot(HWND, UINT, UINT_PTR timer, DWORD) {
  // A timer set with SetTimer repeats, so it is stopped before anything else.
  KillTimer(nullptr, timer);
  if (g_popup_shot == nullptr || g_popup_shot->done) return;
  // This is the system's window class for popup menus.
  HWND popup = FindWindowW(L"#32768", nullptr);
  if (popup != nullptr) {
    RECT r;
    GetWindowRect(popup, &r);
    SaveScreen(r, g_popup_shot->name);
  } else {
    Check(false, L"Menü " + g_popup_shot->name + L" geöffnet");
  }
  g_popup_shot->done = true;
  // Closes the menu and so lets TrackPopupMenuEx return. It is called after a failed search too,
  // otherwise the program would wait for a user.
  EndMenu();
}

// Visits the menu depth first and opens each submenu as a popup of its own. The counter is passed
// by reference through the recursion, so the numbers are unique: with the expected menu, menu-3 is
// the disk menu, menu-4 its delete submenu and menu-5 the image menu, up to menu-10.
void ShootPopups(HWND owner, HMENU menu, const std::wstring& prefix, int& counter) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    HMENU sub = GetSubMenu(menu, i);
    if (sub == nullptr) continue;
    PopupShot shot{prefix + L"-" + std::to_wstring(++counter)};
    g_popup_shot = &shot;
    RECT r;
    GetWindowRect(owner, &r);
    // A popup menu works reliably only when its owner is the foreground window.
    SetForegroundWindow(owner);
    // The timer has to be set first, because the next call blocks until the menu closes. Its id
    // isn't stored: the callback receives it as a parameter.
    SetTimer(nullptr, 0, 400, TakePopupShot);
    TrackPopupMenuEx(sub, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_NONOTIFY, r.left + 40,
                     r.top + 60, owner, nullptr);
    // Cleared before shot goes out of scope at the end of this pass.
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
  const bool read =
      size > 0 && GetFileVersionInfoW(path, 0, size, block.data()) &&
      VerQueryValueW(block.data(), L"\\StringFileInfo\\040704B0\\FileDescription",
                     reinterpret_cast<void**>(&description), &length);
  // description points into block, so the text is copied while block still exists.
  const std::wstring text = read ? std::wstring(description) : L"(nicht lesbar)";
  Check(text == L"Werkzeug für LLC2/AC1",
        L"Versionsblock FileDescription: \"" + text + L"\"");
}

// The version of the comctl32 whose status bar the window got.
void CheckCommonControls(HWND status) {
  HMODULE module = nullptr;
  // Finds the module that contains the status bar's window procedure. A search by name could give
  // the wrong one, since two versions of comctl32 can be loaded side by side. The reference count
  // stays unchanged, so nothing has to be released.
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
  // DllGetVersion expects the size of the structure to be filled in before the call.
  version.cbSize = sizeof version;
  const bool got = get_version != nullptr && SUCCEEDED(get_version(&version));
  // Wine's comctl32 of the version-6 assembly still reports 5.81.
  const bool side_by_side =
      StrStrIW(path, L"microsoft.windows.common-controls_6595b64144ccf1df_6.") != nullptr;
  // Either proof is enough: a reported major version of 6, or a path inside the version 6
  // assembly. If the module wasn't found, the path is empty and the version 0, and the check
  // fails.
  Check((got && version.dwMajorVersion == 6) || side_by_side,
        L"Common Controls der Statusleiste: Version " +
            std::to_wstring(version.dwMajorVersion) + L"." +
            std::to_wstring(version.dwMinorVersion) + L" aus " + path);
}

void CheckManifestEffects() {
  using GetThreadContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)();
  using GetAwarenessFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);
  HMODULE user32 = GetModuleHandleW(L"user32.dll");
  // Both functions are looked up at run time, so the program also starts where user32 doesn't
  // export them. That case gives a note and no failure.
  auto get_context = reinterpret_cast<GetThreadContextFn>(
      reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
  auto get_awareness = reinterpret_cast<GetAwarenessFn>(reinterpret_cast<void*>(
      GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
  if (get_context != nullptr && get_awareness != nullptr) {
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

// Samples texts that carry umlauts and resources of each kind. It expects a window fresh from
// CreateMain, because the page header is compared with its original text. A page that could not be
// created makes its text check fail, as no control is found.
void CheckTexts(const MainWindow& m) {
  CheckText(m.dialog, IDC_STATIC, L"Datenträger wählen:", L"Hauptdialog");
  HWND tabs_item = m.tabs;
  Check(tabs_item != nullptr && ClassOf(tabs_item) == WC_TABCONTROLW,
        L"Hauptdialog 3041 ist ein Karteireiter");
  CheckText(m.pages[0], IDC_ADD_FILE, L"Neue Datei hinzufügen", L"TabDialog1");
  CheckText(m.pages[1], IDC_PAGE_HEADER, kCpmHeader, L"TabDialog2");
  wchar_t text[256] = {};
  // The report names this text 16011, so the block of media type texts starts at 16000.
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
  for (int id : {IDB_LLC2, IDB_AC1, IDB_ABOUT}) {
    Check(LoadImageW(g_instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0) != nullptr,
          L"Bild " + std::to_wstring(id));
  }
}

// --- The shots ------------------------------------------------------------------

void ShootMain() {
  MainWindow m = CreateMain(Machine::kLlc2);
  if (m.dialog == nullptr) return;
  // The page is chosen before the window is shown, so the first painting already has the right
  // contents.
  ShowPage(m, 0);
  ShowWindow(m.dialog, SW_SHOW);
  CheckTexts(m);
  CheckCommonControls(m.status);
  CheckFits(m.dialog, L"Hauptdialog");
  CheckFits(m.pages[1], L"TabDialog2");
  Shot(m.dialog, L"main-dvhd");

  ShowPage(m, 1);
  SendMessageW(m.status, SB_SETTEXTW, 3,
               reinterpret_cast<LPARAM>(
                   L"Laufwerk wählen oder Doppelklick auf Eintrag für Aktionen..."));
  Shot(m.dialog, L"main-cpm");

  std::wstring menu_text;
  DumpMenu(GetMenu(m.dialog), 0, menu_text);
  Check(WriteUtf8File(L"menu.txt", menu_text), L"menu.txt geschrieben");
  Check(menu_text == kExpectedMenu,
        L"Menü 200: Einträge, Trenner und Nummern wie vorgesehen");
  int counter = 0;
  ShootPopups(m.dialog, GetMenu(m.dialog), L"menu", counter);
  // The first window is gone before the second appears, so the two can't cover each other in the
  // pictures.
  Close(m.dialog);

  // AC1 mode with a sector dump on the DVHD page.
  m = CreateMain(Machine::kAc1);
  if (m.dialog == nullptr) return;
  ShowPage(m, 0);
  const std::vector<unsigned char> sector = DiskIdSector();
  SetDlgItemTextW(m.pages[0], IDC_PAGE_HEADER, kDumpHeader);
  // FillDump empties the list first, so the 32 dump lines replace the sample files from
  // CreateMain.
  FillDump(GetDlgItem(m.pages[0], IDC_PAGE_LIST), sector.data(), sector.size(), 0);
  SendMessageW(m.status, SB_SETTEXTW, 2, reinterpret_cast<LPARAM>(L"akt. Sektor=1031"));
  SendMessageW(m.status, SB_SETTEXTW, 3, reinterpret_cast<LPARAM>(L" "));
  ShowWindow(m.dialog, SW_SHOW);
  Shot(m.dialog, L"main-hexdump-ac1");

  // A long operation: the progress bar over status part 3.
  RECT part;
  // The rectangle is relative to the status bar, and the progress bar becomes a child of that bar,
  // so it can be used without conversion. Being a child, it is destroyed together with the window.
  SendMessageW(m.status, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&part));
  HWND progress =
      CreateWindowExW(0, PROGRESS_CLASSW, nullptr, WS_CHILD | WS_VISIBLE, part.left,
                      part.top, part.right - part.left, part.bottom - part.top, m.status,
                      nullptr, g_instance, nullptr);
  SendMessageW(progress, PBM_SETRANGE, 0, MAKELPARAM(0, 122));
  // Position 45 of 122 matches the status text: 122 - 45 = 77 MB still to write.
  SendMessageW(progress, PBM_SETPOS, 45, 0);
  SendMessageW(m.status, SB_SETTEXTW, 0,
               reinterpret_cast<LPARAM>(L"Komplettlöschung..."));
  SendMessageW(m.status, SB_SETTEXTW, 2,
               reinterpret_cast<LPARAM>(L"noch 77 MB zu schreiben"));
  Shot(m.dialog, L"main-progress");
  Close(m.dialog);
}

// Runs one dialog from creation to closing. fill gets the hidden dialog and runs before CheckFits,
// so the sample texts are measured and not just those of the template. If creation fails, fill is
// never called.
void ShootDialog(const wchar_t* name, const std::wstring& shot,
                 const std::function<void(HWND)>& fill) {
  HWND dialog = Create(name, nullptr);
  if (dialog == nullptr) return;
  fill(dialog);
  ShowWindow(dialog, SW_SHOW);
  CheckFits(dialog, name);
  Shot(dialog, shot);
  Close(dialog);
}

void ShootDialogs() {
  // The same template is shown twice with opposite buttons disabled: the DVHD variant can't remove
  // a mark and the CP/M variant can't set one.
  ShootDialog(kTemplateAction, L"action-dvhd", [](HWND d) {
    SetDlgItemTextW(d, IDC_NAME, L"LIESMICH        ");
    EnableWindow(GetDlgItem(d, IDC_REMOVE_MARK), FALSE);
    SetFocus(GetDlgItem(d, IDC_CLOSE));
  });
  ShootDialog(kTemplateAction, L"action-cpm", [](HWND d) {
    SetDlgItemTextW(d, IDC_NAME, L"README.TXT");
    EnableWindow(GetDlgItem(d, IDC_SET_MARK), FALSE);
    SetFocus(GetDlgItem(d, IDC_CLOSE));
  });
  ShootDialog(kTemplateDvhdRename, L"rename-dvhd", [](HWND d) {
    // The limit only restrains typing; text set by the program isn't cut. The sample is exactly 16
    // characters with its padding.
    SendDlgItemMessageW(d, IDC_NAME, EM_LIMITTEXT, 16, 0);
    SetDlgItemTextW(d, IDC_NAME, L"LIESMICH        ");
    // Index 2 is the type "T = Text", which fits the file LIESMICH in the list.
    FillCombo(GetDlgItem(d, IDC_RENAME_TYPE), kTypeChoices, std::size(kTypeChoices), 2);
  });
  ShootDialog(kTemplateCpmName, L"rename-cpm", [](HWND d) {
    SetWindowTextW(d, L"Umbenennen: 'README.TXT'");
    SendDlgItemMessageW(d, IDC_NAME, EM_LIMITTEXT, 8, 0);
    SendDlgItemMessageW(d, IDC_CPM_TYPE, EM_LIMITTEXT, 3, 0);
    SetDlgItemTextW(d, IDC_NAME, L"README");
    SetDlgItemTextW(d, IDC_CPM_TYPE, L"TXT");
    SetDlgItemTextW(d, IDC_MESSAGE, L"Name bereits vorhanden, anderen verwenden.");
  });
  ShootDialog(kTemplateImport, L"import", [](HWND d) {
    SetDlgItemTextW(d, IDC_PATH, L"Z:\\tmp\\Übertragung\\TEST_1000_1FFF_1000.BIN");
    SetDlgItemTextW(d, IDC_CRC, L"3A6F");
    SetDlgItemTextW(d, IDC_LOAD, L"1000");
    SetDlgItemTextW(d, IDC_END, L"1FFF");
    SetDlgItemTextW(d, IDC_START, L"1000");
    FillCombo(GetDlgItem(d, IDC_ADD_TYPE), kTypeChoices, std::size(kTypeChoices), 0);
    SetDlgItemTextW(d, IDC_NAME, L"TEST");
    EnableWindow(GetDlgItem(d, IDC_ACTION), TRUE);
    // The file name shows: the field scrolls to its end.
    SendDlgItemMessageW(d, IDC_PATH, EM_SETSEL, 0x7FFF, 0x7FFF);
    SendDlgItemMessageW(d, IDC_PATH, EM_SCROLLCARET, 0, 0);
  });
  ShootDialog(kTemplateExport, L"export", [](HWND d) {
    FillCombo(GetDlgItem(d, IDC_FORMAT), kFormatChoices, std::size(kFormatChoices), 0);
    SetDlgItemTextW(d, IDC_LOAD, L"1000");
    SetDlgItemTextW(d, IDC_END, L"101E");
    SetDlgItemTextW(d, IDC_START, L"1000");
    SetDlgItemTextW(d, IDC_EXPORT_TYPE, L"P");
    SetDlgItemTextW(d, IDC_NAME, L"HALLO");
    SetDlgItemTextW(d, IDC_PATH,
                    L"Z:\\home\\benutzer\\Dokumente\\LLC2-Dateien\\Übertragung");
  });
  ShootDialog(kTemplateBatchExport, L"export-several", [](HWND d) {
    SetDlgItemTextW(d, IDC_PROMPT, L"12 Dateien extrahieren nach:");
    // The suggested format comes first, which moves the fixed formats one position down compared
    // with the single export dialog.
    const wchar_t* const choices[] = {L"wie vorgeschlagen", kFormatChoices[0],
                                      kFormatChoices[1], kFormatChoices[2],
                                      kFormatChoices[3]};
    FillCombo(GetDlgItem(d, IDC_FORMAT), choices, std::size(choices), 0);
    SetDlgItemTextW(d, IDC_PATH,
                    L"Z:\\home\\benutzer\\Dokumente\\LLC2-Dateien\\Übertragung");
  });
  ShootDialog(kTemplateViewer, L"viewer", [](HWND d) {
    SetWindowTextW(d, L"HALLO           ");
    for (int id : {IDC_CLOSE, IDC_VIEW_LABEL, IDC_VIEW_CHOICE})
      SetFont(d, id, StockButtonFont());
    // A file's bytes: the view choice shows.
    const wchar_t* const views[] = {L"Hex", L"Z80-Code", L"Text"};
    FillCombo(GetDlgItem(d, IDC_VIEW_CHOICE), views, std::size(views), 0);
    for (int id : {IDC_VIEW_LABEL, IDC_VIEW_CHOICE})
      ShowWindow(GetDlgItem(d, id), SW_SHOW);
    const std::vector<unsigned char> block = HalloBlock();
    // The block is shown from its load address, so the 32 lines run from 1000 to 11F0.
    FillDump(GetDlgItem(d, IDC_VIEWER_LIST), block.data(), block.size(), 0x1000);
  });
  ShootDialog(kTemplateCheck, L"check", [](HWND d) {
    HWND list = GetDlgItem(d, IDC_CHECK_LIST);
    SendMessageW(list, WM_SETFONT, reinterpret_cast<WPARAM>(PageFont()), TRUE);
    const wchar_t* const lines[] = {
        L"DVHD: Datei 003 MUSTER: 32 Blöcke ab Spur 2, Kopf 12, Sektor 2 liegen nicht im "
        L"Datenbereich des DVHD-Bereichs.",
        L"DVHD: Dateien 001 HALLO und 004 ALT belegen dieselben Sektoren (1097 bis "
        L"1098).",
        L"C: Datei 003 DATA.DAT: belegt Block 18 mehrfach.",
        L"Prüfung beendet: 3 Befunde.",
    };
    AddLines(list, lines, std::size(lines));
    // A list box doesn't work out its scrolling width from its contents, so it is set by hand for
    // these long lines.
    SendMessageW(list, LB_SETHORIZONTALEXTENT, 900, 0);
  });
  ShootDialog(kTemplateHelp, L"help", [](HWND d) {
    HWND list = GetDlgItem(d, IDC_HELP_LIST);
    for (std::string_view line : sektorix::kHelpLines) {
      const std::wstring text = W(line);
      SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
  });
  ShootDialog(kTemplateAbout, L"about", [](HWND d) {
    SetDlgItemTextW(d, IDC_ABOUT_TITLE, W(sektorix::kProgramTitle).c_str());
    SetDlgItemTextW(d, IDC_MAIL_LINK, W(sektorix::kMailAddress).c_str());
    SetDlgItemTextW(d, IDC_WEB_LINK1, W(sektorix::kWebLink1Caption).c_str());
    SetDlgItemTextW(d, IDC_WEB_LINK2, W(sektorix::kWebLink2Caption).c_str());
    // A static paints with its own font, so the links get the underlined
    // variant as their font; the colour comes from WM_CTLCOLORSTATIC.
    LOGFONTW font;
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0)), sizeof font,
               &font);
    font.lfUnderline = TRUE;
    // Being static, the font is created once and lives on after this function returns, as the
    // controls keep using it until the dialog closes.
    static HFONT underlined = CreateFontIndirectW(&font);
    for (int id : {IDC_MAIL_LINK, IDC_WEB_LINK1, IDC_WEB_LINK2})
      SetFont(d, id, underlined);
    SetFocus(GetDlgItem(d, IDC_CLOSE));
  });

  // The template is made of DWORDs, which gives it the alignment that a dialog template in memory
  // must have.
  const std::vector<DWORD> block = sektorix::InputBoxTemplate();
  HWND box = CreateDialogIndirectParamW(
      g_instance, reinterpret_cast<LPCDLGTEMPLATEW>(block.data()), nullptr, PlainProc, 0);
  Check(box != nullptr, L"Eingabebox aus der Vorlage im Speicher erzeugt");
  // The input box repeats the steps of ShootDialog by hand, because that function takes the name
  // of a template resource and this one comes from memory.
  if (box != nullptr) {
    Check(static_cast<DWORD>(GetWindowLongW(box, GWL_STYLE)) & WS_CAPTION,
          L"Eingabebox hat eine Titelleiste");
    SetWindowTextW(box, L"gehe zu Sektor:");
    SendMessageW(box, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(LoadIconW(nullptr, IDI_ASTERISK)));
    SetDlgItemTextW(box, IDC_INPUT_PROMPT, L"logische Sektornummer:");
    SetDlgItemTextW(box, IDC_INPUT_EDIT, L"1031");
    ShowWindow(box, SW_SHOW);
    CheckFits(box, L"Eingabebox");
    Shot(box, L"inputbox");
    Close(box);
  }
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
  // The classes for the status bar, tabs and progress bar must be registered before CreateMain
  // uses them.
  INITCOMMONCONTROLSEX controls = {
      sizeof controls,
      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);

  // The checks that need no window come first, so their results stand at the top of the report.
  CheckManifestEffects();
  CheckVersionBlock();
  ShootMain();
  ShootDialogs();

  std::wstring report;
  // Lines appear in the order in which they were recorded, so fit failures stand next to the
  // dialog they belong to.
  for (const std::wstring& line : g_checks) report += line + L"\n";
  report += g_failures == 0
                ? L"Alle Prüfungen bestanden.\n"
                : std::to_wstring(g_failures) + L" Prüfungen fehlgeschlagen.\n";
  // By now the report is complete, so the result of this write can't appear in it. The same UTF-8
  // text goes to standard output as well.
  WriteUtf8File(L"checks.txt", report);
  std::fputs(Utf8(report).c_str(), stdout);
  return g_failures == 0 ? 0 : 1;
}
