// Which view the file viewer offers first for a file, and where the Z80-Code
// and Text views take their bytes from. Every view stays available for every
// file; this only picks the first one and its parameters.
//
// Usage:
//   ViewChoice c = ChooseDvhdView(entry.type, entry.load_address,
//                                 entry.end_address, data.size());
//   ViewChoice c = ChooseCpmView(group.name, file.bytes);
//   std::span<const uint8_t> shown = c.Shown(data);   // for Z80-Code and Text
//   Z80ListLines(shown, c.code_address);
//   TextViewLines(shown, {.stop_at_eof_mark = c.stop_at_eof_mark});
//
// Rules:
//   DVHD: type P (program) -> Z80-Code, type T (text) -> Text, others -> hex.
//     Z80-Code starts at the entry's load address. Z80-Code and Text show
//     end - load + 1 bytes when the end address lies behind the load address
//     and that many bytes are there (the rest of the last block is filler).
//   CP/M: type COM -> Z80-Code at 0100h; type Z80 holding a Headersave header
//     (bytes 13-15 D3 D3 D3, more than 32 bytes) -> the views skip the 32
//     header bytes and take the header's type letter, load and end address
//     as DVHD takes the entry's (P Z80-Code, T Text, else hex); TXT, DOC,
//     ASM, MAC, BAS -> Text; others -> hex. Z80-Code of other CP/M files
//     starts at 0000. A 0x1A ends the text of a CP/M file, except where a
//     Headersave end address gives the length. The type is compared ignoring
//     letter case and bit 7 (CP/M's attribute bits).
#ifndef SEKTORIX_CORE_VIEWER_VIEW_CHOICE_H_
#define SEKTORIX_CORE_VIEWER_VIEW_CHOICE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace sektorix {

enum class FileView { kHex, kZ80, kText };

struct ViewChoice {
  FileView first = FileView::kHex;
  uint16_t code_address = 0;  // Z80 address of the first shown byte
  size_t skip = 0;            // bytes before the shown ones (a Headersave header)
  size_t length = 0;          // shown bytes (from `skip` on)
  bool stop_at_eof_mark = false;
  // The bytes the Z80-Code and Text views show; clamped to `data`.
  std::span<const uint8_t> Shown(std::span<const uint8_t> data) const;
};

// `data_size`: the bytes read for the file (blocks x 512).
ViewChoice ChooseDvhdView(uint8_t type_letter, uint16_t load_address,
                          uint16_t end_address, size_t data_size);
// `name11`: the entry's 8 name and 3 type bytes; `data`: the file's bytes
// (records x 128).
ViewChoice ChooseCpmView(const std::array<uint8_t, 11>& name11,
                         std::span<const uint8_t> data);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_VIEW_CHOICE_H_
