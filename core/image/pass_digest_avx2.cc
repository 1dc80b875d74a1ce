// XXH3 for processors with AVX2, chosen at run time by PassDigest. The file
// is compiled with -mavx2 (core/CMakeLists.txt) and holds nothing but the
// hash, all of it static (XXH_INLINE_ALL): no code shared with the rest of
// the program is compiled for AVX2.
#include <cstddef>
#include <cstdint>

#if defined(__x86_64__) && defined(__AVX2__)
#define XXH_INLINE_ALL
#define XXH_VECTOR XXH_AVX2
#include <xxhash.h>
#endif

namespace sektorix {

uint64_t PassDigestAvx2(const uint8_t* data, size_t length);

uint64_t PassDigestAvx2(const uint8_t* data, size_t length) {
#if defined(__x86_64__) && defined(__AVX2__)
  return XXH3_64bits(data, length);
#else
  (void)data, (void)length;
  return 0;  // never called: PassDigest takes it only on x86-64
#endif
}

}  // namespace sektorix
