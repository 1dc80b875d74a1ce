/*
 * Sets up a loop device or a tmpfs in steps, each of which can end the constructor with a skip
 * reason. The member that ok() reads is set only after the last step, and the destructors use that
 * same member to decide whether there is anything to undo. The folders come from TempDir() and are
 * removed at program exit.
 */
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/core/fixtures.h"
#include "tests/support/core/root_fixtures.h"

namespace sektorix {
namespace {

// The first line a command prints; empty when it fails.
std::string FirstLine(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "";
  char buffer[256] = {};
  std::string line;
  if (std::fgets(buffer, sizeof buffer, pipe) != nullptr) line = buffer;
  // The shell's exit status arrives only here, so output of a command that failed is dropped.
  const int status = pclose(pipe);
  if (status != 0) return "";
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
  return line;
}

}  // namespace

LoopDevice::LoopDevice(uint64_t size) {
  if (geteuid() != 0) {
    skip_reason_ = "loop device tests need root (they run in CI)";
    return;
  }
  if (std::system("command -v losetup >/dev/null 2>&1") != 0) {
    skip_reason_ = "losetup not found";
    return;
  }
  backing_ = TempDir() + "/loop.img";
  const int fd = open(backing_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // ftruncate sets the length without writing data, which leaves the image sparse.
  if (fd < 0 || ftruncate(fd, static_cast<off_t>(size)) != 0) {
    // errno is read before close(), which could change it.
    skip_reason_ = std::string("cannot make the image: ") + std::strerror(errno);
    if (fd >= 0) close(fd);
    return;
  }
  close(fd);
  const std::string device =
      FirstLine("losetup --find --show '" + backing_ + "' 2>/dev/null");
  // Only a name beginning with /dev/loop counts as attached; FirstLine() gives "" on failure.
  if (device.rfind("/dev/loop", 0) != 0) {
    skip_reason_ = "losetup cannot attach a loop device here";
    return;
  }
  path_ = device;
}

// Up to 20 tries with 50 ms pauses take about a second, plus the commands' own time.
LoopDevice::~LoopDevice() {
  if (path_.empty()) return;
  const std::string command = "losetup -d '" + path_ + "' 2>/dev/null";
  // Detaching fails while the device is still open; try a few times.
  for (int i = 0; i < 20 && std::system(command.c_str()) != 0; ++i) usleep(50000);
}

SmallTmpfs::SmallTmpfs(uint64_t size) {
  if (geteuid() != 0) {
    skip_reason_ = "a size-limited tmpfs needs root (the test runs in CI)";
    return;
  }
  // Set before mounting, so path() can be filled while ok() is false.
  path_ = TempDir();
  const std::string options = "size=" + std::to_string(size);
  if (mount("tmpfs", path_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
    skip_reason_ = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
    return;
  }
  mounted_ = true;
}

SmallTmpfs::~SmallTmpfs() {
  // MNT_DETACH takes the mount out of the tree even while files on it are open.
  if (mounted_) umount2(path_.c_str(), MNT_DETACH);
}

}  // namespace sektorix
