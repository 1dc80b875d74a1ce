#include "win/input_box_template.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "app/window/dialog_table.h"

namespace sektorix {
namespace {

constexpr size_t kBlockBytes = 1024;
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;

// Appends words to the block; items start on DWORD boundaries.
class TemplateWriter {
 public:
  explicit TemplateWriter(std::vector<DWORD>& block)
      : bytes_(reinterpret_cast<unsigned char*>(block.data())) {}

  void Word(WORD value) {
    std::memcpy(bytes_ + at_, &value, sizeof value);
    at_ += sizeof value;
  }
  // Low word first, as a DWORD lies in memory; writing by words needs no DWORD boundary.
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  // The test follows the write, so the terminating zero is copied too.
  void Text(const wchar_t* text) {
    do {
      Word(static_cast<WORD>(*text));
    } while (*text++ != L'\0');
  }
  // After the font name the offset is 54, so one zero word brings the first item to 56.
  void AlignDword() {
    while (at_ % 4 != 0) Word(0);
  }
  void Item(DWORD style, short x, short y, short cx, short cy, WORD id, WORD window_class,
            const wchar_t* text) {
    AlignDword();
    Dword(style);
    Dword(0);  // extended style
    Word(static_cast<WORD>(x));
    Word(static_cast<WORD>(y));
    Word(static_cast<WORD>(cx));
    Word(static_cast<WORD>(cy));
    Word(id);
    Word(0xFFFF);  // a predefined class by its atom
    Word(window_class);
    Text(text);
    Word(0);  // no creation data
  }

 private:
  unsigned char* bytes_;
  size_t at_ = 0;
};

// The system's style of a row of the input box and its control class.
std::pair<DWORD, WORD> StyleOf(const ControlRow& row) {
  switch (row.kind) {
    case ControlKind::kEdit:
      return {kInputBoxEditStyle, kEditClass};
    case ControlKind::kButton:
    case ControlKind::kDefaultButton:
      return {kInputBoxButtonStyle, kButtonClass};
    default:
      return {kInputBoxPromptStyle, kStaticClass};
  }
}

std::wstring WideAscii(std::string_view text) {
  return std::wstring(text.begin(), text.end());
}

}  // namespace

std::vector<DWORD> InputBoxTemplate() {
  const DialogTemplate& box = Dialog(DialogId::kInputBox);
  std::vector<DWORD> block(kBlockBytes / sizeof(DWORD), 0);
  TemplateWriter out(block);
  out.Dword(kInputBoxStyle);
  out.Dword(0);  // extended style
  out.Word(static_cast<WORD>(box.controls.size()));
  out.Word(0);  // x, y: centred by DS_CENTER
  out.Word(0);
  out.Word(static_cast<WORD>(box.rect.w));
  out.Word(static_cast<WORD>(box.rect.h));
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.Text(WideAscii(box.caption).c_str());
  out.Word(8);
  out.Text(L"MS Shell Dlg");
  // In the rows' order: field, OK, Cancel (the tab order), then the prompt.
  for (const ControlRow& row : box.controls) {
    const auto [style, window_class] = StyleOf(row);
    out.Item(style, static_cast<short>(row.rect.x), static_cast<short>(row.rect.y),
             static_cast<short>(row.rect.w), static_cast<short>(row.rect.h),
             static_cast<WORD>(row.id), window_class, WideAscii(row.text).c_str());
  }
  return block;
}

}  // namespace sektorix
