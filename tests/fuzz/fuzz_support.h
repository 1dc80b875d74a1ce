// Helpers for the fuzz targets: a check that aborts in every build type, a
// reader that takes values from the fuzz input, a sparse medium of any length
// that costs only what is written to it, and a scratch file.
#ifndef SEKTORIX_TESTS_FUZZ_FUZZ_SUPPORT_H_
#define SEKTORIX_TESTS_FUZZ_FUZZ_SUPPORT_H_

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/device/memory_device.h"
#include "core/device/sector_device.h"

// Aborts with the failed condition; unlike assert() it stays in release builds.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

namespace sektorix::fuzz {

// Takes values from the front of the fuzz input; what is missing reads as 0.
class InputReader {
 public:
  InputReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
  uint16_t Word() {
    const uint16_t low = Byte();
    return static_cast<uint16_t>(low | (Byte() << 8));
  }
  // Up to `count` bytes (fewer at the end of the input).
  std::vector<uint8_t> Bytes(size_t count) {
    const size_t n = std::min(count, size_ - pos_);
    std::vector<uint8_t> out(data_ + pos_, data_ + pos_ + n);
    pos_ += n;
    return out;
  }
  std::vector<uint8_t> Rest() { return Bytes(size_ - pos_); }
  size_t remaining() const { return size_ - pos_; }
  bool empty() const { return pos_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t pos_ = 0;
};

// The bytes of a sparse medium: `length` bytes of `fill`, except for the
// sectors that were patched.
struct SparseMedium {
  uint64_t length = 0;
  uint8_t fill = 0;
  std::map<uint64_t, std::array<uint8_t, kSectorSize>> sectors;
  int writes = 0;
  int reads = 0;

  // Puts `bytes` at byte `offset`; what lies behind the end is dropped.
  void Patch(uint64_t offset, const uint8_t* bytes, size_t count) {
    if (offset >= length) return;
    count = static_cast<size_t>(std::min<uint64_t>(count, length - offset));
    while (count > 0) {
      auto [it, added] = sectors.try_emplace(offset / kSectorSize);
      if (added) it->second.fill(fill);
      const size_t in_sector = static_cast<size_t>(offset % kSectorSize);
      const size_t n = std::min<size_t>(count, kSectorSize - in_sector);
      std::memcpy(it->second.data() + in_sector, bytes, n);
      bytes += n;
      offset += n;
      count -= n;
    }
  }
  void Patch(uint64_t offset, const std::vector<uint8_t>& bytes) {
    Patch(offset, bytes.data(), bytes.size());
  }
  void CopyOut(uint64_t offset, uint8_t* out, size_t count) const {
    std::memset(out, fill, count);
    auto it = sectors.lower_bound(offset / kSectorSize);
    for (; it != sectors.end() && it->first * kSectorSize < offset + count; ++it) {
      const uint64_t start = it->first * kSectorSize;
      const uint64_t from = std::max(start, offset);
      const uint64_t to = std::min<uint64_t>(start + kSectorSize, offset + count);
      std::memcpy(out + (from - offset), it->second.data() + (from - start),
                  static_cast<size_t>(to - from));
    }
  }
};

// A device over a shared SparseMedium, with the transfer rules of MemoryDevice.
class SparseDevice : public SectorDevice {
 public:
  explicit SparseDevice(std::shared_ptr<SparseMedium> medium)
      : medium_(std::move(medium)) {}
  IoResult Read(uint64_t offset, void* buffer, size_t length) override {
    ++medium_->reads;
    if (offset >= medium_->length || length == 0) return {};
    const size_t n =
        static_cast<size_t>(std::min<uint64_t>(length, medium_->length - offset));
    medium_->CopyOut(offset, static_cast<uint8_t*>(buffer), n);
    return {n, 0};
  }
  IoResult Write(uint64_t offset, const void* buffer, size_t length) override {
    ++medium_->writes;
    if (length == 0) return {};
    if (offset >= medium_->length) return {0, ENOSPC};
    const size_t n =
        static_cast<size_t>(std::min<uint64_t>(length, medium_->length - offset));
    medium_->Patch(offset, static_cast<const uint8_t*>(buffer), n);
    return {n, 0};
  }
  std::optional<uint64_t> Length() const override { return medium_->length; }
  std::optional<DriveGeometry> Geometry() const override {
    return DerivedGeometry(medium_->length, kMediaImageFile);
  }

 private:
  std::shared_ptr<SparseMedium> medium_;
};

// One scratch file per process, rewritten for every input and removed at exit.
class ScratchFile {
 public:
  explicit ScratchFile(const char* suffix) {
    std::error_code error;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(error);
    FUZZ_CHECK(!error);
    std::random_device random;
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
      const std::filesystem::path candidate =
          dir / ("sektorix-fuzz-" + std::to_string(random()) + suffix);
      if (std::filesystem::exists(candidate, error) || error) continue;
      if (std::ofstream(candidate, std::ios::binary)) path_ = candidate.string();
    }
    FUZZ_CHECK(!path_.empty());
  }
  ~ScratchFile() {
    std::error_code error;
    std::filesystem::remove(path_, error);
  }
  ScratchFile(const ScratchFile&) = delete;
  ScratchFile& operator=(const ScratchFile&) = delete;

  // Replaces the contents with `bytes`.
  void Write(const uint8_t* bytes, size_t count) { WriteSparse(bytes, count, 0, count); }
  // A file of `total` bytes (zeros) with `bytes` at `offset`; holes cost
  // nothing where the file system keeps them.
  void WriteSparse(const uint8_t* bytes, size_t count, uint64_t offset, uint64_t total) {
    std::error_code error;
    std::filesystem::resize_file(path_, 0, error);
    FUZZ_CHECK(!error);
    std::filesystem::resize_file(path_, total, error);
    FUZZ_CHECK(!error);
    std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    file.close();
    FUZZ_CHECK(!file.fail());
  }
  // `bytes` at `offset` of the file as it is.
  void WriteAt(const uint8_t* bytes, size_t count, uint64_t offset) {
    std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes), static_cast<std::streamsize>(count));
    file.close();
    FUZZ_CHECK(!file.fail());
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The number of characters of a valid UTF-8 text without control
// characters; aborts on anything else.
inline size_t CheckPrintableUtf8(const std::string& text) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<uint8_t>(text[i]);
    size_t length = 1;
    uint32_t cp = b;
    if (b >= 0xF0) {
      length = 4;
      cp = b & 0x07;
    } else if (b >= 0xE0) {
      length = 3;
      cp = b & 0x0F;
    } else if (b >= 0xC0) {
      length = 2;
      cp = b & 0x1F;
    } else {
      FUZZ_CHECK(b < 0x80);
    }
    FUZZ_CHECK(i + length <= text.size());
    for (size_t k = 1; k < length; ++k) {
      const auto c = static_cast<uint8_t>(text[i + k]);
      FUZZ_CHECK((c & 0xC0) == 0x80);
      cp = (cp << 6) | (c & 0x3F);
    }
    FUZZ_CHECK(cp >= 0x20 && cp != 0x7F && !(cp >= 0x80 && cp < 0xA0));
    i += length;
    ++characters;
  }
  return characters;
}

}  // namespace sektorix::fuzz

#endif  // SEKTORIX_TESTS_FUZZ_FUZZ_SUPPORT_H_
