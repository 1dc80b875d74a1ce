// The CP/M action dialog (viewer, save as PC file, marks, rename) and the
// name dialog.
#include "app/window/cpm_dialogs.h"

#include <optional>
#include <vector>

#include "app/ops/typed_fields.h"
#include "app/ops/viewer_ops.h"
#include "app/texts/cpm_texts.h"
#include "app/texts/dvhd_box_texts.h"
#include "app/window/app.h"
#include "app/window/cpm_area.h"
#include "app/window/dvhd_dialogs.h"
#include "core/cpm/cpm_actions.h"
#include "core/util/text.h"

namespace sektorix {
// --- Action dialog -----------------------------------------------------------

CpmActionDialog::CpmActionDialog(App& app, int drive, CpmRow row)
    : app_(app), drive_(drive), row_(std::move(row)) {
  // Taken from the member row_, as the parameter row has been moved from by now.
  key_ = row_.Key();
  display_cp1252_ = row_.DisplayName();
  offer_ = ops::OfferMarks(row_.marked());
}

std::string CpmActionDialog::display_name() const {
  return Cp1252ToUtf8(display_cp1252_);
}

void CpmActionDialog::ShowDump() { ShowIn(/*first_offered=*/false); }
void CpmActionDialog::ShowFile() { ShowIn(/*first_offered=*/true); }

// Closes first, so the dialog is gone even when the file can't be read and no viewer follows.
void CpmActionDialog::ShowIn(bool first_offered) {
  Close();
  std::optional<ops::ViewedFile> file =
      ops::ReadCpmForView(app_.session(), app_.talk(), drive_, row_);
  if (!file) return;
  // Has to be read before the file is moved into the viewer on the next line.
  const FileView first = first_offered ? file->choice.first : FileView::kHex;
  ViewerDialog viewer(display_name(), std::move(*file), first);
  app_.view().RunDialog(viewer);
}

void CpmActionDialog::Extract() {
  // The chooser is handed over as a function, so that the save can ask for a folder again after a
  // "No" to overwriting.
  const ops::CpmSaveOutcome done =
      ops::SaveCpmFile(app_.session(), app_.talk(), drive_, row_, [this] {
        return app_.view().ChooseFolder(kChooseFolderTitle, kChooseFolderPrompt);
      });
  if (!done.closes) return;  // the dialog stays open for another choice
  // Closing and writing are separate results: a cancelled save closes the dialog with done_ still
  // false.
  done_ = done.written;
  Close();
}

void CpmActionDialog::SetMark() { ChangeMark(/*set=*/true); }
void CpmActionDialog::RemoveMark() { ChangeMark(/*set=*/false); }

void CpmActionDialog::ChangeMark(bool set) {
  // Repeats the rule that enables the buttons, so a call made without a button changes nothing and
  // leaves the dialog open.
  if (set ? !delete_enabled() : !undelete_enabled()) return;
  ops::CpmChangeOutcome done =
      ops::MarkCpmFile(app_.session(), app_.talk(), drive_, row_, set);
  // This replaces the rows behind the list; row_ is a copy and stays valid.
  if (done.relisted) app_.cpm().ShowListing(*done.relisted, /*count_only=*/false);
  done_ = done.done;
  Close();
}

// Closes whatever the outcome, also when the name dialog was cancelled; done_ tells whether the
// name was changed.
void CpmActionDialog::Rename() {
  ops::CpmChangeOutcome done = ops::RenameCpmFile(app_.session(), app_.talk(), drive_,
                                                  row_, app_.cpm().NameDialog());
  if (done.relisted) app_.cpm().ShowListing(*done.relisted, /*count_only=*/false);
  done_ = done.done;
  Close();
}

// --- Name dialog -------------------------------------------------------------

CpmNameDialog::CpmNameDialog(const CpmDirectory& dir, const std::string& key_text,
                             int message_state)
    : dir_(dir) {
  // The name is the first 8 bytes without blanks, the type the last 3: "LONGFILENAME.TXT" gives
  // "LONGFILE" and "TXT". A text of 3 bytes or fewer goes whole into both fields. The cut is made
  // in Windows-1252, where an umlaut is one byte, and only then converted to UTF-8.
  name_ = Cp1252ToUtf8(TrimInPlace(std::string_view(key_text).substr(0, 8)));
  type_ =
      Cp1252ToUtf8(key_text.size() > 3 ? key_text.substr(key_text.size() - 3) : key_text);
  caption_ = CpmRenameCaption(key_text);
  message_ = CpmNameMessageText(message_state);
}

// Changed() follows because the stored text can differ from the typed one.
void CpmNameDialog::SetName(const std::string& text) {
  name_ = ops::TypedCpmField(text, 8);
  Changed();
}

void CpmNameDialog::SetType(const std::string& text) {
  type_ = ops::TypedCpmField(text, 3);
  Changed();
}

void CpmNameDialog::Apply() {
  // The fields are UTF-8 but the directory holds Windows-1252, so both are converted back before
  // the comparison.
  const CpmNameCheck check =
      ValidateCpmName(Utf8ToCp1252(name_), Utf8ToCp1252(type_), dir_);
  if (!check.ok) {
    message_ = CpmNameProblemText(check.problem);
    Changed();
    return;
  }
  // The only place that sets result_, and only after the check passed; that is why an empty result
  // can stand for a cancelled dialog.
  result_ = check.name11;
  Close();
}

}  // namespace sektorix
