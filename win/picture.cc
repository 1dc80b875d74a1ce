/*
 * Loads bitmap resources as DIB sections, so that their pixels can be rewritten in memory before
 * they are shown. The shorter LoadPictureOnFace looks up the system's face colour and passes it to
 * the longer one, which recolours the background pixels in place. LoadPictureAt starts from that
 * result or from the plain bitmap and draws it into a new section of the wanted size. One bitmap
 * at most reaches the caller; the intermediate one is deleted here.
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
  // The loop below steps three bytes per pixel and writes through bmBits, so a bitmap of another
  // depth must not reach it.
  if (GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBits == nullptr ||
      dib.dsBm.bmBitsPixel != 24) {
    return bitmap;  // shown as it is
  }
  // 24-bit rows, blue first.
  auto* rows = static_cast<BYTE*>(dib.dsBm.bmBits);
  for (LONG y = 0; y < dib.dsBm.bmHeight; ++y) {
    // Rows are padded to four bytes, so the stride is not three times the width: 101 pixels take
    // 303 bytes, but the row takes 304.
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

HBITMAP LoadPictureAt(HINSTANCE instance, int id, int width, int height, bool on_face) {
  HBITMAP source =
      on_face ? LoadPictureOnFace(instance, id)
              : static_cast<HBITMAP>(LoadImageW(instance, MAKEINTRESOURCEW(id),
                                                IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (source == nullptr || width <= 0 || height <= 0) return source;
  BITMAP size = {};
  GetObjectW(source, sizeof size, &size);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP target = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (target == nullptr) return source;
  HDC from = CreateCompatibleDC(nullptr);
  HDC to = CreateCompatibleDC(nullptr);
  HGDIOBJ old_from = SelectObject(from, source);
  HGDIOBJ old_to = SelectObject(to, target);
  if (size.bmWidth == width && size.bmHeight == height) {
    BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
  } else {
    SetStretchBltMode(to, HALFTONE);
    SetBrushOrgEx(to, 0, 0, nullptr);
    StretchBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
  }
  GdiFlush();
  // Both bitmaps leave their DCs first: a bitmap still selected into a DC cannot be deleted.
  SelectObject(from, old_from);
  SelectObject(to, old_to);
  DeleteDC(from);
  DeleteDC(to);
  DeleteObject(source);
  return target;
}

}  // namespace sektorix
