/*
 * Sorts a chosen PC file by the end of its name, proposes the entry fields for it, reads its bytes
 * with their CRC and builds the PC name of an extracted file. The functions keep no shared state:
 * each returns a filled struct or text, and a caller must look at `complete`, `size_ok` or `error`
 * before it uses the other fields. The proposals work from the name (and for PIX the size) without
 * opening the file, so ReadPlainFile is a separate step.
 */
#include "core/formats/bin_pix.h"

#include <algorithm>

#include "core/dvhd/entry.h"
#include "core/util/crc.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

// The guard matters because substr throws when `pos` lies beyond the end. A name that ends in '_'
// makes `pos` equal to the size and gives an empty text.
std::string Cut(std::string_view text, size_t pos, size_t n) {
  if (pos >= text.size()) return {};
  return std::string(text.substr(pos, n));
}

}  // namespace

// No dot is required: "XBIN" counts as a BIN file just as "X.BIN" does.
AddFileKind KindOfAddFile(std::string_view file_name) {
  if (file_name.size() < 3) return AddFileKind::kOther;
  const std::string last = ToUpperAscii(file_name.substr(file_name.size() - 3));
  if (last == "Z80") return AddFileKind::kHeadersave;
  if (last == "HEX") return AddFileKind::kHex;
  if (last == "BIN") return AddFileKind::kBin;
  if (last == "PIX") return AddFileKind::kPix;
  if (last == "PNG" || last == "BMP" || last == "GIF") return AddFileKind::kPicture;
  return AddFileKind::kOther;
}

// "GAME_0300_1FFF_0300.BIN" has its '_' at 4, 9 and 14, so the texts start at 5, 10 and 15. The
// four characters are cut without regard to the next '_' or to hex digits: "A_1_2_3.BIN" gives the
// load text "1_2_". An early return keeps what was found up to there.
AddProposal ProposeFromBinName(std::string_view file_name) {
  AddProposal p;
  const size_t first = file_name.find('_');
  if (first == std::string_view::npos) return p;
  p.name = std::string(file_name.substr(0, first));
  p.load_text = Cut(file_name, first + 1, 4);
  const size_t second = file_name.find('_', first + 1);
  if (second == std::string_view::npos) return p;
  p.end_text = Cut(file_name, second + 1, 4);
  const size_t third = file_name.find('_', second + 1);
  if (third == std::string_view::npos) return p;
  p.start_text = Cut(file_name, third + 1, 4);
  p.complete = true;
  return p;
}

PixProposal ProposeForPix(std::string_view file_name, uint64_t file_size) {
  PixProposal x;
  if (file_size != kPixSize) return x;
  x.size_ok = true;
  // Four characters are dropped whatever they are; a shorter name leaves the base empty.
  const std::string_view base =
      file_name.substr(0, file_name.size() >= 4 ? file_name.size() - 4 : 0);
  x.proposal.name = ToUpperAscii(base.substr(0, std::min(base.size(), kDvhdNameLength)));
  x.proposal.load_text = "8000";
  // 8000 + 16384 - 1 = BFFF, which is why the size must match exactly.
  x.proposal.end_text = "BFFF";
  x.proposal.start_text = "0000";
  x.proposal.type_index = kHiresTypeIndex;
  x.proposal.complete = true;
  return x;
}

PlainFile ReadPlainFile(const std::string& path) {
  PlainFile f;
  PcFileRead file = ReadPcFile(path, kPcFileLimit);
  if (file.error != ReadError::kOk) {
    f.error = file.error;
    f.os_error = file.os_error;
    return f;
  }
  // ReadPcFile accepts an empty file, so it is refused here, before the CRC.
  if (file.data.empty()) {
    f.error = ReadError::kEmpty;
    return f;
  }
  f.data = std::move(file.data);
  f.crc = Crc16(f.data.data(), f.data.size());
  f.crc_text = FormatHex(f.crc, 4);
  return f;
}

std::string TypedExportFileName(ExportFormat format, std::string_view utf8_name,
                                const FileInfo& info) {
  // The suffix is built from an empty name, which SafePcFileName leaves empty, and converted to
  // UTF-8 by itself. The typed name thus never passes through Windows-1252 unless it is not valid
  // UTF-8.
  return SafeTypedPcFileName(utf8_name) + Cp1252ToUtf8(ExportFileName(format, "", info));
}

// Letter case counts: "z80" is found, "Z80" is not. PNG has no text here and must be chosen by its
// enum value.
std::optional<ExportFormat> ExportFormatOfText(std::string_view text) {
  const std::string_view key = text.substr(0, std::min<size_t>(text.size(), 3));
  if (key == "BIN") return ExportFormat::kBin;
  if (key == "HEX") return ExportFormat::kHex;
  if (key == "z80") return ExportFormat::kZ80;
  if (key == "PIX") return ExportFormat::kPix;
  return std::nullopt;
}

std::string ExportFileName(ExportFormat format, std::string_view name,
                           const FileInfo& info) {
  std::string file = SafePcFileName(name);
  switch (format) {
    case ExportFormat::kBin:
      // The address texts are cleaned like the name, so that a '/' or ':' among their characters
      // cannot become part of the path.
      for (const std::string* text :
           {&info.load_text, &info.end_text, &info.start_text}) {
        file.append("_").append(SafePcFileName(*text));
      }
      file.append(".BIN");
      break;
    case ExportFormat::kHex:
      file += ".HEX";
      break;
    case ExportFormat::kZ80:
      file += ".z80";
      break;
    case ExportFormat::kPix:
      file += ".PIX";
      break;
    case ExportFormat::kPng:
      file += ".png";
      break;
  }
  return file;
}

}  // namespace sektorix
