// The dialog models of the app layer (app/window/*_dialogs.h) as the
// shells' models (win/ui/dialogs.h): every call is handed on to the model,
// texts converted where the model keeps them in the medium's character set
// (Windows-1252) rather than UTF-8. The adapter owns nothing: it lives as
// long as its shell runs, and gives the model's on_change back as it found
// it when the shell lets go of it.
//
//   DvhdActionShell shell(dialog);          // dialog: a DvhdActionDialog
//   RunActionDialog(instance, owner, shell);
#ifndef SEKTORIX_WIN_BIND_SHELL_MODELS_H_
#define SEKTORIX_WIN_BIND_SHELL_MODELS_H_

#include "win/bind/windows_first.h"
// The app layer after windows.h and its macros.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/window/batch_dialogs.h"
#include "app/window/check_dialog.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dialog.h"
#include "app/window/dvhd_dialogs.h"
#include "win/ui/dialogs.h"

namespace sektorix::win {

// Caption, closed state, Close and the change listener of any model.
template <typename Base>
class ModelShell : public Base {
 public:
  explicit ModelShell(DialogModel& model) : model_(model) {}
  ~ModelShell() override {
    if (listening_) model_.on_change = std::move(previous_);
  }
  ModelShell(const ModelShell&) = delete;
  ModelShell& operator=(const ModelShell&) = delete;

  std::string Caption() const override { return model_.Caption(); }
  bool Closed() const override { return model_.closed(); }
  void Close() override { model_.Close(); }
  // The shell's listener takes the model's on_change; an empty one gives
  // back what was there before.
  void SetChangeListener(std::function<void()> listener) override {
    if (!listener) {
      if (listening_) model_.on_change = std::move(previous_);
      listening_ = false;
      return;
    }
    if (!listening_) previous_ = std::move(model_.on_change);
    listening_ = true;
    model_.on_change = std::move(listener);
  }

 private:
  DialogModel& model_;
  std::function<void()> previous_;
  bool listening_ = false;
};

// The action dialog of either file system; only where the name comes from
// differs.
inline std::string ActionName(const DvhdActionDialog& model) { return model.name(); }
inline std::string ActionName(const CpmActionDialog& model) {
  return model.display_name();
}

template <typename Dialog>
class ActionShell : public ModelShell<ActionShellModel> {
 public:
  explicit ActionShell(Dialog& model)
      : ModelShell<ActionShellModel>(model), model_(model) {}
  std::string Name() const override { return ActionName(model_); }
  bool DeleteEnabled() const override { return model_.delete_enabled(); }
  bool UndeleteEnabled() const override { return model_.undelete_enabled(); }
  void ShowDump() override { model_.ShowDump(); }
  void Extract() override { model_.Extract(); }
  void SetMark() override { model_.SetMark(); }
  void RemoveMark() override { model_.RemoveMark(); }
  void Rename() override { model_.Rename(); }

 private:
  Dialog& model_;
};
using DvhdActionShell = ActionShell<DvhdActionDialog>;
using CpmActionShell = ActionShell<CpmActionDialog>;

class DvhdRenameShell : public ModelShell<DvhdRenameShellModel> {
 public:
  explicit DvhdRenameShell(DvhdRenameDialog& model) : ModelShell(model), model_(model) {}
  std::string Name() const override { return model_.name(); }
  void SetName(const std::string& text) override { model_.SetName(text); }
  std::vector<std::string> TypeChoices() const override { return DvhdTypeChoices(); }
  int TypeIndex() const override { return model_.type_index(); }
  void SetTypeIndex(int index) override { model_.SetTypeIndex(index); }
  void Apply() override { model_.Apply(); }

 private:
  DvhdRenameDialog& model_;
};

class CpmNameShell : public ModelShell<CpmNameShellModel> {
 public:
  explicit CpmNameShell(CpmNameDialog& model) : ModelShell(model), model_(model) {}
  std::string Name() const override { return model_.name(); }
  void SetName(const std::string& text) override { model_.SetName(text); }
  std::string Type() const override { return model_.type(); }
  void SetType(const std::string& text) override { model_.SetType(text); }
  std::string Message() const override { return model_.message(); }
  void Apply() override { model_.Apply(); }

 private:
  CpmNameDialog& model_;
};

class ImportShell : public ModelShell<ImportShellModel> {
 public:
  explicit ImportShell(ImportDialog& model) : ModelShell(model), model_(model) {}
  void ChooseFile() override { model_.ChooseFile(); }
  std::string Path() const override { return model_.path(); }
  std::string CrcText() const override { return model_.crc_text(); }
  std::string LoadText() const override { return model_.load_text(); }
  void SetLoadText(const std::string& text) override { model_.SetLoadText(text); }
  std::string EndText() const override { return model_.end_text(); }
  void SetEndText(const std::string& text) override { model_.SetEndText(text); }
  std::string StartText() const override { return model_.start_text(); }
  void SetStartText(const std::string& text) override { model_.SetStartText(text); }
  std::vector<std::string> TypeChoices() const override { return DvhdTypeChoices(); }
  int TypeIndex() const override { return model_.type_index(); }
  void SetTypeIndex(int index) override { model_.SetTypeIndex(index); }
  std::string Name() const override { return model_.name(); }
  void SetName(const std::string& text) override { model_.SetName(text); }
  bool AddEnabled() const override { return model_.add_enabled(); }
  void Add() override { model_.Add(); }
  std::string BatchPosition() const override {
    return model_.in_batch() ? model_.batch_position() : "";
  }
  void AcceptAll() override { model_.AcceptAll(); }

 private:
  ImportDialog& model_;
};

// The addresses and the type come from the medium (Windows-1252).
class ExportShell : public ModelShell<ExportShellModel> {
 public:
  explicit ExportShell(ExportDialog& model) : ModelShell(model), model_(model) {}
  std::vector<std::string> FormatChoices() const override {
    return ExportDialog::FormatChoices();
  }
  int FormatIndex() const override { return model_.format_index(); }
  void SetFormatIndex(int index) override { model_.SetFormatIndex(index); }
  std::string LoadText() const override;
  std::string EndText() const override;
  std::string StartText() const override;
  std::string TypeText() const override;
  std::string Name() const override { return model_.name(); }
  void SetName(const std::string& text) override { model_.SetName(text); }
  std::string Folder() const override { return model_.folder(); }
  void ChooseFolder() override { model_.ChooseFolder(); }
  void Extract() override { model_.Extract(); }

 private:
  ExportDialog& model_;
};

// The viewer's lines: those of the shown view as the model makes them for
// the window; without a view choice the dump lines (Windows-1252), shown as
// the main window shows a sector dump.
class ViewerShell : public ModelShell<ViewerShellModel> {
 public:
  explicit ViewerShell(ViewerDialog& model) : ModelShell(model), model_(model) {}
  std::vector<std::string> Lines() const override;
  std::optional<std::string> Header() const override { return model_.header(); }
  std::vector<std::string> ViewChoices() const override {
    return model_.offers_views() ? ViewerDialog::ViewChoices()
                                 : std::vector<std::string>{};
  }
  int ViewIndex() const override { return model_.view_index(); }
  void SetViewIndex(int index) override { model_.SetViewIndex(index); }

 private:
  ViewerDialog& model_;
};

class BatchExportShell : public ModelShell<BatchExportShellModel> {
 public:
  explicit BatchExportShell(BatchExportDialog& model)
      : ModelShell(model), model_(model) {}
  std::string Prompt() const override { return model_.prompt(); }
  std::vector<std::string> FormatChoices() const override {
    return BatchExportDialog::FormatChoices();
  }
  int FormatIndex() const override { return model_.format_index(); }
  void SetFormatIndex(int index) override { model_.SetFormatIndex(index); }
  std::string Folder() const override { return model_.folder(); }
  void ChooseFolder() override { model_.ChooseFolder(); }
  void Extract() override { model_.Extract(); }

 private:
  BatchExportDialog& model_;
};

class CheckShell : public ModelShell<CheckShellModel> {
 public:
  explicit CheckShell(CheckDialog& model) : ModelShell(model), model_(model) {}
  std::vector<std::string> Lines() const override { return model_.lines(); }

 private:
  CheckDialog& model_;
};

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_BIND_SHELL_MODELS_H_
