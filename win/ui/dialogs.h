// The modal dialogs of the window, from their templates in win/sektorix.rc,
// as shells over the app layer's dialog models (app/window/*_dialogs.h): a
// shell shows its model's fields and enabled states, hands every button and
// every typed character to the model, shows the model again whenever the
// model says it changed (DialogModel::on_change), and ends when the model is
// closed. What a button does is the model's business.
//
//   DvhdActionDialog action(app, row);
//   RunDialog(instance, ActiveOwner(main), action);   // returns once closed
//
// Common to every shell: the caption is the model's; the close box and
// Escape call Close(); a model that is closed already is not shown; a shell
// that ends otherwise (its template is missing) closes its model; the
// model's on_change is given back as the shell found it. Texts are UTF-8.
#ifndef SEKTORIX_WIN_UI_DIALOGS_H_
#define SEKTORIX_WIN_UI_DIALOGS_H_

#include "win/ui/windows_first.h"
// The app layer after windows.h and its macros.
#include <functional>
#include <string>
#include <vector>

#include "app/window/batch_dialogs.h"
#include "app/window/check_dialog.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"

namespace sektorix::win {

// "Welche Aktion?" (Aktiondialog), for a DVHD or a CP/M file. The keyboard
// focus starts on "&abbrechen".
void RunDialog(HINSTANCE instance, HWND owner, DvhdActionDialog& model);
void RunDialog(HINSTANCE instance, HWND owner, CpmActionDialog& model);
// "Umbenennen DVHD-File" (UmbenennDialog2): the name field takes 16
// characters, typed in capitals; the type choice.
void RunDialog(HINSTANCE instance, HWND owner, DvhdRenameDialog& model);
// The CP/M name dialog (UmbenennDialog): name (8) and type (3) in capitals,
// the message line. After an Apply that leaves it open the focus is back on
// the name.
void RunDialog(HINSTANCE instance, HWND owner, CpmNameDialog& model);
// "Hinzufügen ..." (Importdialog): the path comes only from "..."; the
// addresses take 4 characters each. The focus starts on "...". In a drop of
// several files the position ("Datei 2 von 5") and "Alle übernehmen"
// (enabled as "&hinzufügen" is) show; outside a drop neither does.
void RunDialog(HINSTANCE instance, HWND owner, ImportDialog& model);
// "Extrahieren ..." (Exportdialog): the addresses and the type are shown
// only (from the medium's character set), the folder comes from "...". The
// focus starts on the name.
void RunDialog(HINSTANCE instance, HWND owner, ExportDialog& model);
// The file viewer (Viewerdialog): its caption is the file's name; the lines
// of the shown view under its header. A model that offers views shows the
// choice "Ansicht:" below the lines; another choice shows that view.
void RunDialog(HINSTANCE instance, HWND owner, ViewerDialog& model);
// "Extrahieren ..." of several DVHD files (BatchExportdialog): the prompt,
// the format (the first choice "wie vorgeschlagen"), the folder from "...".
// The focus starts on the format.
void RunDialog(HINSTANCE instance, HWND owner, BatchExportDialog& model);
// "Prüfen" (Pruefdialog): one line per finding, in the pages' fixed-pitch
// font, scrolled sideways where a line is longer than the list.
void RunDialog(HINSTANCE instance, HWND owner, CheckDialog& model);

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
// The program's about texts (app/texts/help_texts.h): the title, the mail
// address with a "mailto:" link whose subject is the title
// (percent-encoded), the two web links.
AboutTexts AboutTextsOfProgram();
// `text` percent-encoded for a URL's query: every byte but the unreserved
// ones (letters, digits, "-._~") as %XX.
std::string PercentEncoded(const std::string& text);
// Opens a link's address (UTF-16); the default asks the shell.
using LinkOpener = std::function<void(const std::wstring& url)>;
void ShowAboutDialog(HINSTANCE instance, HWND owner, const AboutTexts& texts,
                     LinkOpener open = {});

}  // namespace sektorix::win

#endif  // SEKTORIX_WIN_UI_DIALOGS_H_
