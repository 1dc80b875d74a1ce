/*
 * Turns bytes of a file into UTF-8 text through one table of 256 code points per character set.
 * CharsetTable picks the table, CharsetCodePoint reads one entry of it, and AppendCharsetChar
 * encodes that entry or puts the placeholder where it is 0. CharsetText does this for a run of
 * bytes. The two machine tables are constants worked out at compile time, while the ASCII table is
 * built on first use.
 */
#include "core/viewer/charset.h"

#include "core/util/text.h"
#include "core/viewer/text_view.h"

namespace sektorix {
namespace {

using Table = std::array<char32_t, 256>;

// "=" of the machines' tables: the ASCII character of the code.
constexpr char32_t S = 1;

// Replaces the marker S by the entry's own index, so the second S of row 30h, at index 31h,
// becomes U+0031, the digit 1. The marker's value 1 is thereby reserved: a table cannot use U+0001
// as a real entry. Zeros pass through unchanged and keep meaning "no character".
constexpr Table Resolve(Table t) {
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == S) t[i] = static_cast<char32_t>(i);
  }
  return t;
}

// clang-format off
// Row by row as the machine's character ROM has them; 0: no character.
constexpr Table kLlc2 = Resolve({
    /* 00h */ 0x0020, 0x2598, 0x259D, 0x2580, 0x2596, 0x258C, 0x259E, 0x259B,
    /*     */ 0x2597, 0x259A, 0x2590, 0x259C, 0x2584, 0x2599, 0x259F, 0x2588,
    /* 10h */ 0, 0, 0x25A0, 0x2572, 0x2571, 0x254B, 0x2592, 0,
    /*     */ 0, 0, 0, 0x25A1, 0x25A3, 0x25C6, 0x25AB, 0x25AA,
    /* 20h */ 0x0020, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 30h */ S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 40h */ 0x00A7, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 50h */ S, S, S, S, S, S, S, S, S, S, S, 0x00C4, 0x00D6, 0x00DC, S, S,
    /* 60h */ 0x0040, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 70h */ S, S, S, S, S, S, S, S, S, S, S, 0x00E4, 0x00F6, 0x00FC, 0x00DF, 0,
    /* 80h */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x25CB, 0x25D8, 0x25EF, 0, 0x25E4, 0x25E3,
    /* 90h */ 0x2571, 0x2572, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* A0h */ 0x2501, 0x2503, 0x253B, 0x2523, 0x2533, 0x252B, 0x254B, 0x2517,
    /*     */ 0x250F, 0x2513, 0x251B, 0, 0, 0, 0, 0x2573,
    /* B0h */ 0x2598, 0x259D, 0x2597, 0x2596, 0x258C, 0x2590, 0x2580, 0x2584,
    /*     */ 0x259A, 0x259E, 0x259F, 0x2599, 0x259B, 0x259C, 0x25E2, 0x25E5,
    /* C0h */ 0, 0, 0, 0, 0x265F, 0, 0, 0x2592, 0, 0x2666, 0x2663, 0x2665, 0x2660, 0, 0, 0,
    /* D0h */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* E0h */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
    /* F0h */ 0, 0, 0, 0, 0, 0, 0, 0,
    /*     */ 0x2581, 0x2582, 0x2583, 0x2584, 0x2585, 0x2586, 0x2587, 0x2588,
});
// clang-format on

// clang-format off
// The AC1's standard font.
constexpr Table kAc1 = Resolve({
    /* 00h */ 0x0020, 0x2598, 0x259D, 0x2580, 0x2596, 0x258C, 0x259E, 0x259B,
    /*     */ 0x2597, 0x259A, 0x2590, 0x259C, 0x2584, 0x2599, 0x259F, 0x2588,
    /* 10h */ 0, 0, 0, 0, 0x00B2, 0x00B3, 0x00A7, 0x00C4,
    /*     */ 0x00D6, 0x00DC, 0x00E4, 0x00F6, 0x00FC, 0x00DF, 0x00B5, 0x03A9,
    /* 20h */ 0x0020, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 30h */ S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 40h */ S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 50h */ S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 60h */ S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, S,
    /* 70h */ S, S, S, S, S, S, S, S, S, S, S, S, S, S, S, 0x2592,
    /* 80h */ 0x0020, 0x2598, 0x259D, 0x2580, 0x2596, 0x258C, 0x259E, 0x259B,
    /*     */ 0x2597, 0x259A, 0x2590, 0x259C, 0x2584, 0x2599, 0x259F, 0x2588,
    /* 90h */ 0x2571, 0x2572, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2573, 0x2594,
    /* A0h */ 0x0020, 0x2503, 0x253B, 0x2523, 0x2533, 0x252B, 0x254B, 0x2517,
    /*     */ 0x250F, 0x2513, 0x251B, 0, 0, 0, 0, 0x2501,
    /* B0h */ 0x2191, 0x2193, 0x2190, 0x2192, 0x25E2, 0x25E4, 0x25E3, 0x25E5,
    /*     */ 0x25A1, 0, 0x25CF, 0, 0, 0, 0, 0,
    /* C0h */ 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2666, 0x2663, 0x2665, 0x2660, 0, 0, 0,
    /* D0h */ 0x2500, 0x2502, 0x2534, 0x251C, 0x252C, 0x2524, 0x253C, 0x2514,
    /*     */ 0x250C, 0x2510, 0x2518, 0x2592, 0, 0, 0, 0,
    /* E0h */ 0, 0, 0, 0, 0, 0, 0x2689, 0, 0, 0, 0, 0, 0x25CB, 0, 0, 0x0020,
    /* F0h */ 0, 0, 0x258F, 0x258E, 0x258D, 0x258C, 0x258B, 0x258A,
    /*     */ 0x2588, 0x2587, 0x2586, 0x2585, 0x2584, 0x2583, 0x2582, 0x2581,
});
// clang-format on

// The PC's: printable ASCII, and Windows-1252 from 80h on but for its
// control characters.
Table MakeAscii() {
  // Starts with zeros, so the bytes below 20h and those skipped as control bytes stay without a
  // character.
  Table t{};
  // The counter is wider than a byte because a uint8_t would wrap from FFh to 0 and the loop would
  // not end.
  for (unsigned b = 0x20; b < 0x100; ++b) {
    if (!IsControlByte(static_cast<uint8_t>(b))) {
      t[b] = static_cast<char32_t>(Cp1252CodePoint(static_cast<uint8_t>(b)));
    }
  }
  return t;
}

}  // namespace

// The reference stays valid for the whole run, since the tables are static. A new set needs its
// own case: a value without one falls through to the ASCII table.
const std::array<char32_t, 256>& CharsetTable(Charset set) {
  switch (set) {
    case Charset::kLlc2:
      return kLlc2;
    case Charset::kAc1:
      return kAc1;
    case Charset::kAscii:
      break;
  }
  // Initialised once, on the first call that gets here; C++ makes this safe when several threads
  // arrive together.
  static const Table ascii = MakeAscii();
  return ascii;
}

// A uint8_t index cannot leave the 256 entries, so no range check is needed. Byte 40h gives U+00A7
// in the LLC2's set and U+0040 in the AC1's.
char32_t CharsetCodePoint(Charset set, uint8_t byte) { return CharsetTable(set)[byte]; }

void AppendCharsetChar(Charset set, uint8_t byte, std::string& out) {
  const char32_t c = CharsetCodePoint(set, byte);
  // The test is on the code point and not on the byte: byte 00h of both machine sets is a blank
  // (U+0020) and does not become the placeholder.
  if (c == 0) {
    out += kTextPlaceholder;
  } else {
    AppendUtf8(c, out);
  }
}

// Line ends are not treated specially: 0Ah becomes the block U+2590 in both machine sets and the
// placeholder in ASCII, so a caller that wants lines must split the bytes first.
std::string CharsetText(Charset set, std::span<const uint8_t> bytes) {
  std::string out;
  // A lower estimate for text without placeholders: a character beyond ASCII takes two or more
  // bytes, such as three for U+2588, and the string then grows.
  out.reserve(bytes.size());
  for (uint8_t b : bytes) AppendCharsetChar(set, b, out);
  return out;
}

}  // namespace sektorix
