/*
 * Turns a PNG, BMP or GIF into the two-level picture of the medium and such a picture back into a
 * PNG. ReadPictureFile loads the bytes, DecodePictureFile makes 8-bit gray of them, and
 * PictureOfImage scales the gray to the size from FitIntoPicture and decides for each pixel
 * whether it is lit. Each stage works on memory handed to it, so decoding and dithering can also
 * be used without a file. Errors end the path early and leave the picture as constructed.
 */
#include "core/formats/picture_file.h"

#include <algorithm>
#include <cmath>

#include "core/device/pc_files.h"
#include "core/util/text.h"

// stb_image for PNG, BMP and GIF from memory only; its functions stay inside
// this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
// Makes stb_image refuse to load a picture with a longer side. Like the other switches it must be
// defined before the include to take effect.
#define STBI_MAX_DIMENSIONS 32768
#include <stb/stb_image.h>
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace sektorix {
namespace {

constexpr uint8_t kHalf = 128;  // 50 % luminance and above is lit

// Rows of the image area-averaged to `width` x `height`: each target pixel
// the mean of the source area it covers, by the covered fractions. Rows
// first, then columns.
std::vector<float> Resample(const GrayImage& image, int width, int height) {
  // Going from 3 to 2, the step is 1.5: target 0 covers source 0 fully and half of source 1, with
  // weights 0.67 and 0.33. Dividing by the step makes the weights of a target add up to 1, so
  // brightness is kept. When enlarging, a target inside one source pixel simply takes its value.
  auto weights = [](int from, int to) {
    // For each target index: the source indices and their weights.
    std::vector<std::vector<std::pair<int, float>>> out(static_cast<size_t>(to));
    const double step = static_cast<double>(from) / to;
    for (int t = 0; t < to; ++t) {
      const double a = t * step, b = (t + 1) * step;
      // `s < from` keeps the last target inside the image even if rounding puts `b` slightly past
      // its end.
      for (int s = static_cast<int>(a); s < from && s < b; ++s) {
        const double w = std::min<double>(b, s + 1) - std::max<double>(a, s);
        if (w > 0)
          out[static_cast<size_t>(t)].emplace_back(s, static_cast<float>(w / step));
      }
    }
    return out;
  };
  const auto across = weights(image.width, width);
  const auto down = weights(image.height, height);
  // The intermediate has the target width but still the source height; the second pass reduces the
  // rows.
  std::vector<float> rows(static_cast<size_t>(width) * static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) {
    const uint8_t* src = image.pixels.data() + static_cast<size_t>(y) * image.width;
    for (int x = 0; x < width; ++x) {
      float v = 0;
      for (const auto& [s, w] : across[static_cast<size_t>(x)]) v += w * src[s];
      rows[static_cast<size_t>(y) * width + x] = v;
    }
  }
  std::vector<float> out(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float v = 0;
      for (const auto& [s, w] : down[static_cast<size_t>(y)]) {
        v += w * rows[static_cast<size_t>(s) * width + x];
      }
      out[static_cast<size_t>(y) * width + x] = v;
    }
  }
  return out;
}

// The 8 x 8 Bayer matrix: thresholds 0..63.
constexpr uint8_t kBayer[8][8] = {
    {0, 32, 8, 40, 2, 34, 10, 42},  {48, 16, 56, 24, 50, 18, 58, 26},
    {12, 44, 4, 36, 14, 46, 6, 38}, {60, 28, 52, 20, 62, 30, 54, 22},
    {3, 35, 11, 43, 1, 33, 9, 41},  {51, 19, 59, 27, 49, 17, 57, 25},
    {15, 47, 7, 39, 13, 45, 5, 37}, {63, 31, 55, 23, 61, 29, 53, 21}};

}  // namespace

// Letter case does not count: "floyd" and "FLOYD" both give kFloydSteinberg.
std::optional<Dither> DitherOfName(std::string_view name) {
  const std::string n = ToUpperAscii(name);
  if (n == "THRESHOLD") return Dither::kThreshold;
  if (n == "ORDERED") return Dither::kOrdered;
  if (n == "FLOYD") return Dither::kFloydSteinberg;
  return std::nullopt;
}

DecodedImage DecodePictureFile(std::span<const uint8_t> file) {
  DecodedImage out;
  if (file.size() > kPictureFileLimit) {
    out.error = PictureReadError::kTooLarge;
    return out;
  }
  const auto* data = file.data();
  const int length = static_cast<int>(file.size());
  int width = 0, height = 0, channels = 0;
  // Only the header is examined here, so the dimensions can be checked before the decoder
  // allocates memory for the pixels.
  if (file.empty() ||
      stbi_info_from_memory(data, length, &width, &height, &channels) == 0 ||
      width <= 0 || height <= 0) {
    out.error = PictureReadError::kNotAPicture;
    return out;
  }
  // What the decoder holds at most: the file's samples (16 bits for a
  // 16-bit PNG), the converted copy and GIF's frame buffers.
  const uint64_t pixels = static_cast<uint64_t>(width) * static_cast<uint64_t>(height);
  const uint64_t sample = stbi_is_16_bit_from_memory(data, length) ? 2 : 1;
  // 1000 x 1000 pixels count as 6,000,000 bytes with 8-bit samples (4 * 1 + 2 each) and as
  // 10,000,000 with 16-bit ones. Fewer than four channels are counted as four.
  if (pixels * (std::max(channels, 4) * sample + 2) > kPictureDecodeLimit) {
    out.error = PictureReadError::kTooLarge;
    return out;
  }
  int w = 0, h = 0, in_file = 0;
  // The last argument asks for two channels, so gray and alpha alternate in the result whatever
  // the file holds.
  stbi_uc* gray_alpha = stbi_load_from_memory(data, length, &w, &h, &in_file, 2);
  // The loop below runs over the pixel count taken from the header, so a decoded size that differs
  // must be refused or it would read outside the buffer.
  if (gray_alpha == nullptr || w != width || h != height) {
    stbi_image_free(gray_alpha);
    out.error = PictureReadError::kNotAPicture;
    return out;
  }
  out.image.width = w;
  out.image.height = h;
  out.image.pixels.resize(pixels);
  // The added 127 rounds to the nearest value, and 255 * 255 still gives 255.
  for (size_t i = 0; i < pixels; ++i) {
    // Transparent parts over black.
    out.image.pixels[i] =
        static_cast<uint8_t>((gray_alpha[2 * i] * gray_alpha[2 * i + 1] + 127) / 255);
  }
  stbi_image_free(gray_alpha);
  return out;
}

PictureFit FitIntoPicture(int width, int height) {
  PictureFit fit;
  if (width <= 0 || height <= 0) return fit;
  // The largest size of the image's proportions inside 512 x 256.
  if (width != kPictureWidth || height != kPictureHeight) {
    // Cross products compare the proportions without division, in 64 bits so that they cannot
    // overflow. 1024 x 256 is wider than 2:1 and gets height 128 with 64 free rows above; 800 x
    // 600 is narrower and gets width 341 with 85 free columns on the left.
    if (static_cast<int64_t>(width) * kPictureHeight >=
        static_cast<int64_t>(height) * kPictureWidth) {
      fit.height = static_cast<int>(
          std::lround(static_cast<double>(height) * kPictureWidth / width));
    } else {
      fit.width = static_cast<int>(
          std::lround(static_cast<double>(width) * kPictureHeight / height));
    }
    // A very flat or narrow image could round to 0: 2000 x 1 gives a height of 0.256, which is
    // raised to 1.
    fit.width = std::clamp(fit.width, 1, kPictureWidth);
    fit.height = std::clamp(fit.height, 1, kPictureHeight);
  }
  fit.left = (kPictureWidth - fit.width) / 2;
  fit.top = (kPictureHeight - fit.height) / 2;
  return fit;
}

HiresPicture PictureOfImage(const GrayImage& image, Dither dither) {
  HiresPicture picture;
  // The pixel count must match the dimensions, because the code below and Resample index by them
  // without further checks.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    return picture;
  }
  const PictureFit fit = FitIntoPicture(image.width, image.height);
  const int width = fit.width, height = fit.height;
  std::vector<float> v;
  // An image that already has the fitted size is taken over without averaging.
  if (width == image.width && height == image.height) {
    v.assign(image.pixels.begin(), image.pixels.end());
  } else {
    v = Resample(image, width, height);
  }
  const int left = fit.left, top = fit.top;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const float value = v[static_cast<size_t>(y) * width + x];
      bool lit = false;
      switch (dither) {
        case Dither::kThreshold:
          // The limit is 127.5, the middle of 0 to 255: a value of 128 is lit, 127 is not.
          // Resampled values may lie in between.
          lit = value >= kHalf - 0.5f;
          break;
        case Dither::kOrdered:
          // The thresholds run from about 2 to 253, so black is never lit and white always is. A
          // flat gray of 128 lights 32 of the 64 cells. The matrix is anchored at the corner of
          // the fitted image, not of the picture.
          lit = value > (kBayer[y % 8][x % 8] + 0.5f) * 255.0f / 64.0f;
          break;
        case Dither::kFloydSteinberg: {
          lit = value >= kHalf - 0.5f;
          // A value of 200 is lit as 255 and leaves -55, of which the right neighbour gets 7/16,
          // about -24. The four parts add up to the whole error.
          const float error = value - (lit ? 255.0f : 0.0f);
          auto spread = [&](int dx, int dy, float part) {
            const int nx = x + dx, ny = y + dy;
            // Shares beyond the left, right or lower edge are dropped. The others reach only
            // pixels not yet decided, which depends on the loops running from left to right and
            // top to bottom.
            if (nx < 0 || nx >= width || ny >= height) return;
            v[static_cast<size_t>(ny) * width + nx] += error * part;
          };
          spread(1, 0, 7.0f / 16);
          spread(-1, 1, 3.0f / 16);
          spread(0, 1, 5.0f / 16);
          spread(1, 1, 1.0f / 16);
          break;
        }
      }
      // Only lit pixels are set; the free border around the image keeps the state of a new
      // picture.
      if (lit) picture.Set(left + x, top + y, true);
    }
  }
  return picture;
}

PictureFileRead ReadPictureFile(const std::string& path, Dither dither) {
  PictureFileRead out;
  PcReaderOpen opened = PcFileReader::Open(path);
  if (!opened.reader) {
    out.error =
        opened.not_regular ? PictureReadError::kReadError : PictureReadError::kCannotOpen;
    return out;
  }
  PcFileReader& file = *opened.reader;
  if (file.size() > kPictureFileLimit) {
    out.error = PictureReadError::kTooLarge;
    return out;
  }
  // One byte more than the size at opening: a file that changed meanwhile
  // is not taken.
  std::vector<uint8_t> bytes(static_cast<size_t>(file.size()) + 1);
  const IoResult r = file.ReadAt(0, bytes.data(), bytes.size());
  // Both a longer and a shorter read are refused: a file of 100 bytes is read into 101 and
  // accepted only if exactly 100 arrive.
  if (!r.ok() || r.bytes != file.size()) {
    out.error = PictureReadError::kReadError;
    return out;
  }
  bytes.resize(r.bytes);
  DecodedImage decoded = DecodePictureFile(bytes);
  out.error = decoded.error;
  if (out.error != PictureReadError::kOk) return out;
  out.width = decoded.image.width;
  out.height = decoded.image.height;
  // Worked out here for the caller; PictureOfImage computes the same fit again from the same
  // dimensions.
  out.fit = FitIntoPicture(out.width, out.height);
  out.picture = PictureOfImage(decoded.image, dither);
  return out;
}

std::vector<uint8_t> PngOfPicture(const HiresPicture& picture) {
  const std::vector<uint8_t> gray = GrayPixels(picture);
  std::vector<uint8_t> png;
  // stb hands the encoded bytes to the callback during this call, with `png` as its context. If
  // encoding fails, the callback is not run and the result stays empty. One channel and a stride
  // of kPictureWidth mean that `gray` must hold one byte per pixel without gaps between rows.
  stbi_write_png_to_func(
      [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        const auto* bytes = static_cast<const uint8_t*>(data);
        out->insert(out->end(), bytes, bytes + size);
      },
      &png, kPictureWidth, kPictureHeight, 1, gray.data(), kPictureWidth);
  return png;
}

}  // namespace sektorix
