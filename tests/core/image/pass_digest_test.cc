#include "core/image/pass_digest.h"

#include <gtest/gtest.h>

#include <vector>

namespace sektorix {
namespace {

// The digest is XXH3 (64 bits, seed 0) whichever form the processor runs:
// values of the reference implementation.
TEST(PassDigestTest, IsXxh3) {
  std::vector<uint8_t> data(1048576);
  for (size_t i = 0; i < data.size(); ++i) {
    data[i] = static_cast<uint8_t>(i * 31 + (i >> 9));
  }
  EXPECT_EQ(PassDigest(data.data(), 0), 0x2D06800538D394C2u);
  EXPECT_EQ(PassDigest(data.data(), 1000), 0xB340C5118E481737u);
  EXPECT_EQ(PassDigest(data.data(), data.size()), 0x586517B7DB5B7DD8u);
}

}  // namespace
}  // namespace sektorix
