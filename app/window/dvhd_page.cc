// The DVHD page of the window: the list and its figures, and the dialogs of
// a listed file and of the add.
#include "app/ops/dvhd_ops.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/window/app.h"
#include "app/window/dvhd_dialogs.h"
#include "core/util/text.h"

namespace sektorix {

// Lists the DVHD directory on its page and opens the dialogs for a listed row or an add.
// ListDirectory() and AddDvhdFile() both pass a new listing to ShowDvhdListing(), which rebuilds
// the rows and the page's lines together. Dialogs that changed the medium come back through
// ShowReopened().
int App::ListDirectory() {
  const ops::DvhdListed listed = ops::ListDvhdArea(session_, *this);
  ShowDvhdListing(listed);
  return listed.status == ListStatus::kDiskEnd ? 0
                                               : static_cast<int>(listed.figures.files);
}

void App::ShowDvhdListing(const ops::DvhdListed& listed) {
  const DvhdRead& read = listed.read;
  if (read.failure != SectorIo::kOk) {
    sectors_.ShowInStatus(read.failed_sector);
  } else if (read.sectors_read > 0) {
    // The last sector read, counted from the directory's start below the ID sector. If the ID
    // sector were 1000, the directory 32 sectors and 5 of them read, this gives 1000 - 32 + 5 - 1
    // = 972.
    sectors_.ShowInStatus(session_.disk_id_sector() - kDvhdDirectorySectors +
                          read.sectors_read - 1);
  }
  PageState& page = ui_.page(Page::kDvhd);
  // Rows and lines are cleared together because line i belongs to row i. A message line has no
  // row, so selected then stays -1.
  dvhd_rows_.clear();
  page.lines.clear();
  page.selected = -1;
  page.selection.clear();
  switch (listed.status) {
    case ListStatus::kDiskEnd:
      page.lines.emplace_back(kDiskEndLine);
      view_.Update(UiPart::kDvhdPage);
      return;
    case ListStatus::kNoFiles:
      page.lines.emplace_back(kNoFilesLine);
      // An empty area shows "-", as after opening.
      SetField(Field::kFiles, "-");
      SetField(Field::kDeleted, "-");
      break;
    case ListStatus::kFiles:
      dvhd_rows_ = listed.rows;
      for (const DvhdRow& row : dvhd_rows_) page.lines.push_back(DvhdListLine(row));
      SetField(Field::kFiles, FormatUnsigned(listed.figures.files));
      SetField(Field::kDeleted, FormatUnsigned(listed.figures.marked));
      page.selected = 0;
      SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
      SetStatus(StatusPart::kHint, kDvhdListHint);
      break;
  }
  view_.Update(UiPart::kDvhdPage);
  SetField(Field::kFree, FormatUnsigned(listed.figures.free_kbyte));
  sectors_.ReadDirectoryStart();
}

void App::ShowReopened(const ops::Reopened& reopened) {
  ClearList(Page::kDvhd);
  ShowOpening(reopened.opened);
}

void App::OpenDvhdActionDialog(const DvhdRow& row) {
  DvhdActionDialog dialog(*this, row);
  view_.RunDialog(dialog);
}

void App::AddDvhdFile(const std::string& preset_path) {
  SetStatus(StatusPart::kHint, kDvhdOpenHint);
  ClearList(Page::kDvhd);
  const ops::DvhdListed listed = ops::ListDvhdArea(session_, *this);
  ShowDvhdListing(listed);
  SetHeader(Page::kDvhd, Cp1252ToUtf8(std::string(kListingHeading)));
  // Asked after the listing is shown, so a refusal still leaves the current list on the page.
  if (ops::RefuseDvhdAdd(session_, *this, listed)) return;
  ImportDialog dialog(*this);
  // The analysis runs before the dialog does, which then opens with filled fields.
  if (!preset_path.empty()) dialog.SetPath(preset_path);
  view_.RunDialog(dialog);
}

}  // namespace sektorix
