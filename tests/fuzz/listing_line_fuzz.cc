// The list lines of arbitrary entries: a DVHD entry of 32 fuzz bytes through
// FormatListingLine shows what FileInfoOf and EntryKeyOf give, a CP/M file
// group through CpmListLine shows its key and mark; the PC names made of
// arbitrary text stay one file name.
//
// Input: the whole input is taken as a name; its first 32 bytes are the DVHD
// entry, the bytes behind them make the CP/M group.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_texts.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_file.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/listing.h"
#include "tests/fuzz/fuzz_support.h"

namespace sektorix::fuzz {
namespace {

constexpr LogicalGeometry kGeometries[] = {
    {500, 16, 32}, {1015, 16, 63}, {0, 0, 0}, {0xFFFF, 0xFF, 0xFF}};

// A name made for a PC file stays one file name inside its folder.
void CheckPcFileName(std::string_view name) {
  FUZZ_CHECK(!name.empty());
  FUZZ_CHECK(name != "." && name != "..");
  for (char c : name) {
    FUZZ_CHECK(c != '/' && c != '\\');
    FUZZ_CHECK(static_cast<uint8_t>(c) >= 0x20);
  }
}

// A name from arbitrary text becomes a PC file name that stays one name.
void CheckArbitraryName(std::string_view text) { CheckPcFileName(CpmPcFileName(text)); }

void DvhdLine(const uint8_t* bytes, int number) {
  const DvhdEntry entry = DvhdEntry::Parse(bytes);
  const std::string line = FormatListingLine(entry, number);
  FUZZ_CHECK(line.size() == kListingLineLength);
  FUZZ_CHECK(line[3] == ' ');
  FUZZ_CHECK((line[4] == '*') == (entry.status == kStatusMarked));
  for (const LogicalGeometry& g : kGeometries) {
    // The line shows the entry's fields as FileInfoOf gives them.
    const FileInfo info = FileInfoOf(entry, g);
    FUZZ_CHECK(line.substr(6, 16) == info.name);
    FUZZ_CHECK(line.substr(23, 4) == info.load_text);
    FUZZ_CHECK(line.substr(28, 4) == info.end_text);
    FUZZ_CHECK(line.substr(33, 4) == info.start_text);
    FUZZ_CHECK(line.substr(39, 4) == info.crc_text);
    FUZZ_CHECK(line[45] == info.type_letter);
    FUZZ_CHECK(info.type_letter == TypeListText(entry.type)[1]);
    FUZZ_CHECK(info.first_data_sector ==
               ChsToSector(g, entry.track, 0, entry.head, entry.sector));
  }
  const EntryKey key = EntryKeyOf(entry);
  FUZZ_CHECK(EntryMatches(entry, key));
  FUZZ_CHECK(key.name == line.substr(6, 16));
  FUZZ_CHECK(key.location == line.substr(line.size() - 10));
}

void CpmLine(InputReader& in) {
  CpmFileGroup group;
  group.user = in.Byte();
  bool zero_in_name = false;
  for (uint8_t& b : group.name) {
    b = in.Byte();
    zero_in_name |= b == 0;
  }
  group.records = in.Word() % 1000u;
  group.first_block = in.Word() % 10000u;
  const int number = in.Byte() % 999 + 1;
  const std::string line = CpmListLine(number, group);
  FUZZ_CHECK(line.size() >= 18 && line[3] == ' ');
  CheckPcFileName(CpmPcFileName(CpmDisplayName(group.Key())));
  if (zero_in_name) return;  // a 0 byte ends a piece early and moves the columns
  FUZZ_CHECK(line.substr(6, 12) == group.Key());
  FUZZ_CHECK((line[4] != ' ') == group.marked());
}

}  // namespace
}  // namespace sektorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix::fuzz;
  CheckArbitraryName(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size >= 32) {
    DvhdLine(data, size > 32 ? data[32] % 999 + 1 : 1);
    InputReader in(data + 32, size - 32);
    CpmLine(in);
  }
  return 0;
}
