/*
 * Converts a black-and-white picture between its bitmap, stored row after row, and the PIX layout,
 * where PixOffset tells at which byte a row starts. The other functions only read a picture and
 * render it as gray pixels, a reduced preview or block characters, or return an inverted copy.
 */
#include "core/viewer/picture.h"

#include <algorithm>

namespace sektorix {

// The highest bit is the leftmost pixel: x = 10 lies in byte 1 of its row under mask 20h. x and y
// are not checked and must lie inside the picture.
void HiresPicture::Set(int x, int y, bool lit) {
  uint8_t& byte =
      bits[static_cast<size_t>(y) * kPictureRowBytes + static_cast<size_t>(x / 8)];
  const auto mask = static_cast<uint8_t>(0x80 >> (x % 8));
  byte = lit ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

// A row of the bitmap is 64 consecutive bytes of one plane.
HiresPicture PictureOfPix(std::span<const uint8_t> pix) {
  HiresPicture p;
  for (int y = 0; y < kPictureHeight; ++y) {
    const size_t from = PixOffset(0, y);
    // Data that is too short is accepted: a row starting past its end is left as the new picture
    // has it, and a row cut off is copied as far as it goes.
    if (from >= pix.size()) continue;
    const size_t n = std::min(kPictureRowBytes, pix.size() - from);
    std::copy_n(pix.begin() + static_cast<std::ptrdiff_t>(from), n,
                p.bits.begin() + static_cast<std::ptrdiff_t>(y * kPictureRowBytes));
  }
  return p;
}

std::vector<uint8_t> PixOfPicture(const HiresPicture& picture) {
  std::vector<uint8_t> pix(kPixBytes);
  for (int y = 0; y < kPictureHeight; ++y) {
    std::copy_n(picture.Row(y), kPictureRowBytes,
                pix.begin() + static_cast<std::ptrdiff_t>(PixOffset(0, y)));
  }
  return pix;
}

HiresPicture Inverted(const HiresPicture& picture) {
  HiresPicture out = picture;
  for (uint8_t& b : out.bits) b = static_cast<uint8_t>(~b);
  return out;
}

std::vector<uint8_t> GrayPixels(const HiresPicture& picture) {
  std::vector<uint8_t> out(static_cast<size_t>(kPictureWidth) * kPictureHeight);
  size_t i = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) out[i++] = picture.Lit(x, y) ? 255 : 0;
  }
  return out;
}

std::vector<uint8_t> PreviewPixels(const HiresPicture& picture) {
  // Indexed by the number of lit pixels in a 2 by 2 block, in quarters of 255: two lit pixels give
  // 128. Reading x + 1 and y + 1 requires an even width and height.
  static constexpr uint8_t kShare[] = {0, 64, 128, 191, 255};
  std::vector<uint8_t> out(static_cast<size_t>(kPreviewWidth) * kPreviewHeight);
  size_t i = 0;
  for (int y = 0; y < kPictureHeight; y += 2) {
    for (int x = 0; x < kPictureWidth; x += 2) {
      out[i++] = kShare[picture.Lit(x, y) + picture.Lit(x + 1, y) +
                        picture.Lit(x, y + 1) + picture.Lit(x + 1, y + 1)];
    }
  }
  return out;
}

int PictureFitScale(int width, int height) {
  // Whole multiples only, set by the tighter side: room for 2.9 widths and 2.1 heights gives 2. A
  // window smaller than the picture still gives 1.
  return std::max(1, std::min(width / kPictureWidth, height / kPictureHeight));
}

std::vector<std::string> PictureTextLines(const HiresPicture& picture) {
  constexpr int kCellWidth = 4, kCellHeight = 4, kEnough = 4;
  auto cell = [&](int cx, int cy) {
    int lit = 0;
    for (int y = cy * kCellHeight; y < (cy + 1) * kCellHeight; ++y) {
      for (int x = cx * kCellWidth; x < (cx + 1) * kCellWidth; ++x)
        lit += picture.Lit(x, y);
    }
    // A quarter of the cell's 16 pixels is enough, so thin lines survive: a line one pixel wide
    // through the cell lights 4.
    return lit >= kEnough;
  };
  std::vector<std::string> lines;
  for (int row = 0; row < kPictureHeight / (2 * kCellHeight); ++row) {
    std::string line;
    for (int column = 0; column < kPictureWidth / kCellWidth; ++column) {
      const bool upper = cell(column, 2 * row), lower = cell(column, 2 * row + 1);
      // One character covers two cells, one above the other, hence 4 by 8 pixels.
      line += upper && lower ? "\u2588" : upper ? "\u2580" : lower ? "\u2584" : " ";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace sektorix
