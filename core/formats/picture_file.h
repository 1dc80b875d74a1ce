// Pictures from and to the PC: a PNG, BMP or GIF made into a HiRes picture
// (PIX), and a picture written as PNG. The image files are read and written
// by stb_image and stb_image_write (Debian's libstb-dev, header-only, so the
// Windows build takes them as they are); this file only decides sizes,
// luminance and the 1-bit conversion.
//
// Usage:
//   PictureFileRead r = ReadPictureFile(path, Dither::kFloydSteinberg);
//   if (r.error == PictureReadError::kOk) pix = PixOfPicture(r.picture);
//   std::vector<uint8_t> png = PngOfPicture(picture);
//
// The conversion: the image's luminance (0.299 R + 0.587 G + 0.114 B, as
// stb_image makes grey), transparent parts over black. An image of exactly
// 512 x 256 pixels is taken pixel for pixel; any other size is scaled (area
// average) to the largest size that fits 512 x 256 keeping its proportions,
// and centred on black. Then each pixel becomes lit or dark: by a threshold
// of 50 % (kThreshold), by an 8 x 8 Bayer matrix (kOrdered) or by
// Floyd-Steinberg error diffusion (kFloydSteinberg). A picture written as PNG
// and read back with kThreshold gives the same picture, bit for bit.
//
// Limits against hostile files: at most kPictureFileLimit bytes, and an
// image whose decoded pixels would need more than kPictureDecodeLimit bytes
// is refused before it is decoded.
#ifndef SEKTORIX_CORE_FORMATS_PICTURE_FILE_H_
#define SEKTORIX_CORE_FORMATS_PICTURE_FILE_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/viewer/picture.h"

namespace sektorix {

inline constexpr size_t kPictureFileLimit = size_t{64} << 20;
inline constexpr uint64_t kPictureDecodeLimit = uint64_t{256} << 20;

enum class Dither { kThreshold, kOrdered, kFloydSteinberg };
// "threshold", "ordered", "floyd" (the command line's --dither).
std::optional<Dither> DitherOfName(std::string_view name);

enum class PictureReadError {
  kOk,
  kCannotOpen,   // the file cannot be opened
  kReadError,    // it cannot be read (or is not a regular file)
  kTooLarge,     // more than kPictureFileLimit bytes, or too many pixels
  kNotAPicture,  // no PNG, BMP or GIF that can be decoded
};

// An image file's pixels as luminance, one byte each, rows from the top.
struct GrayImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};
struct DecodedImage {
  PictureReadError error = PictureReadError::kOk;
  GrayImage image;
};
DecodedImage DecodePictureFile(std::span<const uint8_t> file);

// Where an image of `width` x `height` lands in the picture: its size there
// and its top left corner (the same size for 512 x 256).
struct PictureFit {
  int width = kPictureWidth;
  int height = kPictureHeight;
  int left = 0;
  int top = 0;
};
PictureFit FitIntoPicture(int width, int height);

// The 512 x 256 picture of an image (the conversion above).
HiresPicture PictureOfImage(const GrayImage& image, Dither dither);

struct PictureFileRead {
  PictureReadError error = PictureReadError::kOk;
  int width = 0;  // the image's own size
  int height = 0;
  PictureFit fit;
  HiresPicture picture;
};
PictureFileRead ReadPictureFile(const std::string& path, Dither dither);

// A PNG file of the picture: 512 x 256, 8-bit grey, 255 lit and 0 dark.
std::vector<uint8_t> PngOfPicture(const HiresPicture& picture);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_FORMATS_PICTURE_FILE_H_
