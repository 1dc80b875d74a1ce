// The file viewer's use case: a DVHD or CP/M file read for viewing, and what
// each view shows of it: the hex dump, Z80-Code, Text, the BASIC listing and
// the picture. The view offered first, its interpreter and character set and
// where the views take their bytes from follow core/viewer/view_choice.h;
// every view is available for every file, each for at most 64 KB of it.
// Both windows and the command line show the files through these calls.
//
// Usage:
//   std::optional<ops::ViewedFile> f = ops::ReadDvhdForView(session, log, row);
//   std::optional<ops::ViewedFile> f = ops::ReadCpmForView(session, talk, drive, row);
//   if (f) {
//     ops::ViewSettings s = ops::OfferedSettings(*f);  // or the user's choices
//     std::vector<std::string> lines = ops::ViewLines(*f, FileView::kBasic, s);
//     HiresPicture p = ops::ViewPicture(*f, s.inverted);
//     ops::SaveViewFile(talk, path, PngOfPicture(p));   // "Speichern?" first
//   }
#ifndef SEKTORIX_APP_OPS_VIEWER_OPS_H_
#define SEKTORIX_APP_OPS_VIEWER_OPS_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ops/cpm_ops.h"
#include "app/ops/talk.h"
#include "app/session.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/viewer/basic.h"
#include "core/viewer/picture.h"
#include "core/viewer/view_choice.h"

namespace sektorix::ops {

struct ViewedFile {
  std::string title;           // the file's name as the list shows it (UTF-8)
  std::vector<uint8_t> bytes;  // as read: the first 64 KB (CP/M: and its header)
  uint64_t size = 0;           // the file's bytes: DVHD blocks x 512, CP/M records x 128
  uint32_t dump_address = 0;   // the hex dump's address of the first byte
  ViewChoice choice;           // the view offered first and its parameters
  bool complete = true;        // DVHD: every block read (else the rest is 0)
};

// What the machine of "Rechnertyp" brings to the views: the LLC2's character
// set and SCCH-BASIC, or the AC1's set and AC1-8K-BASIC.
ViewDefaults MachineViewDefaults(MachineType machine);

// The DVHD file of the row (its entry as listed): the first 64 KB in one
// transfer, as the hex viewer reads it; a file not wholly read shows what
// was read (a line in the log). Hex addresses from the load address.
ViewedFile ReadDvhdForView(Session& session, MessageLog& log, const DvhdRow& row);
// The CP/M file of the row, found again in the drive's directory; only the
// bytes the views show are read. nullopt (and the box) when it cannot be.
// Hex addresses from 0.
std::optional<ViewedFile> ReadCpmForView(Session& session, const Talk& talk, int drive,
                                         const CpmRow& row);
// The same with the row found in the image of `volume`, a directory read
// already under the same lock (a batch's, the command line's listing);
// `machine` gives the views' defaults.
std::optional<ViewedFile> ReadCpmForView(const CpmVolume& volume, const Talk& talk,
                                         const CpmRow& row, MachineType machine);

// The choices a view is shown with.
struct ViewSettings {
  Charset charset = Charset::kLlc2;          // Text and BASIC
  BasicDialect basic = BasicDialect::kScch;  // BASIC
  bool inverted = false;                     // the picture
  size_t text_width = 80;                    // Text: columns a line; 0 no wrapping
};
// The settings the file is offered in (its ViewChoice).
ViewSettings OfferedSettings(const ViewedFile& file);

// The lines of `view` (UTF-8, but the hex dump's, which are DumpLine's and
// drawn with DumpLineForWindow):
//   kHex: 16 bytes a line, the whole lines of the first 64 KB;
//   kZ80: one instruction a line from choice.code_address over the shown
//     bytes (ViewChoice::Shown);
//   kText: the shown bytes as text lines in settings.charset;
//   kBasic: the listing ("10 PRINT"), and where the chain stopped
//     (BasicChainNote) when it is not a whole program;
//   kPicture: the picture for a terminal (PictureTextLines).
// A view that leaves bytes of the file out ends with ViewCutLine.
std::vector<std::string> ViewLines(const ViewedFile& file, FileView view,
                                   const ViewSettings& settings);
std::vector<std::string> ViewLines(const ViewedFile& file, FileView view,
                                   size_t text_width = 80);
// Whether `view` leaves bytes of the file out (at most 64 KB are shown).
bool ViewIsCut(const ViewedFile& file, FileView view);

// The listing of the shown bytes from choice.basic_address.
BasicListing ViewBasic(const ViewedFile& file, const ViewSettings& settings);
// The picture of the shown bytes (their first 16384).
HiresPicture ViewPicture(const ViewedFile& file, bool inverted);

// Lines as a PC text file: UTF-8, each line ended as the PC's text files
// end theirs (CR LF on Windows, LF elsewhere).
std::string PcTextOfLines(const std::vector<std::string>& lines);

// A file's view as a PC file ("Als PNG speichern...", "Als Text
// speichern..."): the picture as PNG, or as text the view offered first
// with its lines whole (the hex dump in place of a picture).
enum class ViewFileKind { kPng, kText };
std::vector<uint8_t> ViewFileBytes(const ViewedFile& file, ViewFileKind kind);
// `view` in `settings` as a PC file (the command line's view -o): kPicture
// as PNG, any other view as text with its lines whole (a hex dump's lines as
// the window draws them).
std::vector<uint8_t> ViewFileBytes(const ViewedFile& file, FileView view,
                                   ViewSettings settings);
// Its PC file name: the file's name made safe, ".png" or ".txt" (UTF-8).
std::string ViewFileName(const ViewedFile& file, ViewFileKind kind);

// "Speichern?" with the path (a replacement when something stands under the
// name), then the PC file; a failure in a box. The path written, or nullopt.
std::optional<std::string> SaveViewFile(const Talk& talk, const std::string& path,
                                        const std::vector<uint8_t>& bytes);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_VIEWER_OPS_H_
