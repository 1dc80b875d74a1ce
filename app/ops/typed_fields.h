// What a typed name field keeps of the typed text, in the window's dialogs
// and on the command line alike: letters become capitals (umlauts
// included), and a field holds only so many characters (of Windows-1252).
// Texts are UTF-8.
#ifndef SEKTORIX_APP_OPS_TYPED_FIELDS_H_
#define SEKTORIX_APP_OPS_TYPED_FIELDS_H_

#include <cstddef>
#include <string>

namespace sektorix::ops {

// Letters as capitals: a-z and the Windows-1252 letters 0xE0..0xFE but the
// division sign.
std::string UpperTyped(const std::string& utf8);
// The first `characters` characters.
std::string CutTyped(const std::string& utf8, size_t characters);

// The DVHD fields: a name of 16 characters (capitals), an address of 4 hex
// digits (cut first, then capitals).
std::string TypedDvhdName(const std::string& utf8);
std::string TypedHexField(const std::string& utf8);
// The CP/M name dialog's fields: 8 and 3 characters, capitals.
std::string TypedCpmField(const std::string& utf8, size_t characters);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_TYPED_FIELDS_H_
