/*
 * Normalizes typed text by way of Windows-1252, where one character is one byte, so that cutting
 * by size cannot split a UTF-8 sequence.
 */
#include "app/ops/typed_fields.h"

#include "core/dvhd/entry.h"
#include "core/util/text.h"

namespace sektorix::ops {

std::string UpperTyped(const std::string& utf8) {
  std::string cp = ToUpperAscii(Utf8ToCp1252(utf8));
  for (char& c : cp) {
    const auto b = static_cast<unsigned char>(c);
    // Capitals lie 0x20 below their small letters: 0xE4 (ä) becomes 0xC4 (Ä). 0xF7 is the division
    // sign, which would turn into the multiplication sign.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) c = static_cast<char>(b - 0x20);
  }
  return Cp1252ToUtf8(cp);
}

std::string CutTyped(const std::string& utf8, size_t characters) {
  std::string cp = Utf8ToCp1252(utf8);
  if (cp.size() > characters) cp.resize(characters);
  return Cp1252ToUtf8(cp);
}

std::string TypedDvhdName(const std::string& utf8) {
  return CutTyped(UpperTyped(utf8), kDvhdNameLength);
}

std::string TypedHexField(const std::string& utf8) {
  return UpperTyped(CutTyped(utf8, 4));
}

std::string TypedCpmField(const std::string& utf8, size_t characters) {
  return CutTyped(UpperTyped(utf8), characters);
}

}  // namespace sektorix::ops
