// The dialogs of the DVHD area: the action dialog of a listed file, its
// rename dialog, the add dialog, the extract dialog and the file viewer.
// Texts of fields are UTF-8 unless said otherwise.
#ifndef SEKTORIX_APP_WINDOW_DVHD_DIALOGS_H_
#define SEKTORIX_APP_WINDOW_DVHD_DIALOGS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/ops/viewer_ops.h"
#include "app/texts/common_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/texts/window_texts.h"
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
  std::string Caption() const override { return kActionDialogCaption; }
  void RunIn(View& view) override { view.Run(*this); }

  const DvhdRow& row() const { return row_; }
  std::string name() const;  // "mit Datei:" field
  bool delete_enabled() const { return delete_enabled_; }
  bool undelete_enabled() const { return undelete_enabled_; }

  void ShowDump();  // "&DUMP zeigen": closes this dialog, opens the viewer
  // The list's "Anzeigen": the viewer in the view offered first.
  void ShowFile();
  void Extract();     // "&extrahieren": stays open
  void SetMark();     // "&löschen (Markierung setzen)"
  void RemoveMark();  // "&wiederherstellen"
  void Rename();      // "&umbenennen": closes when the rename dialog returns

 private:
  void ShowIn(bool first_offered);

  App& app_;
  DvhdRow row_;
  bool delete_enabled_ = true;
  bool undelete_enabled_ = true;
};

// "Umbenennen DVHD-File".
class DvhdRenameDialog : public DialogModel {
 public:
  DvhdRenameDialog(App& app, DvhdRow row);
  std::string Caption() const override { return kDvhdRenameCaption; }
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
  std::string Caption() const override { return kAddDialogCaption; }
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
  // "Umwandlung:": how a picture from the PC (PNG, BMP, GIF) becomes black
  // and white, in Dither's order; a change makes the picture again.
  static std::vector<std::string> DitherChoices();
  int dither_index() const { return static_cast<int>(dither_); }
  void SetDitherIndex(int index);
  // "Vorschau:": the picture a PIX or a picture from the PC is; none for
  // other files.
  const std::optional<HiresPicture>& preview() const { return preview_; }

  // "&hinzufügen" is enabled once a file was accepted and while the name
  // field holds a name (not only blanks).
  bool add_enabled() const;
  // Whether a name field's text names a file (not only blanks).
  static bool NameAddable(const std::string& name);
  size_t data_length() const { return data_.size(); }

  // "&hinzufügen"; true when the file was added. Everything is planned again
  // from a fresh read of the directory (placement, slot, free space), and an
  // entry that could not be read back as added (no name, end before load,
  // more bytes named than stored) is refused; nothing is written then.
  bool Add();

  // --- A drop of several files ---------------------------------------------
  // The dialog of file `index` (from 0) of `total` of a drop, opened with
  // the analysis the batch made (not made again): "&hinzufügen" hands the
  // fields back (batch_fields()) for the batch to add instead of adding, and
  // "Alle übernehmen" (AcceptAll()) does so too and asks for the proposals
  // of the further files to be taken without their dialogs.
  void SetBatchProposal(const std::string& path, const ops::DvhdAddProposal& proposal,
                        size_t index, size_t total);
  bool in_batch() const { return batch_total_ > 0; }
  std::string batch_position() const;  // "Datei 2 von 5"
  void AcceptAll();
  bool accept_all() const { return accept_all_; }
  const std::optional<ops::DvhdAddFields>& batch_fields() const { return batch_fields_; }

 private:
  static std::string Field4(const std::string& t);
  void Analyse();
  void TakeProposal(ops::DvhdAddProposal p);
  ops::DvhdAddFields Fields() const;

  App& app_;
  std::string path_;
  std::string crc_text_, load_text_, end_text_, start_text_, name_;
  int type_index_ = 0;
  bool accepted_ = false;
  std::vector<uint8_t> data_;  // the file read
  Dither dither_ = Dither::kThreshold;
  std::optional<HiresPicture> preview_;
  size_t batch_index_ = 0;
  size_t batch_total_ = 0;
  bool accept_all_ = false;
  std::optional<ops::DvhdAddFields> batch_fields_;
};

// "Extrahieren ...": format, name and folder of the PC file for a file whose
// data were read (64 KB, zero behind the file).
class ExportDialog : public DialogModel {
 public:
  ExportDialog(App& app, FileInfo info, std::vector<uint8_t> data);
  std::string Caption() const override { return kExtractDialogCaption; }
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

// "LLC2-Dateibetrachter": a whole file as hex dump lines and, for a file
// read with its bytes (ops::ViewedFile), the view choice beside the hex dump:
// "Z80-Code", "Text", "BASIC" and "Bild" (app/ops/viewer_ops.h). Opened from
// "&DUMP zeigen" it shows the hex dump first, from the list's "Anzeigen" the
// view that core/viewer/view_choice.h offers first for the file, in the
// interpreter and character set offered for it.
//
// Controls: the view choice view_index() / SetViewIndex() over
// ViewChoices() (only when offers_views()), the header header(), the lines
// shown_lines(), "&schließen" Close(). Beside the view choice, as the view
// needs them: "Zeichensatz:" (Text and BASIC) charset_index() /
// SetCharsetIndex() over CharsetChoices(); the interpreter (BASIC)
// interpreter_index() / SetInterpreterIndex() over InterpreterChoices(); the
// picture's size (1:1 or fitted in whole steps) size_index() / SetSizeIndex()
// over SizeChoices() and "invertiert" inverted() / SetInverted(). The picture
// view draws picture() at PictureScale() instead of the lines.
class ViewerDialog : public DialogModel {
 public:
  // The hex dump lines alone, no view choice.
  ViewerDialog(std::string title, std::vector<std::string> lines)
      : title_(std::move(title)), hex_lines_(std::move(lines)) {
    Show(FileView::kHex);
  }
  // A file with its bytes, shown first in `first`.
  ViewerDialog(std::string title, ops::ViewedFile file, FileView first);
  std::string Caption() const override { return title_; }
  void RunIn(View& view) override { view.Run(*this); }
  // The header above the hex dump's lines.
  static constexpr const char* kHeader = kViewerHeaderText;
  // The hex dump's lines (Windows-1252).
  const std::vector<std::string>& lines() const { return hex_lines_; }

  // The views in the choice's order: hex dump, Z80-Code, Text, BASIC, Bild.
  static std::vector<std::string> ViewChoices();
  static constexpr FileView kViews[] = {FileView::kHex, FileView::kZ80, FileView::kText,
                                        FileView::kBasic, FileView::kPicture};
  bool offers_views() const { return file_.has_value(); }
  FileView view() const { return view_; }
  int view_index() const;
  // Another view: its lines are made and shown.
  void SetView(FileView view);
  void SetViewIndex(int index);
  // The header of the shown view: kHeader over the hex dump, none else.
  std::string header() const { return view_ == FileView::kHex ? kHeader : ""; }
  // The lines of the shown view as the window draws them (UTF-8; the hex
  // dump's as DumpLineForWindow makes them); none for the picture.
  const std::vector<std::string>& shown_lines() const { return shown_; }
  // Columns of a Text line in the viewer; a longer line wraps.
  static constexpr size_t kTextWidth = 72;

  // "Zeichensatz:": LLC2, AC1, ASCII; for Text and BASIC.
  static std::vector<std::string> CharsetChoices();
  bool offers_charset() const {
    return view_ == FileView::kText || view_ == FileView::kBasic;
  }
  int charset_index() const { return static_cast<int>(settings_.charset); }
  void SetCharsetIndex(int index);
  // The interpreters by their names, in kBasicDialects' order; for BASIC.
  static std::vector<std::string> InterpreterChoices();
  bool offers_interpreter() const { return view_ == FileView::kBasic; }
  int interpreter_index() const { return static_cast<int>(settings_.basic); }
  void SetInterpreterIndex(int index);

  // The picture: "1:1" or "einpassen" (the largest whole factor that fits),
  // and "invertiert".
  static std::vector<std::string> SizeChoices();
  bool offers_picture() const { return view_ == FileView::kPicture; }
  int size_index() const { return fit_ ? 1 : 0; }
  void SetSizeIndex(int index);
  bool inverted() const { return settings_.inverted; }
  void SetInverted(bool inverted);
  // The picture as shown (inverted when asked), and the factor it is drawn
  // at in an area of `width` x `height` pixels.
  const HiresPicture& picture() const { return picture_; }
  int PictureScale(int width, int height) const;

 private:
  void Show(FileView view);

  std::string title_;
  std::vector<std::string> hex_lines_;
  std::optional<ops::ViewedFile> file_;
  FileView view_ = FileView::kHex;
  ops::ViewSettings settings_;
  bool fit_ = false;
  HiresPicture picture_;
  std::vector<std::string> shown_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_DVHD_DIALOGS_H_
