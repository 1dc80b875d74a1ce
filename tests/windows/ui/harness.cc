/*
 * Reads and drives windows of the calling thread for the tests and records the questions the
 * program asks. Control contents are fetched with window messages, and PumpUntil is the waiting
 * loop that Pump builds on. RunModal and ShowsAWindow install a Script in g_script and start a
 * thread timer; the message loop of the modal window then dispatches ScriptTick, which runs the
 * steps while the caller is still blocked. ShootModal builds on RunModal and Shoot to save
 * pictures, while ScriptedQuestions answers from queues without showing a window.
 */
#include "tests/windows/ui/harness.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "win/ui/text.h"

namespace sektorix::win::test {
namespace {

// Progress of one scripted run: next indexes the step to try, and the run is complete when it
// equals steps.size(). The deadline is a GetTickCount value shared by all steps, not renewed for
// each one.
struct Script {
  std::vector<std::function<bool()>> steps;
  size_t next = 0;
  DWORD deadline = 0;
  bool busy = false;
  bool timed_out = false;
};
// The timer callback receives no pointer of ours, so it finds its script here. Runs may nest: each
// saves the outer pointer and puts it back when it ends.
Script* g_script = nullptr;

// A window under a modal one is disabled; the modal ones are closed.
BOOL CALLBACK CloseWindowOfThread(HWND window, LPARAM) {
  if (!IsWindowVisible(window) || !IsWindowEnabled(window)) return TRUE;
  // A message box answers one of these; a dialog the others.
  for (WPARAM id : {IDCANCEL, IDNO, IDOK}) PostMessageW(window, WM_COMMAND, id, 0);
  PostMessageW(window, WM_CLOSE, 0, 0);
  return TRUE;
}

void CALLBACK ScriptTick(HWND, UINT, UINT_PTR, DWORD) {
  Script* script = g_script;
  // A step may pump messages itself, as Shoot does for 300 ms, and the timer keeps firing
  // meanwhile. Without busy, the same step would be entered again before next has moved on.
  if (script == nullptr || script->busy) return;
  if (script->next >= script->steps.size()) return;
  // The signed difference stays right when the tick count wraps: with a deadline of 0xFFFFFFF0 and
  // a count of 0x10 it is 32, so the time is up.
  if (static_cast<LONG>(GetTickCount() - script->deadline) > 0) {
    // The failure is reported once, but the closing is repeated on each later tick, because a
    // window below becomes enabled only after the modal one above it has gone.
    if (!script->timed_out) {
      script->timed_out = true;
      ADD_FAILURE() << "Schritt " << script->next << " nicht erreicht";
    }
    EnumThreadWindows(GetCurrentThreadId(), CloseWindowOfThread, 0);
    return;
  }
  script->busy = true;
  const bool done = script->steps[script->next]();
  script->busy = false;
  // At most one step runs per tick; one that returned false is tried again on the next.
  if (done) ++script->next;
}

struct FindText {
  const std::wstring* text;
  HWND found;
};

BOOL CALLBACK MatchText(HWND window, LPARAM data) {
  auto* find = reinterpret_cast<FindText*>(data);
  if (Text(window) == *find->text) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

struct FindCaption {
  const std::wstring* caption;
  HWND found;
};

BOOL CALLBACK MatchDialog(HWND window, LPARAM data) {
  auto* find = reinterpret_cast<FindCaption*>(data);
  if (IsWindowVisible(window) && ClassName(window) == L"#32770" &&
      Text(window) == *find->caption) {
    find->found = window;
    return FALSE;
  }
  return TRUE;
}

LOGFONTW FontOf(HWND control) {
  LOGFONTW font = {};
  // A control using the system font answers WM_GETFONT with null; the structure then stays zeroed,
  // giving an empty face name and no underline.
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)),
             sizeof font, &font);
  return font;
}

}  // namespace

HINSTANCE Instance() { return GetModuleHandleW(nullptr); }

void Pump(DWORD milliseconds) {
  PumpUntil([] { return false; }, milliseconds);
}

bool PumpUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const DWORD until = GetTickCount() + milliseconds;
  MSG message;
  while (true) {
    // The queue is emptied before done is asked, so the condition sees the effects of posted
    // messages. It is asked at least once, even with a time of 0.
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (done()) return true;
    if (static_cast<LONG>(GetTickCount() - until) >= 0) return false;
    // Wakes for new input or after 10 ms, so a condition that changes without any message is still
    // noticed.
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
}

std::wstring Text(HWND window) { return WindowText(window); }

std::wstring ItemText(HWND dialog, int id) { return WindowText(GetDlgItem(dialog, id)); }

std::wstring ClassName(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

std::vector<std::wstring> ListLines(HWND list) {
  std::vector<std::wstring> lines;
  const int count = static_cast<int>(SendMessageW(list, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(SendMessageW(list, LB_GETTEXTLEN, i, 0));
    // The reported length leaves out the terminating null that LB_GETTEXT writes. "Daten ok."
    // needs a buffer of 10 and is cut back to 9.
    std::wstring line(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line.data()));
    line.resize(static_cast<size_t>(length));
    lines.push_back(line);
  }
  return lines;
}

std::vector<std::wstring> ComboTexts(HWND combo) {
  std::vector<std::wstring> texts;
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    const int length = static_cast<int>(SendMessageW(combo, CB_GETLBTEXTLEN, i, 0));
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    texts.push_back(text);
  }
  return texts;
}

HWND FindChildWithText(HWND parent, const std::wstring& text) {
  FindText find{&text, nullptr};
  EnumChildWindows(parent, MatchText, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

HWND FindDialog(const std::wstring& caption) {
  FindCaption find{&caption, nullptr};
  EnumThreadWindows(GetCurrentThreadId(), MatchDialog, reinterpret_cast<LPARAM>(&find));
  return find.found;
}

std::wstring StatusText(HWND status, int part) {
  // The low word holds the length; the high word carries the drawing type of the part and must be
  // dropped.
  const auto length = LOWORD(SendMessageW(status, SB_GETTEXTLENGTHW, part, 0));
  std::wstring text(static_cast<size_t>(length) + 1, L'\0');
  SendMessageW(status, SB_GETTEXTW, part, reinterpret_cast<LPARAM>(text.data()));
  text.resize(length);
  return text;
}

std::wstring FontName(HWND control) { return FontOf(control).lfFaceName; }
bool FontUnderlined(HWND control) { return FontOf(control).lfUnderline != 0; }

void Click(HWND dialog, int id) {
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

void Type(HWND dialog, int id, const std::wstring& text) {
  SetDlgItemTextW(dialog, id, text.c_str());
}

void Choose(HWND dialog, int id, int index) {
  HWND combo = GetDlgItem(dialog, id);
  SendMessageW(combo, CB_SETCURSEL, index, 0);
  // CB_SETCURSEL does not notify the parent, so the dialog would miss the choice without this
  // message.
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(combo));
}

bool RunModal(const std::function<void()>& modal,
              const std::vector<std::function<bool()>>& steps, DWORD timeout) {
  Script script;
  script.steps = steps;
  script.deadline = GetTickCount() + timeout;
  Script* outer = g_script;
  g_script = &script;
  // With no window given, the timer belongs to the thread, and any message loop running on it
  // dispatches the ticks. The steps therefore advance only while modal pumps messages.
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, ScriptTick);
  modal();
  KillTimer(nullptr, timer);
  g_script = outer;
  // Catches a window that ended too early; after a timeout ScriptTick has already reported the
  // failure.
  if (script.next < script.steps.size() && !script.timed_out)
    ADD_FAILURE() << "Das Fenster endete vor Schritt " << script.next;
  return script.next == script.steps.size();
}

bool ShowsAWindow(const std::function<void()>& call) {
  bool shown = false;
  Script script;
  script.steps = {[&shown] {
    shown = true;
    EnumThreadWindows(GetCurrentThreadId(), CloseWindowOfThread, 0);
    // Never done, so each tick closes whatever has opened since, until call returns. If call runs
    // no message loop, no tick arrives and shown stays false.
    return false;
  }};
  script.deadline = GetTickCount() + 60000;
  Script* outer = g_script;
  g_script = &script;
  const UINT_PTR timer = SetTimer(nullptr, 0, 20, ScriptTick);
  call();
  KillTimer(nullptr, timer);
  g_script = outer;
  return shown;
}

std::wstring ShotFolder() {
  const wchar_t* folder = _wgetenv(L"SEKTORIX_SHOT_DIR");
  return folder == nullptr ? std::wstring() : std::wstring(folder);
}

// Copies the window's rectangle of the screen into OUT/name.bmp (24 bits).
void Shoot(HWND window, const std::wstring& name) {
  // The pixels are copied from the screen, so the window must be painted first and anything lying
  // over it would be in the picture.
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Pump(300);
  RECT r;
  GetWindowRect(window, &r);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = w;
  // A positive height means rows stored from the bottom up, the order the file is written in
  // below.
  info.bmiHeader.biHeight = h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
  // GDI may batch drawing calls; the copy has to be finished before bits is read directly.
  GdiFlush();
  // Rows are padded to a multiple of 4 bytes: a width of 150 gives 450 bytes of pixels and a
  // stride of 452.
  const DWORD stride = static_cast<DWORD>((w * 3 + 3) & ~3);
  const DWORD image_bytes = stride * static_cast<DWORD>(h);
  BITMAPFILEHEADER file = {};
  file.bfType = 0x4D42;
  file.bfOffBits = sizeof file + sizeof info.bmiHeader;
  file.bfSize = file.bfOffBits + image_bytes;
  FILE* out = _wfopen((ShotFolder() + L"\\" + name + L".bmp").c_str(), L"wb");
  ASSERT_NE(out, nullptr) << Utf8(name);
  std::fwrite(&file, sizeof file, 1, out);
  std::fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out);
  std::fwrite(bits, image_bytes, 1, out);
  std::fclose(out);
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
}

// Shoots the modal window `caption` that `open` shows, then closes it with
// `close` (a control id posted as a click, or WM_CLOSE for 0).
void ShootModal(const std::function<void()>& open, const std::wstring& caption,
                const std::wstring& name, int close,
                const std::function<void(HWND)>& fill) {
  HWND shown = nullptr;
  RunModal(open, {[&] { return (shown = FindDialog(caption)) != nullptr; },
                  [&] {
                    if (fill) fill(shown);
                    Shoot(shown, name);
                    if (close == 0) {
                      // Posted rather than sent, so that this step returns and is counted before
                      // the window handles its closing.
                      PostMessageW(shown, WM_CLOSE, 0, 0);
                    } else {
                      PostMessageW(shown, WM_COMMAND, close, 0);
                    }
                    return true;
                  }});
}

Answer ScriptedQuestions::Show(const MessageBox& box) {
  // Recorded before the queue is looked at, so questions answered by default appear in asked too,
  // in the order they came.
  asked.push_back({"box", box.caption, box.text, {}, box});
  if (answers.empty()) return box.default_answer;
  const Answer answer = answers.front();
  answers.pop_front();
  return answer;
}

std::string ScriptedQuestions::InputBox(const std::string& caption,
                                        const std::string& prompt) {
  asked.push_back({"input", caption, prompt, {}, {}});
  if (inputs.empty()) return {};
  std::string text = inputs.front();
  inputs.pop_front();
  return text;
}

std::optional<std::string> ScriptedQuestions::NextPath() {
  if (paths.empty()) return std::nullopt;
  // An entry may itself be nullopt, which cancels one chooser while later paths stay queued for
  // the next ones.
  std::optional<std::string> path = paths.front();
  paths.pop_front();
  return path;
}

std::optional<std::string> ScriptedQuestions::ChooseOpenFile(
    const std::string& title, const std::vector<FileFilter>& filters) {
  asked.push_back({"open", title, {}, filters, {}});
  return NextPath();
}

std::optional<std::string> ScriptedQuestions::ChooseSaveFile(
    const std::string& title, const std::vector<FileFilter>& filters,
    const std::string& proposed) {
  // The proposed file name is recorded in text, where the folder chooser keeps its prompt.
  asked.push_back({"save", title, proposed, filters, {}});
  return NextPath();
}

std::optional<std::string> ScriptedQuestions::ChooseFolder(const std::string& title,
                                                           const std::string& prompt) {
  asked.push_back({"folder", title, prompt, {}, {}});
  return NextPath();
}

}  // namespace sektorix::win::test
