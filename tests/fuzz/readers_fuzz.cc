// The PC file readers of the add dialog on arbitrary file contents and names:
// the Headersave reader (and a write/read round trip of what it read), the
// plain reader, the BIN-name and PIX proposals, and the names of extracted
// files.
//
// Input: byte 0 is the length of the file name (modulo 64), then the name,
// then the file contents.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/dvhd/entry.h"
#include "core/dvhd/listing.h"
#include "core/formats/bin_pix.h"
#include "core/formats/headersave.h"
#include "core/formats/intel_hex.h"
#include "core/formats/pc_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace sektorix::fuzz {
namespace {

constexpr std::string_view kFolder = "/tmp/ziel";

// A made-up file name joined to a folder stays one name inside that folder.
void CheckInFolder(const std::string& file) {
  FUZZ_CHECK(file != "." && file != "..");
  for (char c : file) {
    FUZZ_CHECK(c != '/' && c != '\\');
    FUZZ_CHECK(static_cast<uint8_t>(c) >= 0x20);
  }
  const std::string path = JoinPcPath(kFolder, file);
  FUZZ_CHECK(path.size() == kFolder.size() + 1 + file.size());
  FUZZ_CHECK(path.compare(0, kFolder.size() + 1, std::string(kFolder) + "/") == 0);
}

void CheckProposal(const AddProposal& p) {
  FUZZ_CHECK(p.load_text.size() <= 4 && p.end_text.size() <= 4 &&
             p.start_text.size() <= 4);
  FUZZ_CHECK(p.type_index >= 0 && p.type_index < kTypeCount);
}

void CheckNames(const std::string& name, const std::vector<uint8_t>& contents) {
  (void)KindOfAddFile(name);
  const AddProposal bin = ProposeFromBinName(name);
  CheckProposal(bin);
  const PixProposal pix = ProposeForPix(name, kPixSize);
  FUZZ_CHECK(pix.size_ok);
  FUZZ_CHECK(pix.proposal.name.size() <= 16);
  CheckProposal(pix.proposal);
  FUZZ_CHECK(!ProposeForPix(name, kPixSize + 1).size_ok);

  const std::string safe = SafePcFileName(name);
  if (!safe.empty()) CheckInFolder(safe);
  // The extract dialog takes the address texts from the entry.
  uint8_t entry[kDvhdEntrySize] = {};
  std::copy_n(contents.begin(), std::min(contents.size(), sizeof entry), entry);
  const FileInfo info = FileInfoOf(DvhdEntry::Parse(entry), {500, 16, 32});
  for (int f = 0; f < 4; ++f) {
    const std::string file = ExportFileName(static_cast<ExportFormat>(f), name, info);
    CheckInFolder(file);
  }
}

void CheckHeadersave(ScratchFile& file, const std::vector<uint8_t>& contents) {
  const HeadersaveFile h = ReadHeadersave(file.path());
  if (contents.size() > kPcFileLimit) {
    FUZZ_CHECK(h.error == ReadError::kTooLong);
    return;
  }
  if (contents.size() < 16) FUZZ_CHECK(h.error == ReadError::kNotHeadersave);
  if (h.error != ReadError::kOk) return;
  FUZZ_CHECK(h.data.size() == contents.size() - kHeadersaveHeaderSize);
  FUZZ_CHECK(h.load_text.size() == 4 && h.end_text.size() == 4 &&
             h.start_text.size() == 4 && h.crc_text.size() == 4);
  FUZZ_CHECK(h.type_index >= 0 && h.type_index < kTypeCount);
  FUZZ_CHECK(h.name.size() <= kDvhdNameLength);
  const std::string hex = FormatIntelHex(h.load, h.data.data(), h.data.size());
  FUZZ_CHECK(hex.size() >= 13 &&
             hex.compare(hex.size() - 13, 13, ":00000001FF\r\n") == 0);

  // What was read, written as Headersave again, reads back the same.
  FileInfo info;
  info.load = h.load;
  info.end = h.end;
  info.start = h.start;
  info.name = h.name;
  info.type_letter = TypeLetterOfIndex(h.type_index);
  const std::vector<uint8_t> image =
      ComposeHeadersave(info, h.data.data(), h.data.size());
  if (h.end < h.load || size_t{h.end} - h.load + 1 > h.data.size()) {
    FUZZ_CHECK(image.empty());
    return;
  }
  FUZZ_CHECK(image.size() == kHeadersaveHeaderSize + (h.end - h.load + 1u));
  file.Write(image.data(), image.size());
  const HeadersaveFile again = ReadHeadersave(file.path());
  FUZZ_CHECK(again.error == ReadError::kOk);
  FUZZ_CHECK(again.load == h.load && again.end == h.end && again.start == h.start);
  FUZZ_CHECK(again.type_index == h.type_index);
  FUZZ_CHECK(again.name == h.name);
  FUZZ_CHECK(std::equal(again.data.begin(), again.data.end(), h.data.begin()));
}

}  // namespace
}  // namespace sektorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  using namespace sektorix::fuzz;
  static ScratchFile file(".z80");
  InputReader in(data, size);
  const size_t name_length = in.Byte() % 64u;
  const std::vector<uint8_t> name_bytes = in.Bytes(name_length);
  const std::string name(name_bytes.begin(), name_bytes.end());
  const std::vector<uint8_t> contents = in.Rest();

  CheckNames(name, contents);

  file.Write(contents.data(), contents.size());
  const PlainFile plain = ReadPlainFile(file.path());
  if (contents.empty()) {
    FUZZ_CHECK(plain.error == ReadError::kEmpty);
  } else if (contents.size() > kPcFileLimit) {
    FUZZ_CHECK(plain.error == ReadError::kTooLong);
  } else {
    FUZZ_CHECK(plain.error == ReadError::kOk && plain.data == contents);
  }
  const auto pc_size = PcFileSize(file.path());
  FUZZ_CHECK(pc_size && *pc_size == contents.size());
  const PixProposal pix = ProposeForPix(name, *pc_size);
  FUZZ_CHECK(pix.size_ok == (contents.size() == kPixSize));

  CheckHeadersave(file, contents);
  return 0;
}
