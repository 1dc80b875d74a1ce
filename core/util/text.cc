#include "core/util/text.h"

#include <algorithm>
#include <array>
#include <cstddef>

namespace sektorix {
namespace {

constexpr char kBlank = ' ';
constexpr char kTab = '\t';

bool IsBlankOrTab(char c) { return c == kBlank || c == kTab; }

// Where char is signed, a byte from 0x80 up would be negative and fail the range checks, so bytes
// are compared through this cast.
uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

// A text ends at its first 0 byte or at the end of the view.
std::string_view TextOf(std::string_view view) {
  const size_t nul = view.find('\0');
  return nul == std::string_view::npos ? view : view.substr(0, nul);
}

// The byte at `index`, 0 past the end (where the terminator would stand).
uint8_t ByteAt(std::string_view view, size_t index) {
  return index < view.size() ? Byte(view[index]) : 0;
}

uint8_t FoldCase(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<uint8_t>(c + ('a' - 'A')) : c;
}

// Unicode code points of the Windows-1252 bytes 0x80..0x9F. The five bytes
// the code page leaves undefined keep their own value (C1 controls).
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

uint32_t CodePointOf(uint8_t byte) { return Cp1252CodePoint(byte); }

// The inverse of CodePointOf. U+20AC is entry 0 of the table and gives 0x80; a code point the code
// page does not have becomes '?'.
char Cp1252ByteOf(uint32_t cp) {
  if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
  for (size_t i = 0; i < kCp1252High.size(); ++i) {
    if (kCp1252High[i] == cp) return static_cast<char>(0x80 + i);
  }
  return '?';
}

// Decodes one well-formed UTF-8 sequence at `pos`; returns its length and
// sets `cp`, or 0 when the bytes there do not form one.
size_t DecodeUtf8(std::string_view s, size_t pos, uint32_t& cp) {
  // The caller must pass a pos inside s.
  const uint8_t b0 = Byte(s[pos]);
  size_t length = 0;
  uint32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if (b0 >= 0xC2 && b0 <= 0xDF) {
    length = 2;
    cp = b0 & 0x1Fu;
    min = 0x80;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    length = 3;
    cp = b0 & 0x0Fu;
    min = 0x800;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    length = 4;
    cp = b0 & 0x07u;
    min = 0x10000;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the view counts as malformed, and this check keeps the loop
  // below inside the view.
  if (pos + length > s.size()) return 0;
  for (size_t i = 1; i < length; ++i) {
    const uint8_t b = Byte(s[pos + i]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b & 0x3Fu);
  }
  // Refuses overlong forms, surrogates and values past U+10FFFF. E0 80 80, for example, decodes to
  // 0, which is below the minimum 0x800 for three bytes.
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return length;
}

}  // namespace

uint32_t Cp1252CodePoint(uint8_t byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kCp1252High[byte - 0x80];
  return byte;
}

void AppendUtf8(uint32_t cp, std::string& out) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Arguments count from 0. Returns 1 when argument n is found, 2 when there is none (out is
// cleared), 3 when the double quotes are unbalanced (out is untouched) and 4 when the argument is
// empty. For the line a "b c" "" argument 1 is b c with result 1, argument 2 gives 4 and argument
// 3 gives 2.
int CommandLineArgument(std::string_view command_line, int n, std::string& out) {
  if (std::count(command_line.begin(), command_line.end(), '"') % 2 != 0) return 3;

  // Split into arguments: runs of characters between runs of blanks (tabs
  // count as blanks); blanks inside double quotes do not separate, and the
  // double quotes themselves are left out.
  std::string current;
  bool in_argument = false;
  bool quoted = false;
  int index = 0;
  for (char c : command_line) {
    // Done before the quote check, so a tab inside quotes also ends up as a blank in the argument.
    if (c == kTab) c = kBlank;
    if (c == kBlank && !quoted) {
      if (in_argument) {
        if (index == n) {
          out = current;
          return out.empty() ? 4 : 1;
        }
        ++index;
        current.clear();
        in_argument = false;
      }
      continue;
    }
    // Set for a quote as well, so that a bare pair of quotes counts as an (empty) argument.
    in_argument = true;
    if (c == '"') {
      quoted = !quoted;
    } else {
      current.push_back(c);
    }
  }
  // The last argument has no blank behind it to close it, so it is checked after the loop.
  if (in_argument && index == n) {
    out = current;
    return out.empty() ? 4 : 1;
  }
  out.clear();
  return 2;
}

// True for "/A" and for "xA/", since the slash may stand anywhere. A lone "/" makes FindText
// return -1, and the missing second character then decides.
bool SelectsAc1(std::string_view first_argument) {
  // FindText reports any non-zero result as found; only a text of two or more
  // characters can have a capital A second, and for those the search is real.
  return FindText(1, first_argument, "/") != 0 &&
         ByteAt(TextOf(first_argument), 1) == 'A';
}

// No character is rejected: each adds its code minus 0x30 modulo 256, and the value wraps modulo
// 2^32. "-5" gives 0xFFFFFFFB, an empty text 0.
uint32_t ParseDecimal(std::string_view text) {
  text = TextOf(text);
  bool negate = false;
  if (!text.empty() && text[0] == '-') {
    negate = true;
    text.remove_prefix(1);
  }
  uint32_t value = 0;
  for (char c : text) {
    value = value * 10u + static_cast<uint8_t>(Byte(c) - 0x30u);
  }
  return negate ? 0u - value : value;
}

uint32_t ParseHex(std::string_view text) {
  text = TextOf(text);
  // Horner's rule modulo 2^32 equals the sum of d * 16^(k-1-i) modulo 2^32.
  uint32_t value = 0;
  for (char c : text) {
    const uint32_t code = Byte(c);
    uint32_t digit;
    // The offsets map '0' to 0 (0x30 - 0x30), 'A' to 10 (0x41 - 0x37) and 'a' to 10 (0x61 - 0x57).
    // The mask keeps other characters within 0 to 15, so none is rejected.
    if (code < 0x41) {
      digit = (code - 0x30u) & 0x0Fu;
    } else if (code <= 0x56) {
      digit = (code - 0x37u) & 0x0Fu;
    } else {
      digit = (code - 0x57u) & 0x0Fu;
    }
    value = value * 16u + digit;
  }
  return value;
}

std::string FormatDecimal(int32_t value) { return std::to_string(value); }

std::string FormatUnsigned(uint64_t value) { return std::to_string(value); }

std::string FormatHex8(uint32_t value) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i) {
    out[static_cast<size_t>(i)] = kDigits[value & 0x0Fu];
    value >>= 4;
  }
  return out;
}

// Keeps the lowest digits: 0x1234 with 2 digits gives "34". A count below 0 gives an empty text,
// one above 8 gives eight digits.
std::string FormatHex(uint32_t value, int digits) {
  const size_t count = static_cast<size_t>(std::clamp(digits, 0, 8));
  return FormatHex8(value).substr(8 - count);
}

// Positions count from 1: "bc" in "abc" is found at 2. Returns 0 when the pattern does not occur,
// -1 when it is as long as the text or longer (even if equal to it), and -2 for an empty pattern
// or a start outside the possible positions. Callers must therefore tell negative results from a
// hit.
int FindText(int start, std::string_view text, std::string_view pattern) {
  text = TextOf(text);
  pattern = TextOf(pattern);
  if (start < 1 || pattern.empty()) return -2;
  const int length = static_cast<int>(std::min<size_t>(text.size(), 0x7FFFFFFF));
  const int pattern_length =
      static_cast<int>(std::min<size_t>(pattern.size(), 0x7FFFFFFF));
  if (pattern_length >= length) return -1;
  const int last = length - pattern_length + 1;
  if (start > last) return -2;
  for (int p = start; p <= last; ++p) {
    if (text.substr(static_cast<size_t>(p - 1), pattern.size()) == pattern) return p;
  }
  return 0;
}

// Returns 0 when the first n bytes agree, else the position of the first difference, counted from
// 1. Past its end a text reads as 0, so "ab" and "abc" differ at 3 when n is 3. Only ASCII letters
// are folded.
int CompareNoCase(std::string_view a, std::string_view b, int n) {
  for (int i = 0; i < n; ++i) {
    const size_t index = static_cast<size_t>(i);
    if (FoldCase(ByteAt(a, index)) != FoldCase(ByteAt(b, index))) return i + 1;
  }
  return 0;
}

std::string CopyFirst(std::string_view source, size_t n) {
  return CopyMiddle(source, 0, n);
}

// The result has exactly n bytes, padded with 0 bytes: offset 2 and n 3 of "abc" give 'c' and two
// zeros. A 0 byte in the source is copied like any other.
std::string CopyMiddle(std::string_view source, size_t offset, size_t n) {
  std::string out(n, '\0');
  for (size_t i = 0; i < n; ++i) {
    // Subtracting offset only after it is known to be smaller than the size avoids an overflow in
    // offset + i.
    if (offset < source.size() && i < source.size() - offset) {
      out[i] = source[offset + i];
    }
  }
  return out;
}

std::string CopyLast(std::string_view source, size_t n) {
  source = TextOf(source);
  // The min keeps the start from wrapping below 0; a text shorter than n is returned whole.
  return std::string(source.substr(source.size() - std::min(n, source.size())));
}

std::string CollapseBlanks(std::string_view text) {
  text = TextOf(text);
  std::string out;
  out.reserve(text.size());
  bool pending_blank = false;
  for (char c : text) {
    if (IsBlankOrTab(c)) {
      // A blank is written only once another character follows it, which drops trailing blanks;
      // leading ones are dropped because out is still empty.
      pending_blank = !out.empty();
      continue;
    }
    if (pending_blank) out.push_back(kBlank);
    pending_blank = false;
    out.push_back(c);
  }
  return out;
}

// Matches are sought in the source only, so text that joins up after a removal stays: "aabb"
// without "ab" gives "ab".
std::string RemoveText(std::string_view source, std::string_view pattern) {
  source = TextOf(source);
  pattern = TextOf(pattern);
  if (pattern.empty()) return std::string(source);
  std::string out;
  out.reserve(source.size());
  size_t pos = 0;
  while (pos < source.size()) {
    if (source.substr(pos, pattern.size()) == pattern) {
      pos += pattern.size();
    } else {
      out.push_back(source[pos++]);
    }
  }
  return out;
}

// Cuts blanks and all control characters below 0x21 from the end, line breaks included.
std::string TrimRightCopy(std::string_view source) {
  source = TextOf(source);
  size_t end = source.size();
  while (end > 0 && Byte(source[end - 1]) < 0x21) --end;
  return std::string(source.substr(0, end));
}

// The left side loses only blanks and tabs, the right side everything TrimRightCopy cuts: a line
// break in front stays, one behind goes.
std::string TrimInPlace(std::string_view text) {
  text = TextOf(text);
  size_t begin = 0;
  while (begin < text.size() && IsBlankOrTab(text[begin])) ++begin;
  return TrimRightCopy(text.substr(begin));
}

std::string ToUpperAscii(std::string_view text) {
  std::string out(TextOf(text));
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - ('a' - 'A'));
  }
  return out;
}

// Both '/' and '\' separate, whichever comes last; a path that ends in one gives an empty name.
std::string FileNameOfPath(std::string_view path) {
  path = TextOf(path);
  const size_t separator = path.find_last_of("/\\");
  if (separator == std::string_view::npos) return std::string(path);
  return std::string(path.substr(separator + 1));
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() * 2);
  for (char c : cp1252) AppendUtf8(CodePointOf(Byte(c)), out);
  return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t pos = 0;
  while (pos < utf8.size()) {
    uint32_t cp = 0;
    const size_t length = DecodeUtf8(utf8, pos, cp);
    // A malformed sequence consumes just one byte, so decoding resumes at the next byte and the
    // loop moves on every time.
    if (length == 0) {
      cp = Byte(utf8[pos]);  // not UTF-8: the byte as a Latin-1 character
      pos += 1;
    } else {
      pos += length;
    }
    out.push_back(Cp1252ByteOf(cp));
  }
  return out;
}

// Tested on the code point, not the byte: 0x80 is the euro sign and printable, while the undefined
// 0x81 maps to itself and counts as a control.
bool IsControlByte(uint8_t byte) {
  const uint32_t cp = CodePointOf(byte);
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

// Each byte gives exactly one character, so positions in the shown text match byte offsets.
std::string DisplayText(std::string_view cp1252) {
  std::string out;
  out.reserve(cp1252.size() * 2);
  for (char c : cp1252) {
    const uint8_t b = Byte(c);
    if (IsControlByte(b)) {
      out.push_back('.');
    } else {
      AppendUtf8(CodePointOf(b), out);
    }
  }
  return out;
}

}  // namespace sektorix
