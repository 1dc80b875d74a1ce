// The viewer's Z80-Code and Text views and the view choice on arbitrary file
// bytes: every byte is covered by whole instructions that depend on their own
// bytes only, list lines keep their columns, text lines are printable UTF-8
// no wider than the wrap width plus its mark, and the shown bytes stay
// inside the file.
//
// Input: byte 0 bit 0 = the CP/M end mark rule, bits 1-7 = the text width;
// byte 1 the tab width; bytes 2-3 the start address; byte 4 a DVHD type
// letter; bytes 5-15 a CP/M name and type; the rest is the file.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/viewer/text_view.h"
#include "core/viewer/view_choice.h"
#include "core/viewer/z80_disasm.h"
#include "tests/fuzz/fuzz_support.h"

namespace sektorix::fuzz {
namespace {

void CheckZ80(std::span<const uint8_t> data, uint16_t start) {
  const std::vector<Z80Instruction> all = DecodeZ80All(data, start);
  size_t offset = 0;
  for (const Z80Instruction& in : all) {
    FUZZ_CHECK(in.offset == offset);
    FUZZ_CHECK(in.length >= 1 && in.length <= kZ80MaxInstructionLength);
    FUZZ_CHECK(in.address == static_cast<uint16_t>(start + offset));
    FUZZ_CHECK(!in.operation.empty());
    // Decoded from its own bytes alone (cut where the file ends) it is the same.
    const size_t window = std::min(kZ80MaxInstructionLength, data.size() - offset);
    const Z80Instruction alone = DecodeZ80(data.subspan(offset, window), 0, in.address);
    FUZZ_CHECK(alone.length == in.length && alone.Text() == in.Text());
    const std::string line = Z80ListLine(data, in);
    FUZZ_CHECK(line.size() > kZ80TextColumn && line.size() <= kZ80TextColumn + 24);
    FUZZ_CHECK(line[kZ80TextColumn - 1] == ' ' && line[kZ80TextColumn] != ' ');
    CheckPrintableUtf8(line);
    offset += in.length;
  }
  FUZZ_CHECK(offset == data.size());
}

void CheckText(std::span<const uint8_t> data, const TextViewOptions& options) {
  const std::string mark = kTextWrapMark;
  for (const std::string& line : TextViewLines(data, options)) {
    const size_t characters = CheckPrintableUtf8(line);
    if (options.width == 0) continue;
    const bool wrapped =
        line.size() >= mark.size() &&
        line.compare(line.size() - mark.size(), mark.size(), mark) == 0 &&
        characters == options.width + 1;
    FUZZ_CHECK(characters <= options.width || wrapped);
  }
}

void CheckShown(const ViewChoice& choice, std::span<const uint8_t> data) {
  const std::span<const uint8_t> shown = choice.Shown(data);
  FUZZ_CHECK(shown.empty() || (shown.data() >= data.data() &&
                               shown.data() + shown.size() <= data.data() + data.size()));
}

}  // namespace
}  // namespace sektorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  using namespace sektorix::fuzz;
  InputReader in(data, size);
  const uint8_t flags = in.Byte();
  TextViewOptions options;
  options.stop_at_eof_mark = (flags & 1) != 0;
  options.width = flags >> 1;
  options.tab_width = in.Byte();
  const uint16_t start = in.Word();
  const uint8_t type_letter = in.Byte();
  std::array<uint8_t, 11> name11{};
  for (uint8_t& b : name11) b = in.Byte();
  const std::vector<uint8_t> file = in.Rest();

  CheckZ80(file, start);
  CheckText(file, options);
  const ViewChoice dvhd =
      ChooseDvhdView(type_letter, start, static_cast<uint16_t>(~start), file);
  CheckShown(dvhd, file);
  const ViewChoice cpm = ChooseCpmView(name11, file);
  CheckShown(cpm, file);
  CheckZ80(cpm.Shown(file), cpm.code_address);
  return 0;
}
