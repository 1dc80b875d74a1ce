// The Text view: a file's bytes as lines of text for display (UTF-8).
//
// Usage:
//   TextViewOptions options;
//   options.stop_at_eof_mark = true;   // CP/M files: 0x1A ends the text
//   std::vector<std::string> lines = TextViewLines(bytes, options);
//
// Rules:
//   - CR LF, a lone CR and a lone LF each end a line; a line end at the very
//     end of the text opens no further (empty) line; no bytes, no lines.
//   - A tab moves to the next multiple of `tab_width` columns (with blanks).
//   - Every other byte is its character in `charset` (core/viewer/charset.h);
//     bytes without one there show as kTextPlaceholder, one column each. The
//     PC's set (ASCII, the default) has none for the control bytes 0x00-0x1F
//     (but tab, CR and LF), 0x7F and the five bytes Windows-1252 leaves
//     undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) and shows the rest as
//     Windows-1252; the machines' sets show their own characters and block
//     graphics. With `stop_at_eof_mark`, the first 0x1A ends the text instead
//     (CP/M fills a text file's last record with it).
//   - A line longer than `width` columns is wrapped: it continues on the next
//     list line, and each piece but the last ends with kTextWrapMark in the
//     column after `width`, a column no unwrapped line reaches. Nothing is
//     cut off. `width` 0 wraps nothing.
// The placeholder is the middle dot, the character of the byte 0xB7 too; the
// hex view tells them apart.
#ifndef SEKTORIX_CORE_VIEWER_TEXT_VIEW_H_
#define SEKTORIX_CORE_VIEWER_TEXT_VIEW_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/viewer/charset.h"

namespace sektorix {

inline constexpr char kTextPlaceholder[] = "\xC2\xB7";  // U+00B7 middle dot
inline constexpr char kTextWrapMark[] = "\xC2\xBB";     // U+00BB right guillemet
inline constexpr uint8_t kCpmEofMark = 0x1A;

struct TextViewOptions {
  size_t width = 80;  // columns per list line; 0: no wrapping
  size_t tab_width = 8;
  bool stop_at_eof_mark = false;
  Charset charset = Charset::kAscii;
};

std::vector<std::string> TextViewLines(std::span<const uint8_t> bytes,
                                       const TextViewOptions& options = {});

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_TEXT_VIEW_H_
