// Fixtures that need root: a loop device over a sparse image (the real block
// device in CI) and a small tmpfs (a full disk). Each is set up when the
// tests run as root and the system allows it; otherwise `skip_reason()`
// says why, and the test skips with it. Both are torn down in their
// destructors, also when the test fails (root_fixtures_posix.cc). The
// Windows build has neither and always skips (root_fixtures_win32.cc).
#ifndef SEKTORIX_TESTS_SUPPORT_CORE_ROOT_FIXTURES_H_
#define SEKTORIX_TESTS_SUPPORT_CORE_ROOT_FIXTURES_H_

#include <cstdint>
#include <string>

namespace sektorix {

// /dev/loopN over a sparse file of `size` bytes in a temporary folder.
class LoopDevice {
 public:
  explicit LoopDevice(uint64_t size);
  ~LoopDevice();
  LoopDevice(const LoopDevice&) = delete;
  LoopDevice& operator=(const LoopDevice&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& skip_reason() const { return skip_reason_; }
  const std::string& path() const { return path_; }        // /dev/loopN
  const std::string& backing() const { return backing_; }  // the image file

 private:
  std::string path_;
  std::string backing_;
  std::string skip_reason_;
};

// A tmpfs of `size` bytes mounted on a temporary folder.
class SmallTmpfs {
 public:
  explicit SmallTmpfs(uint64_t size);
  ~SmallTmpfs();
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool ok() const { return mounted_; }
  const std::string& skip_reason() const { return skip_reason_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::string skip_reason_;
  bool mounted_ = false;
};

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_SUPPORT_CORE_ROOT_FIXTURES_H_
