// The DVHD area's dialogs: the action dialog of a listed file, its rename
// dialog, the add dialog, the extract dialog. Each action runs its use case
// of app/ops/dvhd_ops.h and shows the medium again afterwards.
#include "app/window/dvhd_dialogs.h"

#include <algorithm>

#include "app/ops/typed_fields.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/dvhd_texts.h"
#include "app/window/app.h"
#include "core/dvhd/add.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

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
  const ops::DvhdFound found = ops::FindDvhdFile(app_.session(), app_, row_);
  if (found.at) {
    delete_enabled_ = found.live;
    undelete_enabled_ = !found.live;
  }
}

std::string DvhdActionDialog::name() const { return NameOf(row_); }

void DvhdActionDialog::ShowDump() {
  Close();
  const FileInfo info = FileInfoOf(row_.entry, app_.geometry());
  app_.set_current_sector(info.first_data_sector);
  ViewerDialog viewer(Cp1252ToUtf8(info.name),
                      ops::ViewDvhdFile(app_.session(), app_, info));
  app_.view().RunDialog(viewer);
}

void DvhdActionDialog::Extract() {
  const FileInfo info = FileInfoOf(row_.entry, app_.geometry());
  if (CheckExtractable(info) == ExtractCheck::kOk) {
    app_.set_current_sector(info.first_data_sector);
  }
  std::optional<std::vector<uint8_t>> data =
      ops::ReadDvhdFile(app_.session(), app_.talk(), info);
  if (CheckExtractable(info) != ExtractCheck::kOk) return;
  app_.ShowCurrentSector(info.first_data_sector + info.blocks - 1);
  if (data) {
    ExportDialog dialog(app_, info, std::move(*data));
    app_.view().RunDialog(dialog);
  }
  app_.set_current_sector(info.first_data_sector);
}

void DvhdActionDialog::SetMark() {
  const ops::DvhdChangeOutcome done =
      ops::MarkDvhdFile(app_.session(), app_.talk(), app_.ReopenHere(), row_);
  // Nothing written: the dialog stays open.
  if (!done.attempted) return;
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
  if (ops::RefuseDvhdChange(app_.session(), app_)) return;
  DvhdRenameDialog dialog(app_, row_);
  app_.view().RunDialog(dialog);
  Close();
}

// --- Rename dialog -----------------------------------------------------------

DvhdRenameDialog::DvhdRenameDialog(App& app, DvhdRow row)
    : app_(app), row_(std::move(row)) {
  name_ = NameOf(row_);
  type_index_ =
      TypeIndexOfLetter(static_cast<uint8_t>(ListedTypeLetter(row_.entry.type)));
}

void DvhdRenameDialog::SetName(const std::string& text) {
  name_ = ops::TypedDvhdName(text);
  Changed();
}

void DvhdRenameDialog::SetTypeIndex(int index) {
  type_index_ = std::clamp(index, 0, kTypeCount - 1);
  Changed();
}

void DvhdRenameDialog::Apply() {
  const ops::DvhdChangeOutcome done =
      ops::RenameDvhdFile(app_.session(), app_.talk(), app_.ReopenHere(), row_, name_,
                          TypeLetterOfIndex(type_index_));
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
      kChooseAddFileTitle, {{"Binärdateien (*.bin)", "*.bin"},
                            {"Headersave-Dateien (*.z80)", "*.z80"},
                            {"HiRes-Bilder LLC2 (*.PIX)", "*.PIX"},
                            {"Alle Dateien (*.*)", "*.*"}});
  if (file) SetPath(*file);
}

void ImportDialog::SetPath(const std::string& path) {
  path_ = path;
  Analyse();
  Changed();
}

void ImportDialog::Analyse() {
  name_.clear();
  load_text_.clear();
  end_text_.clear();
  start_text_.clear();
  crc_text_.clear();
  type_index_ = 0;
  accepted_ = false;
  data_.clear();
  Changed();  // the readers' messages appear over the new path, fields empty
  ops::DvhdAddProposal p =
      ops::AnalyseDvhdAdd(path_, app_.session().listed_free_kbyte(), app_.talk());
  name_ = p.fields.name;
  load_text_ = p.fields.load_text;
  end_text_ = p.fields.end_text;
  start_text_ = p.fields.start_text;
  crc_text_ = p.fields.crc_text;
  type_index_ = p.fields.type_index;
  data_ = std::move(p.fields.data);
  accepted_ = p.accepted;
}

bool ImportDialog::add_enabled() const {
  if (!accepted_) return false;
  const auto name = EntryNameField(Utf8ToCp1252(ops::CutTyped(name_, kDvhdNameLength)));
  return std::any_of(name.begin(), name.end(), [](uint8_t c) { return c != ' '; });
}

bool ImportDialog::Add() {
  if (!accepted_) return false;
  ops::DvhdAddFields fields{name_,     load_text_,  end_text_, start_text_,
                            crc_text_, type_index_, data_};
  const ops::DvhdAddOutcome done =
      ops::AddDvhdFile(app_.session(), app_.talk(), app_.ReopenHere(), fields);
  if (!done.attempted) return false;
  app_.ShowReopened(*done.reopened);
  app_.set_current_sector(app_.disk_id_sector() - 7);
  app_.ShowSectorRead(*done.view);
  Close();
  return done.added;
}

// --- Extract dialog ----------------------------------------------------------

ExportDialog::ExportDialog(App& app, FileInfo info, std::vector<uint8_t> data)
    : app_(app), info_(std::move(info)), data_(std::move(data)) {
  const ops::DvhdExportProposal proposal = ops::ProposeDvhdExport(info_);
  format_index_ = proposal.format_index;
  name_ = proposal.name;
}

std::vector<std::string> ExportDialog::FormatChoices() {
  std::vector<std::string> out;
  for (int i = 0; i < 4; ++i) {
    out.push_back(
        Cp1252ToUtf8(std::string(ExportFormatText(static_cast<ExportFormat>(i)))));
  }
  return out;
}

const std::string& ExportDialog::folder() const { return app_.export_folder(); }

void ExportDialog::SetFolder(const std::string& folder) {
  app_.export_folder() = folder;
  Changed();
}

void ExportDialog::ChooseFolder() {
  std::optional<std::string> folder =
      app_.view().ChooseFolder(kChooseFolderTitle, kChooseFolderPrompt);
  if (folder) SetFolder(*folder);
}

std::string ExportDialog::TargetPath() const {
  const auto format = static_cast<ExportFormat>(std::clamp(format_index_, 0, 3));
  return ops::ExportPath(app_.export_folder(), format, name_, info_);
}

void ExportDialog::Extract() {
  const ops::DvhdExportOutcome done = ops::WriteDvhdExport(
      app_.talk(), app_.export_folder(), format_index_, name_, info_, data_);
  if (!done.closes) return;
  written_ = done.written;
  Close();
}

}  // namespace sektorix
