// The file viewer's use case: a DVHD or CP/M file read for viewing, and its
// lines in each of the three views (hex dump, Z80-Code, Text). The view
// offered first and where Z80-Code and Text take their bytes from follow
// core/viewer/view_choice.h; every view is available for every file.
//
// Usage:
//   std::optional<ops::ViewedFile> f = ops::ReadDvhdForView(session, log, row);
//   std::optional<ops::ViewedFile> f = ops::ReadCpmForView(session, talk, drive, row);
//   if (f) {
//     FileView view = f->choice.first;                    // or the user's choice
//     std::vector<std::string> lines = ops::ViewLines(*f, view);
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
#include "core/viewer/view_choice.h"

namespace sektorix::ops {

struct ViewedFile {
  std::string title;           // the file's name as the list shows it (UTF-8)
  std::vector<uint8_t> bytes;  // as read: DVHD the first 64 KB, CP/M the records
  uint32_t dump_address = 0;   // the hex dump's address of the first byte
  ViewChoice choice;           // the view offered first and its parameters
  bool complete = true;        // DVHD: every block read (else the rest is 0)
};

// The DVHD file of the row (its entry as listed): the first 64 KB in one
// transfer, as the hex viewer reads it; a file not wholly read shows what
// was read (a line in the log). Hex addresses from the load address.
ViewedFile ReadDvhdForView(Session& session, MessageLog& log, const DvhdRow& row);
// The CP/M file of the row, found again in the drive's directory and read;
// nullopt (and the box) when it cannot be. Hex addresses from 0.
std::optional<ViewedFile> ReadCpmForView(Session& session, const Talk& talk, int drive,
                                         const CpmRow& row);

// The lines of `view` (UTF-8 for Text; the hex dump and Z80-Code are ASCII):
//   kHex: 16 bytes a line, the whole lines only (at most 4096: 64 KB), as
//     the hex viewer shows them;
//   kZ80: one instruction a line from choice.code_address over the shown
//     bytes (ViewChoice::Shown);
//   kText: the shown bytes as text lines, `text_width` columns wide.
std::vector<std::string> ViewLines(const ViewedFile& file, FileView view,
                                   size_t text_width = 80);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_VIEWER_OPS_H_
