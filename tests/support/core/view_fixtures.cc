/*
 * Builds the viewer's input in memory, with no files involved: each function returns its bytes by
 * value and keeps no state. Gradient feeds GreyPng, and FixtureBasicLines feeds BasicProgram,
 * which turns line numbers and token text into a linked program.
 */
#include "tests/support/core/view_fixtures.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

#include <cmath>

namespace sektorix {

std::vector<uint8_t> GridPix() {
  std::vector<uint8_t> pix(16384, 0);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 512; ++x) {
      if (x % 8 != 0 && y % 8 != 0) continue;
      // Pixel (8, 9) gives 2048 + 64 + 1 = byte 2113, bit 80h; the last pixel's byte is 16383, the
      // end of the buffer.
      pix[static_cast<size_t>((y % 8) * 2048 + (y / 8) * 64 + x / 8)] |=
          static_cast<uint8_t>(0x80 >> (x % 8));
    }
  }
  return pix;
}

std::vector<uint8_t> Gradient() {
  std::vector<uint8_t> grey(320 * 200);
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const double r = std::hypot(x - 160.0, y - 100.0);
      // The centre gives 255. The farthest corner is about 188.7 away, below 200, so the rings
      // fade outwards without the value leaving 0 to 255.
      grey[static_cast<size_t>(y) * 320 + x] =
          static_cast<uint8_t>(127.5 + 127.5 * std::cos(r / 12.0) * (1.0 - r / 200.0));
    }
  }
  return grey;
}

std::vector<uint8_t> GreyPng(int width, int height, const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  // The callback appends, so the output may come in several pieces. The last argument is the row
  // stride: one byte per pixel, no padding.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* o = static_cast<std::vector<uint8_t>*>(context);
        o->insert(o->end(), static_cast<uint8_t*>(data),
                  static_cast<uint8_t*>(data) + size);
      },
      &out, width, height, 1, pixels.data(), width);
  return out;
}

std::vector<uint8_t> BasicProgram(const std::vector<BasicSourceLine>& lines,
                                  uint16_t load, bool closed) {
  std::vector<uint8_t> out;
  for (const BasicSourceLine& line : lines) {
    const size_t next = load + out.size() + 4 + line.text.size() + 1;
    out.push_back(static_cast<uint8_t>(next));
    out.push_back(static_cast<uint8_t>(next >> 8));
    out.push_back(static_cast<uint8_t>(line.number));
    out.push_back(static_cast<uint8_t>(line.number >> 8));
    out.insert(out.end(), line.text.begin(), line.text.end());
    out.push_back(0);
  }
  // The last line's address points at these two zeros; without them the chain leads past the end
  // of the data.
  if (closed) out.insert(out.end(), {0, 0});
  return out;
}

// Some literals are split because a hex escape takes in every hex digit that follows: "\xB41"
// would be one escape, not B4h and "1".
std::vector<BasicSourceLine> FixtureBasicLines() {
  // SCCH-BASIC: 9E PRINT, 81 FOR, A6 TO, 82 NEXT, 8A IF, A9 THEN, 88 GOTO,
  // B4 =. Inside quotes 8A and A0 are the LLC2's characters, not IF and LIST.
  // clang-format off
  return {
      {10, "\x9E\"\x8A HALLO \xA0\""},                // PRINT"○ HALLO ━"
      {20, "\x81 I\xB4" "1\xA6" "10:\x9E I:\x82"},    // FOR I=1 TO10:PRINT I:NEXT
      {30, "\x8A X\xB4Y\xA9\x88" "10"},                // IF X=Y THEN GOTO10
      {40, "\x9E\"{|}~[\\]@\""},                      // PRINT"äöüßÄÖÜ§"
  };
  // clang-format on
}

}  // namespace sektorix
