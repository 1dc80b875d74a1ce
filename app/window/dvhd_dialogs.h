// The dialogs of the DVHD area: the action dialog of a listed file, its
// rename dialog, the add dialog, the extract dialog and the file viewer.
// Texts of fields are UTF-8 unless said otherwise.
#ifndef SEKTORIX_APP_WINDOW_DVHD_DIALOGS_H_
#define SEKTORIX_APP_WINDOW_DVHD_DIALOGS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/window/dialog.h"
#include "app/window/view.h"
#include "core/dvhd/dvhd_volume.h"
#include "core/dvhd/listing.h"

namespace sektorix {

class App;

// The six type choices as the comboboxes show them (UTF-8).
std::vector<std::string> DvhdTypeChoices();

// "Welche Aktion?" for one listed DVHD file (found again by its key).
class DvhdActionDialog : public DialogModel {
 public:
  DvhdActionDialog(App& app, DvhdRow row);
  std::string Caption() const override { return "Welche Aktion?"; }
  void RunIn(View& view) override { view.Run(*this); }

  const DvhdRow& row() const { return row_; }
  std::string name() const;  // "mit Datei:" field
  bool delete_enabled() const { return delete_enabled_; }
  bool undelete_enabled() const { return undelete_enabled_; }

  void ShowDump();    // "&DUMP zeigen": closes this dialog, opens the viewer
  void Extract();     // "&extrahieren": stays open
  void SetMark();     // "&löschen (Markierung setzen)"
  void RemoveMark();  // "&wiederherstellen"
  void Rename();      // "&umbenennen": closes when the rename dialog returns

 private:
  App& app_;
  DvhdRow row_;
  bool delete_enabled_ = true;
  bool undelete_enabled_ = true;
};

// "Umbenennen DVHD-File".
class DvhdRenameDialog : public DialogModel {
 public:
  DvhdRenameDialog(App& app, DvhdRow row);
  std::string Caption() const override { return "Umbenennen DVHD-File"; }
  void RunIn(View& view) override { view.Run(*this); }

  const std::string& name() const { return name_; }  // at most 16 characters
  // Typed text: letters become capitals, more than 16 characters are cut.
  void SetName(const std::string& text);
  int type_index() const { return type_index_; }
  void SetTypeIndex(int index);
  void Apply();  // "&umbenennen"
  bool applied() const { return applied_; }

 private:
  App& app_;
  DvhdRow row_;
  std::string name_;
  int type_index_ = 0;
  bool applied_ = false;
};

// "Hinzufügen ...": choose a PC file, check and correct the proposals, add.
class ImportDialog : public DialogModel {
 public:
  explicit ImportDialog(App& app);
  std::string Caption() const override { return "Hinzufügen ..."; }
  void RunIn(View& view) override { view.Run(*this); }

  // "...": the file chooser; a chosen file is analysed.
  void ChooseFile();
  // A new path in the path field: the analysis (readers, proposals, space
  // check) runs again from the start.
  void SetPath(const std::string& path);

  const std::string& path() const { return path_; }
  const std::string& crc_text() const { return crc_text_; }
  const std::string& load_text() const { return load_text_; }
  const std::string& end_text() const { return end_text_; }
  const std::string& start_text() const { return start_text_; }
  const std::string& name() const { return name_; }
  int type_index() const { return type_index_; }
  void SetLoadText(const std::string& t) { load_text_ = Field4(t); }
  void SetEndText(const std::string& t) { end_text_ = Field4(t); }
  void SetStartText(const std::string& t) { start_text_ = Field4(t); }
  void SetName(const std::string& t) { name_ = t; }
  void SetTypeIndex(int index);
  // "&hinzufügen" is enabled once a file was accepted and while the name
  // field holds a name (not only blanks).
  bool add_enabled() const;
  size_t data_length() const { return data_.size(); }

  // "&hinzufügen"; true when the file was added. Everything is planned again
  // from a fresh read of the directory (placement, slot, free space), and an
  // entry that could not be read back as added (no name, end before load,
  // more bytes named than stored) is refused; nothing is written then.
  bool Add();

 private:
  static std::string Field4(const std::string& t);
  void Analyse();

  App& app_;
  std::string path_;
  std::string crc_text_, load_text_, end_text_, start_text_, name_;
  int type_index_ = 0;
  bool accepted_ = false;
  std::vector<uint8_t> data_;  // the file read
};

// "Extrahieren ...": format, name and folder of the PC file for a file whose
// data were read (64 KB, zero behind the file).
class ExportDialog : public DialogModel {
 public:
  ExportDialog(App& app, FileInfo info, std::vector<uint8_t> data);
  std::string Caption() const override { return "Extrahieren ..."; }
  void RunIn(View& view) override { view.Run(*this); }

  static std::vector<std::string> FormatChoices();
  int format_index() const { return format_index_; }
  void SetFormatIndex(int index) { format_index_ = index; }
  const FileInfo& info() const { return info_; }
  std::string type_text() const { return std::string(1, info_.type_letter); }
  const std::string& name() const { return name_; }  // UTF-8, editable
  void SetName(const std::string& name) { name_ = name; }
  const std::string& folder() const;
  void SetFolder(const std::string& folder);

  void ChooseFolder();  // "..."
  void Extract();       // "&extrahieren"
  // The PC file the extraction would write (folder, name and format).
  std::string TargetPath() const;
  bool written() const { return written_; }

 private:
  App& app_;
  FileInfo info_;
  std::vector<uint8_t> data_;
  int format_index_ = 0;
  std::string name_;
  bool written_ = false;
};

// "LLC2-Dateibetrachter": a whole file as hex dump lines.
class ViewerDialog : public DialogModel {
 public:
  ViewerDialog(std::string title, std::vector<std::string> lines)
      : title_(std::move(title)), lines_(std::move(lines)) {}
  std::string Caption() const override { return title_; }
  void RunIn(View& view) override { view.Run(*this); }
  // The header above the lines.
  static constexpr const char* kHeader = "0  1  2  3  4  5  6  7  8  9  A  B  C  D  E  F";
  const std::vector<std::string>& lines() const { return lines_; }  // Windows-1252

 private:
  std::string title_;
  std::vector<std::string> lines_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_DVHD_DIALOGS_H_
