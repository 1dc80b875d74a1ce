// Files between the window and the desktop: the paths of a drop
// (WM_DROPFILES), and a file dragged out of a list with OLE (CF_HDROP, as the
// desktop's file windows take it).
//
//   case WM_DROPFILES: {
//     std::vector<std::wstring> paths = DroppedPaths(reinterpret_cast<HDROP>(wparam));
//     DragFinish(reinterpret_cast<HDROP>(wparam));
//   }
//   DragFilesOut({L"C:\\...\\HALLO_1000_101E_1000.BIN"});   // OLE initialised
#ifndef SEKTORIX_WIN_UI_DROP_H_
#define SEKTORIX_WIN_UI_DROP_H_

#include <windows.h>
// OLE's interfaces need windows.h before them.
#include <objidl.h>

#include <string>
#include <vector>

namespace sektorix::win {

// Whether `path` names a regular file (no folder, no device): what a drop
// may carry.
bool IsRegularFile(const std::wstring& path);

// The dropped paths in their order (DragFinish stays with the caller).
std::vector<std::wstring> DroppedPaths(HDROP drop);

// A CF_HDROP block (DROPFILES, wide paths, two terminating zeros) in movable
// global memory, which the receiver frees; nullptr when no memory.
HGLOBAL MakeDropFiles(const std::vector<std::wstring>& paths);

// A data object offering `paths` as CF_HDROP (reference count 1).
IDataObject* NewFileDataObject(std::vector<std::wstring> paths);

// Drags `paths` (files that exist) to where the user drops them, as a copy;
// returns when the drop is done or cancelled, with the drop target's effect
// (DROPEFFECT_NONE when nothing was dropped). Needs OleInitialize.
DWORD DragFilesOut(const std::vector<std::wstring>& paths);

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_DROP_H_
