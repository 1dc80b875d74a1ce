// The image reader (PNG, BMP and GIF through stb_image) and the conversion
// to a HiRes picture on arbitrary file bytes: no crash, no read outside the
// input, the size and memory limits hold, and a decoded image gives a
// picture that goes to PNG and back unchanged.
//
// Input: byte 0 bits 0-1 the dithering (threshold, ordered, Floyd-
// Steinberg), bit 7 the PNG round trip; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/formats/picture_file.h"
#include "core/viewer/picture.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  using namespace sektorix::fuzz;
  InputReader in(data, size);
  const uint8_t flags = in.Byte();
  const Dither dither = static_cast<Dither>((flags & 3) % 3);
  const std::vector<uint8_t> file = in.Rest();

  const DecodedImage decoded = DecodePictureFile(file);
  if (decoded.error != PictureReadError::kOk) {
    FUZZ_CHECK(decoded.image.pixels.empty());
    return 0;
  }
  const GrayImage& image = decoded.image;
  FUZZ_CHECK(image.width > 0 && image.height > 0);
  FUZZ_CHECK(image.pixels.size() == static_cast<size_t>(image.width) * image.height);
  FUZZ_CHECK(image.pixels.size() * 6 <= kPictureDecodeLimit);
  const PictureFit fit = FitIntoPicture(image.width, image.height);
  FUZZ_CHECK(fit.width >= 1 && fit.width <= kPictureWidth && fit.height >= 1 &&
             fit.height <= kPictureHeight && fit.left >= 0 && fit.top >= 0 &&
             fit.left + fit.width <= kPictureWidth &&
             fit.top + fit.height <= kPictureHeight);
  const HiresPicture picture = PictureOfImage(image, dither);
  // Nothing lit outside the image's place.
  for (int y = 0; y < kPictureHeight; ++y) {
    for (int x = 0; x < kPictureWidth; ++x) {
      if (x < fit.left || x >= fit.left + fit.width || y < fit.top ||
          y >= fit.top + fit.height) {
        FUZZ_CHECK(!picture.Lit(x, y));
      }
    }
  }
  if (flags & 0x80) {
    const DecodedImage png = DecodePictureFile(PngOfPicture(picture));
    FUZZ_CHECK(png.error == PictureReadError::kOk);
    FUZZ_CHECK(PictureOfImage(png.image, Dither::kThreshold) == picture);
  }
  return 0;
}
