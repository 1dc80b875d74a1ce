// The dialogs of the CP/M page: the action dialog of a listed file
// ("Welche Aktion?") and the name dialog ("UmbenennDialog") that the rename
// action and adding a file share. The viewer of a CP/M file is the
// ViewerDialog of app/window/dvhd_dialogs.h, titled with the DisplayName.
//
// Texts of fields and captions are UTF-8; the name dialog's result is
// Windows-1252 bytes as they stand in the directory.
//
//   CpmActionDialog action(app, drive, row);   // opened by a double-click
//   view.RunDialog(action);              // GUI: buttons call the actions
//
//   CpmNameDialog names(dir, key, 1);    // 1: "Name bereits vorhanden, ..."
//   view.RunDialog(names);
//   if (!names.result().empty()) ...     // 8 name + 3 type bytes, no point
#ifndef SEKTORIX_APP_WINDOW_CPM_DIALOGS_H_
#define SEKTORIX_APP_WINDOW_CPM_DIALOGS_H_

#include <cstdint>
#include <string>

#include "app/ops/cpm_ops.h"
#include "app/ops/file_actions.h"
#include "app/texts/common_texts.h"
#include "app/window/dialog.h"
#include "app/window/view.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_drive.h"

namespace sektorix {

class App;

// "Welche Aktion?" for one listed file of the CP/M list. The file is found
// again in a freshly read directory of the drive for every action, from its
// row's line (name, mark and number); nothing else is kept from the opening.
//
// Controls: "mit Datei:" shows display_name(); "&DUMP zeigen" ShowDump();
// "&extrahieren" Extract(); "&löschen (Markierung setzen)" SetMark(), enabled
// when delete_enabled(); "&wiederherstellen" RemoveMark(), enabled when
// undelete_enabled(); "&umbenennen" Rename(); "&abbrechen" Close(). The
// keyboard focus starts on "&abbrechen". Every action closes the dialog,
// except a "No" to the "Speichern unter" question.
class CpmActionDialog : public DialogModel {
 public:
  CpmActionDialog(App& app, int drive, CpmRow row);
  std::string Caption() const override { return kActionDialogCaption; }
  void RunIn(View& view) override { view.Run(*this); }

  const CpmRow& row() const { return row_; }
  // The 12-character CpmNameKey of the line (Windows-1252).
  const std::string& key() const { return key_; }
  // The DisplayName (key without blanks), UTF-8: the "mit Datei:" field.
  std::string display_name() const;
  // By the line's mark (ops::OfferMarks).
  bool delete_enabled() const { return offer_.mark; }
  bool undelete_enabled() const { return offer_.unmark; }

  // "&DUMP zeigen": closes this dialog and shows the file in the viewer.
  void ShowDump();
  // The list's "Anzeigen": the viewer in the view offered first.
  void ShowFile();
  // "&extrahieren": folder chooser, overwrite question (Yes goes on, No
  // chooses the folder again, Cancel closes), "Speichern unter" question
  // (No keeps this dialog open), the file, " Bytes geschrieben.".
  void Extract();
  // "&löschen (Markierung setzen)" and "&wiederherstellen": a question, then
  // the user byte of every entry of the file.
  void SetMark();
  void RemoveMark();
  // "&umbenennen": the name dialog, then the name of every entry of the file.
  void Rename();

  // Whether an action changed the medium (mark, unmark, rename) or wrote the
  // PC file (extract).
  bool done() const { return done_; }

 private:
  void ChangeMark(bool set);
  void ShowIn(bool first_offered);

  App& app_;
  int drive_;
  CpmRow row_;
  std::string key_;
  std::string display_cp1252_;
  ops::MarkOffer offer_;
  bool done_ = false;
};

// "UmbenennDialog": a CP/M name in two fields. Opened with a key text (a
// CpmNameKey, or a PC file name when no key can be derived from it) and a
// message state: 0 none, 1 "Name bereits vorhanden, anderen verwenden.",
// 2 "Originalname zu lang, ändern.".
//
// Controls: "neuer Dateiname:" name() / SetName() (at most 8 characters,
// letters in capitals as typed), "." and "neuer Dateityp:" type() /
// SetType() (at most 3), the message line message(), "&umbenennen" Apply(),
// "&abbrechen" Close(). The keyboard focus starts on the name field.
class CpmNameDialog : public DialogModel {
 public:
  // `dir`: the directory the new name must be free in (it must outlive the
  // dialog). `key_text`: Windows-1252.
  CpmNameDialog(const CpmDirectory& dir, const std::string& key_text, int message_state);
  // "Umbenennen: '" + the key text without blanks + "'".
  std::string Caption() const override { return caption_; }
  void RunIn(View& view) override { view.Run(*this); }

  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const std::string& message() const { return message_; }
  void SetName(const std::string& text);
  void SetType(const std::string& text);

  // "&umbenennen": an empty name, or a name that any entry of the directory
  // carries (marked ones and the file's own included), puts its message into
  // the message line and keeps the dialog open; otherwise result() is set and
  // the dialog closes.
  void Apply();
  // 11 Windows-1252 bytes (8 name, 3 type, blank-padded), or empty when the
  // dialog was cancelled.
  const std::string& result() const { return result_; }

 private:
  const CpmDirectory& dir_;
  std::string caption_;
  std::string name_;
  std::string type_;
  std::string message_;
  std::string result_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_WINDOW_CPM_DIALOGS_H_
