// The BASIC lister, the character sets and the picture layout on arbitrary
// program bytes: the chain only moves forward and stays inside the bytes,
// every listed line is printable UTF-8 and lies where its address says, the
// listing depends on the bytes alone, the interpreter
// choice names a table, and a picture goes to PIX and back unchanged.
//
// Input: byte 0 the interpreter (of the six), byte 1 the character set (of
// the three), bytes 2-3 the load address; the rest is the file.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/viewer/basic.h"
#include "core/viewer/charset.h"
#include "core/viewer/picture.h"
#include "core/viewer/text_view.h"
#include "tests/fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  using namespace sektorix::fuzz;
  InputReader in(data, size);
  const BasicDialect dialect = kBasicDialects[in.Byte() % 6];
  const Charset charset = kCharsets[in.Byte() % 3];
  const uint16_t load = in.Word();
  const std::vector<uint8_t> file = in.Rest();

  const BasicListing listing = ListBasic(file, load, dialect, charset);
  const uint32_t end = uint32_t{load} + static_cast<uint32_t>(file.size());
  uint32_t previous = 0;
  for (size_t i = 0; i < listing.lines.size(); ++i) {
    const BasicLine& line = listing.lines[i];
    // In the bytes, after the line before, with room for its header.
    FUZZ_CHECK(line.address >= load && uint32_t{line.address} + 4 <= end);
    FUZZ_CHECK(i == 0 || line.address > previous + 5);
    previous = line.address;
    CheckPrintableUtf8(line.text);
    CheckPrintableUtf8(BasicLineText(line));
  }
  FUZZ_CHECK(listing.lines.size() <= file.size() / 6 + 1);
  FUZZ_CHECK(listing.unknown_tokens <= file.size());
  FUZZ_CHECK(uint32_t{listing.end_address} >= load || end > 0xFFFF);
  if (listing.valid()) FUZZ_CHECK(listing.end == BasicChainEnd::kEnd);
  // Listed again from a copy: nothing depends on where the bytes are kept.
  const std::vector<uint8_t> copy = file;
  const BasicListing again = ListBasic(copy, load, dialect, charset);
  FUZZ_CHECK(again.lines.size() == listing.lines.size() && again.end == listing.end &&
             again.unknown_tokens == listing.unknown_tokens);

  const BasicDialect chosen = ChooseBasicDialect(file, load, dialect);
  bool named = false;
  for (BasicDialect d : kBasicDialects) named = named || d == chosen;
  FUZZ_CHECK(named);
  if (chosen != dialect) {
    FUZZ_CHECK(ListBasic(file, load, chosen, charset).unknown_tokens == 0);
  }

  CheckPrintableUtf8(CharsetText(charset, file));
  if (file.size() >= kPixBytes) {
    const std::span<const uint8_t> pix(file.data(), kPixBytes);
    const std::vector<uint8_t> back = PixOfPicture(PictureOfPix(pix));
    FUZZ_CHECK(std::equal(back.begin(), back.end(), pix.begin()));
  }
  return 0;
}
