// PC files on Windows: CreateFileW, ReadFile/WriteFile at offsets,
// FlushFileBuffers and MoveFileExW. The UTF-8 paths become UTF-16 here; a
// path that is not well-formed UTF-8 names nothing (EINVAL).
#include "core/device/pc_files_win32.h"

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

Win32Api* test_api = nullptr;

Win32Api& Api() { return test_api != nullptr ? *test_api : RealWin32Api(); }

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

size_t FolderLength(const std::string& path) { return PcFolderLength(path); }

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

bool IsPcPathSeparator(char c) { return c == '/' || c == '\\'; }

size_t PcFolderLength(std::string_view path) {
  const size_t separator = path.find_last_of("/\\");
  if (separator != std::string_view::npos) return separator + 1;
  if (path.size() >= 2 && path[1] == ':') return 2;  // "C:NAME"
  return 0;
}

char PcSeparatorAfter(std::string_view folder) {
  return folder.find('/') == std::string_view::npos &&
                 folder.find('\\') != std::string_view::npos
             ? '\\'
             : '/';
}

PcPathInfo PcPathStatus(const std::string& path) { return Examine(path, false).info; }

PcPathInfo PcPathTarget(const std::string& path) { return Examine(path, true).info; }

int CreatePcFolders(const std::string& path, bool* created) {
  if (created != nullptr) *created = false;
  if (path.empty()) return ENOENT;
  // Where the folders to make begin: behind a drive ("C:", "C:\\") or the
  // share of a UNC path ("\\\\server\\share\\"), which are never made.
  size_t start = 0;
  auto separator = [](char c) { return c == '/' || c == '\\'; };
  if (path.size() >= 2 && path[1] == ':') {
    start = 2;
  } else if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
    start = path.find_first_of("/\\", 2);
    start =
        start == std::string::npos ? path.size() : path.find_first_of("/\\", start + 1);
    if (start == std::string::npos) return 0;
  }
  for (size_t end = path.find_first_of("/\\", start + 1);;
       end = path.find_first_of("/\\", end + 1)) {
    const std::string folder = path.substr(0, end);
    if (folder.size() > start && !separator(folder.back())) {
      std::optional<std::wstring> wide = WidePath(folder);
      if (!wide) return EINVAL;
      if (::CreateDirectoryW(wide->c_str(), nullptr)) {
        if (created != nullptr) *created = true;
      } else {
        // Not made: fine when a folder stands there (some refuse to be made
        // again with another error than "exists").
        const DWORD error = ::GetLastError();
        if (PcPathTarget(folder).kind != PcPathKind::kFolder) {
          return error == ERROR_ALREADY_EXISTS ? ENOTDIR : ErrnoFromWin32(error);
        }
      }
    }
    if (end == std::string::npos) return 0;
  }
}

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

PcFileReader::PcFileReader(std::unique_ptr<Handle> handle, uint64_t size, PcFileId id)
    : handle_(std::move(handle)), size_(size), id_(id) {}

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
  const PcFileId id{by_handle.dwVolumeSerialNumber,
                    (uint64_t{by_handle.nFileIndexHigh} << 32) | by_handle.nFileIndexLow};
  result.reader.reset(new PcFileReader(std::move(handle), size, id));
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

void SetPcFilesWin32ApiForTesting(Win32Api* api) { test_api = api; }

namespace {

// The full path of a folder, without a trailing separator, for comparing
// (letter case aside) with the guarded folders.
std::wstring FullFolder(const std::string& folder) {
  std::optional<std::wstring> wide = WidePath(folder.empty() ? std::string(".") : folder);
  if (!wide) return {};
  const DWORD length = ::GetFullPathNameW(wide->c_str(), 0, nullptr, nullptr);
  if (length == 0) return {};
  std::wstring full(length, L'\0');
  const DWORD written = ::GetFullPathNameW(wide->c_str(), length, full.data(), nullptr);
  full.resize(written);
  while (!full.empty() && (full.back() == L'\\' || full.back() == L'/')) full.pop_back();
  return full;
}

bool WithinFolder(const std::wstring& path, const std::wstring& folder) {
  if (folder.empty() || path.size() < folder.size()) return false;
  if (::CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()),
                             folder.c_str(), static_cast<int>(folder.size()),
                             TRUE) != CSTR_EQUAL) {
    return false;
  }
  return path.size() == folder.size() || path[folder.size()] == L'\\';
}

// The status of a refusal: access denied in a folder Controlled Folder
// Access guards says so.
PcFileStatus Refused(DWORD error, PcFileStep step, const std::string& final_path) {
  PcFileStatus status = Status(ErrnoFromWin32(error), step);
  if (error != ERROR_ACCESS_DENIED) return status;
  const std::wstring folder = FullFolder(final_path.substr(0, FolderLength(final_path)));
  for (const std::wstring& guarded : Api().ProtectedFolders()) {
    if (WithinFolder(folder, FullFolder(Utf8FromWide(guarded)))) {
      status.cause = PcFileCause::kProtectedFolder;
      break;
    }
  }
  return status;
}

// What a virus scanner or an indexer answers while it holds a new file.
bool IsPassingRefusal(DWORD error) {
  return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION ||
         error == ERROR_LOCK_VIOLATION;
}

uint64_t WrittenAt(const FILETIME& time) {
  return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

// A time of the system clock as a FILETIME count (100 ns since 1601).
uint64_t FileTimeOf(std::chrono::system_clock::time_point time) {
  constexpr uint64_t kUnixEpoch = 116444736000000000ull;
  const auto since =
      std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch())
          .count();
  return kUnixEpoch + static_cast<uint64_t>(since) * 10;
}

}  // namespace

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
  SweepOnce(final_path.substr(0, folder));
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = final_path.substr(0, folder) +
                       TempNameFor(final_path.substr(folder), ::GetCurrentProcessId());
    std::optional<std::wstring> temp_wide = WidePath(temp);
    if (!temp_wide) break;
    // CREATE_NEW: never an existing file, never through a link. Shared for
    // reading only: nobody deletes it while it is open (the sweep of
    // another writer leaves it).
    HANDLE file =
        ::CreateFileW(temp_wide->c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                      nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
      result.status = Refused(error, PcFileStep::kCreate, final_path);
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

bool PcFileWriter::StartWriteback(uint64_t /*offset*/, uint64_t /*length*/) {
  return false;
}

bool PcFileWriter::RefetchFromDisk(uint64_t /*offset*/, uint64_t /*length*/) {
  return false;
}

PcFileStatus PcFileWriter::Fail(PcFileStatus status) {
  CloseUnbuffered(handle_->unbuffered);
  if (!closed_) ::CloseHandle(handle_->file);
  closed_ = true;
  ::DeleteFileW(handle_->temp.c_str());
  return status;
}

// Windows flushes each file on its own, in a batch as well.
PcFileStatus PcFileWriter::PrepareCommit(bool /*flush*/) {
  if (closed_) return Status(committed_ ? 0 : EBADF, PcFileStep::kRename);
  CloseUnbuffered(handle_->unbuffered);
  PcFileStatus status = Fault(final_path_, PcFileStep::kFlush, 0, 0);
  if (!status.ok()) return Fail(status);
  if (!::FlushFileBuffers(handle_->file))
    return Fail(Status(LastErrno(), PcFileStep::kFlush));
  return {};
}

PcFileStatus PcFileWriter::Rename() {
  // A file open here cannot be renamed over another name: closed first.
  closed_ = true;
  if (!::CloseHandle(handle_->file)) return Fail(Status(LastErrno(), PcFileStep::kFlush));
  PcFileStatus status = Fault(final_path_, PcFileStep::kRename, 0, 0);
  if (!status.ok()) return Fail(status);
  if (int error = Unreplaceable(final_path_); error != 0) {
    return Fail(Status(error, PcFileStep::kRename));
  }
  if (IsOpenMediumFile(final_path_)) return Fail(MediumRefusal(PcFileStep::kRename));
  // Replaces a file or a link under the name as a name; a link's target is
  // never touched. Refused for a moment while a virus scanner or an indexer
  // looks at the new file: tried again with growing waits.
  Win32Api& api = Api();
  DWORD wait = 50;
  DWORD waited = 0;
  for (;;) {
    if (api.MoveFile(handle_->temp, handle_->final,
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      committed_ = true;
      return {};
    }
    const DWORD error = api.LastError();
    if (!IsPassingRefusal(error) || waited >= kPcRenameRetryMs) {
      return Fail(Refused(error, PcFileStep::kRename, final_path_));
    }
    wait = std::min(wait, kPcRenameRetryMs - waited);
    api.Sleep(wait);
    waited += wait;
    wait *= 2;
  }
}

PcFileStatus PcFileWriter::Commit() {
  PcFileStatus status = PrepareCommit(/*flush=*/true);
  if (!status.ok() || committed_) return status;
  return Rename();
}

// --- Batch --------------------------------------------------------------------

PcFileStatus PcFileBatch::Stage(std::unique_ptr<PcFileWriter> writer) {
  // Each file is flushed now; the renames wait for Commit. A program may
  // keep thousands of files open on Windows.
  PcFileStatus status = writer->PrepareCommit(/*flush=*/true);
  if (!status.ok()) return status;
  ++flushes_;
  staged_.push_back(std::move(writer));
  return {};
}

void PcFileBatch::CommitStaged() {
  for (std::unique_ptr<PcFileWriter>& writer : staged_) {
    results_.push_back({writer->final_path(), writer->Rename()});
  }
  staged_.clear();
}

// --- Leftovers of killed writers ------------------------------------------------

size_t RemoveStaleTempFiles(const std::string& folder) {
  if (folder.empty()) return 0;
  std::string prefix = folder;
  if (prefix.back() != '/' && prefix.back() != '\\' && prefix.back() != ':') {
    prefix += '\\';
  }
  std::optional<std::wstring> pattern = WidePath(prefix + ".*.tmp");
  if (!pattern) return 0;
  WIN32_FIND_DATAW found{};
  HANDLE find = ::FindFirstFileW(pattern->c_str(), &found);
  if (find == INVALID_HANDLE_VALUE) return 0;
  const uint64_t run_start = FileTimeOf(PcRunStart() - kPcTimeSlack);
  size_t removed = 0;
  do {
    const std::string name = Utf8FromWide(found.cFileName);
    if (!IsPcTempName(name)) continue;
    // Only a plain file (no folder, no link), last written before this run.
    if (found.dwFileAttributes &
        (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT |
         FILE_ATTRIBUTE_READONLY)) {
      continue;
    }
    if (WrittenAt(found.ftLastWriteTime) >= run_start) continue;
    std::optional<std::wstring> path = WidePath(prefix + name);
    if (!path) continue;
    // Shared with nobody: the open fails while a writer has the file open;
    // closing the handle removes the file.
    HANDLE file =
        ::CreateFileW(path->c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                      FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) continue;
    ::CloseHandle(file);
    ++removed;
  } while (::FindNextFileW(find, &found));
  ::FindClose(find);
  return removed;
}

}  // namespace sektorix
