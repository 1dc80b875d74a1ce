// Files for the viewer's tests, built from the machines' memory layouts:
// a HiRes picture and BASIC programs as the interpreters keep them.
#ifndef SEKTORIX_TESTS_SUPPORT_CORE_VIEW_FIXTURES_H_
#define SEKTORIX_TESTS_SUPPORT_CORE_VIEW_FIXTURES_H_

#include <cstdint>
#include <string>
#include <vector>

namespace sektorix {

// The 16384 bytes of a picture whose every eighth line and every eighth
// column is lit (x % 8 == 0 or y % 8 == 0): pixel (x, y) is bit 7 - x % 8 of
// byte (y % 8) * 2048 + (y / 8) * 64 + x / 8.
std::vector<uint8_t> GridPix();

struct BasicSourceLine {
  uint16_t number;
  std::string text;  // the stored bytes: characters and token bytes ("\x9E")
};
// The program's bytes from `load` on: each line its next-line address, its
// number, its text and 00h; then the two zero bytes that end the chain
// (`closed` false leaves them out).
std::vector<uint8_t> BasicProgram(const std::vector<BasicSourceLine>& lines,
                                  uint16_t load = 0x60F7, bool closed = true);

// A PNG file of 8-bit grey pixels (rows from the top), written by
// stb_image_write.
std::vector<uint8_t> GreyPng(int width, int height, const std::vector<uint8_t>& pixels);

// A grey gradient of circles, 320 x 200 pixels of 8 bits (rows from the
// top): something like a photo, for GreyPng.
std::vector<uint8_t> Gradient();

// The fixture program of the viewer's tests (SCCH-BASIC tokens): a string
// with token bytes inside its quotes, a keyword after a letter, the machine's
// umlauts; lines 10 to 40.
std::vector<BasicSourceLine> FixtureBasicLines();

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_SUPPORT_CORE_VIEW_FIXTURES_H_
