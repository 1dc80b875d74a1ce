// CP/M file name patterns with the wildcards * and ? for the batch commands
// (save, delete, undelete several files).
//
//   CpmPatternParse p = ParseCpmPattern(Utf8ToCp1252(argument));
//   if (p.error != CpmPatternError::kOk) refuse, naming p.error;
//   for (size_t i : CpmGroupsMatching(groups, p.pattern)) ... groups[i]
//   bool hit = CpmPatternMatches(p.pattern, group.name);
//
// The pattern is read as CP/M reads a file name: name and type apart, each
// blank-padded (8 and 3 characters), so "A.COM" is "A       COM".
//   - "?" matches any one character, the padding blank included: "A?.*"
//     matches AB.COM and A.COM.
//   - "*" fills the rest of its part with "?": "*.COM", "AB*.T*". Nothing may
//     follow it inside the part ("*C*" is refused: CP/M would quietly read it
//     as "*", which is not what the user typed).
//   - A pattern without a point means a blank type: "NAME" matches the file
//     NAME without type only; "*." too matches the files without type.
//   - "*" alone matches every file (as "*.*").
//   - Letter case is ignored (a-z as A-Z). A pattern character below 0x80
//     also matches the name byte with bit 7 set (CP/M keeps its file
//     attributes, such as read-only, in bit 7 of name and type bytes); one
//     from 0x80 up matches only itself.
// Refused: an empty pattern, a part too long (more than 8 name or 3 type
// characters), more than one point, a character after "*" in its part, and
// control characters (tabs included). Leading and trailing blanks are
// removed first. Texts are Windows-1252, as the names on the medium.
#ifndef SEKTORIX_CORE_CPM_CPM_PATTERN_H_
#define SEKTORIX_CORE_CPM_CPM_PATTERN_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/cpm/cpm_directory.h"

namespace sektorix {

// The 11 bytes a name is compared with; '?' matches any byte.
struct CpmPattern {
  std::array<uint8_t, 11> bytes{};
  bool HasWildcard() const;
};

enum class CpmPatternError {
  kOk,
  kEmpty,
  kNameTooLong,  // more than 8 characters before the point
  kTypeTooLong,  // more than 3 characters after it
  kTwoPoints,
  kAfterStar,     // a character after '*' inside the name or the type
  kBadCharacter,  // a control character (below 0x20, or 0x7F)
};

struct CpmPatternParse {
  CpmPatternError error = CpmPatternError::kOk;
  CpmPattern pattern;  // valid when error is kOk
};

CpmPatternParse ParseCpmPattern(std::string_view text);

// Whether the 11 name and type bytes of an entry match.
bool CpmPatternMatches(const CpmPattern& pattern, const std::array<uint8_t, 11>& name11);

// The positions in `groups` of the groups whose names match, in list order;
// marked and unmarked groups alike (the caller picks).
std::vector<size_t> CpmGroupsMatching(const std::vector<CpmFileGroup>& groups,
                                      const CpmPattern& pattern);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_CPM_CPM_PATTERN_H_
