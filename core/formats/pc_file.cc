#include "core/formats/pc_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace sektorix {
namespace {

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() {
    if (fd_ >= 0) ::close(fd_);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  // Closes now and reports whether the close succeeded.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

}  // namespace

PcFileRead ReadPcFile(const std::string& path, size_t limit) {
  PcFileRead result;
  // O_NONBLOCK: a FIFO must not hang the open; regular files ignore it.
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    result.error = ReadError::kCannotOpen;
    return result;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    result.error = ReadError::kReadError;
    return result;
  }
  if (static_cast<uint64_t>(st.st_size) > limit) {
    result.error = ReadError::kTooLong;
    return result;
  }
  // Read up to one byte more than the limit: a file that grew since fstat is
  // still caught.
  result.data.resize(limit + 1);
  size_t got = 0;
  while (got < result.data.size()) {
    const ssize_t n =
        ::read(fd.get(), result.data.data() + got, result.data.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      result.data.clear();
      result.error = ReadError::kReadError;
      return result;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  if (got > limit) {
    result.data.clear();
    result.error = ReadError::kTooLong;
    return result;
  }
  result.data.resize(got);
  return result;
}

WriteResult WritePcFile(const std::string& path, const uint8_t* data, size_t size) {
  Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOCTTY, 0666));
  if (fd.get() < 0) return WriteResult::kCannotCreate;
  size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd.get(), data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return WriteResult::kShortWrite;
    done += static_cast<size_t>(n);
  }
  return fd.Close() ? WriteResult::kOk : WriteResult::kShortWrite;
}

WriteResult WritePcFile(const std::string& path, std::string_view text) {
  return WritePcFile(path, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

std::optional<uint64_t> PcFileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<uint64_t>(st.st_size);
}

std::string SafePcFileName(std::string_view name) {
  std::string safe(name);
  bool only_dots = !safe.empty();
  for (char& c : safe) {
    const auto b = static_cast<uint8_t>(c);
    if (b < 0x20 || std::string_view("/\\:*?\"<>|").find(c) != std::string_view::npos) {
      c = '_';
    }
    if (c != '.') only_dots = false;
  }
  return only_dots ? std::string("_") : safe;
}

std::string JoinPcPath(std::string_view folder, std::string_view file_name) {
  std::string path(folder);
  if (!path.empty() && path.back() != '/') path += '/';
  path += file_name;
  return path;
}

}  // namespace sektorix
