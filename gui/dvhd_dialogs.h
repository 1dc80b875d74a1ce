// The windows of the DVHD area's dialogs (app/window/dvhd_dialogs.h): the action
// dialog, the rename dialog, the add dialog, the extract dialog and the file
// viewer. Each shows its model and hands every edit and button to it.
#ifndef SEKTORIX_GUI_DVHD_DIALOGS_H_
#define SEKTORIX_GUI_DVHD_DIALOGS_H_

#include "gui/action_window.h"
#include "gui/dialog_util.h"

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
  QLineEdit* name_edit() const { return name_; }
  QComboBox* type_combo() const { return type_; }
  QPushButton* rename_button() const { return rename_; }
  QPushButton* cancel_button() const { return cancel_; }

 protected:
  void Sync() override;

 private:
  DvhdRenameDialog& model_;
  QLineEdit* name_;
  QComboBox* type_;
  QPushButton* rename_;
  QPushButton* cancel_;
};

// "Hinzufügen ...".
class ImportWindow : public ModelDialog {
  Q_OBJECT

 public:
  ImportWindow(ImportDialog& model, QWidget* parent);
  QLineEdit* path_edit() const { return path_; }
  QPushButton* choose_button() const { return choose_; }
  QLabel* crc_label() const { return crc_; }
  QLineEdit* load_edit() const { return load_; }
  QLineEdit* end_edit() const { return end_; }
  QLineEdit* start_edit() const { return start_; }
  QComboBox* type_combo() const { return type_; }
  QLineEdit* name_edit() const { return name_; }
  QPushButton* add_button() const { return add_; }
  QPushButton* cancel_button() const { return cancel_; }
  // A drop of several files: "Alle übernehmen" and "Datei 2 von 5"; null
  // otherwise.
  QPushButton* all_button() const { return all_; }
  QLabel* position_label() const { return position_; }

 protected:
  void Sync() override;

 private:
  ImportDialog& model_;
  QPushButton* all_ = nullptr;
  QLabel* position_ = nullptr;
  QLineEdit* path_;
  QPushButton* choose_;
  QLabel* crc_;
  QLineEdit* load_;
  QLineEdit* end_;
  QLineEdit* start_;
  QComboBox* type_;
  QLineEdit* name_;
  QPushButton* add_;
  QPushButton* cancel_;
};

// "Extrahieren ...".
class ExportWindow : public ModelDialog {
  Q_OBJECT

 public:
  ExportWindow(ExportDialog& model, QWidget* parent);
  QComboBox* format_combo() const { return format_; }
  QLabel* load_label() const { return load_; }
  QLabel* end_label() const { return end_; }
  QLabel* start_label() const { return start_; }
  QLabel* type_label() const { return type_; }
  QLineEdit* name_edit() const { return name_; }
  QLabel* folder_label() const { return folder_; }
  QPushButton* choose_button() const { return choose_; }
  QPushButton* extract_button() const { return extract_; }
  QPushButton* cancel_button() const { return cancel_; }

 protected:
  void Sync() override;

 private:
  ExportDialog& model_;
  QComboBox* format_;
  QLabel* load_;
  QLabel* end_;
  QLabel* start_;
  QLabel* type_;
  QLineEdit* name_;
  QLabel* folder_;
  QPushButton* choose_;
  QPushButton* extract_;
  QPushButton* cancel_;
};

// The file viewer: 320 x 300 dialog units of the fixed-pitch font, a title
// bar without system menu.
// "Extrahieren ..." of several files: the format (first "wie vorgeschlagen")
// and the folder.
class BatchExportWindow : public ModelDialog {
  Q_OBJECT

 public:
  BatchExportWindow(BatchExportDialog& model, QWidget* parent);
  QLabel* prompt_label() const { return prompt_; }
  QComboBox* format_combo() const { return format_; }
  QLabel* folder_label() const { return folder_; }
  QPushButton* choose_button() const { return choose_; }
  QPushButton* extract_button() const { return extract_; }
  QPushButton* cancel_button() const { return cancel_; }

 protected:
  void Sync() override;

 private:
  BatchExportDialog& model_;
  QLabel* prompt_;
  QComboBox* format_;
  QLabel* folder_;
  QPushButton* choose_;
  QPushButton* extract_;
  QPushButton* cancel_;
};

// The view choice stands at the bottom left beside "&schließen", when the
// model offers it.
class ViewerWindow : public ModelDialog {
  Q_OBJECT

 public:
  ViewerWindow(ViewerDialog& model, QWidget* parent);
  QLabel* header_label() const { return header_; }
  QListWidget* list() const { return list_; }
  QPushButton* close_button() const { return close_; }
  QComboBox* view_combo() const { return view_; }  // null without a choice

 protected:
  void Sync() override;

 private:
  ViewerDialog& model_;
  QLabel* header_;
  QListWidget* list_;
  QPushButton* close_;
  QComboBox* view_ = nullptr;
  int shown_view_ = -1;
};

}  // namespace sektorix

#endif  // SEKTORIX_GUI_DVHD_DIALOGS_H_
