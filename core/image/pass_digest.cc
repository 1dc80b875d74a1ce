#include "core/image/pass_digest.h"

// Header-only: the whole hash is compiled into this file (also in the
// Windows build, which has no libxxhash of its own).
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace sektorix {

// pass_digest_avx2.cc: the same hash compiled for AVX2 (x86-64 only).
uint64_t PassDigestAvx2(const uint8_t* data, size_t length);

uint64_t PassDigest(const uint8_t* data, size_t length) {
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
  // Three times the speed of the SSE2 form every x86-64 processor has.
  static const bool avx2 = __builtin_cpu_supports("avx2");
  if (avx2) return PassDigestAvx2(data, length);
#endif
  return XXH3_64bits(data, length);
}

}  // namespace sektorix
