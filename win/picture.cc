/*
 * Loads a bitmap resource as a DIB section and recolours its background pixels in place, so the
 * handle returned is the one that was loaded.
 */
#include "win/picture.h"

namespace sektorix {

HBITMAP LoadPictureOnFace(HINSTANCE instance, int id) {
  return LoadPictureOnFace(instance, id, GetSysColor(COLOR_3DFACE));
}

HBITMAP LoadPictureOnFace(HINSTANCE instance, int id, COLORREF face) {
  auto* bitmap = static_cast<HBITMAP>(LoadImageW(
      instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (bitmap == nullptr || face == kPictureBackground) return bitmap;
  DIBSECTION dib;
  // The loop below writes to the pixel memory directly, so it needs the section's bits and exactly
  // three bytes per pixel.
  if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBits == nullptr ||
      dib.dsBm.bmBitsPixel != 24) {
    return bitmap;  // shown as it is
  }
  // 24-bit rows, blue first.
  auto* rows = static_cast<BYTE*>(dib.dsBm.bmBits);
  for (LONG y = 0; y < dib.dsBm.bmHeight; ++y) {
    // Rows are padded to four bytes: 5 pixels fill 15 bytes, but the next row starts at 16.
    BYTE* pixel = rows + y * dib.dsBm.bmWidthBytes;
    for (LONG x = 0; x < dib.dsBm.bmWidth; ++x, pixel += 3) {
      if (RGB(pixel[2], pixel[1], pixel[0]) != kPictureBackground) continue;
      pixel[0] = GetBValue(face);
      pixel[1] = GetGValue(face);
      pixel[2] = GetRValue(face);
    }
  }
  return bitmap;
}

}  // namespace sektorix
