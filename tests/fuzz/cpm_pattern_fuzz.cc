// CP/M wildcard patterns from arbitrary text: a refusal has a text, a pattern
// holds no lower-case letter and no control byte, it matches the name it
// spells (wildcards filled in from the input's name), and "*" matches all.
//
// Input: bytes 0-10 are a name and type; the rest is the pattern text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_pattern.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  std::array<uint8_t, 11> name11{};
  for (size_t i = 0; i < 11 && i < size; ++i) name11[i] = data[i];
  const std::string_view text =
      size > 11 ? std::string_view(reinterpret_cast<const char*>(data) + 11, size - 11)
                : std::string_view();

  const CpmPatternParse p = ParseCpmPattern(text);
  if (p.error != CpmPatternError::kOk) {
    FUZZ_CHECK(!CpmPatternText(p.error, text).empty());
    return 0;
  }
  std::array<uint8_t, 11> spelled = name11;
  for (size_t i = 0; i < 11; ++i) {
    const uint8_t b = p.pattern.bytes[i];
    FUZZ_CHECK(b >= 0x20 && b != 0x7F && !(b >= 'a' && b <= 'z'));
    if (b != '?') spelled[i] = b;
  }
  FUZZ_CHECK(CpmPatternMatches(p.pattern, spelled));
  FUZZ_CHECK(CpmPatternMatches(ParseCpmPattern("*").pattern, name11));
  return 0;
}
