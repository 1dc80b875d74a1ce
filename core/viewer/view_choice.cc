/*
 * Picks the first view for a file and the byte range and start address that go with it. A CP/M
 * file with a 32-byte header is judged by the same rule as a DVHD entry, fed from the header's
 * fields; the result is then moved behind the header.
 */
#include "core/viewer/view_choice.h"

#include <algorithm>

namespace sektorix {
namespace {

constexpr uint16_t kCpmProgramAddress = 0x0100;
// A Headersave header: 32 bytes, load address at 0-1, type letter at 12,
// D3 D3 D3 at 13-15.
constexpr size_t kHeaderBytes = 32;

FileView ViewOfTypeLetter(uint8_t letter) {
  if (letter == 'P') return FileView::kZ80;
  if (letter == 'T') return FileView::kText;
  return FileView::kHex;
}

bool CpmTypeIs(const std::array<uint8_t, 11>& name11, const char* type) {
  for (int i = 0; i < 3; ++i) {
    // Bit 7 is dropped before the case folding, so 0xC3 compares as 'C'.
    uint8_t b = name11[8 + i] & 0x7F;
    if (b >= 'a' && b <= 'z') b = static_cast<uint8_t>(b - 'a' + 'A');
    if (b != static_cast<uint8_t>(type[i])) return false;
  }
  return true;
}

}  // namespace

std::span<const uint8_t> ViewChoice::Shown(std::span<const uint8_t> data) const {
  // A skip past the end gives an empty span instead of an invalid one.
  const size_t from = std::min(skip, data.size());
  return data.subspan(from, std::min(length, data.size() - from));
}

ViewChoice ChooseDvhdView(uint8_t type_letter, uint16_t load_address,
                          uint16_t end_address, size_t data_size) {
  ViewChoice c;
  c.first = ViewOfTypeLetter(type_letter);
  c.code_address = load_address;
  c.length = data_size;
  // The end address is inclusive: 8000h to 80FFh is 256 bytes. An end below the load address is
  // ignored and all the data counts.
  if (end_address >= load_address) {
    c.length = std::min<size_t>(data_size, size_t{end_address} - load_address + 1);
  }
  return c;
}

ViewChoice ChooseCpmView(const std::array<uint8_t, 11>& name11,
                         std::span<const uint8_t> data) {
  ViewChoice c;
  c.length = data.size();
  c.stop_at_eof_mark = true;
  if (CpmTypeIs(name11, "COM")) {
    c.first = FileView::kZ80;
    c.code_address = kCpmProgramAddress;
  } else if (CpmTypeIs(name11, "Z80") && data.size() > kHeaderBytes && data[13] == 0xD3 &&
             data[14] == 0xD3 && data[15] == 0xD3) {
    // The header's addresses give the data's exact length; what follows in
    // the last record is filler.
    const ViewChoice inner = ChooseDvhdView(
        data[12], static_cast<uint16_t>(data[0] | (data[1] << 8)),
        static_cast<uint16_t>(data[2] | (data[3] << 8)), data.size() - kHeaderBytes);
    c.first = inner.first;
    c.code_address = inner.code_address;
    c.skip = kHeaderBytes;
    c.length = inner.length;
    // If the addresses shorten the data, they alone end the text: of 128 bytes, 1000h to 1063h
    // keeps 100 and 0x1A no longer counts.
    c.stop_at_eof_mark = inner.length == data.size() - kHeaderBytes;
  } else {
    for (const char* type : {"TXT", "DOC", "ASM", "MAC", "BAS"}) {
      if (CpmTypeIs(name11, type)) c.first = FileView::kText;
    }
  }
  return c;
}

}  // namespace sektorix
