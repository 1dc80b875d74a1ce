// The pictures of the computers (bitmaps 101 and 102) on the dialog's face
// colour. They are drawn on RGB 240, 240, 240, the face colour of current
// Windows; where the system's face colour differs (another theme, Wine), the
// background pixels are recoloured, so no box shows around the picture.
//
//   HBITMAP picture = LoadPictureOnFace(instance, IDB_AC1);
//   HBITMAP old = reinterpret_cast<HBITMAP>(SendDlgItemMessageW(
//       dialog, IDC_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
//       reinterpret_cast<LPARAM>(picture)));
//   if (old != nullptr) DeleteObject(old);   // the caller owns both bitmaps
#ifndef SEKTORIX_WIN_PICTURE_H_
#define SEKTORIX_WIN_PICTURE_H_

#include <windows.h>

namespace sektorix {

// The colour the pictures' background is drawn in.
inline constexpr COLORREF kPictureBackground = RGB(240, 240, 240);

// Bitmap resource `id` as a DIB section whose background pixels have the
// colour `face` (default: the system's COLOR_3DFACE); nullptr if it cannot
// be loaded.
HBITMAP LoadPictureOnFace(HINSTANCE instance, int id);
HBITMAP LoadPictureOnFace(HINSTANCE instance, int id, COLORREF face);

// Bitmap resource `id` as a 24-bit DIB section of `width` x `height` pixels,
// scaled (halftone) where its own size differs; `on_face` as
// LoadPictureOnFace. A bitmap of 256 colours keeps its palette's colours
// (the system's conversion of such a bitmap for the screen may not).
HBITMAP LoadPictureAt(HINSTANCE instance, int id, int width, int height, bool on_face);

}  // namespace sektorix

#endif  // SEKTORIX_WIN_PICTURE_H_
