// Stands in for the window sektorix.exe in the installer test while the
// window does not build: a Windows (GUI subsystem) program that ends at once.
#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) { return 0; }
