// PC files on Windows: CreateFileW, ReadFile/WriteFile at offsets,
// FlushFileBuffers and MoveFileExW. The UTF-8 paths become UTF-16 here; a
// path that is not well-formed UTF-8 names nothing (EINVAL).
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>
#include <vector>

#include "core/device/pc_files.h"
#include "core/device/physical_drive_win32.h"
#include "core/device/win32_api.h"

namespace sektorix {

struct PcFileReader::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
};

struct PcFileWriter::Handle {
  HANDLE file = INVALID_HANDLE_VALUE;
  // Opened by DropCache: the temporary file once more, unbuffered, so that
  // what is read back comes from the disk and not from the system's cache.
  HANDLE unbuffered = INVALID_HANDLE_VALUE;
  std::wstring temp;
  std::wstring final;
};

namespace {

// Others may read, write, rename and delete a file while it is open here,
// as on POSIX.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

PcFileStatus Status(int error, PcFileStep step) {
  PcFileStatus status;
  status.error = error;
  status.step = step;
  return status;
}

int LastErrno() { return ErrnoFromWin32(::GetLastError()); }

// The length of the folder part of a path with its separator; a drive of
// its own ("C:NAME") counts as a folder.
size_t FolderLength(const std::string& path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator != std::string::npos) return separator + 1;
  if (path.size() >= 2 && path[1] == ':') return 2;
  return 0;
}

// Whether a file name holds a character no Windows file name may hold:
// < > : " | ? * and the control characters. (A colon would name a stream of
// another file.)
bool HasRefusedCharacter(const std::string& name) {
  for (char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || std::strchr("<>:\"|?*", c) != nullptr) {
      return true;
    }
  }
  return false;
}

// What stands at a path, with the attributes the system reports for it.
struct Examined {
  PcPathInfo info;
  DWORD attributes = 0;
};

PcPathKind KindOf(DWORD attributes, bool reparse_is_link) {
  if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) && reparse_is_link)
    return PcPathKind::kLink;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PcPathKind::kFolder;
  return PcPathKind::kFile;
}

// Only name surrogates (symbolic links, junctions) lead elsewhere; other
// reparse points (placeholders of cloud files, deduplicated files) are the
// files themselves.
bool IsLink(HANDLE file) {
  FILE_ATTRIBUTE_TAG_INFO tag{};
  if (!::GetFileInformationByHandleEx(file, FileAttributeTagInfo, &tag, sizeof(tag))) {
    return true;  // a reparse point of unknown kind: never followed
  }
  return IsReparseTagNameSurrogate(tag.ReparseTag);
}

// `follow`: the entry the path leads to (PcPathTarget); otherwise the last
// name itself (PcPathStatus).
Examined Examine(const std::string& path, bool follow) {
  Examined result;
  std::optional<std::wstring> wide = WidePath(path);
  const std::string name = path.substr(FolderLength(path));
  if (!wide || HasRefusedCharacter(name)) {
    result.info.error = EINVAL;
    return result;
  }
  // Device names are never opened here (a serial port would be).
  if (IsDevicePath(path) || IsPcDeviceName(name)) {
    result.info.kind = PcPathKind::kOther;
    return result;
  }
  const DWORD flags =
      FILE_FLAG_BACKUP_SEMANTICS | (follow ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  HANDLE file = ::CreateFileW(wide->c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                              OPEN_EXISTING, flags, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const int error = LastErrno();
    // Some files refuse every open (a page file in use) but show their
    // attributes; the entry is there all the same.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (error != ENOENT &&
        ::GetFileAttributesExW(wide->c_str(), GetFileExInfoStandard, &data)) {
      result.attributes = data.dwFileAttributes;
      result.info.kind = KindOf(data.dwFileAttributes, !follow);
      if (result.info.kind == PcPathKind::kFile) {
        result.info.size = (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
      }
      return result;
    }
    result.info.error = error;
    return result;
  }
  BY_HANDLE_FILE_INFORMATION by_handle{};
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    result.info.kind = PcPathKind::kOther;
  } else if (!::GetFileInformationByHandle(file, &by_handle)) {
    result.info.error = LastErrno();
  } else {
    result.attributes = by_handle.dwFileAttributes;
    const bool link = !follow &&
                      (by_handle.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) &&
                      IsLink(file);
    result.info.kind = KindOf(by_handle.dwFileAttributes, link);
    if (result.info.kind == PcPathKind::kFile) {
      result.info.size =
          (uint64_t{by_handle.nFileSizeHigh} << 32) | by_handle.nFileSizeLow;
    }
  }
  ::CloseHandle(file);
  return result;
}

// What may not be replaced by a file: a folder (EISDIR), a device (EINVAL)
// and a file marked read-only (EACCES). 0 for nothing, a file or a link.
int Unreplaceable(const std::string& path) {
  const Examined examined = Examine(path, false);
  switch (examined.info.kind) {
    case PcPathKind::kFolder:
      return EISDIR;
    case PcPathKind::kOther:
      return EINVAL;
    case PcPathKind::kFile:
      return (examined.attributes & FILE_ATTRIBUTE_READONLY) ? EACCES : 0;
    default:
      return 0;
  }
}

// A read through a handle opened with FILE_FLAG_NO_BUFFERING: whole
// 4096-byte units (a multiple of every sector size in use) at aligned
// offsets into aligned memory, the range asked for copied out of them.
IoResult ReadUnbufferedAt(HANDLE handle, uint64_t offset, void* buffer, size_t length) {
  constexpr uint64_t kUnit = 4096;
  const uint64_t first = offset / kUnit * kUnit;
  const uint64_t end = (offset + length + kUnit - 1) / kUnit * kUnit;
  const auto units = static_cast<size_t>(end - first);
  std::vector<uint8_t> storage(units + kUnit);
  uint8_t* aligned =
      storage.data() +
      (kUnit - reinterpret_cast<uintptr_t>(storage.data()) % kUnit) % kUnit;
  const IoResult r = ReadFullAt(RealWin32Api(), handle, first, aligned, units);
  if (!r.ok()) return r;
  const auto skip = static_cast<size_t>(offset - first);
  const size_t got = r.bytes > skip ? std::min(length, r.bytes - skip) : 0;
  std::memcpy(buffer, aligned + skip, got);
  return {got, 0};
}

void CloseUnbuffered(HANDLE& handle) {
  if (handle == INVALID_HANDLE_VALUE) return;
  ::CloseHandle(handle);
  handle = INVALID_HANDLE_VALUE;
}

}  // namespace

PcPathInfo PcPathStatus(const std::string& path) { return Examine(path, false).info; }

PcPathInfo PcPathTarget(const std::string& path) { return Examine(path, true).info; }

std::optional<PcFileId> PcFileIdOf(const std::string& path) {
  std::optional<std::wstring> wide = WidePath(path);
  if (!wide || IsDevicePath(path) || IsPcDeviceName(path.substr(FolderLength(path)))) {
    return std::nullopt;
  }
  HANDLE file = ::CreateFileW(
      wide->c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
      FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  PcFileId id;
  const bool known = RealWin32Api().FileId(file, &id.volume, &id.file);
  ::CloseHandle(file);
  if (!known) return std::nullopt;
  return id;
}

// --- Reader -------------------------------------------------------------------

PcFileReader::PcFileReader(std::unique_ptr<Handle> handle, uint64_t size)
    : handle_(std::move(handle)), size_(size) {}

PcFileReader::~PcFileReader() {
  if (handle_ && handle_->file != INVALID_HANDLE_VALUE) ::CloseHandle(handle_->file);
}

PcReaderOpen PcFileReader::Open(const std::string& path) {
  PcReaderOpen result;
  std::optional<std::wstring> wide = WidePath(path);
  const std::string name = path.substr(FolderLength(path));
  if (!wide || HasRefusedCharacter(name)) {
    result.error = EINVAL;
    return result;
  }
  if (IsDevicePath(path) || IsPcDeviceName(name)) {
    result.error = EINVAL;
    result.not_regular = true;
    return result;
  }
  // Folders open too (backup semantics), so that they are told apart.
  HANDLE file = ::CreateFileW(wide->c_str(), GENERIC_READ, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    result.error = LastErrno();
    return result;
  }
  BY_HANDLE_FILE_INFORMATION by_handle{};
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    result.error = EINVAL;
    result.not_regular = true;
  } else if (!::GetFileInformationByHandle(file, &by_handle)) {
    result.error = LastErrno();
  } else if (by_handle.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
    result.error = EISDIR;
    result.not_regular = true;
  }
  if (result.error != 0) {
    ::CloseHandle(file);
    return result;
  }
  auto handle = std::make_unique<Handle>();
  handle->file = file;
  const uint64_t size =
      (uint64_t{by_handle.nFileSizeHigh} << 32) | by_handle.nFileSizeLow;
  result.reader.reset(new PcFileReader(std::move(handle), size));
  return result;
}

IoResult PcFileReader::ReadAt(uint64_t offset, void* buffer, size_t length) {
  return ReadFullAt(RealWin32Api(), handle_->file, offset, buffer, length);
}

void PcFileReader::DropCache(uint64_t /*offset*/, uint64_t /*length*/) {
  // Windows drops no cached range of a file on request.
}

// --- Writer -------------------------------------------------------------------

PcFileWriter::PcFileWriter(std::unique_ptr<Handle> handle, std::string final_path,
                           std::string temp_path)
    : handle_(std::move(handle)),
      final_path_(std::move(final_path)),
      temp_path_(std::move(temp_path)) {}

PcFileWriter::~PcFileWriter() {
  CloseUnbuffered(handle_->unbuffered);
  if (!closed_ && handle_->file != INVALID_HANDLE_VALUE) ::CloseHandle(handle_->file);
  if (!committed_) ::DeleteFileW(handle_->temp.c_str());
}

PcWriterCreate PcFileWriter::Create(const std::string& final_path) {
  PcWriterCreate result;
  result.status = Fault(final_path, PcFileStep::kCreate, 0, 0);
  if (!result.status.ok()) return result;
  std::optional<std::wstring> final_wide = WidePath(final_path);
  const size_t folder = FolderLength(final_path);
  if (!final_wide || HasRefusedCharacter(final_path.substr(folder))) {
    result.status = Status(EINVAL, PcFileStep::kCreate);
    return result;
  }
  if (int error = Unreplaceable(final_path); error != 0) {
    result.status = Status(error, PcFileStep::kCreate);
    return result;
  }
  if (IsOpenMediumFile(final_path)) {
    result.status = MediumRefusal(PcFileStep::kCreate);
    return result;
  }
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = final_path.substr(0, folder) +
                       TempNameFor(final_path.substr(folder), ::GetCurrentProcessId());
    std::optional<std::wstring> temp_wide = WidePath(temp);
    if (!temp_wide) break;
    // CREATE_NEW: never an existing file, never through a link.
    HANDLE file =
        ::CreateFileW(temp_wide->c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      result.status = Status(ErrnoFromWin32(error), PcFileStep::kCreate);
      return result;
    }
    auto handle = std::make_unique<Handle>();
    handle->file = file;
    handle->temp = std::move(*temp_wide);
    handle->final = std::move(*final_wide);
    result.writer.reset(new PcFileWriter(std::move(handle), final_path, std::move(temp)));
    result.status = {};
    return result;
  }
  result.status = Status(EEXIST, PcFileStep::kCreate);
  return result;
}

IoResult PcFileWriter::WriteHandle(Handle& handle, uint64_t offset, const void* data,
                                   size_t length) {
  return WriteFullAt(RealWin32Api(), handle.file, offset, data, length);
}

IoResult PcFileWriter::ReadHandle(Handle& handle, uint64_t offset, void* buffer,
                                  size_t length) {
  if (handle.unbuffered != INVALID_HANDLE_VALUE) {
    return ReadUnbufferedAt(handle.unbuffered, offset, buffer, length);
  }
  return ReadFullAt(RealWin32Api(), handle.file, offset, buffer, length);
}

void PcFileWriter::DropCache(uint64_t /*offset*/, uint64_t /*length*/) {
  // Windows drops no cached range on request: what is written goes to the
  // disk, and the reads that follow go through an unbuffered handle (where
  // the system grants none, they stay buffered).
  if (closed_) return;
  ::FlushFileBuffers(handle_->file);
  if (handle_->unbuffered == INVALID_HANDLE_VALUE) {
    handle_->unbuffered =
        ::CreateFileW(handle_->temp.c_str(), GENERIC_READ, kShareAll, nullptr,
                      OPEN_EXISTING, FILE_FLAG_NO_BUFFERING, nullptr);
  }
}

PcFileStatus PcFileWriter::Commit() {
  if (closed_) return Status(committed_ ? 0 : EBADF, PcFileStep::kRename);
  CloseUnbuffered(handle_->unbuffered);
  auto fail = [this](PcFileStatus status) {
    if (!closed_) ::CloseHandle(handle_->file);
    closed_ = true;
    ::DeleteFileW(handle_->temp.c_str());
    return status;
  };
  PcFileStatus status = Fault(final_path_, PcFileStep::kFlush, 0, 0);
  if (!status.ok()) return fail(status);
  if (!::FlushFileBuffers(handle_->file))
    return fail(Status(LastErrno(), PcFileStep::kFlush));
  closed_ = true;
  if (!::CloseHandle(handle_->file)) return fail(Status(LastErrno(), PcFileStep::kFlush));
  status = Fault(final_path_, PcFileStep::kRename, 0, 0);
  if (!status.ok()) return fail(status);
  if (int error = Unreplaceable(final_path_); error != 0) {
    return fail(Status(error, PcFileStep::kRename));
  }
  if (IsOpenMediumFile(final_path_)) return fail(MediumRefusal(PcFileStep::kRename));
  // Replaces a file or a link under the name as a name; a link's target is
  // never touched.
  if (!::MoveFileExW(handle_->temp.c_str(), handle_->final.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return fail(Status(LastErrno(), PcFileStep::kRename));
  }
  committed_ = true;
  return {};
}

}  // namespace sektorix
