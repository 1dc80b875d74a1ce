/*
 * Tests the way from picture files to the program's two-level picture and back. Most cases build
 * an input, either encoded in memory with stb_image_write or as a plain grey image, and pass it
 * through DecodePictureFile and PictureOfImage, or through PictureOfImage alone. They then judge
 * the result by how many pixels are lit and by the box around them. ReadPictureFile covers the
 * same path from a file on disk, with its own errors for opening, reading and size.
 */
#include "core/formats/picture_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/core/fixtures.h"
#include "tests/support/core/view_fixtures.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace sektorix {
namespace {

// Image files written by stb_image_write: `comp` 1 grey, 2 grey and alpha,
// 3 RGB.
std::vector<uint8_t> Encode(bool bmp, int width, int height, int comp,
                            const std::vector<uint8_t>& pixels) {
  std::vector<uint8_t> out;
  // The encoder may hand over its output in several pieces, so each call appends to the vector
  // behind the context pointer and must not replace what is there.
  auto sink = [](void* context, void* data, int size) {
    auto* o = static_cast<std::vector<uint8_t>*>(context);
    o->insert(o->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
  };
  if (bmp) {
    stbi_write_bmp_to_func(sink, &out, width, height, comp, pixels.data());
  } else {
    // The last argument is the bytes per row, so the pixels have to be packed without padding
    // between rows.
    stbi_write_png_to_func(sink, &out, width, height, comp, pixels.data(), width * comp);
  }
  return out;
}

// The cast comes before the multiplication so that the product is formed in size_t, not in int.
GrayImage Flat(int width, int height, uint8_t value) {
  return {width, height,
          std::vector<uint8_t>(static_cast<size_t>(width) * height, value)};
}

int LitCount(const HiresPicture& p) {
  int n = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) n += p.Lit(x, y);
  }
  return n;
}

// The lit pixels' bounding box: left, top, right, bottom (inclusive).
std::array<int, 4> LitBox(const HiresPicture& p) {
  // Starts inverted so that the first lit pixel sets all four edges. A picture without a lit pixel
  // returns these start values, with right and bottom at -1.
  std::array<int, 4> box = {kPictureWidth, kPictureHeight, -1, -1};
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (!p.Lit(x, y)) continue;
      box = {std::min(box[0], x), std::min(box[1], y), std::max(box[2], x),
             std::max(box[3], y)};
    }
  }
  return box;
}

TEST(PictureFileTest, PixToPngToPixIsByteForByte) {
  const std::vector<uint8_t> pix = GridPix();
  const std::vector<uint8_t> png = PngOfPicture(PictureOfPix(pix));
  // Guards the iterators of the next check, which reach up to byte 4. Byte 0 of a PNG signature is
  // not a letter, so the text starts at byte 1.
  ASSERT_GT(png.size(), 8u);
  EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
  const DecodedImage decoded = DecodePictureFile(png);
  ASSERT_EQ(decoded.error, PictureReadError::kOk);
  EXPECT_EQ(decoded.image.width, 512);
  EXPECT_EQ(decoded.image.height, 256);
  const HiresPicture back = PictureOfImage(decoded.image, Dither::kThreshold);
  EXPECT_EQ(PixOfPicture(back), pix);
  EXPECT_EQ(PngOfPicture(back), png);
}

TEST(PictureFileTest, OtherSizesFitCentredOnBlack) {
  struct Case {
    int width, height;
    std::array<int, 4> box;
  };
  // The expected boxes follow from the smaller of 512 / width and 256 / height. 1024 x 256 gives
  // 0.5, so 512 x 128 with (256 - 128) / 2 = 64 rows of black above. 5000 x 1 gives 0.1024, which
  // would leave no line at all; it is kept at one, at row (256 - 1) / 2 = 127.
  for (const Case& c : {
           Case{256, 256, {128, 0, 383, 255}},  // as high as the picture
           Case{1024, 256, {0, 64, 511, 191}},  // twice as wide: half as high
           Case{100, 50, {0, 0, 511, 255}},     // the picture's proportions, enlarged
           Case{1, 1, {128, 0, 383, 255}},      // one pixel fills a square
           Case{5000, 1, {0, 127, 511, 127}},   // at least one line
       }) {
    const HiresPicture p =
        PictureOfImage(Flat(c.width, c.height, 255), Dither::kThreshold);
    EXPECT_EQ(LitBox(p), c.box) << c.width << "x" << c.height;
    // The box alone would not show dark gaps inside it; a count equal to its area proves it is
    // solid.
    EXPECT_EQ(LitCount(p), (c.box[2] - c.box[0] + 1) * (c.box[3] - c.box[1] + 1));
  }
  // Exactly 512 x 256: pixel for pixel, lit from 50 % on.
  GrayImage exact = Flat(512, 256, 127);
  // The pixel at x 5, y 0 lies just over the middle, all others at 127 just below it.
  exact.pixels[5] = 128;
  const HiresPicture p = PictureOfImage(exact, Dither::kThreshold);
  EXPECT_EQ(LitCount(p), 1);
  EXPECT_TRUE(p.Lit(5, 0));
  // An area average keeps a fine pattern's grey.
  GrayImage stripes = Flat(1024, 512, 0);
  // The width is even, so even indices are even columns in every row. Each picture pixel covers 2
  // x 2 source pixels, two white and two black, and averages 127.5. Taking just one source pixel
  // of each block would give all or nothing instead of half.
  for (size_t i = 0; i < stripes.pixels.size(); i += 2) stripes.pixels[i] = 255;
  EXPECT_EQ(LitCount(PictureOfImage(stripes, Dither::kOrdered)), 512 * 256 / 2);
}

TEST(PictureFileTest, DitheringKeepsTheGrey) {
  struct Case {
    uint8_t grey;
    Dither dither;
    int lit_min, lit_max;
  };
  const int all = 512 * 256;
  // Error diffusion does not hit the share exactly, hence the margin of 300 pixels. Grey 64:
  // 131072 * 64 / 255 = 32896, so 32596 to 33196 are accepted.
  const auto near = [all](uint8_t grey) {
    const int lit = all * grey / 255;
    return std::array<int, 2>{lit - 300, lit + 300};
  };
  for (const Case& c : {
           Case{128, Dither::kThreshold, all, all},
           Case{64, Dither::kThreshold, 0, 0},
           Case{128, Dither::kOrdered, all / 2, all / 2},
           Case{64, Dither::kOrdered, all / 4, all / 4},
           Case{64, Dither::kFloydSteinberg, near(64)[0], near(64)[1]},
           Case{191, Dither::kFloydSteinberg, near(191)[0], near(191)[1]},
           Case{0, Dither::kFloydSteinberg, 0, 0},
           Case{255, Dither::kOrdered, all, all},
       }) {
    const int lit = LitCount(PictureOfImage(Flat(512, 256, c.grey), c.dither));
    EXPECT_GE(lit, c.lit_min) << int(c.grey) << " " << int(c.dither);
    EXPECT_LE(lit, c.lit_max) << int(c.grey) << " " << int(c.dither);
  }
  EXPECT_EQ(DitherOfName("Floyd"), Dither::kFloydSteinberg);
  EXPECT_EQ(DitherOfName("ordered"), Dither::kOrdered);
  EXPECT_EQ(DitherOfName("atkinson"), std::nullopt);
}

TEST(PictureFileTest, PngBmpAndGifFilesAndTheirColours) {
  // RGB: pure green is 59 % luminance (lit), pure red 30 % (dark).
  std::vector<uint8_t> rgb(512 * 256 * 3, 0);
  // Green fills the upper 128 rows and red the lower ones, so a picture decoded upside down would
  // put the lit box at rows 128 to 255.
  for (size_t i = 0; i < 512 * 128; ++i) rgb[3 * i + 1] = 255;
  for (size_t i = 512 * 128; i < 512 * 256; ++i) rgb[3 * i] = 255;
  for (bool bmp : {false, true}) {
    const DecodedImage d = DecodePictureFile(Encode(bmp, 512, 256, 3, rgb));
    ASSERT_EQ(d.error, PictureReadError::kOk) << bmp;
    const HiresPicture p = PictureOfImage(d.image, Dither::kThreshold);
    EXPECT_EQ(LitBox(p), (std::array<int, 4>{0, 0, 511, 127})) << bmp;
  }
  // Transparent white is black.
  std::vector<uint8_t> grey_alpha(512 * 256 * 2, 255);
  // Every second pixel stays white but gets alpha 0. If alpha were ignored, all 131072 pixels
  // would be lit instead of 65536.
  for (size_t i = 0; i < 512 * 256; i += 2) grey_alpha[2 * i + 1] = 0;
  const DecodedImage a = DecodePictureFile(Encode(false, 512, 256, 2, grey_alpha));
  ASSERT_EQ(a.error, PictureReadError::kOk);
  EXPECT_EQ(LitCount(PictureOfImage(a.image, Dither::kThreshold)), 512 * 256 / 2);
  // A GIF of one white pixel (colour 0 of a two-colour table).
  const std::vector<uint8_t> gif = {
      'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0,  0,
      0,   ',', 0,   0,   0,   0,   1, 0, 1, 0, 0,    2, 2, 0x44, 0x01, 0,    ';'};
  const std::string dir = TempDir();
  ASSERT_TRUE(WriteFile(dir + "/eins.gif", gif));
  const PictureFileRead r = ReadPictureFile(dir + "/eins.gif", Dither::kThreshold);
  ASSERT_EQ(r.error, PictureReadError::kOk);
  // The width reported is that of the file's image, not of the 512 pixel wide picture made from
  // it.
  EXPECT_EQ(r.width, 1);
  EXPECT_EQ(LitBox(r.picture), (std::array<int, 4>{128, 0, 383, 255}));
}

TEST(PictureFileTest, DamagedAndHostileFilesAreRefused) {
  const std::vector<uint8_t> png = PngOfPicture(PictureOfPix(GridPix()));
  // IHDR's width and height (bytes 16-23) made 30000 x 30000.
  std::vector<uint8_t> huge = png;
  // Both fields are four bytes, high byte first, and 0x7530 is 30000. The upper two bytes are
  // already 0, because 512 and 256 fit in the lower two.
  for (int at : {16, 20}) huge[at + 2] = 0x75, huge[at + 3] = 0x30;
  struct Case {
    std::vector<uint8_t> bytes;
    PictureReadError error;
  };
  for (const Case& c : {
           Case{{}, PictureReadError::kNotAPicture},
           Case{std::vector<uint8_t>(png.begin(), png.begin() + png.size() / 2),
                PictureReadError::kNotAPicture},
           Case{PatternBytes(4096), PictureReadError::kNotAPicture},
           Case{huge, PictureReadError::kTooLarge},
       }) {
    EXPECT_EQ(DecodePictureFile(c.bytes).error, c.error) << c.bytes.size();
  }
  const std::string dir = TempDir();
  EXPECT_EQ(ReadPictureFile(dir + "/fehlt.png", Dither::kThreshold).error,
            PictureReadError::kCannotOpen);
  // A folder under the name is told apart from a missing file.
  EXPECT_EQ(ReadPictureFile(dir, Dither::kThreshold).error, PictureReadError::kReadError);
  // One byte over the limit. The file is sparse and holds no picture, so kTooLarge rather than
  // kNotAPicture shows that the size decides before the contents.
  ASSERT_TRUE(WriteSparseFile(dir + "/gross.png", kPictureFileLimit + 1));
  EXPECT_EQ(ReadPictureFile(dir + "/gross.png", Dither::kThreshold).error,
            PictureReadError::kTooLarge);
}

}  // namespace
}  // namespace sektorix
