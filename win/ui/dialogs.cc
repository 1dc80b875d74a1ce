/*
 * Runs the modal dialogs over models that hold the state. RunDialog makes a shell for the model;
 * its window procedure passes control notifications to the shell's Command, which calls the model,
 * and Refresh then shows the model's fields again through Sync or ends the dialog once the model
 * is closed. A change the model reports on its own takes the same way through on_change. While
 * Sync writes into the controls, syncing_ keeps the resulting edit notifications from going back
 * to the model. Help and About have no model and use window procedures of their own.
 */
#include "win/ui/dialogs.h"

// The common controls' and the shell's headers after windows.h.
#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "app/texts/help_texts.h"
#include "app/window/dialog_table.h"
#include "core/util/text.h"
#include "win/resource.h"
#include "win/ui/table_controls.h"
#include "win/ui/text.h"

namespace sektorix::win {
namespace {

// The names of the viewer's and the add dialog's controls beyond the
// system's table, as the windows' description numbers them.
static_assert(IDC_CHARSET_LABEL == ctl::kCharsetLabel);
static_assert(IDC_CHARSET_CHOICE == ctl::kCharsetChoice);
static_assert(IDC_INTERPRETER_CHOICE == ctl::kInterpreterChoice);
static_assert(IDC_SIZE_CHOICE == ctl::kSizeChoice);
static_assert(IDC_INVERTED == ctl::kInverted);
static_assert(IDC_VIEWER_PICTURE == ctl::kViewerPicture);
static_assert(IDC_DITHER_LABEL == ctl::kDitherLabel);
static_assert(IDC_DITHER_CHOICE == ctl::kDitherChoice);
static_assert(IDC_PREVIEW_LABEL == ctl::kPreviewLabel);
static_assert(IDC_PREVIEW == ctl::kPreview);

// Sets an edit's text when it differs, the caret kept where it was, without
// telling the model (the shell ignores its own EN_CHANGE).
void SetEditText(HWND edit, const std::wstring& text) {
  // Sync comes here after each keystroke; when the model kept the text as typed, the edit is not
  // touched.
  if (edit == nullptr || WindowText(edit) == text) return;
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
               reinterpret_cast<LPARAM>(&end));
  SetWindowTextW(edit, text.c_str());
  // SetWindowTextW puts the caret at the start, so the old range is set again; a position past the
  // end of a shorter text is cut to its end.
  SendMessageW(edit, EM_SETSEL, start, end);
}

void SetText(HWND dialog, int id, const std::string& utf8) {
  HWND control = GetDlgItem(dialog, id);
  const std::wstring text = Wide(utf8);
  // The comparison saves a repaint, as Sync also sets fields that did not change.
  if (control != nullptr && WindowText(control) != text)
    SetWindowTextW(control, text.c_str());
}

std::string TextOf(HWND dialog, int id) {
  return Utf8(WindowText(GetDlgItem(dialog, id)));
}

void FillCombo(HWND combo, const std::vector<std::string>& texts) {
  SendMessageW(combo, CB_RESETCONTENT, 0, 0);
  for (const std::string& text : texts) {
    const std::wstring wide = Wide(text);
    // Index -1 appends and, unlike CB_ADDSTRING, does not sort, so a combo index stays the index
    // into `texts`.
    SendMessageW(combo, CB_INSERTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(wide.c_str()));
  }
}

void SelectIndex(HWND combo, int index) {
  const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
  // An index out of range, or any index in an empty combo, becomes -1, which clears the selection.
  SendMessageW(combo, CB_SETCURSEL, index >= 0 && index < count ? index : -1, 0);
}

int SelectedIndex(HWND combo) {
  return static_cast<int>(SendMessageW(combo, CB_GETCURSEL, 0, 0));
}

void FillList(HWND list, const std::vector<std::string>& lines) {
  // Redrawing is off while the lines go in, or a long list would repaint again and again; turning
  // it on does not repaint by itself, hence the InvalidateRect at the end.
  SendMessageW(list, WM_SETREDRAW, FALSE, 0);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  // A hint for the memory: 80 characters of 2 bytes a line, so 160,000 bytes for 1,000 lines.
  // Longer lines still fit, as the list grows when it has to.
  SendMessageW(list, LB_INITSTORAGE, lines.size(), lines.size() * 80 * sizeof(wchar_t));
  for (const std::string& line : lines) {
    const std::wstring wide = Wide(line);
    SendMessageW(list, LB_INSERTSTRING, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(wide.c_str()));
  }
  SendMessageW(list, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(list, nullptr, TRUE);
}

void SetFont(HWND dialog, int id, HFONT font) {
  SendDlgItemMessageW(dialog, id, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

// A template's resource name.
std::wstring TemplateName(DialogId id) { return Wide(std::string(Dialog(id).name)); }

// Posted to a dialog whose dpi changed, once the dialog manager has scaled it.
constexpr UINT kRescale = WM_APP + 1;

// --- HiRes pictures ----------------------------------------------------------

// A HiRes picture drawn through a DIB section: the picture itself as a
// top-down 1-bit DIB, lit white on black (its rows of 64 bytes are DIB rows
// as they are), or its preview as an 8-bit grey DIB of 256 x 128
// (PreviewPixels).
class PictureBitmap {
 public:
  PictureBitmap() = default;
  ~PictureBitmap() { Reset(); }
  PictureBitmap(const PictureBitmap&) = delete;
  PictureBitmap& operator=(const PictureBitmap&) = delete;

  // Makes the bitmap anew when the picture differs from the one it shows.
  void Show(const HiresPicture& picture, bool preview) {
    // Sync calls this on changes that have nothing to do with the picture, so the same picture in
    // the same form keeps its bitmap. After Reset or a failed creation bitmap_ is null, and the
    // bitmap is built whatever shown_ holds.
    if (bitmap_ != nullptr && shown_ == picture && preview_ == preview) return;
    Reset();
    const std::vector<uint8_t> grey =
        preview ? PreviewPixels(picture) : std::vector<uint8_t>{};
    // BITMAPINFO declares a single colour; this layout has room for the 256 entries the 8-bit form
    // needs behind the header.
    struct {
      BITMAPINFOHEADER header;
      RGBQUAD colors[256];
    } info = {};
    width_ = preview ? kPreviewWidth : kPictureWidth;
    height_ = preview ? kPreviewHeight : kPictureHeight;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width_;
    info.header.biHeight = -height_;  // top-down
    info.header.biPlanes = 1;
    info.header.biBitCount = preview ? 8 : 1;
    info.header.biCompression = BI_RGB;
    info.header.biClrUsed = preview ? 256 : 2;
    for (int c = 0; c < 256; ++c) {
      // The preview gets the ramp 0 to 255, so a byte is its own grey. The picture uses just entry
      // 0 (black) and entry 1 (white), as biClrUsed 2 says.
      const auto v = static_cast<BYTE>(preview ? c : (c == 0 ? 0 : 255));
      info.colors[c] = {v, v, v, 0};
    }
    void* bits = nullptr;
    // The pixels belong to the section: `bits` is valid until DeleteObject in Reset and must not
    // be freed.
    bitmap_ = CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&info),
                               DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap_ == nullptr || bits == nullptr) return;
    // 256 grey bytes a row are a multiple of 4 as well.
    if (preview) {
      // The copy goes by the source's size, so PreviewPixels must not give more than 256 x 128 =
      // 32,768 bytes, one a pixel.
      std::memcpy(bits, grey.data(), grey.size());
    } else {
      std::memcpy(bits, picture.bits.data(), picture.bits.size());
    }
    shown_ = picture;
    preview_ = preview;
  }
  void Reset() {
    if (bitmap_ != nullptr) DeleteObject(bitmap_);
    bitmap_ = nullptr;
  }
  // Draws it centred into the item's rectangle on black: `scale` times its
  // size without smoothing, or (scale 0) as large as fits.
  void Draw(const DRAWITEMSTRUCT& item, int scale) const {
    const RECT& r = item.rcItem;
    // Covers the whole item, which is why the shells can invalidate it without erasing.
    FillRect(item.hDC, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    if (bitmap_ == nullptr) return;
    const int room_w = r.right - r.left, room_h = r.bottom - r.top;
    int w = width_ * scale, h = height_ * scale;
    if (scale == 0) {
      // Keeps the shape of 2 to 1: a room of 300 x 100 gives w = min(300, 200) = 200 and h = 100,
      // and the blit then starts 50 pixels in from the left.
      w = std::min(room_w, room_h * 2);
      h = w / 2;
    }
    HDC memory = CreateCompatibleDC(item.hDC);
    HGDIOBJ old = SelectObject(memory, bitmap_);
    // HALFTONE averages pixels when the picture is fitted to the room, COLORONCOLOR keeps them
    // hard at a whole-number scale.
    SetStretchBltMode(item.hDC, scale == 0 ? HALFTONE : COLORONCOLOR);
    // Windows asks for the brush origin to be set after HALFTONE, or brushes may come out
    // misaligned.
    SetBrushOrgEx(item.hDC, 0, 0, nullptr);
    StretchBlt(item.hDC, r.left + (room_w - w) / 2, r.top + (room_h - h) / 2, w, h,
               memory, 0, 0, width_, height_, SRCCOPY);
    // The bitmap has to leave the memory DC first: while it is selected into one, DeleteObject in
    // Reset would fail and leak it.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  bool empty() const { return bitmap_ == nullptr; }

 private:
  HBITMAP bitmap_ = nullptr;
  // The picture and, below, the form that bitmap_ was made from; they count only while bitmap_ is
  // not null.
  HiresPicture shown_;
  bool preview_ = false;
  int width_ = 0;
  int height_ = 0;
};

// --- The shell ----------------------------------------------------------------

class Shell {
 public:
  explicit Shell(DialogModel& model) : model_(model) {}
  virtual ~Shell() = default;
  Shell(const Shell&) = delete;
  Shell& operator=(const Shell&) = delete;

  // Blocks until the dialog has ended. A shell is good for one run, as ended_ is not set back;
  // RunShell makes a new one for each call.
  void Run(HINSTANCE instance, HWND owner, DialogId id) {
    instance_ = instance;
    template_ = &Dialog(id);
    // A model that is already closed gets no window.
    if (!model_.closed()) {
      DialogBoxParamW(instance, TemplateName(id).c_str(), owner, Proc,
                      reinterpret_cast<LPARAM>(this));
    }
    // The former handler is back before Close, so whatever Close reports does not come to a shell
    // whose window is gone. Close itself covers a dialog that could not be created, which leaves
    // the model open.
    StopListening();
    if (!model_.closed()) model_.Close();
  }

 protected:
  // Fills what does not change (lists, limits, fonts).
  virtual void Init() {}
  // Shows the model's fields and states.
  virtual void Sync() {}
  // A control's notification; true when handled.
  virtual bool Command(int id, int code) = 0;
  // The control the focus starts on.
  virtual int FocusId() const = 0;
  // Called from WM_DESTROY, while the controls still exist.
  virtual void Done() {}
  // An owner-drawn control (a canvas row); true when drawn.
  virtual bool Draw(const DRAWITEMSTRUCT& /*item*/) { return false; }

  // Null before WM_INITDIALOG and after WM_DESTROY.
  HWND dialog() const { return dialog_; }
  HWND item(int id) const { return GetDlgItem(dialog_, id); }
  // A typed change (EN_CHANGE of the shell's own setting is ignored).
  bool Typed(int code) const { return code == EN_CHANGE && !syncing_; }
  // After every call into the model: ended when closed, else shown anew.
  void Refresh() {
    // on_change can come while there is no window, or after EndDialog, which only marks the dialog
    // for its end; ended_ then keeps away both Sync and a second EndDialog.
    if (dialog_ == nullptr || ended_) return;
    if (model_.closed()) {
      ended_ = true;
      EndDialog(dialog_, IDCANCEL);
      return;
    }
    // SetWindowTextW sends EN_CHANGE before it returns, so it is enough to hold the flag during
    // the call; Typed turns such a change down.
    syncing_ = true;
    Sync();
    syncing_ = false;
  }

 private:
  // The shell takes the model's on_change while it runs and gives back what
  // was there before.
  void Listen() {
    // A second Listen would move the shell's own handler into previous_ and lose the caller's.
    if (listening_) return;
    previous_ = std::move(model_.on_change);
    // The lambda holds `this`; Run takes it out again through StopListening before the shell goes
    // away.
    model_.on_change = [this] { Refresh(); };
    listening_ = true;
  }
  void StopListening() {
    if (!listening_) return;
    model_.on_change = std::move(previous_);
    listening_ = false;
  }

  // Shared by the shells; DWLP_USER leads from the window to its Shell. TRUE means handled, FALSE
  // leaves the message to the dialog manager.
  static INT_PTR CALLBACK Proc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_INITDIALOG) {
      auto* self = reinterpret_cast<Shell*>(lparam);
      // Stored first, as the calls below send messages back into Proc, which finds the shell by
      // it.
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      self->dialog_ = dialog;
      self->controls_ =
          std::make_unique<TableControls>(dialog, *self->template_, self->instance_);
      SetWindowTextW(dialog, Wide(self->model_.Caption()).c_str());
      self->Listen();
      self->syncing_ = true;
      self->Init();
      self->syncing_ = false;
      // The first Sync comes before the focus, so that EM_SETSEL below meets the text it is to
      // select.
      self->Refresh();
      HWND focus = self->item(self->FocusId());
      SetFocus(focus);
      // A field that starts with the focus has its text selected, as when
      // the user tabs into it: typing replaces the proposal.
      wchar_t kind[16] = {};
      GetClassNameW(focus, kind, 16);
      if (lstrcmpiW(kind, L"Edit") == 0) SendMessageW(focus, EM_SETSEL, 0, -1);
      return FALSE;  // the focus is set
    }
    auto* self = reinterpret_cast<Shell*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Messages before WM_INITDIALOG, such as WM_SETFONT, find no shell yet.
    if (self == nullptr) return FALSE;
    switch (message) {
      case WM_COMMAND: {
        const int id = LOWORD(wparam);
        const int code = HIWORD(wparam);
        // Closing goes through the model, and Refresh ends the dialog only if the model is closed
        // afterwards. These two ids therefore do not reach Command.
        if (id == IDCANCEL || id == IDC_CLOSE) {  // Escape, "&abbrechen", "OK"
          self->model_.Close();
          self->Refresh();
          return TRUE;
        }
        HWND control = reinterpret_cast<HWND>(lparam);
        // Drops a click that names a disabled button, so that an IDC_ACTION grayed by Sync does
        // not run its action. `lparam` is the control's handle, null when the message comes from
        // no control.
        if (control != nullptr && code == BN_CLICKED && !IsWindowEnabled(control))
          return TRUE;
        // Command also declines the EN_CHANGE of the shell's own writes, and no Refresh follows
        // then; this is what breaks the circle from Sync to Command and back.
        if (!self->Command(id, code)) return FALSE;
        self->Refresh();
        return TRUE;
      }
      case WM_CLOSE:
        self->model_.Close();
        self->Refresh();
        return TRUE;
      case WM_DRAWITEM:
        return self->Draw(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)) ? TRUE
                                                                            : FALSE;
      case WM_DPICHANGED:
        PostMessageW(dialog, kRescale, 0, 0);
        return FALSE;  // the dialog manager scales the dialog and its template font
      case kRescale:
        if (self->controls_ != nullptr) self->controls_->Rescale();
        return TRUE;
      case WM_DESTROY:
        // Done still finds the controls, controls_ goes before the window does, and the null
        // dialog_ makes a late Refresh do nothing.
        self->Done();
        self->controls_.reset();
        self->dialog_ = nullptr;
        return FALSE;
      default:
        return FALSE;
    }
  }

  HINSTANCE instance_ = nullptr;
  // Set in Run before the dialog is created, as Proc reads it in WM_INITDIALOG.
  const DialogTemplate* template_ = nullptr;
  std::unique_ptr<TableControls> controls_;
  // The caller's model, which has to outlive the run.
  DialogModel& model_;
  // The handler Listen found in on_change, empty if there was none.
  std::function<void()> previous_;
  bool listening_ = false;
  HWND dialog_ = nullptr;
  // True while the shell writes into its own controls; read by Typed.
  bool syncing_ = false;
  // EndDialog has been called for this shell.
  bool ended_ = false;
};

// The action dialog of either file system; only where the name comes from
// differs.
std::string ActionName(const DvhdActionDialog& model) { return model.name(); }
std::string ActionName(const CpmActionDialog& model) { return model.display_name(); }

// Buttons for one file, with no field to type in: each click calls one model method, and the model
// says which of the two mark buttons is enabled. `Model` has to derive from DialogModel and have
// an ActionName overload.
template <typename Model>
class ActionShell : public Shell {
 public:
  explicit ActionShell(Model& model) : Shell(model), model_(model) {}

 private:
  void Sync() override {
    SetText(dialog(), IDC_NAME, ActionName(model_));
    EnableWindow(item(IDC_SET_MARK), model_.delete_enabled());
    EnableWindow(item(IDC_REMOVE_MARK), model_.undelete_enabled());
  }
  bool Command(int id, int code) override {
    // The id is not enough: another notification of the same button must not run its action.
    if (code != BN_CLICKED) return false;
    switch (id) {
      case IDC_SHOW_DUMP:
        model_.ShowDump();
        return true;
      case IDC_ACTION:
        model_.Extract();
        return true;
      case IDC_SET_MARK:
        model_.SetMark();
        return true;
      case IDC_REMOVE_MARK:
        model_.RemoveMark();
        return true;
      case IDC_RENAME:
        model_.Rename();
        return true;
      default:
        return false;
    }
  }
  int FocusId() const override { return IDC_CLOSE; }

  // The object the base refers to as well, here in its own type, as the base's model_ is private.
  Model& model_;
};

// Takes a name and a type from a list. The model hears of each change at once, so IDC_ACTION just
// has to call Apply.
class DvhdRenameShell : public Shell {
 public:
  explicit DvhdRenameShell(DvhdRenameDialog& model) : Shell(model), model_(model) {}

 private:
  void Init() override {
    // Limits typing only; a longer name set by Sync is not cut.
    SendMessageW(item(IDC_NAME), EM_LIMITTEXT, 16, 0);
    FillCombo(item(IDC_RENAME_TYPE), DvhdTypeChoices());
  }
  void Sync() override {
    SetEditText(item(IDC_NAME), Wide(model_.name()));
    SelectIndex(item(IDC_RENAME_TYPE), model_.type_index());
  }
  bool Command(int id, int code) override {
    // Typed shuts out the EN_CHANGE of Sync's own SetEditText; without it a text the model had
    // rewritten would be sent back to it.
    if (id == IDC_NAME && Typed(code)) {
      model_.SetName(TextOf(dialog(), IDC_NAME));
      return true;
    }
    // Needs no Typed: CB_SETCURSEL in Sync raises no CBN_SELCHANGE, so this is a choice of the
    // user.
    if (id == IDC_RENAME_TYPE && code == CBN_SELCHANGE) {
      model_.SetTypeIndex(SelectedIndex(item(IDC_RENAME_TYPE)));
      return true;
    }
    if (id == IDC_ACTION && code == BN_CLICKED) {
      // Whether the dialog ends is up to the model: the Refresh after Command ends it if Apply
      // closed the model.
      model_.Apply();
      return true;
    }
    return false;
  }
  int FocusId() const override { return IDC_NAME; }

  DvhdRenameDialog& model_;
};

// Takes a name of up to 8 and a type of up to 3 typed characters, passed on at each keystroke. If
// Apply leaves the model open, the dialog stays, shows message() and puts the focus back on the
// name.
class CpmNameShell : public Shell {
 public:
  explicit CpmNameShell(CpmNameDialog& model) : Shell(model), model_(model) {}

 private:
  void Init() override {
    SendMessageW(item(IDC_NAME), EM_LIMITTEXT, 8, 0);
    SendMessageW(item(IDC_CPM_TYPE), EM_LIMITTEXT, 3, 0);
  }
  void Sync() override {
    SetEditText(item(IDC_NAME), Wide(model_.name()));
    SetEditText(item(IDC_CPM_TYPE), Wide(model_.type()));
    // Set on each Sync, so an empty message clears the one before.
    SetText(dialog(), IDC_MESSAGE, model_.message());
  }
  bool Command(int id, int code) override {
    if (id == IDC_NAME && Typed(code)) {
      model_.SetName(TextOf(dialog(), IDC_NAME));
      return true;
    }
    if (id == IDC_CPM_TYPE && Typed(code)) {
      model_.SetType(TextOf(dialog(), IDC_CPM_TYPE));
      return true;
    }
    if (id == IDC_ACTION && code == BN_CLICKED) {
      model_.Apply();
      if (!model_.closed()) SetFocus(item(IDC_NAME));  // the message says why
      return true;
    }
    return false;
  }
  int FocusId() const override { return IDC_NAME; }

  CpmNameDialog& model_;
};

// Takes a file, its addresses, type and name, and shows a dithered preview where the model has
// one. In a batch the position and the button that accepts all are there too; their visibility is
// settled once, in Init.
class ImportShell : public Shell {
 public:
  explicit ImportShell(ImportDialog& model) : Shell(model), model_(model) {}

 private:
  std::string BatchPosition() const {
    return model_.in_batch() ? model_.batch_position() : "";
  }
  void Init() override {
    for (int id : {IDC_LOAD, IDC_END, IDC_START})
      SendMessageW(item(id), EM_LIMITTEXT, 4, 0);
    FillCombo(item(IDC_ADD_TYPE), DvhdTypeChoices());
    FillCombo(item(IDC_DITHER_CHOICE), ImportDialog::DitherChoices());
    for (int id : {IDC_BATCH_POSITION, IDC_ACCEPT_ALL})
      ShowWindow(item(id), model_.in_batch() ? SW_SHOW : SW_HIDE);
  }
  void Sync() override {
    HWND path = item(IDC_PATH);
    const std::wstring wide = Wide(model_.path());
    // Written only when it differs, so that typing in another field does not scroll this one back
    // after the user moved in it.
    if (WindowText(path) != wide) {
      SetWindowTextW(path, wide.c_str());
      // The file's name shows: the field scrolls to its end.
      SendMessageW(path, EM_SETSEL, wide.size(), wide.size());
      SendMessageW(path, EM_SCROLLCARET, 0, 0);
    }
    SetText(dialog(), IDC_CRC, model_.crc_text());
    SetEditText(item(IDC_LOAD), Wide(model_.load_text()));
    SetEditText(item(IDC_END), Wide(model_.end_text()));
    SetEditText(item(IDC_START), Wide(model_.start_text()));
    SelectIndex(item(IDC_ADD_TYPE), model_.type_index());
    SetEditText(item(IDC_NAME), Wide(model_.name()));
    EnableWindow(item(IDC_ACTION), model_.add_enabled());
    SetText(dialog(), IDC_BATCH_POSITION, BatchPosition());
    // Outside a batch the hidden button is disabled as well, and Proc drops clicks on it.
    EnableWindow(item(IDC_ACCEPT_ALL), model_.in_batch() && model_.add_enabled());
    SelectIndex(item(IDC_DITHER_CHOICE), model_.dither_index());
    // The preview: drawn anew when the picture changed or went.
    if (model_.preview()) {
      preview_.Show(*model_.preview(), /*preview=*/true);
    } else {
      preview_.Reset();
    }
    // Repainted at each Sync, since Show does not tell whether it made a new bitmap; without
    // erasing, as Draw covers the item.
    InvalidateRect(item(IDC_PREVIEW), nullptr, FALSE);
  }
  bool Draw(const DRAWITEMSTRUCT& drawn) override {
    if (drawn.CtlID != IDC_PREVIEW) return false;
    if (preview_.empty()) {
      // With no preview the item takes the dialog's colour and looks empty.
      FillRect(drawn.hDC, &drawn.rcItem, GetSysColorBrush(COLOR_BTNFACE));
    } else {
      preview_.Draw(drawn, 0);
    }
    return true;
  }
  bool Command(int id, int code) override {
    switch (id) {
      case IDC_CHOOSE:
        if (code != BN_CLICKED) return false;
        model_.ChooseFile();
        return true;
      case IDC_LOAD:
      case IDC_END:
      case IDC_START:
      case IDC_NAME: {
        // One guard for the four fields, whose texts Sync writes; otherwise each write would come
        // back as a setter call in the middle of Sync.
        if (!Typed(code)) return false;
        const std::string text = TextOf(dialog(), id);
        if (id == IDC_LOAD) model_.SetLoadText(text);
        if (id == IDC_END) model_.SetEndText(text);
        if (id == IDC_START) model_.SetStartText(text);
        if (id == IDC_NAME) model_.SetName(text);
        return true;
      }
      case IDC_ADD_TYPE:
        if (code != CBN_SELCHANGE) return false;
        model_.SetTypeIndex(SelectedIndex(item(IDC_ADD_TYPE)));
        return true;
      case IDC_DITHER_CHOICE:
        if (code != CBN_SELCHANGE) return false;
        model_.SetDitherIndex(SelectedIndex(item(IDC_DITHER_CHOICE)));
        return true;
      case IDC_ACTION:
        if (code != BN_CLICKED) return false;
        model_.Add();
        return true;
      case IDC_ACCEPT_ALL:
        if (code != BN_CLICKED) return false;
        model_.AcceptAll();
        return true;
      default:
        return false;
    }
  }
  int FocusId() const override { return IDC_CHOOSE; }

  ImportDialog& model_;
  // Freed with the shell, after the dialog has gone, as Draw needs it until then.
  PictureBitmap preview_;
};

// Shows what the medium holds about a file and takes a format, a name and a folder. Choosing the
// folder and extracting are the model's work; the shell shows their outcome in the Sync that
// follows.
class ExportShell : public Shell {
 public:
  explicit ExportShell(ExportDialog& model) : Shell(model), model_(model) {}

 private:
  void Init() override { FillCombo(item(IDC_FORMAT), ExportDialog::FormatChoices()); }
  void Sync() override {
    SelectIndex(item(IDC_FORMAT), model_.format_index());
    // The addresses and the type come from the medium (Windows-1252).
    const FileInfo& info = model_.info();
    SetText(dialog(), IDC_LOAD, DisplayText(info.load_text));
    SetText(dialog(), IDC_END, DisplayText(info.end_text));
    SetText(dialog(), IDC_START, DisplayText(info.start_text));
    SetText(dialog(), IDC_EXPORT_TYPE, DisplayText(model_.type_text()));
    // The name is UTF-8 already and needs no DisplayText, unlike the fields above.
    SetEditText(item(IDC_NAME), Wide(model_.name()));
    SetText(dialog(), IDC_PATH, model_.folder());  // shortened in the middle by the field
  }
  bool Command(int id, int code) override {
    switch (id) {
      case IDC_FORMAT:
        if (code != CBN_SELCHANGE) return false;
        model_.SetFormatIndex(SelectedIndex(item(IDC_FORMAT)));
        return true;
      case IDC_NAME:
        if (!Typed(code)) return false;
        model_.SetName(TextOf(dialog(), IDC_NAME));
        return true;
      case IDC_CHOOSE:
        if (code != BN_CLICKED) return false;
        model_.ChooseFolder();
        return true;
      case IDC_ACTION:
        if (code != BN_CLICKED) return false;
        model_.Extract();
        return true;
      default:
        return false;
    }
  }
  int FocusId() const override { return IDC_NAME; }

  ExportDialog& model_;
};

// Shows a file as lines or as a HiRes picture, in two controls of which one is visible at a time.
// A choice goes to the model, and Sync takes from it which choices belong to the view, where they
// stand and what to show.
class ViewerShell : public Shell {
 public:
  explicit ViewerShell(ViewerDialog& model) : Shell(model), model_(model) {}

 private:
  void Init() override {
    // Without views the combos stay empty, and Sync leaves their selection alone. The label and
    // the choice of the view are shown only here; Sync does not touch their visibility.
    if (model_.offers_views()) {
      FillCombo(item(IDC_VIEW_CHOICE), ViewerDialog::ViewChoices());
      FillCombo(item(IDC_CHARSET_CHOICE), ViewerDialog::CharsetChoices());
      FillCombo(item(IDC_INTERPRETER_CHOICE), ViewerDialog::InterpreterChoices());
      FillCombo(item(IDC_SIZE_CHOICE), ViewerDialog::SizeChoices());
      for (int id : {IDC_VIEW_LABEL, IDC_VIEW_CHOICE}) ShowWindow(item(id), SW_SHOW);
    }
  }
  void Show(int id, bool shown) { ShowWindow(item(id), shown ? SW_SHOW : SW_HIDE); }
  void Sync() override {
    if (model_.offers_views()) {
      SelectIndex(item(IDC_VIEW_CHOICE), model_.view_index());
      SelectIndex(item(IDC_CHARSET_CHOICE), model_.charset_index());
      SelectIndex(item(IDC_INTERPRETER_CHOICE), model_.interpreter_index());
      SelectIndex(item(IDC_SIZE_CHOICE), model_.size_index());
      CheckDlgButton(dialog(), IDC_INVERTED,
                     model_.inverted() ? BST_CHECKED : BST_UNCHECKED);
    }
    // The choices the shown view takes.
    Show(IDC_CHARSET_LABEL, model_.offers_charset());
    Show(IDC_CHARSET_CHOICE, model_.offers_charset());
    Show(IDC_INTERPRETER_CHOICE, model_.offers_interpreter());
    Show(IDC_SIZE_CHOICE, model_.offers_picture());
    Show(IDC_INVERTED, model_.offers_picture());
    // The picture in place of the list, drawn by Draw.
    const bool picture = model_.offers_picture();
    // Show keeps the bitmap while the picture is the same; a new scale needs just the repaint
    // below, since Draw asks for it.
    if (picture) picture_.Show(model_.picture(), /*preview=*/false);
    Show(IDC_VIEWER_LIST, !picture);
    Show(IDC_VIEWER_PICTURE, picture);
    InvalidateRect(item(IDC_VIEWER_PICTURE), nullptr, FALSE);
    // The lines as the model makes them for the window (the hex dump's by
    // DumpLineForWindow).
    const std::vector<std::string>& lines = model_.shown_lines();
    // Refilling would throw the list back to its top, so equal lines are left alone. shown_ marks
    // the first Sync: for a file without lines the empty lines_ would be equal from the start, and
    // the header would stay unset.
    if (shown_ && lines == lines_) return;
    shown_ = true;
    SetText(dialog(), IDC_VIEWER_HEADER, model_.header());
    FillList(item(IDC_VIEWER_LIST), lines);
    FitSidewaysScroll(item(IDC_VIEWER_LIST));  // a BASIC line may be long
    lines_ = lines;
  }
  bool Draw(const DRAWITEMSTRUCT& drawn) override {
    if (drawn.CtlID != IDC_VIEWER_PICTURE) return false;
    const RECT& r = drawn.rcItem;
    // The scale comes from the size the item has at this paint, so nothing has to be kept or
    // updated when the dialog is rescaled.
    picture_.Draw(drawn, model_.PictureScale(r.right - r.left, r.bottom - r.top));
    return true;
  }
  bool Command(int id, int code) override {
    switch (id) {
      case IDC_VIEW_CHOICE:
      case IDC_CHARSET_CHOICE:
      case IDC_INTERPRETER_CHOICE:
      case IDC_SIZE_CHOICE: {
        if (code != CBN_SELCHANGE) return false;
        // Read before the setters: a setter can bring a Sync through on_change, which sets the
        // combos anew.
        const int index = SelectedIndex(item(id));
        if (id == IDC_VIEW_CHOICE) model_.SetViewIndex(index);
        if (id == IDC_CHARSET_CHOICE) model_.SetCharsetIndex(index);
        if (id == IDC_INTERPRETER_CHOICE) model_.SetInterpreterIndex(index);
        if (id == IDC_SIZE_CHOICE) model_.SetSizeIndex(index);
        return true;
      }
      case IDC_INVERTED:
        if (code != BN_CLICKED) return false;
        // The box is read after the click; the Sync that follows writes the model's state back
        // into it.
        model_.SetInverted(IsDlgButtonChecked(dialog(), IDC_INVERTED) == BST_CHECKED);
        return true;
      default:
        return false;
    }
  }
  int FocusId() const override { return IDC_CLOSE; }

  ViewerDialog& model_;
  std::vector<std::string> lines_;  // the lines shown
  bool shown_ = false;
  PictureBitmap picture_;
};

// Like ExportShell but without a name or the file's details: a prompt from the model, a format and
// a folder.
class BatchExportShell : public Shell {
 public:
  explicit BatchExportShell(BatchExportDialog& model) : Shell(model), model_(model) {}

 private:
  void Init() override {
    FillCombo(item(IDC_FORMAT), BatchExportDialog::FormatChoices());
  }
  void Sync() override {
    SetText(dialog(), IDC_PROMPT, model_.prompt());
    SelectIndex(item(IDC_FORMAT), model_.format_index());
    SetText(dialog(), IDC_PATH, model_.folder());  // shortened in the middle by the field
  }
  bool Command(int id, int code) override {
    switch (id) {
      case IDC_FORMAT:
        if (code != CBN_SELCHANGE) return false;
        model_.SetFormatIndex(SelectedIndex(item(IDC_FORMAT)));
        return true;
      case IDC_CHOOSE:
        if (code != BN_CLICKED) return false;
        model_.ChooseFolder();
        return true;
      case IDC_ACTION:
        if (code != BN_CLICKED) return false;
        model_.Extract();
        return true;
      default:
        return false;
    }
  }
  int FocusId() const override { return IDC_FORMAT; }

  BatchExportDialog& model_;
};

// Shows finished lines and offers nothing but closing, which Proc handles itself. There is no
// Sync, so the model needs its lines ready before the dialog runs.
class CheckShell : public Shell {
 public:
  explicit CheckShell(CheckDialog& model) : Shell(model), model_(model) {}

 private:
  void Init() override {
    HWND list = item(IDC_CHECK_LIST);  // in the pages' font (its row)
    FillList(list, model_.lines());
    // The call gets the list alone, so the lines have to be in it by now.
    FitSidewaysScroll(list);  // long lines scroll sideways
  }
  bool Command(int, int) override { return false; }
  int FocusId() const override { return IDC_CLOSE; }

  CheckDialog& model_;
};

// --- Help -----------------------------------------------------------------------

INT_PTR CALLBACK HelpProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto* lines = reinterpret_cast<const std::vector<std::string>*>(lparam);
      FillList(GetDlgItem(dialog, IDC_HELP_LIST), *lines);
      // TRUE lets the dialog manager place the focus; the shells set it themselves and return
      // FALSE.
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wparam) == IDC_HELP_OK && HIWORD(wparam) == BN_CLICKED) {
        EndDialog(dialog, IDOK);
      }
      return TRUE;  // Enter (IDOK) and Escape (IDCANCEL) do nothing
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

// --- About ------------------------------------------------------------------------

constexpr std::array<int, 3> kLinks = {IDC_MAIL_LINK, IDC_WEB_LINK1, IDC_WEB_LINK2};

// Shared by the dialog's procedure and the links' subclass procedure, which both reach it by
// pointer. It lies on ShowAboutDialog's stack for as long as the modal dialog runs.
struct AboutState {
  const AboutTexts* texts;
  LinkOpener open;
  HINSTANCE instance = nullptr;
  // Made in WM_INITDIALOG, deleted by ShowAboutDialog once the dialog is gone.
  HFONT underlined = nullptr;
  int hovered = 0;                          // the link under the pointer, 0 for none
  std::unique_ptr<TableControls> controls;  // the picture
};

bool IsLink(int id) {
  return std::find(kLinks.begin(), kLinks.end(), id) != kLinks.end();
}

// Asked at each paint of a link, so SetHovered just has to invalidate: black under the pointer,
// blue otherwise.
COLORREF LinkColour(const AboutState& state, int id) {
  return state.hovered == id ? RGB(0, 0, 0) : RGB(0, 0, 255);
}

void SetHovered(HWND dialog, AboutState& state, int id) {
  if (state.hovered == id) return;
  const int before = state.hovered;
  state.hovered = id;
  // Going straight from one link to another repaints both; 0 is no control and is passed over.
  for (int link : {before, id}) {
    if (link != 0) InvalidateRect(GetDlgItem(dialog, link), nullptr, TRUE);
  }
}

// Sits before each link's own procedure to follow the pointer. Messages go on through
// DefSubclassProc, except a WM_SETCURSOR answered here.
LRESULT CALLBACK LinkProc(HWND link, UINT message, WPARAM wparam, LPARAM lparam,
                          UINT_PTR id, DWORD_PTR data) {
  auto* state = reinterpret_cast<AboutState*>(data);
  HWND dialog = GetParent(link);
  switch (message) {
    case WM_MOUSEMOVE:
      // Only while the dialog is the active window.
      if (GetActiveWindow() == dialog) {
        SetHovered(dialog, *state, GetDlgCtrlID(link));
        // A request for TME_LEAVE is used up by one WM_MOUSELEAVE, so each move makes it again.
        TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, link, 0};
        TrackMouseEvent(&track);
      }
      break;
    case WM_MOUSELEAVE:
      // If the pointer went straight onto another link, that one may be the hovered link already;
      // clearing it here would take its colour away.
      if (state->hovered == GetDlgCtrlID(link)) SetHovered(dialog, *state, 0);
      break;
    case WM_SETCURSOR:
      if (state->hovered == GetDlgCtrlID(link)) {
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        // Going on to the default would put the ordinary cursor back.
        return TRUE;
      }
      break;
    case WM_NCDESTROY:
      // A subclass has to be removed before its window is gone; the message itself still goes on
      // below.
      RemoveWindowSubclass(link, LinkProc, id);
      break;
    default:
      break;
  }
  return DefSubclassProc(link, message, wparam, lparam);
}

std::string LinkUrl(const AboutTexts& texts, int id) {
  if (id == IDC_MAIL_LINK) return texts.mail_url;
  if (id == IDC_WEB_LINK1) return texts.web1_url;
  // Any id but the first two ends here, so the caller checks IsLink first.
  return texts.web2_url;
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Null until WM_INITDIALOG has stored it.
  auto* state = reinterpret_cast<AboutState*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<AboutState*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      state->controls = std::make_unique<TableControls>(dialog, Dialog(DialogId::kAbout),
                                                        state->instance);
      const AboutTexts& texts = *state->texts;
      SetText(dialog, IDC_ABOUT_TITLE, texts.title);
      SetText(dialog, IDC_MAIL_LINK, texts.mail);
      SetText(dialog, IDC_WEB_LINK1, texts.web1);
      SetText(dialog, IDC_WEB_LINK2, texts.web2);
      // A static paints with its own font: the links get the underlined
      // variant of the dialog's font as theirs.
      LOGFONTW font = {};
      // Should this fail, the zeroed LOGFONTW still describes a default font, which then gets the
      // underline.
      GetObjectW(reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0)),
                 sizeof font, &font);
      font.lfUnderline = TRUE;
      state->underlined = CreateFontIndirectW(&font);
      for (int id : kLinks) {
        SetFont(dialog, id, state->underlined);
        // The control's id is the subclass id too, by which LinkProc removes itself.
        SetWindowSubclass(GetDlgItem(dialog, id), LinkProc, static_cast<UINT_PTR>(id),
                          reinterpret_cast<DWORD_PTR>(state));
      }
      SetFocus(GetDlgItem(dialog, IDC_CLOSE));
      return FALSE;
    }
    case WM_CTLCOLORSTATIC: {
      const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lparam));
      if (!IsLink(id)) return FALSE;
      HDC dc = reinterpret_cast<HDC>(wparam);
      SetTextColor(dc, LinkColour(*state, id));
      SetBkColor(dc, GetSysColor(COLOR_3DFACE));
      // For this message the dialog procedure returns the brush itself, not TRUE with
      // DWLP_MSGRESULT. It is a system brush and is not deleted.
      return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_3DFACE));
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
      if (!IsLink(static_cast<int>(item->CtlID))) return FALSE;
      // An owner-drawn link does not use the answer to WM_CTLCOLORSTATIC, so font and colour are
      // passed in.
      DrawLink(item->hDC, item->rcItem, WindowText(item->hwndItem), state->underlined,
               LinkColour(*state, static_cast<int>(item->CtlID)));
      return TRUE;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      if (id == IDC_CLOSE || id == IDOK) {  // OK, Enter
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      if (IsLink(id) && HIWORD(wparam) == STN_CLICKED) {
        const std::wstring url = Wide(LinkUrl(*state->texts, id));
        if (!url.empty()) state->open(url);  // a missing handler is not reported
        // The program opened may come to the front with the pointer still on the link, so the mark
        // is taken off here.
        SetHovered(dialog, *state, 0);
        return TRUE;
      }
      return TRUE;  // Escape (IDCANCEL) does nothing
    }
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return TRUE;
    case WM_DPICHANGED:
      PostMessageW(dialog, kRescale, 0, 0);
      return FALSE;
    case kRescale:
      if (state->controls != nullptr) state->controls->Rescale();
      return TRUE;
    case WM_DESTROY:
      if (state != nullptr) state->controls.reset();
      return FALSE;
    default:
      return FALSE;
  }
}

// The shell lives for one call and goes before the model, which stays the caller's.
template <typename ShellType, typename Model>
void RunShell(HINSTANCE instance, HWND owner, DialogId id, Model& model) {
  ShellType shell(model);
  shell.Run(instance, owner, id);
}

}  // namespace

// The overloads differ by the model's type, which settles shell and template. Each returns once
// the dialog has ended and asks a model still open to close.
void RunDialog(HINSTANCE instance, HWND owner, DvhdActionDialog& model) {
  RunShell<ActionShell<DvhdActionDialog>>(instance, owner, DialogId::kAction, model);
}
// The same template as above; the two action dialogs differ in the model alone.
void RunDialog(HINSTANCE instance, HWND owner, CpmActionDialog& model) {
  RunShell<ActionShell<CpmActionDialog>>(instance, owner, DialogId::kAction, model);
}
void RunDialog(HINSTANCE instance, HWND owner, DvhdRenameDialog& model) {
  RunShell<DvhdRenameShell>(instance, owner, DialogId::kDvhdRename, model);
}
void RunDialog(HINSTANCE instance, HWND owner, CpmNameDialog& model) {
  RunShell<CpmNameShell>(instance, owner, DialogId::kCpmName, model);
}
void RunDialog(HINSTANCE instance, HWND owner, ImportDialog& model) {
  RunShell<ImportShell>(instance, owner, DialogId::kImport, model);
}
void RunDialog(HINSTANCE instance, HWND owner, ExportDialog& model) {
  RunShell<ExportShell>(instance, owner, DialogId::kExport, model);
}
void RunDialog(HINSTANCE instance, HWND owner, ViewerDialog& model) {
  RunShell<ViewerShell>(instance, owner, DialogId::kViewer, model);
}
void RunDialog(HINSTANCE instance, HWND owner, BatchExportDialog& model) {
  RunShell<BatchExportShell>(instance, owner, DialogId::kBatchExport, model);
}
void RunDialog(HINSTANCE instance, HWND owner, CheckDialog& model) {
  RunShell<CheckShell>(instance, owner, DialogId::kCheck, model);
}

// Works on UTF-8 bytes, not characters: "AC1 für" gives "AC1%20f%C3%BCr", as the ü is the two
// bytes C3 and BC.
std::string PercentEncoded(const std::string& text) {
  std::string out;
  for (const char c : text) {
    // Where char is signed, a byte above 127 would be negative without the cast, and %02X would
    // print C3 as FFFFFFC3.
    const auto byte = static_cast<unsigned char>(c);
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
        (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' ||
        byte == '~') {
      out += c;
    } else {
      // Percent sign, two digits and the closing zero.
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
  // The title is encoded, as a space, "&" or "#" in it would break the subject off. The address
  // goes in as it is and has to be fit for a URL already.
  texts.mail_url = "mailto:" + texts.mail + "?subject=" + PercentEncoded(texts.title);
  texts.web1 = std::string(kWebLink1Caption);
  texts.web1_url = std::string(kWebLink1Url);
  texts.web2 = std::string(kWebLink2Caption);
  texts.web2_url = std::string(kWebLink2Url);
  return texts;
}

void ShowHelpDialog(HINSTANCE instance, HWND owner,
                    const std::vector<std::string>& lines) {
  // The procedure gets a pointer to `lines`, which stays valid because the call blocks until the
  // dialog ends.
  DialogBoxParamW(instance, TemplateName(DialogId::kHelp).c_str(), owner, HelpProc,
                  reinterpret_cast<LPARAM>(&lines));
}

void ShowAboutDialog(HINSTANCE instance, HWND owner, const AboutTexts& texts,
                     LinkOpener open) {
  // Keeps a pointer to `texts`, not a copy, since a click on a link reads the URLs later.
  AboutState state{&texts, std::move(open), instance, nullptr, 0, nullptr};
  // An empty opener falls back to the system's handler for the URL.
  if (!state.open) {
    state.open = [](const std::wstring& url) {
      ShellExecuteW(nullptr, L"open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    };
  }
  DialogBoxParamW(instance, TemplateName(DialogId::kAbout).c_str(), owner, AboutProc,
                  reinterpret_cast<LPARAM>(&state));
  // Only now, as the links use the font until their windows are gone, and a control does not
  // delete a font it was given.
  if (state.underlined != nullptr) DeleteObject(state.underlined);
}

}  // namespace sektorix::win
