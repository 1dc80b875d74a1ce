// The CP/M action dialog (viewer, save as PC file, marks, rename) and the
// name dialog.
#include "app/cpm_dialogs.h"

#include <optional>
#include <vector>

#include "app/app.h"
#include "app/cpm_area.h"
#include "app/dvhd_dialogs.h"
#include "app/pc_file_text.h"
#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_actions.h"
#include "core/cpm/cpm_file.h"
#include "core/formats/pc_file.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"

namespace sektorix {
namespace {

MessageBox Error(const std::string& utf8, Icon icon = Icon::kExclamation) {
  return {"Fehler", utf8, Buttons::kOk, icon, Answer::kOk};
}

// Letters typed into the name fields become capitals, umlauts included.
std::string UpperTyped(const std::string& utf8, size_t characters) {
  // Converted to Windows-1252 first, where each character is one byte. The loop and the cut below
  // can then work on bytes, and an umlaut counts as one of the allowed characters instead of two.
  std::string cp = ToUpperAscii(Utf8ToCp1252(utf8));
  for (char& c : cp) {
    const auto b = static_cast<unsigned char>(c);
    // In Windows-1252 these small letters lie 0x20 above their capitals: 0xE4 (ä) becomes 0xC4
    // (Ä). 0xF7 is the division sign, which would turn into the multiplication sign, so it is left
    // out.
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) c = static_cast<char>(b - 0x20);
  }
  if (cp.size() > characters) cp.resize(characters);
  return Cp1252ToUtf8(cp);
}

std::string WithoutBlanks(const std::string& text) { return CpmDisplayName(text); }

}  // namespace

// --- Action dialog -----------------------------------------------------------

CpmActionDialog::CpmActionDialog(App& app, std::string line)
    : app_(app), line_(std::move(line)) {
  // A line that does not parse leaves the dialog without a key; the actions test valid_ before
  // they use key_ or display_cp1252_.
  if (std::optional<CpmListLineInfo> info = ParseCpmListLine(line_)) {
    valid_ = true;
    key_ = info->key;
    display_cp1252_ = info->display_name;
    marked_ = info->marked;
  }
}

std::string CpmActionDialog::display_name() const {
  return Cp1252ToUtf8(display_cp1252_);
}

// Reads the directory again and then looks the line up, so the group fits the image now in
// volume(). Use it before the next reload or listing. `group` is set only on success, and each
// failure after the valid_ test has already shown its box.
bool CpmActionDialog::FindFile(CpmFileGroup& group) {
  if (!valid_ || !app_.cpm().ReloadDirectory()) return false;
  std::optional<CpmFileGroup> found = FindCpmGroupForLine(app_.cpm().directory(), line_);
  if (!found) {
    app_.Ask({"Eintrag nicht gefunden",
              Cp1252ToUtf8(key_.substr(0, 8) + key_.substr(9, 3)), Buttons::kOk,
              Icon::kNone, Answer::kOk});
    return false;
  }
  group = std::move(*found);
  return true;
}

void CpmActionDialog::ShowDump() {
  // Closed first, so that each early return below also ends the dialog. The object itself lives on
  // in OpenActionDialog until RunDialog returns, so its members can still be used.
  Close();
  CpmFileGroup group;
  if (!FindFile(group)) return;
  const CpmFileData file = app_.cpm().volume().ReadFile(group);
  if (file.status != CpmReadStatus::kOk) {
    app_.Ask(Error(CpmReadText(file.status)));
    return;
  }
  // Sixteen bytes a line, addresses from 0 (their low 16 bits shown).
  std::vector<std::string> lines;
  lines.reserve(file.bytes.size() / 16);
  // Only full groups of 16 bytes become lines, so DumpLine is never handed a pointer with fewer
  // bytes behind it: 128 bytes give 8 lines.
  for (size_t i = 0; i + 16 <= file.bytes.size(); i += 16) {
    lines.push_back(DumpLine(file.bytes.data() + i, static_cast<uint32_t>(i)));
  }
  ViewerDialog viewer(display_name(), std::move(lines));
  app_.view().RunDialog(viewer);
}

void CpmActionDialog::Extract() {
  if (!valid_) {
    Close();
    return;
  }
  const std::string file_name = Cp1252ToUtf8(CpmPcFileName(display_cp1252_));
  std::string path;
  for (;;) {
    std::optional<std::string> folder = app_.view().ChooseFolder(
        "Ablageort wählen", "Verzeichnis zur Ablage der zu extrahierenden Datei:");
    // A folder of blanks only is treated like a cancelled chooser.
    if (!folder || TrimInPlace(std::string_view(*folder)).empty()) {
      Close();
      return;
    }
    path = JoinPcPath(*folder, file_name);
    // Anything under the name (a link too, also a dangling one) counts.
    if (!PcPathExists(path)) break;
    const Answer answer = app_.Ask({"Fehler",
                                    "Datei schon vorhanden, überschreiben?\r\n\r\n" +
                                        path + "\r\n\r'NEIN' ermöglicht neue Auswahl.",
                                    Buttons::kYesNoCancel, Icon::kStop, Answer::kYes,
                                    Question::kReplacesFile});
    if (answer == Answer::kYes) break;
    // Only "no" leads back to the folder chooser; "yes" has left the loop with this path, and any
    // other answer ends the dialog.
    if (answer != Answer::kNo) {
      Close();
      return;
    }
  }
  if (app_.Ask({"Speichern unter", path, Buttons::kYesNo, Icon::kQuestion, Answer::kYes,
                Question::kConfirmsNewFile}) != Answer::kYes) {
    return;  // the dialog stays open for another choice
  }
  // The file's data are read before the PC file is created, so that a file
  // that cannot be read leaves no PC file behind.
  CpmFileGroup group;
  if (!FindFile(group)) {
    Close();
    return;
  }
  const CpmFileData file = app_.cpm().volume().ReadFile(group);
  if (file.status != CpmReadStatus::kOk) {
    app_.Ask(Error(CpmReadText(file.status)));
    Close();
    return;
  }
  int error = 0;
  const WriteResult result =
      WritePcFile(path, file.bytes.data(), file.bytes.size(), &error);
  if (result == WriteResult::kOk) {
    app_.Ask({display_name(), FormatUnsigned(file.bytes.size()) + " Bytes geschrieben.",
              Buttons::kOk, Icon::kNone, Answer::kOk});
    // Set only after a successful write, so done_ and written_path_ together tell that the PC file
    // exists with the full data.
    done_ = true;
    written_path_ = path;
  } else {
    // Nothing was written (a file of that name is as it was): no report of
    // bytes written, but the cause.
    app_.Ask(Error(PcWriteFailureText(path, result, error), Icon::kStop));
  }
  Close();
}

void CpmActionDialog::SetMark() { ChangeMark(/*set=*/true); }
void CpmActionDialog::RemoveMark() { ChangeMark(/*set=*/false); }

void CpmActionDialog::ChangeMark(bool set) {
  // Setting needs delete_enabled(), removing needs undelete_enabled(). If the action does not
  // apply, nothing happens and the dialog stays open, unlike in the later exits.
  if (!valid_ || (set ? !delete_enabled() : !undelete_enabled())) return;
  // Asked before the question, so that nobody confirms a change which could not be written anyway.
  if (app_.RefuseIfReadOnly() ||
      app_.RefuseOverlappingArea(CpmDriveArea(app_.cpm().selected_drive()))) {
    Close();
    return;
  }
  if (app_.Ask({set ? "Löschmarkierung setzen?" : "Löschmarkierung entfernen?",
                display_name(), Buttons::kYesNo, Icon::kNone, Answer::kNo,
                Question::kGuardsMedium}) != Answer::kYes) {
    Close();
    return;
  }
  CpmFileGroup group;
  if (!FindFile(group)) {
    Close();
    return;
  }
  CpmDirectory& dir = app_.cpm().directory();
  // Changes only the image in memory; the medium changes with WriteCpmDirectory below. No reload
  // may come between the two, or the mark would be lost.
  const CpmActionResult result =
      set ? MarkCpmGroup(dir, group) : UnmarkCpmGroup(dir, group);
  if (result.status != CpmActionStatus::kDone) {
    app_.Ask(Error(CpmActionText(result.status)));
    Close();
    return;
  }
  done_ = app_.cpm().WriteCpmDirectory();
  Close();
}

void CpmActionDialog::Rename() {
  if (!valid_) {
    Close();
    return;
  }
  // The order matters: the reload runs only when neither refusal applied, and it gives the name
  // dialog a current directory to check new names against.
  if (app_.RefuseIfReadOnly() ||
      app_.RefuseOverlappingArea(CpmDriveArea(app_.cpm().selected_drive())) ||
      !app_.cpm().ReloadDirectory()) {
    Close();
    return;
  }
  CpmDirectory& dir = app_.cpm().directory();
  CpmNameDialog names(dir, key_, 0);
  app_.view().RunDialog(names);
  // The file and the new name are judged in the directory as it is now: it
  // may have changed while the name dialog was open.
  if (!names.result().empty() && !app_.cpm().ReloadDirectory()) {
    Close();
    return;
  }
  std::optional<CpmFileGroup> group = FindCpmGroupForLine(dir, line_);
  if (!group) {
    app_.Ask({"Eintrag nicht gefunden",
              Cp1252ToUtf8(key_.substr(0, 8) + key_.substr(9, 3)), Buttons::kOk,
              Icon::kNone, Answer::kOk});
    Close();
    return;
  }
  if (names.result().empty()) {
    Close();
    return;
  }
  // The new name was checked against the image from before the reload, so the status can still
  // report a problem here; the image is written only when the rename is done.
  const CpmActionResult result = RenameCpmGroup(dir, *group, names.result());
  if (result.status != CpmActionStatus::kDone) {
    app_.Ask(Error(CpmActionText(result.status)));
    Close();
    return;
  }
  done_ = app_.cpm().WriteCpmDirectory();
  Close();
}

// --- Name dialog -------------------------------------------------------------

CpmNameDialog::CpmNameDialog(const CpmDirectory& dir, const std::string& key_text,
                             int message_state)
    : dir_(dir) {
  // Takes the name from the front and the type from the last three characters, so a key with or
  // without a character between them gives the same fields. A text of three characters or fewer
  // goes into the type field whole.
  name_ = Cp1252ToUtf8(TrimInPlace(std::string_view(key_text).substr(0, 8)));
  type_ =
      Cp1252ToUtf8(key_text.size() > 3 ? key_text.substr(key_text.size() - 3) : key_text);
  caption_ = "Umbenennen: '" + Cp1252ToUtf8(WithoutBlanks(key_text)) + "'";
  // Any other state, such as the 0 passed by Rename, opens the dialog without a message.
  if (message_state == 1) message_ = kCpmNameExistsText;
  if (message_state == 2) message_ = CpmNameTooLongText();
}

void CpmNameDialog::SetName(const std::string& text) {
  name_ = UpperTyped(text, 8);
  Changed();
}

void CpmNameDialog::SetType(const std::string& text) {
  type_ = UpperTyped(text, 3);
  Changed();
}

void CpmNameDialog::Apply() {
  const CpmNameCheck check =
      ValidateCpmName(Utf8ToCp1252(name_), Utf8ToCp1252(type_), dir_);
  // The dialog stays open with the reason until a name passes. result_ is set only after that,
  // which is why callers can take an empty result() as a cancel.
  if (!check.ok) {
    message_ = CpmNameProblemText(check.problem);
    Changed();
    return;
  }
  result_ = check.name11;
  Close();
}

}  // namespace sektorix
