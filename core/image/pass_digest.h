// The digest the image copies take of every megabyte they move: XXH3, 64
// bits (xxHash), in the fastest form the processor runs.
#ifndef SEKTORIX_CORE_IMAGE_PASS_DIGEST_H_
#define SEKTORIX_CORE_IMAGE_PASS_DIGEST_H_

#include <cstddef>
#include <cstdint>

namespace sektorix {

uint64_t PassDigest(const uint8_t* data, size_t length);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_IMAGE_PASS_DIGEST_H_
