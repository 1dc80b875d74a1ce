/*
 * Parses a typed file pattern into 11 bytes, 8 for the name and 3 for the type, and compares it
 * with directory names byte by byte. ParseCpmPattern resolves a star into question marks and pads
 * with blanks, so the matcher knows one wildcard only and needs no lengths. Letters a-z are folded
 * to upper case on both sides. The pattern is meaningful only when the parse error is kOk, since a
 * failed parse can leave it partly filled.
 */
#include "core/cpm/cpm_pattern.h"

#include <algorithm>

#include "core/util/text.h"

namespace sektorix {
namespace {

uint8_t UpperAscii(uint8_t b) {
  return b >= 'a' && b <= 'z' ? static_cast<uint8_t>(b - 'a' + 'A') : b;
}

// One part (name or type) into `out` (blank-padded to its width).
CpmPatternError ReadPart(std::string_view part, uint8_t* out, size_t width,
                         CpmPatternError too_long) {
  std::fill(out, out + width, ' ');
  size_t column = 0;
  for (size_t i = 0; i < part.size(); ++i) {
    const auto c = static_cast<uint8_t>(part[i]);
    if (c < 0x20 || c == 0x7F) return CpmPatternError::kBadCharacter;
    if (c == '*') {
      // A star fills the rest of its part, so anything typed behind it could not be placed.
      if (i + 1 < part.size()) return CpmPatternError::kAfterStar;
      std::fill(out + std::min(column, width), out + width, '?');
      return CpmPatternError::kOk;
    }
    if (column >= width) return too_long;
    // A typed '?' is stored as it is and so becomes a wildcard for this one column.
    out[column++] = UpperAscii(c);
  }
  return CpmPatternError::kOk;
}

}  // namespace

bool CpmPattern::HasWildcard() const {
  return std::find(bytes.begin(), bytes.end(), '?') != bytes.end();
}

CpmPatternParse ParseCpmPattern(std::string_view text) {
  CpmPatternParse result;
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) {
    result.error = CpmPatternError::kEmpty;
    return result;
  }
  const std::string_view trimmed =
      text.substr(first, text.find_last_not_of(' ') + 1 - first);
  // A lone star means every file. Without this case it would cover the name only and require a
  // blank type, as "*." does.
  if (trimmed == "*") {
    result.pattern.bytes.fill('?');
    return result;
  }
  const size_t point = trimmed.find('.');
  const std::string_view name = trimmed.substr(0, point);
  const std::string_view type =
      point == std::string_view::npos ? std::string_view() : trimmed.substr(point + 1);
  // The split is at the first point, so a second one can only turn up in the type.
  if (type.find('.') != std::string_view::npos) {
    result.error = CpmPatternError::kTwoPoints;
    return result;
  }
  result.error =
      ReadPart(name, result.pattern.bytes.data(), 8, CpmPatternError::kNameTooLong);
  // The type is read only after a good name, so the name's error is the one reported.
  if (result.error == CpmPatternError::kOk) {
    result.error =
        ReadPart(type, result.pattern.bytes.data() + 8, 3, CpmPatternError::kTypeTooLong);
  }
  return result;
}

bool CpmPatternMatches(const CpmPattern& pattern, const std::array<uint8_t, 11>& name11) {
  for (size_t i = 0; i < 11; ++i) {
    const uint8_t p = pattern.bytes[i];
    // Matches blanks too, so "TE*" also finds names shorter than 8 characters.
    if (p == '?') continue;
    // CP/M keeps file attributes in the top bits of name bytes. They are masked for plain ASCII
    // pattern bytes, so 0xC3 matches 'C', while a pattern byte from 0x80 up must match in full.
    const uint8_t b = p < 0x80 ? static_cast<uint8_t>(name11[i] & 0x7F) : name11[i];
    if (UpperAscii(b) != p) return false;
  }
  return true;
}

// The results are indexes into groups, in its order, and hold only while that vector is unchanged.
std::vector<size_t> CpmGroupsMatching(const std::vector<CpmFileGroup>& groups,
                                      const CpmPattern& pattern) {
  std::vector<size_t> out;
  for (size_t i = 0; i < groups.size(); ++i) {
    if (CpmPatternMatches(pattern, groups[i].name)) out.push_back(i);
  }
  return out;
}

}  // namespace sektorix
