// The list-line parsers on arbitrary text, and the round trips from an entry
// to its line and back: a DVHD entry of 32 fuzz bytes through
// FormatListingLine and ParseListingLine, a CP/M file group through
// CpmListLine and ParseCpmListLine.
//
// Input: the whole input is parsed as a line (DVHD and CP/M); its first 32
// bytes are the DVHD entry, the bytes behind them make the CP/M group.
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

void ParseArbitraryLine(std::string_view line) {
  for (const LogicalGeometry& g : kGeometries) {
    const FileInfo info = ParseListingLine(line, g);
    FUZZ_CHECK(info.name.size() <= 16);
    FUZZ_CHECK(info.load_text.size() <= 4 && info.end_text.size() <= 4);
    FUZZ_CHECK(info.start_text.size() <= 4 && info.crc_text.size() <= 4);
  }
  (void)IsFileLine(line);
  (void)IsMarkedLine(line);
  const EntryKey key = EntryKeyOfLine(line);
  FUZZ_CHECK(key.name.size() <= 16 && key.location.size() <= 10);

  if (const auto cpm = ParseCpmListLine(line)) {
    FUZZ_CHECK(cpm->key.size() == 12);
    FUZZ_CHECK(cpm->display_name.size() <= 12);
    FUZZ_CHECK(cpm->display_name.find(' ') == std::string::npos);
    const std::string pc = CpmPcFileName(cpm->display_name);
    CheckPcFileName(pc);
  } else {
    FUZZ_CHECK(line.size() < 18 || line[3] != ' ');
  }
  CheckPcFileName(CpmPcFileName(line));
}

void DvhdRoundTrip(const uint8_t* bytes, int number) {
  const DvhdEntry entry = DvhdEntry::Parse(bytes);
  const std::string line = FormatListingLine(entry, number);
  FUZZ_CHECK(line.size() == kListingLineLength);
  FUZZ_CHECK(IsFileLine(line));
  FUZZ_CHECK(IsMarkedLine(line) == (entry.status == kStatusMarked));
  for (const LogicalGeometry& g : kGeometries) {
    const FileInfo info = ParseListingLine(line, g);
    FUZZ_CHECK(info.load == entry.load_address);
    FUZZ_CHECK(info.end == entry.end_address);
    FUZZ_CHECK(info.start == entry.start_address);
    FUZZ_CHECK(info.crc == entry.crc);
    FUZZ_CHECK(info.blocks == entry.blocks);
    FUZZ_CHECK(info.track == entry.track);
    FUZZ_CHECK(info.sector == entry.sector);
    FUZZ_CHECK(info.track_high == entry.track_high);
    FUZZ_CHECK(info.head == entry.head);
    FUZZ_CHECK(info.type_letter == TypeListText(entry.type)[1]);
    FUZZ_CHECK(info.first_data_sector ==
               ChsToSector(g, entry.track, 0, entry.head, entry.sector));
    // The fields of the entry are what its line gives, the name included.
    const FileInfo direct = FileInfoOf(entry, g);
    FUZZ_CHECK(direct.name == info.name && direct.load_text == info.load_text);
    FUZZ_CHECK(direct.end_text == info.end_text && direct.start_text == info.start_text);
    FUZZ_CHECK(direct.crc_text == info.crc_text &&
               direct.type_letter == info.type_letter);
    FUZZ_CHECK(direct.first_data_sector == info.first_data_sector);
  }
  FUZZ_CHECK(EntryMatches(entry, EntryKeyOfLine(line)));
  const EntryKey key = EntryKeyOf(entry);
  FUZZ_CHECK(key.name == EntryKeyOfLine(line).name);
  FUZZ_CHECK(key.location == EntryKeyOfLine(line).location);
}

void CpmRoundTrip(InputReader& in) {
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
  const auto info = ParseCpmListLine(line);
  FUZZ_CHECK(info.has_value());
  if (zero_in_name) return;  // a 0 byte ends a piece early and moves the columns
  FUZZ_CHECK(info->key == group.Key());
  FUZZ_CHECK(info->marked == group.marked());
  FUZZ_CHECK(info->records == group.records);
  FUZZ_CHECK(info->first_block == group.first_block);
  FUZZ_CHECK(info->number == static_cast<uint32_t>(number));
}

}  // namespace
}  // namespace sektorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix::fuzz;
  ParseArbitraryLine(std::string_view(reinterpret_cast<const char*>(data), size));
  if (size >= 32) {
    DvhdRoundTrip(data, size > 32 ? data[32] % 999 + 1 : 1);
    InputReader in(data + 32, size - 32);
    CpmRoundTrip(in);
  }
  return 0;
}
