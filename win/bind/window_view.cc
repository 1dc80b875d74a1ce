/*
 * Turns the App's state and requests into calls on the window, the questions and the dialogs. The
 * free functions map the app layer's types to the window's. Update reads the App's UiState at the
 * moment of the call, maps the part asked for and hands it to window_; ShowAll repeats this for
 * the parts it lists. Questions are mapped both ways, the box going in and the answer coming back.
 * Updates have an effect only between SetApp with an App and SetApp(nullptr), and only while the
 * window exists.
 */
#include "win/bind/window_view.h"

#include <cstdio>

#include "app/texts/help_texts.h"
#include "app/window/app.h"
#include "core/util/text.h"
#include "core/viewer/dump.h"
#include "win/bind/shell_models.h"
#include "win/resource.h"
#include "win/ui/repaint.h"

namespace sektorix::win {
namespace {

// The app layer names the window's controls and commands by the ids of
// win/resource.h.
static_assert(static_cast<int>(MenuId::kAc1) == IDM_AC1);
// The enumerators are passed on as control ids by plain casts, and WindowEvents casts the ids
// back. A number that differed would address another control, so the build stops here for the ones
// tested. An id added to one side needs the same number on the other.
static_assert(static_cast<int>(MenuId::kQuit) == IDM_QUIT);
static_assert(static_cast<int>(MenuId::kRestoreFull) == IDM_RESTORE_FULL);
static_assert(static_cast<int>(MenuId::kHelp) == IDM_HELP);
static_assert(static_cast<int>(ButtonId::kAddFile) == IDC_ADD_FILE);
static_assert(static_cast<int>(ButtonId::kGotoSector) == IDC_GOTO_SECTOR);
static_assert(static_cast<int>(ButtonId::kDriveE) == IDC_DRIVE_E);
static_assert(static_cast<int>(Field::kType) == IDC_FIELD_TYPE);
static_assert(static_cast<int>(Field::kDiskName) == IDC_FIELD_DISK_NAME);
static_assert(static_cast<int>(Field::kCpmE) == IDC_FIELD_CPM_E);

template <typename Id>
std::map<int, bool> ById(const std::map<Id, bool>& flags) {
  std::map<int, bool> out;
  for (const auto& [id, flag] : flags) out[static_cast<int>(id)] = flag;
  return out;
}

std::vector<std::string> DriveTexts(const std::vector<DriveEntry>& drives) {
  std::vector<std::string> texts;
  texts.reserve(drives.size());
  for (const DriveEntry& drive : drives) texts.push_back(drive.Text());
  return texts;
}

PageId PageIdOf(Page page) { return page == Page::kCpm ? PageId::kCpm : PageId::kDvhd; }
Machine MachineOf(MachineType type) {
  return type == MachineType::kAc1 ? Machine::kAc1 : Machine::kLlc2;
}

}  // namespace

// --- The mappings ---------------------------------------------------------------

Box BoxOf(const MessageBox& box) {
  Box out;
  out.caption = box.caption;
  out.text = box.text;
  // None of the three switches has a default case, so compilers that warn about unhandled
  // enumerators point here when one is added. A value without a case leaves the member as Box
  // initialises it.
  switch (box.buttons) {
    case Buttons::kOk:
      out.buttons = BoxButtons::kOk;
      break;
    case Buttons::kYesNo:
      out.buttons = BoxButtons::kYesNo;
      break;
    case Buttons::kYesNoCancel:
      out.buttons = BoxButtons::kYesNoCancel;
      break;
  }
  switch (box.icon) {
    case Icon::kNone:
      out.icon = BoxIcon::kNone;
      break;
    case Icon::kInformation:
      out.icon = BoxIcon::kInformation;
      break;
    case Icon::kExclamation:
      out.icon = BoxIcon::kExclamation;
      break;
    case Icon::kQuestion:
      out.icon = BoxIcon::kQuestion;
      break;
    case Icon::kStop:
      out.icon = BoxIcon::kStop;
      break;
  }
  switch (box.default_answer) {
    case Answer::kOk:
      out.default_answer = BoxAnswer::kOk;
      break;
    case Answer::kYes:
      out.default_answer = BoxAnswer::kYes;
      break;
    case Answer::kNo:
      out.default_answer = BoxAnswer::kNo;
      break;
    case Answer::kCancel:
      out.default_answer = BoxAnswer::kCancel;
      break;
  }
  return out;
}

Answer AnswerOf(BoxAnswer answer) {
  switch (answer) {
    case BoxAnswer::kOk:
      return Answer::kOk;
    case BoxAnswer::kYes:
      return Answer::kYes;
    case BoxAnswer::kNo:
      return Answer::kNo;
    case BoxAnswer::kCancel:
      return Answer::kCancel;
  }
  // Reached only by a value that is none of the four enumerators; it counts as Cancel.
  return Answer::kCancel;
}

std::vector<Filter> FiltersOf(const std::vector<FileFilter>& filters) {
  std::vector<Filter> out;
  out.reserve(filters.size());
  for (const FileFilter& filter : filters) {
    // The app separates several patterns by blanks, the choosers by ";".
    std::string pattern = filter.pattern;
    // Works on a copy, so the caller's filter stays as it was. "*.LCI *.IMG" becomes
    // "*.LCI;*.IMG"; the description keeps its blanks.
    for (char& c : pattern)
      if (c == ' ') c = ';';
    out.push_back({filter.description, pattern});
  }
  return out;
}

std::string PageLineText(const std::string& line) {
  // Each line is judged by itself, so the caller need not say whether the page holds a dump or a
  // listing.
  return IsDumpLine(line) ? DumpLineForWindow(line) : DisplayText(line);
}

PageView PageViewOf(const PageState& page) {
  PageView view;
  view.header = page.header;
  view.lines.reserve(page.lines.size());
  for (const std::string& line : page.lines) view.lines.push_back(PageLineText(line));
  view.selected = page.selected;
  view.selection = page.selection;
  view.button_enabled = ById(page.button_enabled);
  return view;
}

MainWindowState WindowStateOf(const UiState& ui) {
  MainWindowState state;
  state.log = ui.log;
  state.log_selected = ui.log_selected;
  state.status = ui.status;
  state.progress = {ui.progress.visible, ui.progress.maximum, ui.progress.value};
  for (const auto& [field, text] : ui.fields)
    state.fields[static_cast<int>(field)] = text;
  state.menu_enabled = ById(ui.menu_enabled);
  state.menu_checked = ById(ui.menu_checked);
  state.drives = DriveTexts(ui.drives);
  state.drive_selected = ui.drive_selected;
  state.tab_visible = ui.tab_visible;
  state.current_page = PageIdOf(ui.current_page);
  // The order matters: DemoModel finds the same pages by position, 0 for DVHD and 1 for CP/M, and
  // by casting a PageId to the index.
  state.pages = {PageViewOf(ui.page(Page::kDvhd)), PageViewOf(ui.page(Page::kCpm))};
  state.cpm_drive_checked = ui.cpm_drive_checked;
  state.picture = MachineOf(ui.picture);
  return state;
}

std::string PercentEncoded(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // char may be signed. Without the cast, the byte C3 would reach snprintf as a negative int,
    // print as FFFFFFC3 and be cut to "%FF" instead of "%C3".
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
        byte == '~') {
      out += c;
    } else {
      // Room for the percent sign, two hex digits and the terminating zero; a blank gives "%20".
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    }
  }
  return out;
}

AboutTexts AboutTextsOfProgram() {
  AboutTexts texts;
  texts.title = std::string(kProgramTitle);
  texts.mail = std::string(kMailAddress);
  // Only the title is encoded. A blank or "&" left in it could end the subject early or spoil the
  // link.
  texts.mail_url = "mailto:" + texts.mail + "?subject=" + PercentEncoded(texts.title);
  texts.web1 = std::string(kWebLink1Caption);
  texts.web1_url = std::string(kWebLink1Url);
  texts.web2 = std::string(kWebLink2Caption);
  texts.web2_url = std::string(kWebLink2Url);
  return texts;
}

// --- The view -------------------------------------------------------------------

HWND WindowView::Owner() const { return ActiveOwner(window_.hwnd()); }

void WindowView::ShowAll() {
  for (UiPart part :
       {UiPart::kLog, UiPart::kStatus, UiPart::kProgress, UiPart::kFields, UiPart::kMenu,
        UiPart::kDrives, UiPart::kTabVisible, UiPart::kCurrentPage, UiPart::kDvhdPage,
        UiPart::kCpmPage, UiPart::kPicture}) {
    Update(part);
  }
}

void WindowView::Update(UiPart part) {
  // There is no App before SetApp or after the window has closed, and no window before Create. An
  // update in that time is dropped and not stored, so a later ShowAll has to bring the window up
  // to date.
  if (app_ == nullptr || window_.hwnd() == nullptr) return;
  const UiState& ui = app_->ui();
  switch (part) {
    case UiPart::kLog:
      window_.SetLog(ui.log, ui.log_selected);
      break;
    case UiPart::kStatus:
      for (int i = 0; i < 4; ++i) window_.SetStatus(i, ui.status[static_cast<size_t>(i)]);
      break;
    case UiPart::kProgress:
      window_.SetProgress({ui.progress.visible, ui.progress.maximum, ui.progress.value});
      break;
    case UiPart::kFields:
      // Sets just the fields present in the map; one that is absent is not touched and so is not
      // cleared here.
      for (const auto& [field, text] : ui.fields)
        window_.SetField(static_cast<int>(field), text);
      break;
    case UiPart::kMenu:
      window_.SetMenu(ById(ui.menu_enabled), ById(ui.menu_checked));
      break;
    case UiPart::kDrives:
      window_.SetDrives(DriveTexts(ui.drives), ui.drive_selected);
      break;
    case UiPart::kTabVisible:
      window_.SetTabVisible(ui.tab_visible);
      break;
    case UiPart::kCurrentPage:
      window_.SetCurrentPage(PageIdOf(ui.current_page));
      break;
    case UiPart::kDvhdPage:
      window_.SetPage(PageId::kDvhd, PageViewOf(ui.page(Page::kDvhd)));
      break;
    case UiPart::kCpmPage:
      window_.SetPage(PageId::kCpm, PageViewOf(ui.page(Page::kCpm)));
      // The drive buttons belong to this page and have no UiPart of their own, so a change of
      // cpm_drive_checked reaches the window through kCpmPage.
      window_.SetCpmDrives(ui.cpm_drive_checked);
      break;
    case UiPart::kPicture:
      window_.SetPicture(MachineOf(ui.picture));
      break;
  }
}

void WindowView::Repaint() { RepaintWindows(); }

Answer WindowView::Show(const MessageBox& box) {
  // Returns once the question is answered; the flow that asked it goes on in the App with the
  // mapped answer.
  return AnswerOf(questions_.Show(BoxOf(box)));
}

std::string WindowView::InputBox(const std::string& caption, const std::string& prompt) {
  return questions_.InputBox(caption, prompt);
}

std::optional<std::string> WindowView::ChooseOpenFile(
    const std::string& title, const std::vector<FileFilter>& filters) {
  return questions_.ChooseOpenFile(title, FiltersOf(filters));
}

std::optional<std::string> WindowView::ChooseSaveFile(
    const std::string& title, const std::vector<FileFilter>& filters,
    const std::string& proposed) {
  return questions_.ChooseSaveFile(title, FiltersOf(filters), proposed);
}

std::optional<std::string> WindowView::ChooseFolder(const std::string& title,
                                                    const std::string& prompt) {
  return questions_.ChooseFolder(title, prompt);
}

void WindowView::Run(DvhdActionDialog& dialog) {
  // The adapter is a local that refers to the App's dialog model, so nothing may keep it after
  // RunActionDialog returns. The other overloads follow the same pattern, and the model's type
  // picks the adapter and the runner.
  DvhdActionShell shell(dialog);
  RunActionDialog(instance_, Owner(), shell);
}
void WindowView::Run(DvhdRenameDialog& dialog) {
  DvhdRenameShell shell(dialog);
  RunDvhdRenameDialog(instance_, Owner(), shell);
}
void WindowView::Run(ImportDialog& dialog) {
  ImportShell shell(dialog);
  RunImportDialog(instance_, Owner(), shell);
}
void WindowView::Run(ExportDialog& dialog) {
  ExportShell shell(dialog);
  RunExportDialog(instance_, Owner(), shell);
}
void WindowView::Run(ViewerDialog& dialog) {
  ViewerShell shell(dialog);
  RunViewerDialog(instance_, Owner(), shell);
}
void WindowView::Run(CpmActionDialog& dialog) {
  // Shares RunActionDialog with the DVHD action dialog; only the adapter differs, so a change to
  // that runner affects both.
  CpmActionShell shell(dialog);
  RunActionDialog(instance_, Owner(), shell);
}
void WindowView::Run(CpmNameDialog& dialog) {
  CpmNameShell shell(dialog);
  RunCpmNameDialog(instance_, Owner(), shell);
}
void WindowView::Run(CheckDialog& dialog) {
  CheckShell shell(dialog);
  RunCheckDialog(instance_, Owner(), shell);
}

void WindowView::Run(BatchExportDialog& dialog) {
  BatchExportShell shell(dialog);
  RunBatchExportDialog(instance_, Owner(), shell);
}

Answer WindowView::ShowWithAll(const MessageBox& box, const std::string& all_text,
                               bool* for_all) {
  // for_all is handed through unchanged; the caller owns the flag and reads the user's choice from
  // it.
  return AnswerOf(questions_.ShowWithAll(BoxOf(box), all_text, for_all));
}

void WindowView::ShowHelp() {
  const std::vector<std::string> lines(kHelpLines.begin(), kHelpLines.end());
  ShowHelpDialog(instance_, Owner(), lines);
}

void WindowView::ShowAbout() {
  // The texts are built anew for each call.
  ShowAboutDialog(instance_, Owner(), AboutTextsOfProgram(), open_link_);
}

}  // namespace sektorix::win
