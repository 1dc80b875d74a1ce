// Pictures from the PC in the add dialog's analysis, and the view choice's
// picture rule against the extract dialog's PIX proposal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/ops/talk.h"
#include "app/texts/viewer_texts.h"
#include "core/dvhd/extract.h"
#include "core/formats/picture_file.h"
#include "core/util/crc.h"
#include "core/util/text.h"
#include "core/viewer/view_choice.h"
#include "tests/support/app/talk_doubles.h"
#include "tests/support/core/fixtures.h"
#include "tests/support/core/view_fixtures.h"

namespace sektorix::testing {
namespace {

TEST(PictureAddTest, APictureFromThePcIsProposedAsAPix) {
  const std::string dir = TempDir();
  const std::vector<uint8_t> grid = GridPix();
  ASSERT_TRUE(WriteFile(dir + "/Gitter.png", PngOfPicture(PictureOfPix(grid))));
  ScriptedConfirmation confirm;
  LineLog log;
  const ops::DvhdAddProposal p =
      ops::AnalyseDvhdAdd(dir + "/Gitter.png", 2048, {confirm, log});
  ASSERT_TRUE(p.accepted);
  EXPECT_TRUE(confirm.boxes.empty());
  EXPECT_TRUE(log.lines.empty());  // 512 x 256: taken as it is
  EXPECT_EQ(p.fields.data, grid);
  EXPECT_EQ(p.fields.name, "GITTER");
  EXPECT_EQ(p.fields.load_text, "8000");
  EXPECT_EQ(p.fields.end_text, "BFFF");
  EXPECT_EQ(p.fields.start_text, "0000");
  EXPECT_EQ(p.fields.type_index, 4);
  EXPECT_EQ(p.fields.crc_text, FormatHex(Crc16(grid.data(), grid.size()), 4));
  ASSERT_TRUE(p.preview.has_value());
  EXPECT_EQ(PixOfPicture(*p.preview), grid);

  // A PIX gets the preview too; a broken picture a box and nothing else.
  ASSERT_TRUE(WriteFile(dir + "/bild.pix", grid));
  EXPECT_TRUE(ops::AnalyseDvhdAdd(dir + "/bild.pix", 2048, {confirm, log}).preview);
  ASSERT_TRUE(
      WriteFile(dir + "/kaputt.gif", std::string("GIF89a\x01\x00\x01\x00 kaputt", 16)));
  const ops::DvhdAddProposal bad =
      ops::AnalyseDvhdAdd(dir + "/kaputt.gif", 2048, {confirm, log});
  EXPECT_FALSE(bad.accepted);
  ASSERT_EQ(confirm.boxes.size(), 1u);
  EXPECT_EQ(confirm.boxes[0].text,
            PictureReadErrorText(PictureReadError::kNotAPicture, dir + "/kaputt.gif"));
  // No room for 16 KB: the space check as for every file.
  EXPECT_FALSE(ops::AnalyseDvhdAdd(dir + "/Gitter.png", 16, {confirm, log}).accepted);
}

TEST(PictureAddTest, AScaledPictureSaysSoInTheLog) {
  const std::string dir = TempDir();
  // The grid twice as large as the picture: its 2 x 2 blocks average back.
  const HiresPicture grid = PictureOfPix(GridPix());
  std::vector<uint8_t> big(1024 * 512);
  for (size_t y = 0; y < 512; ++y) {
    for (size_t x = 0; x < 1024; ++x) {
      big[y * 1024 + x] =
          grid.Lit(static_cast<int>(x / 2), static_cast<int>(y / 2)) ? 255 : 0;
    }
  }
  ASSERT_TRUE(WriteFile(dir + "/gross.png", GreyPng(1024, 512, big)));
  ScriptedConfirmation confirm;
  LineLog log;
  const ops::DvhdAddProposal p =
      ops::AnalyseDvhdAdd(dir + "/gross.png", 2048, {confirm, log});
  ASSERT_TRUE(p.accepted);
  EXPECT_EQ(p.fields.data, GridPix());
  EXPECT_EQ(log.lines,
            std::vector<std::string>{
                "Bild 1024 x 512 auf 512 x 256 verkleinert, mittig auf Schwarz"});
  EXPECT_EQ(PictureScaledLine(70, 46, FitIntoPicture(70, 46)),
            "Bild 70 x 46 auf 390 x 256 vergrößert, mittig auf Schwarz");
}

// The picture is offered first exactly where the extract dialog proposes PIX.
TEST(PictureAddTest, TheViewChoiceFollowsThePixProposal) {
  for (const uint16_t load : {uint16_t{0x8000}, uint16_t{0x8001}, uint16_t{0x4000}}) {
    for (const uint8_t blocks : {uint8_t{31}, uint8_t{32}, uint8_t{33}}) {
      FileInfo info;
      info.load = load;
      info.blocks = blocks;
      const std::vector<uint8_t> data(size_t{blocks} * 512, 0);
      const ViewChoice c = ChooseDvhdView('P', load, 0xFFFF, data);
      EXPECT_EQ(c.first == FileView::kPicture, ProposesPix(info))
          << load << " " << blocks;
    }
  }
}

}  // namespace
}  // namespace sektorix::testing
