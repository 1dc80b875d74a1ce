/*
 * Checks the numbers and names typed as arguments and converts the digits. A validator returns an
 * empty string for accepted input, otherwise the error text. DecimalValue tests nothing itself and
 * relies on DecimalNumber.
 */
#include "cli/options.h"

#include <limits>

#include "app/texts/cli_texts.h"
#include "core/util/text.h"

namespace sektorix {

std::optional<uint32_t> RunningNumber(const std::string& nr) {
  // Nine digits reach 999999999 at most, which fits 32 bits.
  if (nr.empty() || nr.size() > 9 ||
      nr.find_first_not_of("0123456789") != std::string::npos) {
    return std::nullopt;
  }
  return ParseDecimal(nr);
}

CLI::Validator DecimalNumber() {
  return CLI::Validator(
      [](std::string& v) {
        return !v.empty() && v.find_first_not_of("0123456789") == std::string::npos
                   ? std::string()
                   : std::string(kDecimalExpectedText);
      },
      "ZAHL");
}

CLI::Validator AtMostCharacters(size_t characters) {
  return CLI::Validator(
      [characters](std::string& v) {
        // Counted after conversion: "ä" is two bytes in UTF-8 but one here.
        return Utf8ToCp1252(v).size() <= characters ? std::string()
                                                    : AtMostCharactersText(characters);
      },
      "TEXT");
}

uint64_t DecimalValue(const std::string& digits) {
  constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
  uint64_t value = 0;
  for (char c : digits) {
    const auto digit = static_cast<uint64_t>(c - '0');
    // Tested before multiplying, so the value never wraps.
    if (value > (kMax - digit) / 10) return kMax;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace sektorix
