/*
 * Lists a tokenised BASIC program by following its chain of next-line addresses from the load
 * address. ListBasic walks the chain and cuts out a line's text bytes; a LineLister then turns
 * token bytes into the dialect's keywords and the rest into characters of the charset. The lister
 * counts unknown tokens straight into the listing being built. ChooseBasicDialect repeats the walk
 * per dialect and judges by that count alone.
 */
#include "core/viewer/basic.h"

#include <algorithm>

#include "core/util/text.h"

namespace sektorix {
namespace {

constexpr uint8_t kQuote = '"';
constexpr uint8_t kPrefix = 0xFF;
constexpr uint8_t kFirstToken = 0x80;
// A line holds at least its next-line address, its number and its 00h.
constexpr uint32_t kShortestStep = 5;

bool IsAlnum(uint8_t c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Does no bounds check: at + 1 must lie inside `bytes`, which ListBasic ensures before both calls.
// F7h 60h gives 60F7h.
uint16_t Word(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// "‹A7h›", or "‹FFA7h›" after the prefix.
void AppendUnknown(std::string& out, uint8_t b, int prefixed = -1) {
  out += "\u2039";
  if (prefixed >= 0) out += FormatHex(static_cast<uint32_t>(prefixed), 2);
  out += FormatHex(b, 2) + "h\u203A";
}

class LineLister {
 public:
  LineLister(const BasicTokenTable& table, Charset charset, size_t& unknown)
      : table_(table), charset_(charset), unknown_(unknown) {}

  // The text of the line's bytes (after its number, before its 00h).
  std::string Text(std::span<const uint8_t> text) {
    std::string out;
    uint8_t last = 0;  // the last character put out, as ASCII
    bool quoted = false;
    for (size_t i = 0; i < text.size(); ++i) {
      const uint8_t b = text[i];
      if (quoted || b < kFirstToken) {
        // Opening and closing quotes both come through here as characters; `quoted` is local to
        // the call, so an unclosed quote ends with its line.
        if (b == kQuote) quoted = !quoted;
        AppendCharsetChar(charset_, b, out);
        last = b;
        continue;
      }
      const char* keyword = nullptr;
      if (b == kPrefix && !table_.prefixed.empty()) {
        if (i + 1 >= text.size()) {
          ++unknown_;
          AppendUnknown(out, b);
          last = 0;
          continue;
        }
        // The second byte is consumed even when it is no keyword: FFh 41h shows as one unknown
        // mark, with no "A" after it.
        const uint8_t second = text[++i];
        keyword = Lookup(table_.prefixed, second);
        if (keyword == nullptr) {
          ++unknown_;
          AppendUnknown(out, second, kPrefix);
          last = 0;
          continue;
        }
      } else {
        keyword = Lookup(table_.tokens, b);
        if (keyword == nullptr) {
          ++unknown_;
          AppendUnknown(out, b);
          last = 0;
          continue;
        }
      }
      const auto first = static_cast<uint8_t>(keyword[0]);
      // THEN after "A" gives "A THEN", and PRINT after THEN gives "THEN PRINT"; after "TAB(" or an
      // unknown mark (last = 0) no blank is added.
      if (IsAlnum(last) && ((first >= 'A' && first <= 'Z'))) out.push_back(' ');
      out += keyword;
      last = static_cast<uint8_t>(std::string_view(keyword).back());
    }
    return out;
  }

 private:
  static const char* Lookup(std::span<const char* const> table, uint8_t b) {
    // The lower bound is needed because a byte after the prefix can lie below 80h, which would
    // make the index negative.
    if (b < kFirstToken || b - kFirstToken >= static_cast<int>(table.size())) {
      return nullptr;
    }
    return table[b - kFirstToken];
  }

  const BasicTokenTable& table_;
  Charset charset_;
  size_t& unknown_;
};

}  // namespace

BasicListing ListBasic(std::span<const uint8_t> bytes, uint16_t load_address,
                       BasicDialect dialect, Charset charset) {
  BasicListing out;
  LineLister lister(BasicTable(dialect), charset, out.unknown_tokens);
  const uint32_t load = load_address;
  const uint32_t end = load + static_cast<uint32_t>(bytes.size());  // first address past
  uint32_t address = load;
  for (;;) {
    out.end_address = static_cast<uint16_t>(address);
    if (address == end) break;  // the program fills the bytes exactly
    const size_t at = address - load;
    if (at + 2 > bytes.size()) {
      out.end = BasicChainEnd::kLeavesFile;
      break;
    }
    const uint32_t next = Word(bytes, at);
    out.next_address = static_cast<uint16_t>(next);
    // From 60F7h, a next address of 60FCh ends the chain and 60FDh goes on. `address` therefore
    // rises with each turn of the loop.
    if (next <= address + kShortestStep) break;  // 0000h and every other end
    if (next > end) {
      out.end = BasicChainEnd::kLeavesFile;
    } else if (bytes[next - 1 - load] != 0) {
      out.end = BasicChainEnd::kNoLineEnd;
      break;
    }
    // A line: its number, and its text up to its 00h (or as far as the
    // bytes go when its next line lies outside them).
    const bool leaves = out.end == BasicChainEnd::kLeavesFile;
    if (at + 4 > bytes.size()) break;
    BasicLine line;
    line.address = static_cast<uint16_t>(address);
    line.number = Word(bytes, at + 2);
    // The length cannot wrap: next - load is at least at + 6, and where the line leaves the bytes
    // their size is at least at + 4.
    std::span<const uint8_t> text =
        bytes.subspan(at + 4, std::min<size_t>(next - load, bytes.size()) - (at + 4));
    for (size_t i = 0; i < text.size(); ++i) {
      if (text[i] == 0) {
        text = text.first(i);
        break;
      }
    }
    line.text = lister.Text(text);
    out.lines.push_back(std::move(line));
    if (leaves) break;
    address = next;
  }
  return out;
}

std::string BasicLineText(const BasicLine& line) {
  return std::to_string(line.number) + " " + line.text;
}

BasicDialect ChooseBasicDialect(std::span<const uint8_t> bytes, uint16_t load_address,
                                BasicDialect preferred) {
  std::optional<BasicDialect> first_clean;
  for (BasicDialect d : kBasicDialects) {
    // The charset is arbitrary here, as it has no influence on the count of unknown tokens.
    const BasicListing l = ListBasic(bytes, load_address, d, Charset::kAscii);
    if (l.unknown_tokens != 0) continue;
    if (d == preferred) return d;
    if (!first_clean) first_clean = d;
  }
  return first_clean.value_or(preferred);
}

}  // namespace sektorix
