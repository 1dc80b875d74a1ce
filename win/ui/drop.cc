/*
 * Turns a shell drop into a list of wide paths, and offers a list of paths as an OLE drag of its
 * own. For a drag, DragFilesOut creates a data object and a drop source and gives both to
 * DoDragDrop. The data object keeps the paths and has MakeDropFiles build a new CF_HDROP block for
 * each successful GetData, so a receiver gets memory of its own. Both objects start with one
 * reference held by their creator and delete themselves with the last Release.
 */
#include "win/ui/drop.h"

// The shell's headers need windows.h before them.
#include <ole2.h>
#include <shlobj.h>

#include <cstring>
#include <utility>

namespace sektorix::win {
namespace {

FORMATETC HdropFormat() {
  // An lindex of -1 stands for the whole content and a null ptd for no particular target device;
  // QueryGetData tests neither.
  return {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// A COM object that offers `Interface` besides IUnknown: its lookup and
// reference count; it deletes itself with its last reference.
template <typename Interface>
class ComObject : public Interface {
 public:
  explicit ComObject(const IID& iid) : iid_(iid) {}
  virtual ~ComObject() = default;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
    if (out == nullptr) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, iid_)) {
      *out = static_cast<Interface*>(this);
      // The pointer handed out is counted, so whoever asked has to release it.
      this->AddRef();
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override {
    return static_cast<ULONG>(InterlockedIncrement(&references_));
  }
  ULONG STDMETHODCALLTYPE Release() override {
    // The decrement's own result is used from here on, because references_ must not be read once
    // the object is deleted.
    const LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

 private:
  // A reference, not a copy: the IID has to outlive the object, as the IID_ constants passed here
  // do.
  const IID& iid_;
  LONG references_ = 1;
};

class FileDataObject : public ComObject<IDataObject> {
 public:
  explicit FileDataObject(std::vector<std::wstring> paths)
      : ComObject(IID_IDataObject), paths_(std::move(paths)) {}

  HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
    if (format == nullptr || medium == nullptr) return E_INVALIDARG;
    // The same tests serve both calls, so a format refused by QueryGetData is refused here with
    // the same code.
    const HRESULT ok = QueryGetData(format);
    if (ok != S_OK) return ok;
    HGLOBAL block = MakeDropFiles(paths_);
    if (block == nullptr) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = block;
    // With no release object the receiver owns the block and frees it through ReleaseStgMedium.
    medium->pUnkForRelease = nullptr;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
    if (format == nullptr) return E_INVALIDARG;
    if (format->cfFormat != CF_HDROP) return DV_E_FORMATETC;
    if (format->dwAspect != DVASPECT_CONTENT) return DV_E_DVASPECT;
    // tymed is a bit mask: TYMED_HGLOBAL | TYMED_ISTREAM passes, and GetData then answers with
    // global memory.
    if ((format->tymed & TYMED_HGLOBAL) == 0) return DV_E_TYMED;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override {
    // COM wants ptd cleared even by an object that does not implement the call.
    if (out != nullptr) out->ptd = nullptr;
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE SetData(FORMATETC*, STGMEDIUM*, BOOL) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction,
                                          IEnumFORMATETC** out) override {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    FORMATETC format = HdropFormat();
    return SHCreateStdEnumFmtEtc(1, &format, out);
  }
  HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }
  HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
  HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override {
    return OLE_E_ADVISENOTSUPPORTED;
  }

 private:
  std::vector<std::wstring> paths_;
};

// The left button drags; Escape or the right button cancels.
class DropSource : public ComObject<IDropSource> {
 public:
  DropSource() : ComObject(IID_IDropSource) {}
  HRESULT STDMETHODCALLTYPE QueryContinueDrag(BOOL escape, DWORD keys) override {
    // Tested before the drop, so releasing the left button while Escape or the right button is
    // down still cancels.
    if (escape || (keys & MK_RBUTTON)) return DRAGDROP_S_CANCEL;
    if ((keys & MK_LBUTTON) == 0) return DRAGDROP_S_DROP;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GiveFeedback(DWORD) override {
    return DRAGDROP_S_USEDEFAULTCURSORS;
  }
};

}  // namespace

bool IsRegularFile(const std::wstring& path) {
  if (path.rfind(L"\\\\", 0) == 0) return false;  // a device or a share's root
  const DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

std::vector<std::wstring> DroppedPaths(HDROP drop) {
  std::vector<std::wstring> paths;
  if (drop == nullptr) return paths;
  // The index 0xFFFFFFFF asks for the number of files instead of a name.
  const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    // The length excludes the terminating zero: a name of 10 units is read into a buffer of 11 and
    // cut back to 10.
    const UINT length = DragQueryFileW(drop, i, nullptr, 0);
    std::wstring path(length + 1, L'\0');
    DragQueryFileW(drop, i, path.data(), length + 1);
    path.resize(length);
    if (!path.empty()) paths.push_back(std::move(path));
  }
  return paths;
}

HGLOBAL MakeDropFiles(const std::vector<std::wstring>& paths) {
  size_t chars = 1;  // the list's terminating zero
  // Each path brings its own zero: "C:\a" and "D:\bc" take 1 + 5 + 6 = 12 units after the header.
  for (const std::wstring& path : paths) chars += path.size() + 1;
  const size_t bytes = sizeof(DROPFILES) + chars * sizeof(wchar_t);
  // The zeroed memory supplies the list's final zero, which the copy loop below does not write.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (block == nullptr) return nullptr;
  auto* files = static_cast<DROPFILES*>(GlobalLock(block));
  if (files == nullptr) {
    GlobalFree(block);
    return nullptr;
  }
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  auto* text =
      reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(files) + sizeof(DROPFILES));
  for (const std::wstring& path : paths) {
    std::memcpy(text, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
    text += path.size() + 1;
  }
  GlobalUnlock(block);
  return block;
}

IDataObject* NewFileDataObject(std::vector<std::wstring> paths) {
  return new FileDataObject(std::move(paths));
}

DWORD DragFilesOut(const std::vector<std::wstring>& paths) {
  IDataObject* data = NewFileDataObject(paths);
  IDropSource* source = new DropSource;
  DWORD effect = DROPEFFECT_NONE;
  const HRESULT result = DoDragDrop(data, source, DROPEFFECT_COPY, &effect);
  source->Release();
  data->Release();
  // A cancelled or failed drag shows in the result, so the effect counts only after
  // DRAGDROP_S_DROP.
  return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

}  // namespace sektorix::win
