// windows.h for the files that also see the app layer: its macros that
// would rename the app's own names (MessageBox is MessageBoxW there) are
// taken back, so that both sides mean the same types. Include it before the
// app's headers.
#ifndef SEKTORIX_WIN_UI_WINDOWS_FIRST_H_
#define SEKTORIX_WIN_UI_WINDOWS_FIRST_H_

#include <windows.h>

#undef MessageBox

#endif  // SEKTORIX_WIN_UI_WINDOWS_FIRST_H_
