/*
 * Picks the first view of a file and the parameters that the views share. Both choosers fill a
 * ViewChoice, and its Shown and Cut later apply skip, length and kViewLimit to the same data.
 * ChooseCpmView recognises a Headersave header and then hands the bytes behind it to
 * ChooseDvhdView, so both kinds of file follow one set of rules. Length must be set before Shown
 * is called, as the BASIC dialect is chosen from the shown bytes.
 */
#include "core/viewer/view_choice.h"

#include <algorithm>

#include "core/viewer/picture.h"

namespace sektorix {
namespace {

constexpr uint16_t kCpmProgramAddress = 0x0100;
constexpr uint16_t kPictureAddress = 0x8000;
// A Headersave header: 32 bytes, load address at 0-1, type letter at 12,
// D3 D3 D3 at 13-15.
constexpr size_t kHeaderBytes = 32;

FileView ViewOfTypeLetter(uint8_t letter) {
  switch (letter) {
    case 'P':
      return FileView::kZ80;
    case 'T':
      return FileView::kText;
    case 'B':
      return FileView::kBasic;
    case 'H':
      return FileView::kPicture;
    default:
      return FileView::kHex;
  }
}

// Masking bit 7 comes before the case folding, so an attribute bit can't hide a lower-case letter.
// The `type` argument must be three upper-case characters, because only the name's side is folded.
bool CpmTypeIs(const std::array<uint8_t, 11>& name11, const char* type) {
  for (int i = 0; i < 3; ++i) {
    uint8_t b = name11[8 + i] & 0x7F;
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    if (b != static_cast<uint8_t>(type[i])) return false;
  }
  return true;
}

// Keeps the start inside the data, so that the subtraction data.size() - from can't wrap around
// and subspan gets a valid offset.
size_t ShownFrom(size_t skip, std::span<const uint8_t> data) {
  return std::min(skip, data.size());
}

}  // namespace

std::span<const uint8_t> ViewChoice::Shown(std::span<const uint8_t> data) const {
  const size_t from = ShownFrom(skip, data);
  return data.subspan(from, std::min({length, data.size() - from, kViewLimit}));
}

bool ViewChoice::Cut(std::span<const uint8_t> data) const {
  const size_t from = ShownFrom(skip, data);
  return std::min(length, data.size() - from) > kViewLimit;
}

ViewChoice ChooseDvhdView(uint8_t type_letter, uint16_t load_address,
                          uint16_t end_address, std::span<const uint8_t> data,
                          const ViewDefaults& machine) {
  ViewChoice c;
  c.first = ViewOfTypeLetter(type_letter);
  c.code_address = load_address;
  c.basic_address = load_address;
  c.charset = machine.charset;
  c.length = data.size();
  if (end_address >= load_address) {
    // Both addresses are inclusive: 60F7h to 61F6h is 256 bytes. Widening to size_t lets 0000h to
    // FFFFh give 65536 instead of wrapping to 0.
    c.length = std::min<size_t>(data.size(), size_t{end_address} - load_address + 1);
  }
  const std::span<const uint8_t> shown = c.Shown(data);
  c.basic = ChooseBasicDialect(shown, c.basic_address, machine.basic);
  // The size test takes the whole data, not the shown length, and it overrides the type letter.
  if (load_address == kPictureAddress && data.size() == kPixBytes) {
    c.first = FileView::kPicture;
  } else if (c.first != FileView::kPicture && load_address == kBasicLoadAddress &&
             ListBasic(shown, c.basic_address, c.basic, c.charset).valid()) {
    c.first = FileView::kBasic;
  }
  return c;
}

ViewChoice ChooseCpmView(const std::array<uint8_t, 11>& name11,
                         std::span<const uint8_t> data, const ViewDefaults& machine) {
  ViewChoice c;
  c.length = data.size();
  c.stop_at_eof_mark = true;
  c.charset = Charset::kAscii;
  c.basic_address = kBasicLoadAddress;
  if (CpmTypeIs(name11, "COM")) {
    c.first = FileView::kZ80;
    c.code_address = kCpmProgramAddress;
  } else if (CpmTypeIs(name11, "Z80") && data.size() > kHeaderBytes && data[13] == 0xD3 &&
             data[14] == 0xD3 && data[15] == 0xD3) {
    // The header's addresses give the data's exact length; what follows in
    // the last record is filler.
    const ViewChoice inner =
        ChooseDvhdView(data[12], static_cast<uint16_t>(data[0] | (data[1] << 8)),
                       static_cast<uint16_t>(data[2] | (data[3] << 8)),
                       data.subspan(kHeaderBytes), machine);
    // Replaces everything set above, including the PC character set and the BASIC address. The
    // inner choice was made on data without the header, so its skip is 0 and its length already
    // counts from behind the header.
    c = inner;
    c.skip = kHeaderBytes;
    // The lengths are equal when the end address cut nothing off, and then the 0x1A mark still
    // ends the text. With 256 bytes behind the header and an address range of 200, the length
    // decides instead.
    c.stop_at_eof_mark = inner.length == data.size() - kHeaderBytes;
    return c;
  } else if (CpmTypeIs(name11, "PIX") && data.size() == kPixBytes) {
    c.first = FileView::kPicture;
  } else {
    for (const char* type : {"TXT", "DOC", "ASM", "MAC", "BAS"}) {
      if (CpmTypeIs(name11, type)) c.first = FileView::kText;
    }
  }
  c.basic = ChooseBasicDialect(c.Shown(data), c.basic_address, machine.basic);
  return c;
}

}  // namespace sektorix
