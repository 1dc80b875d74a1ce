// The modal dialogs of the window, from their templates in win/sektorix.rc,
// as shells over small model interfaces: a shell shows its model's fields
// and enabled states, hands every button and every typed character to the
// model, shows the model again whenever the model says it changed, and ends
// when the model is closed. What a button does is the model's business.
//
//   class MyAction : public ActionShellModel { ... };   // adapts a flow's model
//   MyAction model(...);
//   RunActionDialog(instance, ActiveOwner(main), model);  // returns once closed
//
// Common to every shell: the caption is the model's; the close box and
// Escape call Close(); a model that is closed already is not shown; a shell
// that ends otherwise (its template is missing) closes its model. Texts are
// UTF-8.
#ifndef SEKTORIX_WIN_UI_DIALOGS_H_
#define SEKTORIX_WIN_UI_DIALOGS_H_

#include <windows.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace sektorix::win {

class ShellModel {
 public:
  virtual ~ShellModel() = default;
  virtual std::string Caption() const = 0;
  virtual bool Closed() const = 0;
  // "&abbrechen", the close box, Escape.
  virtual void Close() = 0;
  // The shell's listener, to be called whenever the model's fields, enabled
  // states, message or closed state change; an empty function when the
  // shell goes.
  virtual void SetChangeListener(std::function<void()> listener) = 0;
};

// "Welche Aktion?" (Aktiondialog), for a DVHD or a CP/M file. The keyboard
// focus starts on "&abbrechen".
class ActionShellModel : public ShellModel {
 public:
  virtual std::string Name() const = 0;  // "mit Datei:"
  virtual bool DeleteEnabled() const = 0;
  virtual bool UndeleteEnabled() const = 0;
  virtual void ShowDump() = 0;    // "&DUMP zeigen"
  virtual void Extract() = 0;     // "&extrahieren"
  virtual void SetMark() = 0;     // "&löschen (Markierung setzen)"
  virtual void RemoveMark() = 0;  // "&wiederherstellen"
  virtual void Rename() = 0;      // "&umbenennen"
};

// "Umbenennen DVHD-File" (UmbenennDialog2): the name field takes 16
// characters, typed in capitals.
class DvhdRenameShellModel : public ShellModel {
 public:
  virtual std::string Name() const = 0;
  virtual void SetName(const std::string& text) = 0;
  virtual std::vector<std::string> TypeChoices() const = 0;
  virtual int TypeIndex() const = 0;
  virtual void SetTypeIndex(int index) = 0;
  virtual void Apply() = 0;  // "&umbenennen"
};

// The CP/M name dialog (UmbenennDialog): name (8) and type (3) in capitals,
// the message line. After an Apply that leaves it open the focus is back on
// the name.
class CpmNameShellModel : public ShellModel {
 public:
  virtual std::string Name() const = 0;
  virtual void SetName(const std::string& text) = 0;
  virtual std::string Type() const = 0;
  virtual void SetType(const std::string& text) = 0;
  virtual std::string Message() const = 0;
  virtual void Apply() = 0;  // "&umbenennen"
};

// "Hinzufügen ..." (Importdialog): the path comes only from "..."; the
// addresses take 4 characters each. The focus starts on "...".
class ImportShellModel : public ShellModel {
 public:
  virtual void ChooseFile() = 0;  // "..."
  virtual std::string Path() const = 0;
  virtual std::string CrcText() const = 0;
  virtual std::string LoadText() const = 0;
  virtual void SetLoadText(const std::string& text) = 0;
  virtual std::string EndText() const = 0;
  virtual void SetEndText(const std::string& text) = 0;
  virtual std::string StartText() const = 0;
  virtual void SetStartText(const std::string& text) = 0;
  virtual std::vector<std::string> TypeChoices() const = 0;
  virtual int TypeIndex() const = 0;
  virtual void SetTypeIndex(int index) = 0;
  virtual std::string Name() const = 0;
  virtual void SetName(const std::string& text) = 0;
  virtual bool AddEnabled() const = 0;
  virtual void Add() = 0;  // "&hinzufügen"
  // In a drop of several files: where the dialog is ("Datei 2 von 5"), and
  // "Alle übernehmen", enabled as "&hinzufügen" is. Outside a drop the
  // position is "" and neither shows.
  virtual std::string BatchPosition() const { return ""; }
  virtual void AcceptAll() {}
};

// "Extrahieren ..." (Exportdialog): the addresses and the type are shown
// only, the folder comes from "...". The focus starts on the name.
class ExportShellModel : public ShellModel {
 public:
  virtual std::vector<std::string> FormatChoices() const = 0;
  virtual int FormatIndex() const = 0;
  virtual void SetFormatIndex(int index) = 0;
  virtual std::string LoadText() const = 0;
  virtual std::string EndText() const = 0;
  virtual std::string StartText() const = 0;
  virtual std::string TypeText() const = 0;
  virtual std::string Name() const = 0;
  virtual void SetName(const std::string& text) = 0;
  virtual std::string Folder() const = 0;
  virtual void ChooseFolder() = 0;  // "..."
  virtual void Extract() = 0;       // "&extrahieren"
};

// The file viewer (Viewerdialog): its caption is the file's name; the lines
// as shown under the header. With view choices ("Hex", "Z80-Code", "Text")
// the choice "Ansicht:" shows below the lines; another choice shows that
// view's header and lines.
class ViewerShellModel : public ShellModel {
 public:
  virtual std::vector<std::string> Lines() const = 0;
  // The column header; the template's (the hex dump's) by default.
  virtual std::optional<std::string> Header() const { return std::nullopt; }
  // No choices: no choice shown.
  virtual std::vector<std::string> ViewChoices() const { return {}; }
  virtual int ViewIndex() const { return 0; }
  virtual void SetViewIndex(int /*index*/) {}
};

// "Extrahieren ..." of several DVHD files (BatchExportdialog): the prompt,
// the format (the first choice "wie vorgeschlagen"), the folder from "...".
// The focus starts on the format.
class BatchExportShellModel : public ShellModel {
 public:
  virtual std::string Prompt() const = 0;
  virtual std::vector<std::string> FormatChoices() const = 0;
  virtual int FormatIndex() const = 0;
  virtual void SetFormatIndex(int index) = 0;
  virtual std::string Folder() const = 0;
  virtual void ChooseFolder() = 0;  // "..."
  virtual void Extract() = 0;       // "&extrahieren"
};

// "Prüfen" (Pruefdialog): one line per finding, in the pages' fixed-pitch
// font, scrolled sideways where a line is longer than the list.
class CheckShellModel : public ShellModel {
 public:
  virtual std::vector<std::string> Lines() const = 0;
};

void RunActionDialog(HINSTANCE instance, HWND owner, ActionShellModel& model);
void RunDvhdRenameDialog(HINSTANCE instance, HWND owner, DvhdRenameShellModel& model);
void RunCpmNameDialog(HINSTANCE instance, HWND owner, CpmNameShellModel& model);
void RunImportDialog(HINSTANCE instance, HWND owner, ImportShellModel& model);
void RunExportDialog(HINSTANCE instance, HWND owner, ExportShellModel& model);
void RunViewerDialog(HINSTANCE instance, HWND owner, ViewerShellModel& model);
void RunCheckDialog(HINSTANCE instance, HWND owner, CheckShellModel& model);
void RunBatchExportDialog(HINSTANCE instance, HWND owner, BatchExportShellModel& model);

// "Kurzanleitung Sektorix" (INFODIALOG): the help lines; "ok" and the close
// box end it, Enter and Escape do nothing.
void ShowHelpDialog(HINSTANCE instance, HWND owner,
                    const std::vector<std::string>& lines);

// "Autor und Download" (AUTOR). The links are underlined, blue, black with
// the hand cursor while the pointer is over them (in the active dialog); a
// click opens their address. OK and Enter end it, Escape does nothing.
struct AboutTexts {
  std::string title;     // the program's title
  std::string mail;      // the shown mail address
  std::string mail_url;  // "mailto:..."
  std::string web1;
  std::string web1_url;
  std::string web2;
  std::string web2_url;
};
// Opens a link's address (UTF-16); the default asks the shell.
using LinkOpener = std::function<void(const std::wstring& url)>;
void ShowAboutDialog(HINSTANCE instance, HWND owner, const AboutTexts& texts,
                     LinkOpener open = {});

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_DIALOGS_H_
