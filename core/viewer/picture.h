// The picture view: a HiRes picture (PIX, the 16384 bytes of the LLC2's
// picture memory at 8000h-BFFFh) as a 1-bit bitmap of 512 x 256 pixels, and
// back.
//
// Usage:
//   HiresPicture p = PictureOfPix(bytes);          // any bytes: the first 16384
//   bool lit = p.Lit(x, y);
//   std::vector<uint8_t> pix = PixOfPicture(p);  // 16384 bytes again
//   int scale = PictureFitScale(width, height);  // the window's "fit" step
//
// The memory layout: pixel (x, y) is bit 7 - x % 8 of the byte at
// PixOffset(x, y) = (y % 8) * 2048 + (y / 8) * 64 + x / 8 - eight planes of
// 2 KiB, one per pixel row of a character row. A set bit is a lit pixel
// (light on dark); the machine can show the whole screen inverted, which the
// views offer as a switch. Every 16384 bytes are a picture; fewer leave the
// rest dark.
#ifndef SEKTORIX_CORE_VIEWER_PICTURE_H_
#define SEKTORIX_CORE_VIEWER_PICTURE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sektorix {

inline constexpr int kPictureWidth = 512;
inline constexpr int kPictureHeight = 256;
inline constexpr size_t kPictureRowBytes = kPictureWidth / 8;
inline constexpr size_t kPixBytes = 16384;

// Where pixel (x, y) lies in the picture memory (its bit: 7 - x % 8).
constexpr size_t PixOffset(int x, int y) {
  return static_cast<size_t>((y % 8) * 2048 + (y / 8) * 64 + x / 8);
}

// Rows from the top, kPictureRowBytes a row, bit 7 the leftmost pixel: the
// order a 1-bit image of Qt (Format_Mono) and a top-down DIB of Windows
// take as they are.
struct HiresPicture {
  std::array<uint8_t, kPixBytes> bits{};

  bool Lit(int x, int y) const {
    return (bits[static_cast<size_t>(y) * kPictureRowBytes +
                 static_cast<size_t>(x / 8)] >>
            (7 - x % 8)) &
           1;
  }
  void Set(int x, int y, bool lit);
  const uint8_t* Row(int y) const {
    return bits.data() + static_cast<size_t>(y) * kPictureRowBytes;
  }
  bool operator==(const HiresPicture&) const = default;
};

HiresPicture PictureOfPix(std::span<const uint8_t> pix);
std::vector<uint8_t> PixOfPicture(const HiresPicture& picture);

// The picture with every pixel swapped (the screen's inverted mode).
HiresPicture Inverted(const HiresPicture& picture);

// One byte a pixel, rows from the top: 255 lit, 0 dark.
std::vector<uint8_t> GrayPixels(const HiresPicture& picture);

// The picture at half its size for a preview: 256 x 128 grey pixels, rows
// from the top, each the share of lit pixels among its 2 x 2 (0, 64, 128,
// 191 or 255), so that fine patterns (a dithered photo) keep their grey.
inline constexpr int kPreviewWidth = kPictureWidth / 2;
inline constexpr int kPreviewHeight = kPictureHeight / 2;
std::vector<uint8_t> PreviewPixels(const HiresPicture& picture);

// The largest whole factor (at least 1) at which the picture fits into
// `width` x `height` pixels.
int PictureFitScale(int width, int height);

// The picture for a terminal: 128 columns of 32 lines, each character four
// pixels wide and eight high, its upper and lower half drawn (U+2580,
// U+2584, U+2588 or a blank) when at least 4 of their 16 pixels are lit.
std::vector<std::string> PictureTextLines(const HiresPicture& picture);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_PICTURE_H_
