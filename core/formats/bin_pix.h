// BIN and PIX files and plain PC files: the add dialog's analysis (which
// reader a chosen file gets, the proposals from a BIN name, the PIX rules, the
// plain reader) and the names of extracted files.
//
// Usage (adding):
//   switch (KindOfAddFile(FileNameOfPath(path))) {
//     case AddFileKind::kBin: p = ProposeFromBinName(name); f = ReadPlainFile(path);
//       if (!p.complete) -> "Adressangaben unvollständig"
//     case AddFileKind::kPix: x = ProposeForPix(name, PcFileSize(path).value_or(0));
//       if (!x.size_ok) -> "Längenfehler"; else f = ReadPlainFile(path);
//     ...
//   }
// Usage (extracting):
//   std::string file = ExportFileName(ExportFormat::kBin, typed_name, info);
//   std::string path = JoinPcPath(folder, file);
#ifndef SEKTORIX_CORE_FORMATS_BIN_PIX_H_
#define SEKTORIX_CORE_FORMATS_BIN_PIX_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/dvhd/listing.h"
#include "core/formats/pc_file.h"

namespace sektorix {

inline constexpr uint64_t kPixSize = 16384;

// By the last three characters of the file name, in any letter case.
// kPicture: .png, .bmp, .gif (converted to PIX).
enum class AddFileKind { kHeadersave, kHex, kBin, kPix, kPicture, kOther };
AddFileKind KindOfAddFile(std::string_view file_name);

// What the add dialog's fields receive.
struct AddProposal {
  std::string name;
  std::string load_text;
  std::string end_text;
  std::string start_text;
  int type_index = 0;
  bool complete = false;  // BIN: all three addresses found
};

// name_LLLL_EEEE_SSSS.BIN: the text before the first '_' is the name, the up
// to 4 characters after each of the first three '_' are the load, end and
// start texts, taken as they are. Fewer than three '_' leave complete false
// and the texts not found empty.
AddProposal ProposeFromBinName(std::string_view file_name);

// A PIX file must have 16384 bytes. The name is the file name without its
// last four characters, cut to 16, a-z in capitals; 8000, BFFF, 0000, type
// index 4. `size_ok` false means "Längenfehler" and nothing is read.
struct PixProposal {
  bool size_ok = false;
  AddProposal proposal;
};
PixProposal ProposeForPix(std::string_view file_name, uint64_t file_size);

// Any file of 1 to 65536 bytes: its bytes and their CRC. Errors kCannotOpen,
// kTooLong, kReadError, kEmpty.
struct PlainFile {
  ReadError error = ReadError::kOk;
  int os_error = 0;  // errno of the cause, as in PcFileRead
  std::vector<uint8_t> data;
  uint16_t crc = 0;
  std::string crc_text;  // 4 upper-case hex digits
};
PlainFile ReadPlainFile(const std::string& path);

// The extract dialog's formats, index 0-3 (their texts: app/texts/dvhd_texts.h),
// and the picture as PNG (index 4), which the dialog does not list: the
// command line's --format png and the list's "Als PNG speichern...".
enum class ExportFormat { kBin = 0, kHex = 1, kZ80 = 2, kPix = 3, kPng = 4 };
inline constexpr int kExtractDialogFormats = 4;
inline constexpr int kExportFormats = 5;
// By the first three characters of a format text ("BIN", "HEX", "z80",
// "PIX"); nullopt for any other text ("Speicherformat unbekannt.").
std::optional<ExportFormat> ExportFormatOfText(std::string_view text);

// The PC file name of an extracted file: SafePcFileName(name) and
//   BIN: "_" load "_" end "_" start ".BIN" (texts as in the list line)
//   HEX: ".HEX", z80: ".z80", PIX: ".PIX", PNG: ".png".
// An empty name gives "_1000_1FFF_1000.BIN" or ".HEX" and so on.
std::string ExportFileName(ExportFormat format, std::string_view name,
                           const FileInfo& info);
// The same for a name as the user typed or took it (UTF-8; the proposal
// converted), by SafeTypedPcFileName: the result is UTF-8.
std::string TypedExportFileName(ExportFormat format, std::string_view utf8_name,
                                const FileInfo& info);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_FORMATS_BIN_PIX_H_
