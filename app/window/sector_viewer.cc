/*
 * Keeps one sector's bytes for the window and turns them into status text and a hex dump. Read and
 * Take fill the buffer and set ok_, which Dump then consults, so a dump shows whatever was taken
 * in last. The current sector is separate: Read does not change it.
 */
#include "app/window/sector_viewer.h"

#include "app/texts/dvhd_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/sector_texts.h"
#include "app/window/app.h"
#include "core/medium/sector_io.h"
#include "core/viewer/dump.h"

namespace sektorix {

void SectorViewer::SwitchPage(Page from, Page to) {
  // Saved before current_ is overwritten, or the old page's sector would be lost.
  saved_[static_cast<int>(from)] = current_;
  current_ = saved_[static_cast<int>(to)];
  ShowInStatus(current_);
}

void SectorViewer::ShowInStatus(uint32_t sector) {
  app_.SetStatus(StatusPart::kSector, CurrentSectorStatus(sector));
}

void SectorViewer::Read(uint32_t sector) {
  ShowInStatus(sector);
  const SectorIo io = ReadOneSector(app_.session().device(), sector, bytes_);
  ok_ = io == SectorIo::kOk;
  const std::string text = SectorIoText(io, app_.session().last_transfer());
  if (!text.empty()) app_.LogLine(text);
}

void SectorViewer::ReadDirectoryStart() {
  current_ = app_.session().disk_id_sector() - kDvhdDirectorySectors;
  Read(current_);
}

void SectorViewer::Take(const ops::SectorView& read) {
  ShowInStatus(read.sector);
  // A failed read keeps the earlier bytes; ok_ alone marks them as not belonging to this sector.
  if (read.ok()) bytes_ = read.bytes;
  ok_ = read.ok();
}

void SectorViewer::Dump(Page page) {
  app_.ClearList(page);
  if (!ok_) {
    app_.AppendListLine(page, std::string(kDiskEndLine));
    return;
  }
  app_.SetHeader(page, kDumpHeader);
  std::vector<std::string> lines;
  // 32 rows of 16 bytes cover the 512 bytes; row 2 starts at offset 32.
  for (uint32_t i = 0; i < 32; ++i)
    lines.push_back(DumpLine(bytes_.data() + 16 * i, 16 * i));
  app_.SetListLines(page, std::move(lines));
}

}  // namespace sektorix
