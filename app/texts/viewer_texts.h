// The texts of the file viewer's views beyond the hex dump (UTF-8): the
// choices of character set, interpreter and dithering, the lines that say a
// view is cut or where a BASIC program's chain stopped, and the messages of
// pictures read from the PC or saved.
//
// Usage:
//   lines.push_back(ViewCutLine(65536, 33554432));
//   std::string note = BasicChainNote(listing);   // "" for a whole program
//   talk.Ask(ErrorBox(PictureReadErrorText(error, path)));
#ifndef SEKTORIX_APP_TEXTS_VIEWER_TEXTS_H_
#define SEKTORIX_APP_TEXTS_VIEWER_TEXTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/formats/picture_file.h"
#include "core/viewer/basic.h"
#include "core/viewer/charset.h"

namespace sektorix {

// "Zeichensatz:" with "LLC2", "AC1", "ASCII" (in the order of kCharsets).
inline constexpr char kCharsetLabel[] = "Zeichensatz:";
std::string_view CharsetName(Charset set);
// The interpreter choice's label; the choices are the tables' names.
inline constexpr char kInterpreterLabel[] = "Interpreter:";
// The picture view's switch.
inline constexpr char kInvertedLabel[] = "invertiert";
// Its sizes: 1:1, and scaled to fit in whole steps.
inline constexpr char kPictureActualSize[] = "1:1";
inline constexpr char kPictureFitSize[] = "einpassen";

// The last line of a view that shows only the first `shown` of `size` bytes:
// "*** Ansicht gekürzt: gezeigt sind die ersten 65536 von 33554432 Bytes."
std::string ViewCutLine(uint64_t shown, uint64_t size);
// Where a BASIC program's chain stopped, as the listing's last line; "" when
// it ended as a program's does. For a chain that leaves the file:
// "*** Zeilenkette unterbrochen bei 6123h: die nächste Zeile (9000h) liegt
// außerhalb der Datei."
std::string BasicChainNote(const BasicListing& listing);

// The list items that save what a file holds.
inline constexpr char kSaveAsPngItem[] = "Als PNG speichern...";
inline constexpr char kSaveAsTextItem[] = "Als Text speichern...";
// The titles of their choosers.
inline constexpr char kSavePngTitle[] = "Als PNG speichern";
inline constexpr char kSaveTextTitle[] = "Als Text speichern";
// The choosers' file types for them.
inline constexpr char kPngFilesFilter[] = "PNG-Bilder (*.png)";
inline constexpr char kTextFilesFilter[] = "Textdateien (*.txt)";
// The add dialog's file type for pictures from the PC.
inline constexpr char kPictureFilesFilter[] = "Bilder (*.png *.bmp *.gif)";

// The add dialog's choice how a picture from the PC becomes black and white
// (in the order of Dither), and its preview's caption.
inline constexpr char kDitherLabel[] = "Umwandlung:";
std::string_view DitherName(Dither dither);
inline constexpr char kPreviewLabel[] = "Vorschau:";

// A picture from the PC that cannot be taken, e.g.
// "Kein lesbares Bild (PNG, BMP oder GIF):\r\nPATH".
std::string PictureReadErrorText(PictureReadError error, const std::string& path);
// The log line of a picture from the PC that was scaled to `fit`:
// "Bild 1024 x 768 auf 341 x 256 verkleinert, mittig auf Schwarz"; "" for
// one of 512 x 256.
std::string PictureScaledLine(int width, int height, const PictureFit& fit);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_VIEWER_TEXTS_H_
