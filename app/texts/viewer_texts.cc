/*
 * Builds the file viewer's labels and notes from enum values, addresses and sizes. Where there is
 * nothing to report, the note functions return an empty string, which callers can test before
 * adding a line. In the switches without a default, one enumerator breaks out to the final return,
 * which therefore also serves any value not listed.
 */
#include "app/texts/viewer_texts.h"

#include "core/util/text.h"
#include "core/viewer/picture.h"

namespace sektorix {

std::string_view CharsetName(Charset set) {
  switch (set) {
    case Charset::kLlc2:
      return "LLC2";
    case Charset::kAc1:
      return "AC1";
    case Charset::kAscii:
      break;
  }
  return "ASCII";
}

// Doesn't compare the two numbers; the caller decides whether the view is cut.
std::string ViewCutLine(uint64_t shown, uint64_t size) {
  return "*** Ansicht gekürzt: gezeigt sind die ersten " + std::to_string(shown) +
         " von " + std::to_string(size) + " Bytes.";
}

std::string BasicChainNote(const BasicListing& listing) {
  const std::string at = FormatHex(listing.end_address, 4) + "h";
  const std::string next = FormatHex(listing.next_address, 4) + "h";
  switch (listing.end) {
    case BasicChainEnd::kEnd:
      // A chain that ended properly still gets a note if it yielded no lines, so that an empty
      // listing is explained.
      if (!listing.lines.empty()) return "";
      return "*** Keine Programmzeilen: die Zeilenkette endet bei " + at + ".";
    case BasicChainEnd::kNoLineEnd:
      return "*** Zeilenkette endet bei " + at + ": vor der nächsten Zeile (" + next +
             ") steht kein 00h.";
    case BasicChainEnd::kLeavesFile:
      break;
  }
  return "*** Zeilenkette unterbrochen bei " + at + ": die nächste Zeile (" + next +
         ") liegt außerhalb der Datei.";
}

std::string_view DitherName(Dither dither) {
  switch (dither) {
    case Dither::kThreshold:
      return "Schwelle 50 %";
    case Dither::kOrdered:
      return "geordnet gerastert";
    case Dither::kFloydSteinberg:
      break;
  }
  return "Floyd-Steinberg";
}

std::string PictureReadErrorText(PictureReadError error, const std::string& path) {
  switch (error) {
    case PictureReadError::kOk:
      return "";
    case PictureReadError::kCannotOpen:
      // Only the path, without a reason.
      return path;
    case PictureReadError::kReadError:
      return "Lesefehler\r\n" + path;
    case PictureReadError::kTooLarge:
      return "Bild zu groß (höchstens 64 MB und 32768 Punkte je Seite):\r\n" + path;
    case PictureReadError::kNotAPicture:
      break;
  }
  return "Kein lesbares Bild (PNG, BMP oder GIF):\r\n" + path;
}

std::string PictureScaledLine(int width, int height, const PictureFit& fit) {
  if (width == kPictureWidth && height == kPictureHeight) return "";
  // One side over the limit is enough: 600 x 100 counts as reduced because 600 exceeds the width
  // of 512, although its height is below 256. 300 x 200 exceeds neither and counts as enlarged.
  const bool larger = width > kPictureWidth || height > kPictureHeight;
  return "Bild " + std::to_string(width) + " x " + std::to_string(height) + " auf " +
         std::to_string(fit.width) + " x " + std::to_string(fit.height) +
         (larger ? " verkleinert" : " vergrößert") + ", mittig auf Schwarz";
}

}  // namespace sektorix
