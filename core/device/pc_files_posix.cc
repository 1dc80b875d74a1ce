// PC files on POSIX: lstat/stat, open, pread/pwrite, fsync, rename.
#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <map>
#include <utility>
#include <vector>

#include "core/device/pc_files.h"
#include "core/device/posix_io.h"

namespace sektorix {

// Reads PC files through a checked descriptor and writes them so that the new content appears
// under its final name only once complete. A writer fills a temporary file in the folder of the
// final path; committing flushes it, renames it over that path and then flushes the folder. A
// single writer does this in Commit, while a batch collects prepared writers and shares the
// flushes among them. The flags closed_ and committed_ carry a writer's state between these steps
// and decide what its destructor still has to close or delete. The path functions supply the
// checks made before creating and again before renaming, and a sweep removes temporary files left
// by killed writers.
struct PcFileReader::Handle {
  int fd = -1;
};

// Closing leaves the old number in fd, so closed_, not fd, tells whether the descriptor is still
// the writer's own.
struct PcFileWriter::Handle {
  int fd = -1;
};

namespace {

// Must run straight after the lstat or stat whose result it gets, since it reads errno on failure.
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
  // "/a/b.img" gives "/a/" here and "b.img" from NameOf; joined, the two give the path again.
  return path.substr(0, PcFolderLength(path));
}

std::string NameOf(const std::string& path) { return path.substr(PcFolderLength(path)); }

// Makes the new name itself last through a power loss; flushing the file covers its data, not its
// folder entry. Best effort: no failure is reported.
void SyncFolderOf(const std::string& path) {
  std::string folder = FolderPrefix(path);
  // open("") would fail, so a bare name means the current folder.
  if (folder.empty()) folder = ".";
  int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);  // some file systems refuse; the rename itself has happened
  close(fd);
}

}  // namespace

bool IsPcPathSeparator(char c) { return c == '/'; }

size_t PcFolderLength(std::string_view path) {
  // The slash counts as part of the folder: in "/a/b.img" the last one is at 2, so the length is
  // 3.
  const size_t slash = path.find_last_of('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

char PcSeparatorAfter(std::string_view /*folder*/) { return '/'; }

// Looks at the last name itself, so a link is reported as kLink even when its target is gone;
// PcPathTarget would give ENOENT there.
PcPathInfo PcPathStatus(const std::string& path) {
  struct stat st {};
  const int result = lstat(path.c_str(), &st);
  return InfoOf(result, st);
}

std::optional<PcFileId> PcFileIdOf(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0) return std::nullopt;
  // Inode numbers are unique only within one file system, hence the pair. Two hard links to one
  // file give the same id.
  return PcFileId{st.st_dev, st.st_ino};
}

// Returns 0 or an errno value. *created turns true with the first folder made and stays so when a
// deeper one fails, so a caller may find both an error and new folders.
int CreatePcFolders(const std::string& path, bool* created) {
  if (created != nullptr) *created = false;
  if (path.empty()) return ENOENT;
  // Each folder from the top down: every prefix that ends before a '/',
  // then the whole path.
  for (size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    const std::string folder = path.substr(0, end);
    if (!folder.empty() && folder.back() != '/') {
      if (mkdir(folder.c_str(), 0777) == 0) {
        if (created != nullptr) *created = true;
      } else if (errno != EEXIST) {
        return errno;
      } else if (PcPathTarget(folder).kind != PcPathKind::kFolder) {
        return ENOTDIR;
      }
    }
    // Has to come before the loop's step: npos + 1 wraps to 0 and the search would start over.
    if (end == std::string::npos) return 0;
  }
}

PcPathInfo PcPathTarget(const std::string& path) {
  struct stat st {};
  const int result = stat(path.c_str(), &st);
  return InfoOf(result, st);
}

// --- Reader -------------------------------------------------------------------

PcFileReader::PcFileReader(std::unique_ptr<Handle> handle, uint64_t size, PcFileId id)
    : handle_(std::move(handle)), size_(size), id_(id) {}

PcFileReader::~PcFileReader() {
  if (handle_ && handle_->fd >= 0) close(handle_->fd);
}

PcReaderOpen PcFileReader::Open(const std::string& path) {
  PcReaderOpen result;
  const int fd = OpenNoBlock(path, O_RDONLY | O_NOCTTY);
  if (fd < 0) {
    // OpenNoBlock reports failure as a negative errno value, not through errno.
    result.error = -fd;
    return result;
  }
  struct stat st {};
  // Asks the descriptor, not the path, so that the type, size and id belong to the file that will
  // be read even if the name is replaced meanwhile.
  if (fstat(fd, &st) != 0) {
    // Saved before close, which may change errno.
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
  result.reader.reset(new PcFileReader(std::move(handle),
                                       static_cast<uint64_t>(st.st_size),
                                       PcFileId{st.st_dev, st.st_ino}));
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
  // A writer dropped without a successful commit leaves no temporary file, and the file under the
  // final name stays as it was.
  if (!committed_) unlink(temp_path_.c_str());
}

// What may not be replaced by a file: a folder (EISDIR), and a device, FIFO
// or socket (EINVAL). 0 for nothing, a file or a link.
static int Unreplaceable(const std::string& path) {
  // PcPathStatus does not follow links, so a link to a folder passes: the rename replaces the
  // link, not the folder.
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
  SweepOnce(FolderPrefix(final_path));
  // Each turn passes the same arguments, so the retry relies on TempNameFor giving a new name per
  // call.
  for (int attempt = 0; attempt < 64; ++attempt) {
    // In the folder of the final path, because rename cannot move a file to another file system.
    std::string temp = FolderPrefix(final_path) +
                       TempNameFor(NameOf(final_path), static_cast<uint64_t>(getpid()));
    int fd;
    do {
      // O_EXCL makes the open fail on a name that exists, even a dangling link, so no other file
      // is written to. Opened for reading too, since ReadHandle reads back through the same
      // descriptor.
      fd = open(temp.c_str(),
                O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      result.status = Status(errno, PcFileStep::kCreate);
      return result;
    }
    // Locked while it is written: the sweep of another writer leaves it.
    LockFd(fd, FileLock::kExclusive, LockWait{std::chrono::milliseconds(0), {}});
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
  // Once closed, the number in fd may belong to another file of the program, hence the test here
  // and in the two methods below.
  if (!closed_) DropFdCache(handle_->fd, offset, length);
}

bool PcFileWriter::StartWriteback(uint64_t offset, uint64_t length) {
  return !closed_ && StartFdWriteback(handle_->fd, offset, length);
}

bool PcFileWriter::RefetchFromDisk(uint64_t offset, uint64_t length) {
  return !closed_ && RefetchFdRange(handle_->fd, offset, length);
}

// Ends the writer for good: the destructor will not close again, and a later PrepareCommit answers
// EBADF. Callers build the status first, so errno is read before close and unlink can change it.
PcFileStatus PcFileWriter::Fail(PcFileStatus status) {
  if (!closed_) close(handle_->fd);
  closed_ = true;
  unlink(temp_path_.c_str());
  return status;
}

PcFileStatus PcFileWriter::PrepareCommit(bool flush) {
  // A repeated commit succeeds if the first one did and gives EBADF if it failed.
  if (closed_) return Status(committed_ ? 0 : EBADF, PcFileStep::kRename);
  // The permissions of a file that is being replaced.
  struct stat old {};
  // A link's own mode says nothing about its target, so only a regular file passes its permissions
  // on. The mask leaves out the set-id and sticky bits.
  if (lstat(final_path_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    fchmod(handle_->fd, old.st_mode & 0777);
  }
  PcFileStatus status = Fault(final_path_, PcFileStep::kFlush, 0, 0);
  if (!status.ok()) return Fail(status);
  if (flush) {
    if (int error = SyncFd(handle_->fd); error != 0) {
      return Fail(Status(error, PcFileStep::kFlush));
    }
  }
  return {};
}

// Renamed while still open, so that it stays locked up to its new name;
// closed afterwards (its data are on the disk by then).
PcFileStatus PcFileWriter::Rename() {
  PcFileStatus status = Fault(final_path_, PcFileStep::kRename, 0, 0);
  if (!status.ok()) return Fail(status);
  // Create checked this too, but the path may have changed during the writing, and rename would
  // replace a device node or socket without complaint.
  if (int error = Unreplaceable(final_path_); error != 0) {
    return Fail(Status(error, PcFileStep::kRename));
  }
  if (IsOpenMediumFile(final_path_)) return Fail(MediumRefusal(PcFileStep::kRename));
  if (rename(temp_path_.c_str(), final_path_.c_str()) != 0) {
    return Fail(Status(errno, PcFileStep::kRename));
  }
  // Both flags are set before the writer goes away, so the destructor neither closes the
  // descriptor again nor unlinks the temporary name.
  committed_ = true;
  closed_ = true;
  close(handle_->fd);
  return {};
}

PcFileStatus PcFileWriter::Commit() {
  // Data first, then the name: with the rename ahead of the flush, a crash could leave the final
  // name on an incomplete file.
  PcFileStatus status = PrepareCommit(/*flush=*/true);
  // PrepareCommit also returns ok for a writer committed earlier; without the second test Rename
  // would look for a temporary file that is gone.
  if (!status.ok() || committed_) return status;
  status = Rename();
  if (status.ok()) SyncFolderOf(final_path_);
  return status;
}

// --- Batch --------------------------------------------------------------------

namespace {

// Room for one more open file: the soft limit is raised towards the hard
// one when the staged files come near it.
bool RoomForAnotherFile(size_t open_files) {
  constexpr size_t kSpare = 64;  // for everything else the program opens
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return open_files < 256;
  // With a soft limit of 1024, 959 staged files pass (1023 < 1024). At 960 the limit is doubled to
  // 2048, or to the hard limit if that is lower, and the sum is tested again.
  if (limit.rlim_cur == RLIM_INFINITY || open_files + kSpare < limit.rlim_cur)
    return true;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur >= limit.rlim_max) return false;
  struct rlimit raised = limit;
  raised.rlim_cur = limit.rlim_max == RLIM_INFINITY
                        ? limit.rlim_cur * 2
                        : std::min<rlim_t>(limit.rlim_max, limit.rlim_cur * 2);
  return setrlimit(RLIMIT_NOFILE, &raised) == 0 && open_files + kSpare < raised.rlim_cur;
}

}  // namespace

PcFileStatus PcFileBatch::Stage(std::unique_ptr<PcFileWriter> writer) {
  // Short of descriptors, the files staged so far are renamed now, ahead of Commit. A batch is
  // therefore not all or nothing.
  if (!RoomForAnotherFile(staged_.size())) CommitStaged();
  // The data are flushed with the file system's at Commit.
  PcFileStatus status = writer->PrepareCommit(/*flush=*/false);
  // The caller learns of this failure only from the return value; the writer is not staged and
  // gets no entry in results_.
  if (!status.ok()) return status;
  staged_.push_back(std::move(writer));
  return {};
}

void PcFileBatch::CommitStaged() {
  if (staged_.empty()) return;
  // One flush of each file system that holds staged files, then the
  // renames, then one flush of each folder.
  std::map<std::string, int> folders;  // folder -> its descriptor (-1: none)
  // The first file on a file system triggers the flush and the others reuse its outcome. A hundred
  // files in two folders of one file system cost three flushes: one syncfs and two folder fsyncs.
  std::map<dev_t, int> synced;         // file system -> errno of its syncfs
  std::vector<int> errors(staged_.size(), 0);
  for (size_t i = 0; i < staged_.size(); ++i) {
    std::string folder = FolderPrefix(staged_[i]->final_path());
    if (folder.empty()) folder = ".";
    auto [it, fresh] = folders.emplace(folder, -1);
    // Once per folder text; a failed open leaves -1, which costs that folder its final flush but
    // fails no file.
    if (fresh) it->second = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat st {};
    if (fstat(staged_[i]->handle_->fd, &st) != 0) {
      errors[i] = errno;
      continue;
    }
    auto [done, first] = synced.emplace(st.st_dev, 0);
    if (first) {
      ++flushes_;
      done->second = syncfs(staged_[i]->handle_->fd) == 0 ? 0 : errno;
    }
    errors[i] = done->second;
  }
  for (size_t i = 0; i < staged_.size(); ++i) {
    PcFileWriter& writer = *staged_[i];
    // Each file stands alone: one whose flush failed is never renamed, so its old content stays,
    // and the rest go on. Results keep the order of staging.
    const PcFileStatus status = errors[i] != 0
                                    ? writer.Fail(Status(errors[i], PcFileStep::kFlush))
                                    : writer.Rename();
    results_.push_back({writer.final_path(), status});
  }
  for (const auto& [folder, fd] : folders) {
    if (fd < 0) continue;
    ++flushes_;
    fsync(fd);  // some file systems refuse; the renames have happened
    close(fd);
  }
  // By now each writer has been renamed or has failed, so destroying them closes nothing.
  staged_.clear();
}

// --- Leftovers of killed writers ------------------------------------------------

size_t RemoveStaleTempFiles(const std::string& folder) {
  // An empty name must end here, since folder.back() below is undefined on an empty string.
  DIR* dir = folder.empty() ? nullptr : opendir(folder.c_str());
  if (dir == nullptr) return 0;
  const std::string prefix = folder.back() == '/' ? folder : folder + "/";
  // The slack spares files dated shortly before the start, which a coarse or slightly different
  // file clock could give to a file of this run.
  const auto run_start = PcRunStart() - kPcTimeSlack;
  size_t removed = 0;
  while (const dirent* entry = readdir(dir)) {
    if (!IsPcTempName(entry->d_name)) continue;
    const std::string path = prefix + entry->d_name;
    // Only a regular file of this user, last written before this run.
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid()) {
      continue;
    }
    const auto written = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(st.st_mtim.tv_sec) +
            std::chrono::nanoseconds(st.st_mtim.tv_nsec)));
    if (written >= run_start) continue;
    // Held by no writer: its lock can be had (and is held while it goes).
    const int fd = OpenNoBlock(path, O_RDWR | O_NOFOLLOW | O_NOCTTY);
    if (fd < 0) continue;
    struct stat opened {};
    // The name may have passed to another file since lstat, so the inode and device must match the
    // file whose age was checked. The lock comes before the unlink: a writer in a process started
    // earlier can have an old date too, and only its lock tells it from a leftover.
    if (fstat(fd, &opened) == 0 && opened.st_ino == st.st_ino &&
        opened.st_dev == st.st_dev && TakeLockNow(fd) && unlink(path.c_str()) == 0) {
      ++removed;
    }
    close(fd);
  }
  closedir(dir);
  return removed;
}

}  // namespace sektorix
