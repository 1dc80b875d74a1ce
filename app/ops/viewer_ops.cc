#include "app/ops/viewer_ops.h"

#include <algorithm>

#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "core/cpm/cpm_file.h"
#include "core/dvhd/listing.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"
#include "core/viewer/text_view.h"
#include "core/viewer/z80_disasm.h"

namespace sektorix::ops {

ViewedFile ReadDvhdForView(Session& session, MessageLog& log, const DvhdRow& row) {
  const FileInfo file = FileInfoOf(row.entry, session.geometry());
  DvhdVolume dvhd = session.Dvhd();
  DvhdFileData data = dvhd.ReadForView(file);
  ViewedFile out;
  if (!data.complete) log.Log(kViewIncompleteLine);
  out.complete = data.complete;
  out.title = Cp1252ToUtf8(TrimInPlace(std::string_view(file.name)));
  out.dump_address = file.load;
  // The hex view shows the file's blocks, at most 64 KB of them.
  const size_t shown = std::min<size_t>(size_t{file.blocks} * 512, 65536);
  data.bytes.resize(std::min(data.bytes.size(), shown));
  out.bytes = std::move(data.bytes);
  out.choice = ChooseDvhdView(row.entry.type, row.entry.load_address,
                              row.entry.end_address, out.bytes.size());
  return out;
}

std::optional<ViewedFile> ReadCpmForView(Session& session, const Talk& talk, int drive,
                                         const CpmRow& row) {
  std::optional<CpmFound> found = FindCpmFile(session, talk.confirm, drive, row);
  if (!found) return std::nullopt;
  CpmFileData file = found->volume.ReadFile(found->group);
  if (file.status != CpmReadStatus::kOk) {
    talk.Ask(FailureBox(CpmReadText(file.status)));
    return std::nullopt;
  }
  ViewedFile out;
  out.title = Cp1252ToUtf8(row.DisplayName());
  out.bytes = std::move(file.bytes);
  out.choice = ChooseCpmView(found->group.name, out.bytes);
  return out;
}

std::vector<std::string> ViewLines(const ViewedFile& file, FileView view,
                                   size_t text_width) {
  const std::span<const uint8_t> bytes(file.bytes);
  switch (view) {
    case FileView::kHex: {
      std::vector<std::string> lines;
      const size_t count = std::min<size_t>(bytes.size() / 16, 4096);
      lines.reserve(count);
      for (size_t i = 0; i < count; ++i) {
        lines.push_back(DumpLine(bytes.data() + 16 * i,
                                 file.dump_address + static_cast<uint32_t>(16 * i)));
      }
      return lines;
    }
    case FileView::kZ80:
      return Z80ListLines(file.choice.Shown(bytes), file.choice.code_address);
    case FileView::kText: {
      TextViewOptions options;
      options.width = text_width;
      options.stop_at_eof_mark = file.choice.stop_at_eof_mark;
      return TextViewLines(file.choice.Shown(bytes), options);
    }
  }
  return {};
}

}  // namespace sektorix::ops
