// PC files on POSIX: lstat/stat, open, pread/pwrite, fsync, rename.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "core/device/pc_files.h"
#include "core/device/posix_io.h"

namespace sektorix {

struct PcFileReader::Handle {
  int fd = -1;
};

struct PcFileWriter::Handle {
  int fd = -1;
};

namespace {

PcPathInfo InfoOf(int result, const struct stat& st) {
  PcPathInfo info;
  if (result != 0) {
    info.error = errno;
    return info;
  }
  info.size = static_cast<uint64_t>(st.st_size);
  if (S_ISREG(st.st_mode)) {
    info.kind = PcPathKind::kFile;
  } else if (S_ISDIR(st.st_mode)) {
    info.kind = PcPathKind::kFolder;
  } else if (S_ISLNK(st.st_mode)) {
    info.kind = PcPathKind::kLink;
  } else {
    info.kind = PcPathKind::kOther;
  }
  return info;
}

PcFileStatus Status(int error, PcFileStep step) {
  PcFileStatus status;
  status.error = error;
  status.step = step;
  return status;
}

// The folder part of a path with its separator ("" for a bare name).
std::string FolderPrefix(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void SyncFolderOf(const std::string& path) {
  std::string folder = FolderPrefix(path);
  if (folder.empty()) folder = ".";
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems refuse; the rename itself has happened
  close(fd);
}

}  // namespace

PcPathInfo PcPathStatus(const std::string& path) {
  struct stat st {};
  const int result = lstat(path.c_str(), &st);
  return InfoOf(result, st);
}

std::optional<PcFileId> PcFileIdOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  return PcFileId{st.st_dev, st.st_ino};
}

PcPathInfo PcPathTarget(const std::string& path) {
  struct stat st {};
  const int result = stat(path.c_str(), &st);
  return InfoOf(result, st);
}

// --- Reader -------------------------------------------------------------------

PcFileReader::PcFileReader(std::unique_ptr<Handle> handle, uint64_t size)
    : handle_(std::move(handle)), size_(size) {}

PcFileReader::~PcFileReader() {
  if (handle_ && handle_->fd >= 0) close(handle_->fd);
}

PcReaderOpen PcFileReader::Open(const std::string& path) {
  PcReaderOpen result;
  const int fd = OpenNoBlock(path, O_RDONLY | O_NOCTTY);
  if (fd < 0) {
    result.error = -fd;
    return result;
  }
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    result.error = errno;
    close(fd);
    return result;
  }
  if (!S_ISREG(st.st_mode)) {
    result.error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    result.not_regular = true;
    close(fd);
    return result;
  }
  auto handle = std::make_unique<Handle>();
  handle->fd = fd;
  result.reader.reset(
      new PcFileReader(std::move(handle), static_cast<uint64_t>(st.st_size)));
  return result;
}

IoResult PcFileReader::ReadAt(uint64_t offset, void* buffer, size_t length) {
  return PreadFull(handle_->fd, offset, buffer, length);
}

void PcFileReader::DropCache(uint64_t offset, uint64_t length) {
  DropFdCache(handle_->fd, offset, length);
}

// --- Writer -------------------------------------------------------------------

PcFileWriter::PcFileWriter(std::unique_ptr<Handle> handle, std::string final_path,
                           std::string temp_path)
    : handle_(std::move(handle)),
      final_path_(std::move(final_path)),
      temp_path_(std::move(temp_path)) {}

PcFileWriter::~PcFileWriter() {
  if (!closed_ && handle_->fd >= 0) close(handle_->fd);
  if (!committed_) unlink(temp_path_.c_str());
}

// What may not be replaced by a file: a folder (EISDIR), and a device, FIFO
// or socket (EINVAL). 0 for nothing, a file or a link.
static int Unreplaceable(const std::string& path) {
  switch (PcPathStatus(path).kind) {
    case PcPathKind::kFolder:
      return EISDIR;
    case PcPathKind::kOther:
      return EINVAL;
    default:
      return 0;
  }
}

PcWriterCreate PcFileWriter::Create(const std::string& final_path) {
  PcWriterCreate result;
  result.status = Fault(final_path, PcFileStep::kCreate, 0, 0);
  if (!result.status.ok()) return result;
  if (int error = Unreplaceable(final_path); error != 0) {
    result.status = Status(error, PcFileStep::kCreate);
    return result;
  }
  if (IsOpenMediumFile(final_path)) {
    result.status = MediumRefusal(PcFileStep::kCreate);
    return result;
  }
  for (int attempt = 0; attempt < 64; ++attempt) {
    std::string temp = FolderPrefix(final_path) +
                       TempNameFor(NameOf(final_path), static_cast<uint64_t>(getpid()));
    int fd;
    do {
      fd = open(temp.c_str(),
                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      result.status = Status(errno, PcFileStep::kCreate);
      return result;
    }
    auto handle = std::make_unique<Handle>();
    handle->fd = fd;
    result.writer.reset(new PcFileWriter(std::move(handle), final_path, std::move(temp)));
    result.status = {};
    return result;
  }
  result.status = Status(EEXIST, PcFileStep::kCreate);
  return result;
}

IoResult PcFileWriter::WriteHandle(Handle& handle, uint64_t offset, const void* data,
                                   size_t length) {
  return PwriteFull(handle.fd, offset, data, length);
}

IoResult PcFileWriter::ReadHandle(Handle& handle, uint64_t offset, void* buffer,
                                  size_t length) {
  return PreadFull(handle.fd, offset, buffer, length);
}

void PcFileWriter::DropCache(uint64_t offset, uint64_t length) {
  if (!closed_) DropFdCache(handle_->fd, offset, length);
}

PcFileStatus PcFileWriter::Commit() {
  if (closed_) return Status(committed_ ? 0 : EBADF, PcFileStep::kRename);
  auto fail = [this](PcFileStatus status) {
    if (!closed_) close(handle_->fd);
    closed_ = true;
    unlink(temp_path_.c_str());
    return status;
  };
  // The permissions of a file that is being replaced.
  struct stat old {};
  if (lstat(final_path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(handle_->fd, old.st_mode & 0777);
  }
  PcFileStatus status = Fault(final_path_, PcFileStep::kFlush, 0, 0);
  if (!status.ok()) return fail(status);
  if (int error = SyncFd(handle_->fd); error != 0) {
    return fail(Status(error, PcFileStep::kFlush));
  }
  const int fd = handle_->fd;
  closed_ = true;
  if (close(fd) != 0 && errno != EINTR) return fail(Status(errno, PcFileStep::kFlush));
  status = Fault(final_path_, PcFileStep::kRename, 0, 0);
  if (!status.ok()) return fail(status);
  if (int error = Unreplaceable(final_path_); error != 0) {
    return fail(Status(error, PcFileStep::kRename));
  }
  if (IsOpenMediumFile(final_path_)) return fail(MediumRefusal(PcFileStep::kRename));
  if (rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    return fail(Status(errno, PcFileStep::kRename));
  }
  committed_ = true;
  SyncFolderOf(final_path_);
  return {};
}

}  // namespace sektorix
