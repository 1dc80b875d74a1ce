// Which view the file viewer offers first for a file, with which interpreter
// and character set, and where the Z80-Code, Text, BASIC and picture views
// take their bytes from. Every view stays available for every file; this
// only picks the first one and its parameters.
//
// Usage:
//   ViewDefaults machine{Charset::kLlc2, BasicDialect::kScch};  // the machine's
//   ViewChoice c = ChooseDvhdView(entry.type, entry.load_address,
//                                 entry.end_address, data, machine);
//   ViewChoice c = ChooseCpmView(group.name, file.bytes, machine);
//   std::span<const uint8_t> shown = c.Shown(data);   // at most kViewLimit bytes
//   if (c.Cut(data)) ... the view says it is cut
//   Z80ListLines(shown, c.code_address);
//   ListBasic(shown, c.basic_address, c.basic, c.charset);
//
// Rules:
//   DVHD: type H, and 32 blocks at 8000h (the files the extract dialog
//     proposes as PIX) -> picture; type B, and a file at 60F7h whose line
//     chain lists as a program -> BASIC; type P (program) -> Z80-Code, type T
//     (text) -> Text; others -> hex. The machine's character set. The views
//     show end - load + 1 bytes when the end address lies behind the load
//     address and that many bytes are there (the rest of the last block is
//     filler). Z80-Code and BASIC start at the entry's load address.
//   CP/M: type COM -> Z80-Code at 0100h; type Z80 holding a Headersave header
//     (bytes 13-15 D3 D3 D3, more than 32 bytes) -> the views skip the 32
//     header bytes and take the header's type letter, load and end address
//     as DVHD takes the entry's, in the machine's character set; type PIX of
//     16384 bytes -> picture; TXT, DOC, ASM, MAC, BAS -> Text; others -> hex.
//     The PC's character set (ASCII). Z80-Code of other CP/M files starts at
//     0000, their BASIC at 60F7h, where the interpreters keep a program. A
//     0x1A ends the text of a CP/M file, except where a Headersave end
//     address gives the length. The type is compared ignoring letter case
//     and bit 7 (CP/M's attribute bits).
//   The interpreter: ChooseBasicDialect over the shown bytes, the machine's
//   preferred.
//   Each view shows at most kViewLimit bytes (64 KB, the hex view's 4096
//   lines); a longer file's views are cut and say so.
#ifndef SEKTORIX_CORE_VIEWER_VIEW_CHOICE_H_
#define SEKTORIX_CORE_VIEWER_VIEW_CHOICE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/viewer/basic.h"
#include "core/viewer/charset.h"

namespace sektorix {

enum class FileView { kHex, kZ80, kText, kBasic, kPicture };

inline constexpr size_t kViewLimit = 65536;

// What the machine chosen in "Rechnertyp" brings: its character set and its
// interpreter.
struct ViewDefaults {
  Charset charset = Charset::kLlc2;
  BasicDialect basic = BasicDialect::kScch;
};

struct ViewChoice {
  FileView first = FileView::kHex;
  uint16_t code_address = 0;   // Z80 address of the first shown byte
  uint16_t basic_address = 0;  // the load address of a BASIC program
  size_t skip = 0;             // bytes before the shown ones (a Headersave header)
  size_t length = 0;           // shown bytes (from `skip` on)
  bool stop_at_eof_mark = false;
  Charset charset = Charset::kLlc2;
  BasicDialect basic = BasicDialect::kScch;
  // The bytes the Z80-Code, Text, BASIC and picture views show: clamped to
  // `data` and to kViewLimit.
  std::span<const uint8_t> Shown(std::span<const uint8_t> data) const;
  // Whether Shown left bytes out for the limit.
  bool Cut(std::span<const uint8_t> data) const;
};

// `data`: the bytes read for the file (blocks x 512).
ViewChoice ChooseDvhdView(uint8_t type_letter, uint16_t load_address,
                          uint16_t end_address, std::span<const uint8_t> data,
                          const ViewDefaults& machine = {});
// `name11`: the entry's 8 name and 3 type bytes; `data`: the file's bytes
// (records x 128).
ViewChoice ChooseCpmView(const std::array<uint8_t, 11>& name11,
                         std::span<const uint8_t> data, const ViewDefaults& machine = {});

}  // namespace sektorix

#endif  // SEKTORIX_CORE_VIEWER_VIEW_CHOICE_H_
