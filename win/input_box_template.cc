/*
 * Builds a dialog template in a zeroed block, field by field in the order in which Windows reads
 * it. InputBoxTemplate sends the header, caption and font through a TemplateWriter, then one Item
 * per control. The writer's offset only moves forward, so call order is layout.
 */
#include "win/input_box_template.h"

#include <cstddef>
#include <cstring>

#include "win/resource.h"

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

}  // namespace

std::vector<DWORD> InputBoxTemplate() {
  std::vector<DWORD> block(kBlockBytes / sizeof(DWORD), 0);
  TemplateWriter out(block);
  out.Dword(kInputBoxStyle);
  out.Dword(0);  // extended style
  // Must equal the number of Item calls below.
  out.Word(4);   // controls
  out.Word(0);   // x, y: centred by DS_CENTER
  out.Word(0);
  out.Word(270);
  out.Word(50);
  out.Word(0);  // no menu
  out.Word(0);  // the standard dialog class
  out.Text(L"0");
  // Point size and face name belong here because kInputBoxStyle has DS_SETFONT.
  out.Word(8);
  out.Text(L"MS Shell Dlg");
  out.Item(kInputBoxEditStyle, 10, 12, 200, 12, IDC_INPUT_EDIT, kEditClass, L"");
  out.Item(kInputBoxButtonStyle, 220, 5, 40, 12, IDOK, kButtonClass, L"OK");
  out.Item(kInputBoxButtonStyle, 220, 19, 40, 12, IDCANCEL, kButtonClass, L"Cancel");
  out.Item(kInputBoxPromptStyle, 10, 3, 200, 9, IDC_INPUT_PROMPT, kStaticClass, L"0");
  return block;
}

}  // namespace sektorix
