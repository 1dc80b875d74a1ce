// The windows of the DVHD area's dialogs (app/window/dvhd_dialogs.h): the action
// dialog, the rename dialog, the add dialog, the extract dialog and the file
// viewer. Each shows its model and hands every edit and button to it.
#ifndef SEKTORIX_GUI_DVHD_DIALOGS_H_
#define SEKTORIX_GUI_DVHD_DIALOGS_H_

#include <array>

#include "gui/action_window.h"
#include "gui/dialog_util.h"
#include "gui/table_widgets.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace sektorix {

class BatchExportDialog;
class DialogModel;
class DvhdActionDialog;
class DvhdRenameDialog;
class ExportDialog;
class ImportDialog;
class ViewerDialog;

// "Welche Aktion?".
class DvhdActionWindow : public ActionWindow {
  Q_OBJECT

 public:
  DvhdActionWindow(DvhdActionDialog& model, QWidget* parent);
};

// "Umbenennen DVHD-File".
class DvhdRenameWindow : public ModelDialog {
  Q_OBJECT

 public:
  DvhdRenameWindow(DvhdRenameDialog& model, QWidget* parent);
  QLineEdit* name_edit() const { return table_.edit(ctl::kName); }
  QComboBox* type_combo() const { return table_.combo(ctl::kRenameType); }
  QPushButton* rename_button() const { return table_.button(ctl::kAction); }
  QPushButton* cancel_button() const { return table_.button(ctl::kClose); }

 protected:
  void Sync() override;

 private:
  DvhdRenameDialog& model_;
  TableWidgets table_;
};

// "Hinzufügen ...".
class ImportWindow : public ModelDialog {
  Q_OBJECT

 public:
  ImportWindow(ImportDialog& model, QWidget* parent);
  QLineEdit* path_edit() const { return table_.edit(ctl::kPath); }
  QPushButton* choose_button() const { return table_.button(ctl::kChoose); }
  QLabel* crc_label() const { return table_.label(ctl::kCrc); }
  QLineEdit* load_edit() const { return table_.edit(ctl::kLoad); }
  QLineEdit* end_edit() const { return table_.edit(ctl::kEnd); }
  QLineEdit* start_edit() const { return table_.edit(ctl::kStart); }
  QComboBox* type_combo() const { return table_.combo(ctl::kAddType); }
  QLineEdit* name_edit() const { return table_.edit(ctl::kName); }
  QPushButton* add_button() const { return table_.button(ctl::kAction); }
  QPushButton* cancel_button() const { return table_.button(ctl::kClose); }
  QComboBox* dither_combo() const { return table_.combo(ctl::kDitherChoice); }
  QLabel* preview_label() const { return table_.label(ctl::kPreview); }
  // A drop of several files: "Alle übernehmen" and "Datei 2 von 5"; null
  // otherwise.
  QPushButton* all_button() const;
  QLabel* position_label() const;

 protected:
  void Sync() override;

 private:
  ImportDialog& model_;
  TableWidgets table_;
};

// "Extrahieren ...".
class ExportWindow : public ModelDialog {
  Q_OBJECT

 public:
  ExportWindow(ExportDialog& model, QWidget* parent);
  QComboBox* format_combo() const { return table_.combo(ctl::kFormat); }
  QLabel* load_label() const { return table_.label(ctl::kLoad); }
  QLabel* end_label() const { return table_.label(ctl::kEnd); }
  QLabel* start_label() const { return table_.label(ctl::kStart); }
  QLabel* type_label() const { return table_.label(ctl::kExportType); }
  QLineEdit* name_edit() const { return table_.edit(ctl::kName); }
  QLabel* folder_label() const { return table_.label(ctl::kPath); }
  QPushButton* choose_button() const { return table_.button(ctl::kChoose); }
  QPushButton* extract_button() const { return table_.button(ctl::kAction); }
  QPushButton* cancel_button() const { return table_.button(ctl::kClose); }

 protected:
  void Sync() override;

 private:
  ExportDialog& model_;
  TableWidgets table_;
};

// "Extrahieren ..." of several files: the format (first "wie vorgeschlagen")
// and the folder.
class BatchExportWindow : public ModelDialog {
  Q_OBJECT

 public:
  BatchExportWindow(BatchExportDialog& model, QWidget* parent);
  QLabel* prompt_label() const { return table_.label(ctl::kPrompt); }
  QComboBox* format_combo() const { return table_.combo(ctl::kFormat); }
  QLabel* folder_label() const { return table_.label(ctl::kPath); }
  QPushButton* choose_button() const { return table_.button(ctl::kChoose); }
  QPushButton* extract_button() const { return table_.button(ctl::kAction); }
  QPushButton* cancel_button() const { return table_.button(ctl::kClose); }

 protected:
  void Sync() override;

 private:
  BatchExportDialog& model_;
  TableWidgets table_;
};

// The file viewer: 320 x 300 dialog units of the fixed-pitch font, a title
// bar without system menu. The view choice stands at the bottom left beside
// "&schließen", when the model offers it.
class ViewerWindow : public ModelDialog {
  Q_OBJECT

 public:
  ViewerWindow(ViewerDialog& model, QWidget* parent);
  QLabel* header_label() const { return table_.label(ctl::kViewerHeader); }
  QListWidget* list() const { return table_.list(ctl::kViewerList); }
  QPushButton* close_button() const { return table_.button(ctl::kClose); }
  QComboBox* view_combo() const;  // null without a choice
  // Beside it, shown as the view needs them.
  QComboBox* charset_combo() const;
  QComboBox* interpreter_combo() const;
  QComboBox* size_combo() const;
  QCheckBox* inverted_box() const;
  // The picture, in place of the list.
  QLabel* picture_label() const;

 protected:
  void Sync() override;

 private:
  ViewerDialog& model_;
  TableWidgets table_;
  std::array<int, 3> shown_ = {-1, -1, -1};  // view, character set, interpreter
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_DVHD_DIALOGS_H_
