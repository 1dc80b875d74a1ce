#include "core/viewer/picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/core/view_fixtures.h"

namespace sektorix {
namespace {

TEST(PictureTest, TheGridLandsOnEveryEighthLineAndColumn) {
  const HiresPicture p = PictureOfPix(GridPix());
  int lit = 0;
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      const bool want = x % 8 == 0 || y % 8 == 0;
      ASSERT_EQ(p.Lit(x, y), want) << x << "," << y;
      lit += want;
    }
  }
  EXPECT_EQ(lit, 512 * 32 + 256 * 64 - 32 * 64);
  // The worked examples of the layout: byte 0 holds line 0's first 8 pixels,
  // 2048 line 1, 64 line 8, 63 the last 8 pixels of line 0.
  std::vector<uint8_t> pix(kPixBytes, 0);
  pix[0] = 0x80;
  pix[2048] = 0x40;
  pix[64] = 0x20;
  pix[63] = 0x01;
  const HiresPicture q = PictureOfPix(pix);
  EXPECT_TRUE(q.Lit(0, 0));
  EXPECT_TRUE(q.Lit(1, 1));
  EXPECT_TRUE(q.Lit(2, 8));
  EXPECT_TRUE(q.Lit(511, 0));
  EXPECT_EQ(PixOffset(511, 255), 16383u);
}

TEST(PictureTest, PixComesBackByteForByteAndShortFilesStayDark) {
  const std::vector<uint8_t> grid = GridPix();
  EXPECT_EQ(PixOfPicture(PictureOfPix(grid)), grid);
  std::vector<uint8_t> pattern(kPixBytes);
  for (size_t i = 0; i < pattern.size(); ++i)
    pattern[i] = static_cast<uint8_t>(i * 7 + 3);
  EXPECT_EQ(PixOfPicture(PictureOfPix(pattern)), pattern);
  EXPECT_EQ(PixOfPicture(Inverted(Inverted(PictureOfPix(pattern)))), pattern);

  // 2049 bytes: plane 0 and the first byte of plane 1; the rest is dark.
  const HiresPicture part = PictureOfPix(std::span(grid).first(2049));
  EXPECT_TRUE(part.Lit(0, 1));
  EXPECT_FALSE(part.Lit(8, 1));
  EXPECT_FALSE(part.Lit(0, 2));
  EXPECT_TRUE(part.Lit(8, 0));
  EXPECT_EQ(PictureOfPix({}), HiresPicture{});
  // A longer file: its first 16384 bytes.
  std::vector<uint8_t> longer = grid;
  longer.resize(20000, 0xFF);
  EXPECT_EQ(PictureOfPix(longer), PictureOfPix(grid));
}

TEST(PictureTest, GrayPixelsTheFitScaleAndTheTerminalRows) {
  const HiresPicture p = PictureOfPix(GridPix());
  const std::vector<uint8_t> gray = GrayPixels(p);
  ASSERT_EQ(gray.size(), 512u * 256u);
  EXPECT_EQ(gray[0], 255);
  EXPECT_EQ(gray[513], 0);            // (1, 1)
  EXPECT_EQ(gray[512 * 9 + 8], 255);  // (8, 9)

  // The preview: the share of lit pixels in each 2 x 2.
  const std::vector<uint8_t> preview = PreviewPixels(p);
  ASSERT_EQ(preview.size(), 256u * 128u);
  EXPECT_EQ(preview[0], 191);  // (0,0) (1,0) (0,1) lit, (1,1) not
  EXPECT_EQ(preview[1], 128);  // (2,0) (3,0): line 0 only
  EXPECT_EQ(preview[257], 0);  // (2..3, 2..3)
  EXPECT_EQ(preview[4], 191);  // column 8 on lines 0-1
  EXPECT_EQ(PictureFitScale(0, 0), 1);
  EXPECT_EQ(PictureFitScale(1023, 600), 1);
  EXPECT_EQ(PictureFitScale(1024, 512), 2);
  EXPECT_EQ(PictureFitScale(2000, 520), 2);

  const std::vector<std::string> rows = PictureTextLines(p);
  ASSERT_EQ(rows.size(), 32u);
  // Each 4 x 4 cell of the grid holds one lit row or column of 4 pixels or
  // none: lit where the cell touches a line of the grid.
  EXPECT_EQ(rows[0].substr(0, 2 * 3), "\u2588\u2580");  // cells (0,0)(0,1), (1,0)(1,1)
}

}  // namespace
}  // namespace sektorix
