#include "win/ui/questions.h"

// The shell's headers after windows.h.
#include <knownfolders.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <utility>

#include "win/ui/input_box.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

// Releases a COM interface at the end of its scope.
template <typename T>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_ != nullptr) p_->Release();
  }
  // A copy would release the same reference a second time.
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  // For calls that hand back a new reference. A pointer already held would be overwritten without
  // a Release, so pass it only while empty.
  T** out() { return &p_; }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  T* p_ = nullptr;
};

// COM for the length of a chooser (the program may have set it up already).
class ComScope {
 public:
  ComScope() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ComScope() {
    // S_FALSE (COM already set up on this thread in the same mode) counts as success and needs its
    // own CoUninitialize. RPC_E_CHANGED_MODE is a failure that added no reference, so undoing it
    // would take COM away from whoever set it up.
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  HRESULT result_;
};

bool IsFolder(const std::wstring& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit too; without the first test a
  // missing path would pass as a folder.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::wstring result;
  if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path != nullptr)
    result = path;
  // The shell wants this buffer freed whether or not the call succeeded; null is allowed. On
  // failure the result stays empty.
  CoTaskMemFree(path);
  return result;
}

// Lets the chooser open in `folder` (ignored when the folder does not exist).
void OpenIn(IFileDialog* dialog, const std::wstring& folder) {
  if (folder.empty() || !IsFolder(folder)) return;
  Com<IShellItem> item;
  if (SUCCEEDED(
          SHCreateItemFromParsingName(folder.c_str(), nullptr, IID_PPV_ARGS(item.out()))))
    dialog->SetFolder(item.get());
}

// The file types; a description without its pattern gets it in brackets.
void SetFilters(IFileDialog* dialog, const std::vector<FileFilter>& filters) {
  if (filters.empty()) return;
  std::vector<std::wstring> names;
  std::vector<std::wstring> patterns;
  for (const FileFilter& filter : filters) {
    std::wstring name = Wide(filter.description);
    const std::wstring pattern = ChooserPattern(filter.pattern);
    if (name.find(L'(') == std::wstring::npos) {
      std::wstring shown = pattern;
      for (wchar_t& c : shown)
        if (c == L';') c = L' ';
      name += L" (" + shown + L")";
    }
    names.push_back(std::move(name));
    patterns.push_back(pattern);
  }
  std::vector<COMDLG_FILTERSPEC> table;
  for (size_t i = 0; i < names.size(); ++i)
    table.push_back({names[i].c_str(), patterns[i].c_str()});
  dialog->SetFileTypes(static_cast<UINT>(table.size()), table.data());
  dialog->SetFileTypeIndex(1);
}

// Shows the chooser; the chosen path, or nullopt.
std::optional<std::wstring> ShowChooser(IFileDialog* dialog, HWND owner) {
  if (FAILED(dialog->Show(owner))) return std::nullopt;  // cancelled
  Com<IShellItem> item;
  if (FAILED(dialog->GetResult(item.out()))) return std::nullopt;
  PWSTR path = nullptr;
  // An item without a file system path fails here and counts as nothing chosen.
  if (FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &path)) || path == nullptr)
    return std::nullopt;
  std::wstring result = path;
  CoTaskMemFree(path);
  return result;
}

template <typename Dialog>
bool CreateChooser(REFCLSID clsid, Com<Dialog>& dialog) {
  return SUCCEEDED(
      CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(dialog.out())));
}

void AddOptions(IFileDialog* dialog, FILEOPENDIALOGOPTIONS add,
                FILEOPENDIALOGOPTIONS remove = 0) {
  // Starts from the dialog's own defaults so that they survive. `remove` is applied last and wins
  // over `add`.
  FILEOPENDIALOGOPTIONS options = 0;
  dialog->GetOptions(&options);
  dialog->SetOptions((options | add) & ~remove);
}

// Widest prompt line of the folder chooser, in pixels: the chooser lays its
// texts out in a column of its own (160 pixels under Wine) and breaks lines
// only at line breaks.
constexpr int kPromptWidth = 150;

}  // namespace

UINT MessageBoxFlags(const MessageBox& box) {
  UINT flags = 0;
  switch (box.buttons) {
    case Buttons::kOk:
      flags |= MB_OK;
      break;
    case Buttons::kYesNo:
      flags |= MB_YESNO;
      if (box.default_answer == Answer::kNo) flags |= MB_DEFBUTTON2;
      break;
    case Buttons::kYesNoCancel:
      flags |= MB_YESNOCANCEL;
      if (box.default_answer == Answer::kNo) flags |= MB_DEFBUTTON2;
      if (box.default_answer == Answer::kCancel) flags |= MB_DEFBUTTON3;
      break;
  }
  switch (box.icon) {
    case Icon::kNone:
      break;
    case Icon::kInformation:
      flags |= MB_ICONINFORMATION;
      break;
    case Icon::kExclamation:
      flags |= MB_ICONEXCLAMATION;
      break;
    case Icon::kQuestion:
      flags |= MB_ICONQUESTION;
      break;
    case Icon::kStop:
      flags |= MB_ICONSTOP;
      break;
  }
  return flags;
}

Answer AnswerOf(int result, const MessageBox& box) {
  switch (result) {
    case IDOK:
      return Answer::kOk;
    case IDYES:
      return Answer::kYes;
    case IDNO:
      return Answer::kNo;
    default:
      break;  // IDCANCEL and a failed box: the last button
  }
  switch (box.buttons) {
    case Buttons::kOk:
      return Answer::kOk;
    case Buttons::kYesNo:
      return Answer::kNo;
    case Buttons::kYesNoCancel:
      break;
  }
  return Answer::kCancel;
}

std::wstring ChooserPattern(const std::string& pattern) {
  std::wstring out = Wide(pattern);
  for (wchar_t& c : out)
    if (c == L' ') c = L';';
  return out;
}

HWND ActiveOwner(HWND fallback) {
  // A window is disabled while a modal dialog is open over it; the enabled test keeps a new box
  // from being hung on the window underneath.
  auto usable = [](HWND window) {
    return window != nullptr && IsWindowVisible(window) && IsWindowEnabled(window);
  };
  HWND active = GetActiveWindow();
  if (usable(active)) return active;
  // Another program is in front: the modal dialog over the main window, if
  // one is open.
  if (fallback != nullptr) {
    // Gives `fallback` itself when it has no popup. The last return below is unchecked and may be
    // null, which makes the new window ownerless.
    HWND popup = GetLastActivePopup(fallback);
    if (usable(popup)) return popup;
  }
  return fallback;
}

// Fills each line greedily: if "aa bb" fits and "aa bb cc" does not, the result is "aa bb\ncc".
std::wstring PromptLines(const std::wstring& prompt, int width) {
  NONCLIENTMETRICSW metrics = {};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
  HDC dc = GetDC(nullptr);
  HGDIOBJ old = SelectObject(dc, font);
  auto fits = [dc, width](const std::wstring& line) {
    SIZE size = {};
    GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
    return size.cx <= width;
  };
  std::wstring out;
  std::wstring line;
  size_t at = 0;
  // After the last word `at` is size + 1, which ends the loop; `at` equal to the size (empty
  // prompt or trailing blank) still gives a valid, empty substr.
  while (at <= prompt.size()) {
    size_t end = prompt.find(L' ', at);
    if (end == std::wstring::npos) end = prompt.size();
    const std::wstring word = prompt.substr(at, end - at);
    const std::wstring longer = line.empty() ? word : line + L' ' + word;
    // A single word wider than `width` is not split but stands on a line of its own, so a line can
    // be wider than asked.
    if (!line.empty() && !fits(longer)) {
      out += line + L'\n';
      line = word;
    } else {
      line = longer;
    }
    at = end + 1;
  }
  out += line;
  // The font must be out of the device context before it is deleted.
  SelectObject(dc, old);
  ReleaseDC(nullptr, dc);
  DeleteObject(font);
  return out;
}

Answer SystemQuestions::Show(const MessageBox& box) {
  const std::wstring caption = Wide(box.caption);
  const std::wstring text = MessageLines(box.text);
  const int result = MessageBoxW(ActiveOwner(main_), text.c_str(), caption.c_str(),
                                 MessageBoxFlags(box));
  return AnswerOf(result, box);
}

std::string SystemQuestions::InputBox(const std::string& caption,
                                      const std::string& prompt) {
  return Utf8(RunInputBox(GetModuleHandleW(nullptr), ActiveOwner(main_), Wide(caption),
                          Wide(prompt)));
}

std::optional<std::string> SystemQuestions::ChooseOpenFile(
    const std::string& title, const std::vector<FileFilter>& filters) {
  ComScope com;
  Com<IFileOpenDialog> dialog;
  if (!CreateChooser(CLSID_FileOpenDialog, dialog)) return std::nullopt;
  AddOptions(dialog.get(), FOS_FORCEFILESYSTEM | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST |
                               FOS_NOCHANGEDIR);
  dialog->SetTitle(Wide(title).c_str());
  SetFilters(dialog.get(), filters);
  std::optional<std::wstring> path = ShowChooser(dialog.get(), ActiveOwner(main_));
  if (!path) return std::nullopt;
  return Utf8(*path);
}

std::optional<std::string> SystemQuestions::ChooseSaveFile(
    const std::string& title, const std::vector<FileFilter>& filters,
    const std::string& proposed) {
  ComScope com;
  Com<IFileSaveDialog> dialog;
  if (!CreateChooser(CLSID_FileSaveDialog, dialog)) return std::nullopt;
  AddOptions(dialog.get(), FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR,
             FOS_OVERWRITEPROMPT);
  dialog->SetTitle(Wide(title).c_str());
  SetFilters(dialog.get(), filters);
  const std::wstring wide = Wide(proposed);
  const size_t slash = wide.find_last_of(L"\\/");
  if (slash != std::wstring::npos) {
    OpenIn(dialog.get(), wide.substr(0, slash));
    dialog->SetFileName(wide.substr(slash + 1).c_str());
  } else if (!wide.empty()) {
    dialog->SetFileName(wide.c_str());
  }
  std::optional<std::wstring> path = ShowChooser(dialog.get(), ActiveOwner(main_));
  if (!path) return std::nullopt;
  return Utf8(*path);
}

// The remembered folder is tested anew each time, since it may have been deleted or its drive
// removed; before the first choice it is empty and fails the test. The profile folder is returned
// untested, which OpenIn copes with.
std::wstring SystemQuestions::FolderToPropose() const {
  if (IsFolder(last_folder_)) return last_folder_;
  const std::wstring desktop = KnownFolder(FOLDERID_Desktop);
  if (IsFolder(desktop)) return desktop;
  return KnownFolder(FOLDERID_Profile);
}

std::optional<std::string> SystemQuestions::ChooseFolder(const std::string& title,
                                                         const std::string& prompt) {
  ComScope com;
  Com<IFileOpenDialog> dialog;
  if (!CreateChooser(CLSID_FileOpenDialog, dialog)) return std::nullopt;
  // The options before the title: Wine gives a folder chooser a title of its
  // own when FOS_PICKFOLDERS is set.
  AddOptions(dialog.get(),
             FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_NOCHANGEDIR);
  dialog->SetTitle(Wide(title).c_str());
  OpenIn(dialog.get(), FolderToPropose());
  // The prompt as a text of the chooser's own: Windows and Wine show it
  // beside the name field.
  if (!prompt.empty()) {
    // Without this interface the chooser still opens, only without the prompt.
    Com<IFileDialogCustomize> customize;
    if (SUCCEEDED(dialog->QueryInterface(IID_PPV_ARGS(customize.out()))))
      customize->AddText(1, PromptLines(Wide(prompt), kPromptWidth).c_str());
  }
  std::optional<std::wstring> path = ShowChooser(dialog.get(), ActiveOwner(main_));
  if (!path) return std::nullopt;
  // Reached only after a choice, so cancelling keeps the earlier folder.
  last_folder_ = *path;
  return Utf8(*path);
}

}  // namespace sektorix::win
