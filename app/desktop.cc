// What the desktop adds to the window: opening image files from a chooser,
// files dropped onto the lists or the window, file lines dragged out.
#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "app/cpm_area.h"
#include "app/image_commands.h"
#include "app/pc_file_text.h"
#include "app/texts/dvhd_texts.h"
#include "core/dvhd/extract.h"
#include "core/formats/bin_pix.h"
#include "core/formats/pc_file.h"
#include "core/image/lci.h"
#include "core/util/text.h"

namespace sektorix {

void App::OpenImageFile() {
  std::optional<std::string> path = view_.ChooseOpenFile(
      "Imagedatei öffnen", {{"Modul-Images (*.img *.raw *.bin)", "*.img *.raw *.bin"},
                            {"AC1/LLC2-Imagedateien (*.LCI)", "*.LCI"},
                            {"Alle Dateien (*.*)", "*.*"}});
  // Without a chosen path, or with an empty one, the drive list and the selection stay as they
  // are.
  if (path && !path->empty()) AddMediumAndSelect(*path);
}

// A path already in the drive list is selected again instead of being listed twice.
void App::AddMediumAndSelect(const std::string& path) {
  int index = -1;
  for (size_t i = 0; i < ui_.drives.size(); ++i) {
    if (ui_.drives[i].path == path) index = static_cast<int>(i);
  }
  if (index < 0) {
    // Kept with the media of the command line, so that "Neu einlesen" keeps it.
    extra_media_.push_back(path);
    // Added media stand at the head of the drive list in the order of extra_media_. With two of
    // them present, a third is pushed first, so the size is 3 and it goes in at index 2, ahead of
    // the remaining drives.
    ui_.drives.insert(ui_.drives.begin() + static_cast<long>(extra_media_.size() - 1),
                      {Cp1252ToUtf8(FileNameOfPath(path)), path});
    index = static_cast<int>(extra_media_.size() - 1);
  }
  SelectDrive(index);
}

void App::DropFileOnList(Page page, const std::string& path) {
  if (!recognized_) return;
  if (page == Page::kDvhd) {
    AddDvhdFile(path);
  } else {
    cpm_->DropFile(path);
  }
  FinishWrites();
}

void App::DropFileOnWindow(const std::string& path) {
  if (!recognized_) return;
  const ImageRecognition rec =
      RecognizeImage(path, capacity_mb_, std::string(SignatureKey(machine_type_)));
  // The letter decides before the size: C gives 2, D gives 3, E gives 4. Without one of these
  // letters, a file of exactly 2 MB or 4 MB gives 0, and everything else stays at 1.
  int target = 1;
  if (rec.letter && (*rec.letter == 'C' || *rec.letter == 'D' || *rec.letter == 'E')) {
    target = 2 + (*rec.letter - 'C');
  } else if (rec.size == 2097152 || rec.size == 4194304) {
    target = 0;
  }
  images_->RestoreImageFile(target, path);
  FinishWrites();
}

// Returns the path of the file written, or an empty string when nothing was saved.
std::string App::DragOutLine(Page page, int index, const std::string& folder) {
  const PageState& state = ui_.page(page);
  if (index < 0 || index >= static_cast<int>(state.lines.size())) return "";
  const std::string& line = state.lines[index];
  // Message lines in the list have no blank at the fourth place or are too short, and cannot be
  // dragged out.
  if (line.size() < 4 || line[3] != ' ') return "";
  if (page == Page::kCpm) return cpm_->SaveLineTo(line, folder);

  const auto at = static_cast<size_t>(index);
  // Rows and lines share their index. Comparing the text as well makes sure that the row still
  // belongs to the line being dragged.
  if (at >= dvhd_rows_.size() || DvhdListLine(dvhd_rows_[at]) != line) {
    return "";
  }
  const FileInfo info = FileInfoOf(dvhd_rows_[at].entry, geometry_);
  DvhdVolume dvhd = DvhdArea();
  const DvhdFileData data = dvhd.ReadData(info, /*stop_at_failure=*/true);
  if (data.check != ExtractCheck::kOk) {
    LogLine("Datei kann nicht extrahiert werden: Eintrag beschädigt");
    return "";
  }
  // The sectors that failed count as visited too: 5 blocks read and 1 failure from sector 1000 on
  // show sector 1005.
  ShowSectorReads(info.first_data_sector,
                  data.blocks_read + static_cast<uint32_t>(data.failures.size()),
                  data.failures);
  if (!data.complete) {
    LogLine("Datei nicht vollständig lesbar, nichts gespeichert");
    return "";
  }
  const uint8_t* buffer = data.bytes.data();
  // File names on the PC are UTF-8; the name from the medium is Windows-1252.
  const std::string path = JoinPcPath(
      folder,
      Cp1252ToUtf8(ExportFileName(ExportFormat::kBin, ExportNameProposal(info), info)));
  int error = 0;
  // The length comes from the entry's addresses, not from the buffer, which is filled in whole
  // blocks.
  const WriteResult result = WritePcFile(path, buffer, ExtractDataLength(info), &error);
  if (result != WriteResult::kOk) {
    // The failure text can have several lines, and the log takes them one at a time.
    for (const std::string& text : SplitLines(PcWriteFailureText(path, result, error))) {
      LogLine(text);
    }
    return "";
  }
  return path;
}

}  // namespace sektorix
