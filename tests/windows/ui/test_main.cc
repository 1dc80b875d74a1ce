// The window's tests: common controls and OLE set up as the program does,
// UTF-8 on the console.
#include <windows.h>
// The common controls' and OLE's headers need windows.h before them.
#include <commctrl.h>
#include <gtest/gtest.h>
#include <ole2.h>

int main(int argc, char** argv) {
  SetConsoleOutputCP(CP_UTF8);
  OleInitialize(nullptr);
  INITCOMMONCONTROLSEX controls = {
      sizeof controls,
      ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES | ICC_PROGRESS_CLASS};
  InitCommonControlsEx(&controls);
  SetCursorPos(0, 0);  // no control under the pointer
  testing::InitGoogleTest(&argc, argv);
  const int status = RUN_ALL_TESTS();
  OleUninitialize();
  return status;
}
