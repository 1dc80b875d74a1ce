// The 32 MB buffer that erasing and the image copies move their megabytes
// through. Zero-filled on allocation by the system: untouched pages cost
// nothing.
#ifndef SEKTORIX_APP_OPS_BULK_H_
#define SEKTORIX_APP_OPS_BULK_H_

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <new>
#include <span>

namespace sektorix::ops {

inline constexpr size_t kBulkBufferSize = 33554432;

class BulkBuffer {
 public:
  BulkBuffer() : data_(static_cast<uint8_t*>(std::calloc(kBulkBufferSize, 1))) {
    if (data_ == nullptr) throw std::bad_alloc();
  }
  std::span<uint8_t> span() { return {data_.get(), kBulkBufferSize}; }

 private:
  struct Free {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t[], Free> data_;
};

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_BULK_H_
