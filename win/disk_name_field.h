// The "Disk-Name:" field of the main window (4011): two lines high, wrapped
// at blanks or, where a word is longer than the line, anywhere (a name of
// 24 characters without blanks stands whole on two lines). Its rows keep the
// pitch of the group's other rows: one line stands in the row of its label,
// two lines begin 4 units higher and end where the "Startspur:" row begins,
// so that they never run into that row's text.
//
//   SetDlgItemTextW(main, IDC_FIELD_DISK_NAME, name.c_str());
//   PlaceDiskNameField(main);   // after every change of the text
#ifndef SEKTORIX_WIN_DISK_NAME_FIELD_H_
#define SEKTORIX_WIN_DISK_NAME_FIELD_H_

#include <windows.h>

namespace sektorix {

// Places and sizes field 4011 of `main` for its current text.
void PlaceDiskNameField(HWND main);

}  // namespace sektorix

#endif  // SEKTORIX_WIN_DISK_NAME_FIELD_H_
