#include "win/ui/repaint.h"

#include <windows.h>

namespace sektorix::win {
namespace {

BOOL CALLBACK PaintWindow(HWND window, LPARAM) {
  if (IsWindowVisible(window))
    RedrawWindow(window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
  return TRUE;
}

// A window whose WM_PAINT does not validate would come back for ever.
constexpr int kMaxPaintMessages = 256;

}  // namespace

void RepaintWindows() {
  MSG message;
  for (int i = 0; i < kMaxPaintMessages &&
                  PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE);
       ++i) {
    DispatchMessageW(&message);
  }
  EnumThreadWindows(GetCurrentThreadId(), PaintWindow, 0);
}

}  // namespace sektorix::win
