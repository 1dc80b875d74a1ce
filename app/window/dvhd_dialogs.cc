// The DVHD area's dialogs: the action dialog of a listed file, its rename
// dialog, the add dialog, the extract dialog. Each action runs its use case
// of app/ops/dvhd_ops.h and shows the medium again afterwards.
#include "app/window/dvhd_dialogs.h"

#include <algorithm>
#include <iterator>

#include "app/ops/file_actions.h"
#include "app/ops/typed_fields.h"
#include "app/texts/batch_texts.h"
#include "app/texts/common_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/texts/viewer_texts.h"
#include "app/texts/window_batch_texts.h"
#include "app/window/app.h"
#include "core/dvhd/add.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

// Keeps the state behind the dialogs for DVHD files and turns their buttons into calls of the ops
// functions. A listed row is copied into the action dialog and from there goes to the rename
// dialog or, once its data are read, to the extract dialog or the viewer. The add dialog holds an
// analysed proposal as editable fields and either writes it or hands it to a batch. After an
// attempted mark, rename or add, the reopened medium is shown first and the dialog closes second.
std::string NameOf(const DvhdRow& row) {
  return Cp1252ToUtf8(std::string(row.entry.name.begin(), row.entry.name.end()));
}

}  // namespace

std::vector<std::string> DvhdTypeChoices() {
  std::vector<std::string> out;
  for (int i = 0; i < kTypeCount; ++i) {
    out.push_back(Cp1252ToUtf8(std::string(TypeSelectionText(i))));
  }
  return out;
}

// --- Action dialog -----------------------------------------------------------

DvhdActionDialog::DvhdActionDialog(App& app, DvhdRow row)
    : app_(app), row_(std::move(row)) {
  // The file is looked up again here, not judged from the row. If it isn't found, OfferMarks()
  // gets nullopt; otherwise it gets true for a file that is no longer live.
  const ops::DvhdFound found = ops::FindDvhdFile(app_.session(), app_, row_);
  const ops::MarkOffer offer =
      ops::OfferMarks(found.at ? std::optional<bool>(!found.live) : std::nullopt);
  delete_enabled_ = offer.mark;
  undelete_enabled_ = offer.unmark;
}

std::string DvhdActionDialog::name() const { return NameOf(row_); }

void DvhdActionDialog::ShowDump() { ShowIn(/*first_offered=*/false); }
void DvhdActionDialog::ShowFile() { ShowIn(/*first_offered=*/true); }

void DvhdActionDialog::ShowIn(bool first_offered) {
  // Closing comes first so that the viewer takes this dialog's place. row_ and app_ are still used
  // below, so the object has to outlive Close().
  Close();
  const FileInfo info = FileInfoOf(row_.entry, app_.geometry());
  app_.sectors().set_current(info.first_data_sector);
  ops::ViewedFile file = ops::ReadDvhdForView(app_.session(), app_, row_);
  // Has to be read before the next line moves file into the viewer.
  const FileView first = first_offered ? file.choice.first : FileView::kHex;
  ViewerDialog viewer(Cp1252ToUtf8(info.name), std::move(file), first);
  app_.view().RunDialog(viewer);
}

void DvhdActionDialog::Extract() {
  const FileInfo info = FileInfoOf(row_.entry, app_.geometry());
  if (CheckExtractable(info) == ExtractCheck::kOk) {
    app_.sectors().set_current(info.first_data_sector);
  }
  // Called even when the check failed, so that anything it reports through talk() still reaches
  // the user; the return follows only afterwards.
  std::optional<std::vector<uint8_t>> data =
      ops::ReadDvhdFile(app_.session(), app_.talk(), info);
  if (CheckExtractable(info) != ExtractCheck::kOk) return;
  // The file's last sector: 10 blocks from sector 500 end at 509.
  app_.sectors().ShowInStatus(info.first_data_sector + info.blocks - 1);
  if (data) {
    ExportDialog dialog(app_, info, std::move(*data));
    app_.view().RunDialog(dialog);
  }
  // Reached with or without data, so a failed read also leaves the position on the file's first
  // sector.
  app_.sectors().set_current(info.first_data_sector);
}

void DvhdActionDialog::SetMark() {
  const ops::DvhdChangeOutcome done =
      ops::MarkDvhdFile(app_.session(), app_.talk(), app_.ReopenHere(), row_);
  // Nothing written: the dialog stays open.
  if (!done.attempted) return;
  // Dereferenced without a test, so an outcome with attempted set must carry reopened. The list is
  // cleared in this call; row_ is a copy and isn't affected.
  app_.ShowReopened(*done.reopened);
  Close();
}

void DvhdActionDialog::RemoveMark() {
  const ops::DvhdChangeOutcome done =
      ops::UnmarkDvhdFile(app_.session(), app_.talk(), app_.ReopenHere(), row_);
  if (!done.attempted) return;  // refused, dialog open
  app_.ShowReopened(*done.reopened);
  Close();
}

void DvhdActionDialog::Rename() {
  // Asked before the rename dialog opens, so a refusal leaves this dialog open. After the rename
  // dialog it closes in any case, whether or not a new name was applied.
  if (ops::RefuseDvhdChange(app_.session(), app_)) return;
  DvhdRenameDialog dialog(app_, row_);
  app_.view().RunDialog(dialog);
  Close();
}

// --- Rename dialog -----------------------------------------------------------

DvhdRenameDialog::DvhdRenameDialog(App& app, DvhdRow row)
    : app_(app), row_(std::move(row)) {
  name_ = NameOf(row_);
  // The stored type becomes a letter and then a position in DvhdTypeChoices(); Apply() goes back
  // with TypeLetterOfIndex().
  type_index_ =
      TypeIndexOfLetter(static_cast<uint8_t>(ListedTypeLetter(row_.entry.type)));
}

void DvhdRenameDialog::SetName(const std::string& text) {
  name_ = ops::TypedDvhdName(text);
  Changed();
}

void DvhdRenameDialog::SetTypeIndex(int index) {
  // Out-of-range positions go to the nearest end: -1 becomes 0, kTypeCount becomes kTypeCount - 1.
  type_index_ = std::clamp(index, 0, kTypeCount - 1);
  Changed();
}

void DvhdRenameDialog::Apply() {
  const ops::DvhdChangeOutcome done =
      ops::RenameDvhdFile(app_.session(), app_.talk(), app_.ReopenHere(), row_, name_,
                          TypeLetterOfIndex(type_index_));
  // attempted and written are separate: the medium is shown again after any attempt, while
  // applied_ is true only for a written name. Unlike the mark actions, this dialog closes even if
  // nothing was attempted.
  if (done.attempted) app_.ShowReopened(*done.reopened);
  applied_ = done.written;
  Close();
}

// --- Add dialog --------------------------------------------------------------

ImportDialog::ImportDialog(App& app) : app_(app) {}

std::string ImportDialog::Field4(const std::string& t) { return ops::TypedHexField(t); }

void ImportDialog::SetTypeIndex(int index) {
  type_index_ = std::clamp(index, 0, kTypeCount - 1);
  Changed();
}

void ImportDialog::ChooseFile() {
  std::optional<std::string> file = app_.view().ChooseOpenFile(
      kChooseAddFileTitle, {{kBinFilterText, "*.bin"},
                            {kHeadersaveFilterText, "*.z80"},
                            {kPixFilterText, "*.PIX"},
                            {kAllFilesFilterText, "*.*"},
                            {kPictureFilesFilter, "*.png;*.bmp;*.gif"}});
  // Without a choice, the former path and its fields stay as they are.
  if (file) SetPath(*file);
}

void ImportDialog::SetPath(const std::string& path) {
  path_ = path;
  Analyse();
  // Analyse() signals a change before the proposal is taken over; this second call shows the
  // filled fields.
  Changed();
}

void ImportDialog::Analyse() {
  // Everything from the previous file goes first, so add_enabled() is false while the readers run.
  // dither_ is kept and applies to the next picture too.
  name_.clear();
  load_text_.clear();
  end_text_.clear();
  start_text_.clear();
  crc_text_.clear();
  type_index_ = 0;
  accepted_ = false;
  data_.clear();
  preview_.reset();
  Changed();  // the readers' messages appear over the new path, fields empty
  TakeProposal(ops::AnalyseDvhdAdd(path_, app_.session().listed_free_kbyte(), app_.talk(),
                                   dither_));
}

void ImportDialog::TakeProposal(ops::DvhdAddProposal p) {
  name_ = p.fields.name;
  load_text_ = p.fields.load_text;
  end_text_ = p.fields.end_text;
  start_text_ = p.fields.start_text;
  crc_text_ = p.fields.crc_text;
  type_index_ = p.fields.type_index;
  // p is a copy of its own, so moving the data out leaves the batch's proposal intact.
  data_ = std::move(p.fields.data);
  accepted_ = p.accepted;
  preview_ = p.preview;
}

std::vector<std::string> ImportDialog::DitherChoices() {
  std::vector<std::string> out;
  // The order must be that of the enum's values, because dither_index() and SetDitherIndex() cast
  // between position and Dither. A further method also needs the upper limit 2 there raised.
  for (Dither d : {Dither::kThreshold, Dither::kOrdered, Dither::kFloydSteinberg}) {
    out.emplace_back(DitherName(d));
  }
  return out;
}

void ImportDialog::SetDitherIndex(int index) {
  const auto dither = static_cast<Dither>(std::clamp(index, 0, 2));
  // Choosing the same method again must not start an analysis, which would overwrite typed fields.
  if (dither == dither_) return;
  dither_ = dither;
  // A picture from the PC is made again (in a drop too: the batch adds
  // what the dialog hands back); the fields typed since go with it, as with
  // every new analysis.
  if (KindOfAddFile(FileNameOfPath(path_)) == AddFileKind::kPicture) Analyse();
  Changed();
}

ops::DvhdAddFields ImportDialog::Fields() const {
  // Values are matched by position, and the first five are all strings, so a changed order would
  // still compile. data_ is copied, which lets Add() be repeated after a refusal.
  return {name_, load_text_, end_text_, start_text_, crc_text_, type_index_, data_};
}

void ImportDialog::SetBatchProposal(const std::string& path,
                                    const ops::DvhdAddProposal& proposal, size_t index,
                                    size_t total) {
  path_ = path;
  batch_index_ = index;
  // A total above 0 is what switches Add() from writing to handing back.
  batch_total_ = total;
  TakeProposal(proposal);
  Changed();
}

std::string ImportDialog::batch_position() const {
  return in_batch() ? BatchPositionText(batch_index_, batch_total_) : "";
}

void ImportDialog::AcceptAll() {
  if (!in_batch() || !add_enabled()) return;
  // Set only after both checks, so a call outside a batch or with a blank name can't leave it on.
  accept_all_ = true;
  Add();
}

bool ImportDialog::add_enabled() const { return accepted_ && NameAddable(name_); }

bool ImportDialog::NameAddable(const std::string& text) {
  // The test looks at the entry's name field, not at the typed text: kDvhdNameLength blanks
  // followed by "A" are cut to blanks and give false.
  const auto name = EntryNameField(Utf8ToCp1252(ops::CutTyped(text, kDvhdNameLength)));
  return std::any_of(name.begin(), name.end(), [](uint8_t c) { return c != ' '; });
}

bool ImportDialog::Add() {
  if (!accepted_) return false;
  const ops::DvhdAddFields fields = Fields();
  if (in_batch()) {
    // The batch adds it, with the plan made from the directory read then.
    batch_fields_ = fields;
    Close();
    // In a batch, true means only that batch_fields_ is filled; nothing is written yet.
    return true;
  }
  const ops::DvhdAddOutcome done =
      ops::AddDvhdFile(app_.session(), app_.talk(), app_.ReopenHere(), fields);
  // The dialog stays open with its fields, so they can be corrected and added again.
  if (!done.attempted) return false;
  app_.ShowReopened(*done.reopened);
  Close();
  return done.added;
}

// --- Extract dialog ----------------------------------------------------------

ExportDialog::ExportDialog(App& app, FileInfo info, std::vector<uint8_t> data)
    : app_(app), info_(std::move(info)), data_(std::move(data)) {
  // Reads info_, since the parameter info has already been moved from.
  const ops::DvhdExportProposal proposal = ops::ProposeDvhdExport(info_);
  format_index_ = proposal.format_index;
  name_ = proposal.name;
}

std::vector<std::string> ExportDialog::FormatChoices() {
  std::vector<std::string> out;
  for (int i = 0; i < kExtractDialogFormats; ++i) {
    out.push_back(
        Cp1252ToUtf8(std::string(ExportFormatText(static_cast<ExportFormat>(i)))));
  }
  return out;
}

const std::string& ExportDialog::folder() const { return app_.export_folder(); }

void ExportDialog::SetFolder(const std::string& folder) {
  // The folder belongs to the App, so the next extract dialog starts with it.
  app_.export_folder() = folder;
  Changed();
}

void ExportDialog::ChooseFolder() {
  std::optional<std::string> folder =
      app_.view().ChooseFolder(kChooseFolderTitle, kChooseFolderPrompt);
  if (folder) SetFolder(*folder);
}

std::string ExportDialog::TargetPath() const {
  // SetFormatIndex() stores its index unchecked, so it is limited here: -1 gives format 0, 9 gives
  // format 3.
  const auto format = static_cast<ExportFormat>(std::clamp(format_index_, 0, 3));
  return ops::ExportPath(app_.export_folder(), format, name_, info_);
}

void ExportDialog::Extract() {
  const ops::DvhdExportOutcome done = ops::WriteDvhdExport(
      app_.talk(), app_.export_folder(), format_index_, name_, info_, data_);
  // If the outcome doesn't close, the entries stay for another try. A closing outcome may still
  // have written false, so callers ask written().
  if (!done.closes) return;
  written_ = done.written;
  Close();
}

// --- File viewer -------------------------------------------------------------

ViewerDialog::ViewerDialog(std::string title, ops::ViewedFile file, FileView first)
    : title_(std::move(title)) {
  // Lines and settings are taken from file before it is moved. Show() must come last: with file_
  // still empty it would fall back to the hex dump.
  hex_lines_ = ops::ViewLines(file, FileView::kHex);
  settings_ = ops::OfferedSettings(file);
  settings_.text_width = kTextWidth;
  file_ = std::move(file);
  Show(first);
}

std::vector<std::string> ViewerDialog::ViewChoices() {
  std::vector<std::string> out;
  for (FileView view : kViews) out.emplace_back(FileViewText(view));
  return out;
}

int ViewerDialog::view_index() const {
  for (size_t i = 0; i < std::size(kViews); ++i) {
    if (kViews[i] == view_) return static_cast<int>(i);
  }
  return 0;
}

void ViewerDialog::SetView(FileView view) {
  if (!file_ || view == view_) return;
  Show(view);
  Changed();
}

void ViewerDialog::SetViewIndex(int index) {
  // Negative values are raised to 0 before the cast; -1 cast directly would be a huge size_t and
  // select the last view instead of the first.
  SetView(kViews[std::clamp<size_t>(static_cast<size_t>(std::max(index, 0)), 0,
                                    std::size(kViews) - 1)]);
}

std::vector<std::string> ViewerDialog::CharsetChoices() {
  std::vector<std::string> out;
  for (Charset set : kCharsets) out.emplace_back(CharsetName(set));
  return out;
}

void ViewerDialog::SetCharsetIndex(int index) {
  // The limit 2 relies on three entries in kCharsets, and charset_index() on their standing in the
  // enum's order.
  const Charset set = kCharsets[std::clamp(index, 0, 2)];
  if (!file_ || set == settings_.charset) return;
  settings_.charset = set;
  Show(view_);
  Changed();
}

std::vector<std::string> ViewerDialog::InterpreterChoices() {
  std::vector<std::string> out;
  for (BasicDialect d : kBasicDialects) out.emplace_back(BasicTable(d).name);
  return out;
}

void ViewerDialog::SetInterpreterIndex(int index) {
  const BasicDialect d = kBasicDialects[std::clamp<size_t>(
      static_cast<size_t>(std::max(index, 0)), 0, std::size(kBasicDialects) - 1)];
  if (!file_ || d == settings_.basic) return;
  settings_.basic = d;
  Show(view_);
  Changed();
}

std::vector<std::string> ViewerDialog::SizeChoices() {
  return {kPictureActualSize, kPictureFitSize};
}

void ViewerDialog::SetSizeIndex(int index) {
  // Any index but 1 means actual size. Nothing is made again, because the factor only enters in
  // PictureScale().
  if (fit_ == (index == 1)) return;
  fit_ = index == 1;
  Changed();
}

void ViewerDialog::SetInverted(bool inverted) {
  if (!file_ || inverted == settings_.inverted) return;
  settings_.inverted = inverted;
  Show(view_);
  Changed();
}

int ViewerDialog::PictureScale(int width, int height) const {
  return fit_ ? PictureFitScale(width, height) : 1;
}

void ViewerDialog::Show(FileView view) {
  // Without the file's bytes every request ends at the hex dump, which keeps the dereferences of
  // file_ below valid.
  view_ = file_ ? view : FileView::kHex;
  shown_.clear();
  if (view_ == FileView::kHex) {
    shown_.reserve(hex_lines_.size());
    // The hex dump's lines, and the line that says the view is cut (UTF-8).
    for (const std::string& line : hex_lines_) {
      shown_.push_back(IsDumpLine(line) ? DumpLineForWindow(line) : line);
    }
  } else if (view_ == FileView::kPicture) {
    // shown_ stays empty here. picture_ isn't cleared when another view follows, so
    // offers_picture() tells whether it is the one on show.
    picture_ = ops::ViewPicture(*file_, settings_.inverted);
  } else {
    shown_ = ops::ViewLines(*file_, view_, settings_);
  }
}

}  // namespace sektorix
