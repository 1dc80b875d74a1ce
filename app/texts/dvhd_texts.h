// The texts of the DVHD area (core/dvhd/): the list's lines, heading and
// message lines, the type texts of the list and of the comboboxes, and the
// extract dialog's format choices.
//
// These are in the list's own character set, Windows-1252, like the names
// in the lines (UiState keeps list lines so; the frontends draw them with
// DisplayText, and convert the choices with Cp1252ToUtf8).
#ifndef SEKTORIX_APP_TEXTS_DVHD_TEXTS_H_
#define SEKTORIX_APP_TEXTS_DVHD_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/dvhd/dvhd_volume.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/listing.h"
#include "core/formats/bin_pix.h"

namespace sektorix {

// The list's heading and its two message lines.
inline constexpr std::string_view kListingHeading =
    "Nr.   Dateiname        von  bis  Start CRC  Typ         Bl\xF6"
    "cke+Lage";
inline constexpr std::string_view kNoFilesLine =
    "Im DVHD-Bereich sind keine Dateien gespeichert.";
inline constexpr std::string_view kDiskEndLine = "Disk zuende.";

// The 11-character text of the list for a stored letter ("(P)rogramm "),
// "(unbekannt)" for every letter the type table does not list. Its second
// character is ListedTypeLetter.
std::string_view TypeListText(uint8_t letter);
// The selection text of the comboboxes for the type table's index; empty for
// any other index.
std::string_view TypeSelectionText(int index);

// The 66-byte line of one entry: "%03d   " (or "%03d * " for status 0x00),
// the 16 raw name bytes, the addresses, CRC, type text, blocks and the four
// location bytes in upper-case hex. Numbers above 999 widen the first field.
// The line only shows the entry: files are found again by their row's key
// (EntryKeyOf), never by reading a line back.
std::string FormatListingLine(const DvhdEntry& entry, int running_number);
// The line of a row of DvhdVolume.
std::string DvhdListLine(const DvhdRow& row);
// What the list box shows for a read directory: the rows' lines, or the
// single message line kNoFilesLine / kDiskEndLine.
std::vector<std::string> DvhdListLines(const DvhdVolume& dvhd);
std::vector<std::string> DvhdListLines(ListStatus status,
                                       const std::vector<DvhdRow>& rows);

// The listing of `sectors_read` directory sectors of 512 bytes at `dir`.
// Fewer than seven sectors give kDiskEnd (the figures are then not to be
// updated).
struct DvhdListing {
  ListStatus status = ListStatus::kDiskEnd;
  // What the list box shows: the file lines, or the single message line
  // kNoFilesLine / kDiskEndLine.
  std::vector<std::string> lines;
  uint32_t shown = 0;  // 0 for kDiskEnd
  uint32_t marked = 0;
  uint32_t total_blocks = 0;  // blocks of all shown entries, marked ones too
};
DvhdListing ListDvhd(const uint8_t* dir, size_t sectors_read);

// The extract dialog's format texts ("BIN - reines Binärformat, ..."); their
// first three characters are what ExportFormatOfText recognizes.
std::string_view ExportFormatText(ExportFormat format);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_DVHD_TEXTS_H_
