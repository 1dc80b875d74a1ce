// Files on the PC (everything but the medium): what stands at a path,
// reading a whole file or an image at offsets, and writing a file so that
// its name never shows half a file. The only place above the device
// backends that touches the PC's file system; one implementation per
// platform (pc_files_posix.cc, pc_files_win32.cc).
//
// Usage:
//   if (PcPathStatus(path).kind != PcPathKind::kNone) ... ask before replacing
//
//   PcReaderOpen r = PcFileReader::Open(path);   // r.reader, r.error
//   r.reader->ReadAt(offset, buffer, length);
//
//   PcWriterCreate c = PcFileWriter::Create(final_path);
//   if (!c.writer) ... c.status.error
//   PcFileStatus s = c.writer->Append(data, size);
//   if (s.ok()) s = c.writer->Commit();   // now, and only now, under final_path
//   // Without a successful Commit the writer's destructor removes the
//   // temporary file; a file of that name stays as it was.
//
// Paths are UTF-8 (on POSIX: bytes as given; on Windows converted to UTF-16
// for the system, '/' and '\\' both separate). Errors are errno values
// (<cerrno>; on Windows mapped from the system's codes, e.g. a full disk is
// ENOSPC).
#ifndef SEKTORIX_CORE_DEVICE_PC_FILES_H_
#define SEKTORIX_CORE_DEVICE_PC_FILES_H_

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/device/sector_device.h"

namespace sektorix {

// What stands at a path, the last name not followed when it is a link.
enum class PcPathKind : uint8_t {
  kNone,    // nothing (or the path cannot be examined: see `error`)
  kFile,    // a regular file
  kFolder,  // a folder
  kLink,    // a symbolic link, dangling or not
  kOther,   // a device, FIFO, socket ...
};

struct PcPathInfo {
  PcPathKind kind = PcPathKind::kNone;
  uint64_t size = 0;  // the size the system reports (of a regular file: its length)
  int error = 0;      // why the path could not be examined (kNone only)
};

// lstat semantics: a link is reported as a link, never as what it points to
// (on Windows: a symbolic link or junction; a device name is kOther).
PcPathInfo PcPathStatus(const std::string& path);
// The entry the path leads to, links followed (a dangling link gives kNone).
PcPathInfo PcPathTarget(const std::string& path);

// Makes the folder `path` and every missing folder above it, as mkdir -p
// does; a folder that is there already (also through a link) is fine.
// Returns 0 or the errno (ENOTDIR when a part of the path is no folder);
// `created` tells whether any folder was made.
int CreatePcFolders(const std::string& path, bool* created = nullptr);

// The PC's path rules, in one place for every layer: the separators ('/';
// on Windows '\\' as well), where the file name of a path begins (on Windows
// a drive of its own, "C:NAME", counts as a folder), the separator a folder
// is joined to a name with (on Windows '\\' for a folder written with
// backslashes only, as the choosers give it), and the line end of the PC's
// text files.
bool IsPcPathSeparator(char c);
size_t PcFolderLength(std::string_view path);
char PcSeparatorAfter(std::string_view folder);
#ifdef _WIN32
inline constexpr char kPcLineEnd[] = "\r\n";
#else
inline constexpr char kPcLineEnd[] = "\n";
#endif

// Whether Windows takes a file name (UTF-8, no folder) for a device rather
// than a file: CON, PRN, AUX, NUL, the consoles CONIN$ and CONOUT$, COM0-9
// and LPT0-9 (also with the
// superscript digits ¹ ² ³) in any case, also followed by blanks, an
// extension or a colon ("con.bin", "NUL .txt", "COM1:"). Such a name never
// reaches a file, on any drive and in any folder.
bool IsPcDeviceName(std::string_view file_name);

// How a file system compares names: Windows takes the letters of either
// case alike, '/' and '\\' alike, and drops trailing dots and blanks of a
// name ("abc." and "ABC" name one file); Linux compares the bytes.
enum class PcNameRule : uint8_t { kExact, kWindows };
#ifdef _WIN32
inline constexpr PcNameRule kPcNameRule = PcNameRule::kWindows;
#else
inline constexpr PcNameRule kPcNameRule = PcNameRule::kExact;
#endif
// A path (UTF-8) as `rule` compares it: two paths with the same key name one
// file. Under kWindows every letter of Windows-1252 (the names that come
// from the medium) is taken in capitals, the separators become '\\', and the
// trailing dots and blanks of the last name are dropped; kExact keeps the
// path as it is.
std::string PcNameKey(std::string_view path, PcNameRule rule = kPcNameRule);

// The identity of a file on the PC: its file system and its number there
// (st_dev and st_ino; on Windows the volume serial number and the file
// index). Two names of one file (hard links) have the same identity.
struct PcFileId {
  uint64_t volume = 0;
  uint64_t file = 0;
  friend bool operator==(const PcFileId& a, const PcFileId& b) {
    return a.volume == b.volume && a.file == b.file;
  }
};

// The file a path names, the last name not followed when it is a link (the
// entry a new file of that name would replace); nullopt when nothing stands
// there or it cannot be examined.
std::optional<PcFileId> PcFileIdOf(const std::string& path);

// A file that holds a medium this program has open (an image file, the
// image behind a loop device). While a claim of it lives, no PcFileWriter
// puts a file under any of its names: Create and Commit refuse with
// PcFileCause::kIsMedium, so that no PC file the program writes replaces
// the medium it works on. The medium's devices claim their files for as
// long as they are open.
class MediumFileClaim {
 public:
  explicit MediumFileClaim(PcFileId id);
  ~MediumFileClaim();
  MediumFileClaim(const MediumFileClaim&) = delete;
  MediumFileClaim& operator=(const MediumFileClaim&) = delete;

 private:
  PcFileId id_;
};
// Whether `path` names a file that an open medium claims (PcFileIdOf).
bool IsOpenMediumFile(const std::string& path);
// Whether the file `id` is one that an open medium claims.
bool IsOpenMediumFile(const PcFileId& id);

// Outcome of a step on a PC file. `step` tells which part failed.
enum class PcFileStep : uint8_t {
  kCreate,  // the (temporary) file could not be created or opened
  kWrite,   // writing its bytes
  kFlush,   // making them durable (fsync, close)
  kRename,  // putting the file under its final name
};

// What the program knows of a failure beyond its errno.
enum class PcFileCause : uint8_t {
  kSystem,    // the errno says it all
  kIsMedium,  // the name is a file of an open medium (MediumFileClaim); EBUSY
  // Windows refused the file in a folder that its Controlled Folder Access
  // guards (Documents, Desktop ...); EACCES
  kProtectedFolder,
};

struct PcFileStatus {
  int error = 0;  // errno; 0 = done
  PcFileStep step = PcFileStep::kWrite;
  PcFileCause cause = PcFileCause::kSystem;
  bool ok() const { return error == 0; }
};

// An existing file opened for reading; links are followed (a file chosen
// through a link is read).
class PcFileReader;
struct PcReaderOpen {
  std::unique_ptr<PcFileReader> reader;  // null on failure
  int error = 0;                         // errno of the failure
  // The path was opened but is no regular file (a folder, a FIFO, a
  // device): `error` is EISDIR or EINVAL then.
  bool not_regular = false;
};

class PcFileReader {
 public:
  // Regular files only. A FIFO without a writer does not block the open.
  static PcReaderOpen Open(const std::string& path);

  ~PcFileReader();
  PcFileReader(const PcFileReader&) = delete;
  PcFileReader& operator=(const PcFileReader&) = delete;

  // The size at opening.
  uint64_t size() const { return size_; }
  // The file that was opened (a link followed to its target).
  const PcFileId& id() const { return id_; }
  // Reads up to `length` bytes at `offset` (short only at the end of the
  // file); a failure before any byte carries its errno.
  IoResult ReadAt(uint64_t offset, void* buffer, size_t length);
  // Drops cached pages so that the next reads come from the disk.
  void DropCache(uint64_t offset, uint64_t length);

  struct Handle;

 private:
  PcFileReader(std::unique_ptr<Handle> handle, uint64_t size, PcFileId id);
  std::unique_ptr<Handle> handle_;
  uint64_t size_;
  PcFileId id_;
};

// A new PC file written beside its final name and put under it at once
// when complete. The temporary file is created new (never through a link,
// never over an existing file) in the folder of the final name and is
// locked while it is written (POSIX: an OFD lock; Windows: open without
// delete sharing); Commit flushes it and renames it over the final name,
// replacing whatever name stood there (a file, or a link as a link: its
// target is never touched). Several files made durable together:
// PcFileBatch.
//
// The first writer of a folder in a run removes the temporary files a
// killed writer of this program left there (RemoveStaleTempFiles).
class PcFileWriter;
struct PcWriterCreate {
  std::unique_ptr<PcFileWriter> writer;  // null on failure
  PcFileStatus status;                   // step kCreate on failure
};

class PcFileWriter {
 public:
  // A regular file already under the final name lends its permission bits
  // to the new one; otherwise 0666 less the umask. A folder under the name
  // fails with EISDIR, a device, FIFO or socket with EINVAL: those are never
  // replaced (checked again by Commit). On Windows a file with the read-only
  // attribute is not replaced either (EACCES), and the new file takes the
  // folder's defaults, not the attributes of the file it replaces.
  static PcWriterCreate Create(const std::string& final_path);

  // Removes the temporary file unless Commit succeeded.
  ~PcFileWriter();
  PcFileWriter(const PcFileWriter&) = delete;
  PcFileWriter& operator=(const PcFileWriter&) = delete;

  // Writes all `length` bytes behind what was appended so far.
  PcFileStatus Append(const void* data, size_t length);
  // Writes all `length` bytes at `offset`.
  PcFileStatus WriteAt(uint64_t offset, const void* data, size_t length);
  // Reads back what was written (to verify before Commit).
  IoResult ReadAt(uint64_t offset, void* buffer, size_t length);
  // Puts what was written on the disk and makes the reads that follow come
  // from there: fdatasync and the cached pages dropped (POSIX), a flush and
  // from then on an unbuffered handle (Windows).
  void DropCache(uint64_t offset, uint64_t length);
  // Reading back behind the writes while they go on: StartWriteback starts
  // putting the range on the disk; RefetchFromDisk waits until it is there,
  // drops its cached pages and starts reading it from the disk again, so
  // that ReadAt of the range brings what the disk holds, without waiting for
  // the disk then (POSIX: sync_file_range, posix_fadvise). Both work on the
  // whole pages the range touches. False where the system offers neither
  // (Windows): there the reads come from the disk after DropCache.
  bool StartWriteback(uint64_t offset, uint64_t length);
  bool RefetchFromDisk(uint64_t offset, uint64_t length);

  // Flushes and closes the file, then renames it over the final name and
  // flushes the folder. On failure the temporary file is removed and the
  // final name keeps what it had. Only the first call does anything. On
  // Windows a rename refused for a moment (a virus scanner holds the new
  // file) is tried again for a few seconds.
  PcFileStatus Commit();

  const std::string& final_path() const { return final_path_; }
  const std::string& temp_path() const { return temp_path_; }
  // The bytes appended so far.
  uint64_t appended() const { return appended_; }

  struct Handle;

 private:
  PcFileWriter(std::unique_ptr<Handle> handle, std::string final_path,
               std::string temp_path);
  // The refusal of a final name that is a file of an open medium.
  static PcFileStatus MediumRefusal(PcFileStep step) {
    PcFileStatus status;
    status.error = EBUSY;
    status.step = step;
    status.cause = PcFileCause::kIsMedium;
    return status;
  }
  // The test hook's answer for this step (error 0 when none is set).
  static PcFileStatus Fault(const std::string& final_path, PcFileStep step,
                            uint64_t offset, size_t length);
  // The platform's transfers on the open temporary file.
  static IoResult WriteHandle(Handle& handle, uint64_t offset, const void* data,
                              size_t length);
  static IoResult ReadHandle(Handle& handle, uint64_t offset, void* buffer,
                             size_t length);
  // The temporary file's name beside the final file name `name`:
  // ".NAME.sektorix-xxxxxx.tmp", or ".sektorix-xxxxxx.tmp" when that would
  // make the name too long (IsPcTempName). The six characters differ from
  // call to call and, through `salt` (the process id), from process to
  // process.
  static std::string TempNameFor(const std::string& name, uint64_t salt);
  // The steps of Commit, also taken by PcFileBatch: the permissions of the
  // file replaced, the flush (POSIX: none in a batch, which flushes the
  // file system at once; Windows: FlushFileBuffers), and the rename.
  PcFileStatus PrepareCommit(bool flush);
  PcFileStatus Rename();
  // Closes and removes the temporary file after a failure; returns `status`.
  PcFileStatus Fail(PcFileStatus status);
  // The first writer of `folder` (its prefix, "" for the current folder) in
  // this run sweeps it (RemoveStaleTempFiles).
  static void SweepOnce(const std::string& folder);
  friend class PcFileBatch;

  std::unique_ptr<Handle> handle_;
  std::string final_path_;
  std::string temp_path_;
  uint64_t appended_ = 0;
  bool committed_ = false;
  bool closed_ = false;
};

// Several PC files made durable together: each is written to its temporary
// file by its PcFileWriter as usual and handed to the batch when complete
// (Stage, in place of Commit); Commit flushes the data of all at once (one
// syncfs of each file system on Linux; each file's FlushFileBuffers when it
// is staged on Windows), renames each over its name, then flushes each
// folder once. After a crash each name holds its old or its complete new
// file. The staged files stay open, and locked, until Commit; a batch that
// would hold more files than the system lets a program open commits those
// it holds first.
//
// Usage:
//   PcFileBatch batch;
//   WritePcFile(path, data, size, &error, &batch);   // core/formats/pc_file.h
//   for (const PcFileBatch::Result& r : batch.Commit()) ... r.status
class PcFileBatch {
 public:
  PcFileBatch();
  // Removes the temporary files of what was staged and not committed.
  ~PcFileBatch();
  PcFileBatch(const PcFileBatch&) = delete;
  PcFileBatch& operator=(const PcFileBatch&) = delete;

  // Takes a complete file. A failure (of its flush on Windows, of its
  // permissions) removes the temporary file and is reported here; the file
  // is not staged then.
  PcFileStatus Stage(std::unique_ptr<PcFileWriter> writer);

  struct Result {
    std::string final_path;
    PcFileStatus status;  // kFlush or kRename on failure; the name kept its old file
  };
  // Every file staged since the last Commit, in the order staged (also
  // those a full batch committed early), with its outcome.
  std::vector<Result> Commit();

  size_t staged() const { return staged_.size(); }
  // The bytes of the file staged last for `final_path` (0 for none).
  uint64_t StagedBytes(const std::string& final_path) const;
  // The file-system flushes (syncfs, FlushFileBuffers) and folder flushes
  // Commit made so far, for the benchmarks.
  uint64_t flushes() const { return flushes_; }

 private:
  // Flushes and renames what is staged into results_.
  void CommitStaged();

  std::vector<std::unique_ptr<PcFileWriter>> staged_;
  std::vector<Result> results_;
  uint64_t flushes_ = 0;
};

// Whether a file name is the name of a temporary file of this program
// (".NAME.sektorix-xxxxxx.tmp" or ".sektorix-xxxxxx.tmp", the six characters
// lower-case letters and digits).
bool IsPcTempName(std::string_view file_name);
// Removes the temporary files of this program in `folder` that a killed
// writer left: a regular file (no link) of such a name, last written before
// this program started (by kPcTimeSlack at least) and held by no writer (POSIX: not
// locked and owned by this user; Windows: open nowhere). Nothing else is ever removed.
// The number removed.
size_t RemoveStaleTempFiles(const std::string& folder);
// When this program started (when its first static was made): what was
// last written a few seconds before (file times are coarse: FAT keeps two
// seconds, Linux the clock tick) was left by another run.
std::chrono::system_clock::time_point PcRunStart();
inline constexpr std::chrono::seconds kPcTimeSlack{5};

// For tests: called before every step of every PcFileWriter with the final
// path, the step, and the offset and length of a write (0 otherwise). An
// errno returned makes the step fail with it as the system would; 0 lets it
// run. An empty function (the default) switches the hook off.
using PcFileFault = std::function<int(const std::string& final_path, PcFileStep step,
                                      uint64_t offset, size_t length)>;
void SetPcFileFaultForTesting(PcFileFault fault);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_PC_FILES_H_
