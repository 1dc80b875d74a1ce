// The undelete's check: a marked entry comes back only while no live entry
// uses one of its sectors.
#include "core/dvhd/actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/dvhd/add.h"

namespace sektorix {
namespace {

constexpr LogicalGeometry k32{500, 16, 32};

struct Dir {
  std::vector<uint8_t> bytes = std::vector<uint8_t>(kDirectoryBytes, 0);
  void Put(size_t slot, const char* name, uint8_t status, uint8_t blocks, uint8_t sector,
           uint8_t head = 0) {
    DvhdEntry e;
    e.name.fill(' ');
    std::copy_n(name, std::string_view(name).size(), e.name.begin());
    e.status = status;
    e.type = 'P';
    e.blocks = blocks;
    e.track = 2;
    e.sector = sector;
    e.head = head;
    e.SerializeTo(bytes.data() + slot * kDvhdEntrySize);
  }
  std::optional<RunConflict> Overlap(size_t slot) const {
    return LiveRunOverlap(bytes.data(), 7,
                          {static_cast<uint32_t>(slot / 16), (slot % 16) * 32}, k32);
  }
};

TEST(LiveRunOverlapTest, AnAddOverAMarkedFileKeepsItMarked) {
  // A and B (1000 bytes, 2 blocks each) added, both marked, then C (3000
  // bytes, 6 blocks) took A's slot and the area's start, over B's sectors.
  Dir dir;
  dir.Put(0, "C", kStatusLive, 6, 9);
  dir.Put(1, "B", kStatusMarked, 2, 11);
  std::optional<RunConflict> c = dir.Overlap(1);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->number, 1u);
  EXPECT_EQ(std::string(c->name.begin(), c->name.begin() + 1), "C");
  EXPECT_EQ(c->first_shared, 1034u);
  EXPECT_EQ(c->last_shared, 1035u);

  // Runs that only touch, a marked neighbour and runs without a sector do not
  // count; the entry itself is left out.
  Dir apart;
  apart.Put(0, "A", kStatusLive, 2, 9);
  apart.Put(1, "B", kStatusMarked, 2, 11);
  apart.Put(2, "D", kStatusMarked, 2, 11);
  apart.Put(3, "E", kStatusLive, 2, 13);
  apart.Put(4, "Z", kStatusLive, 0, 11);
  apart.Put(5, "S", kStatusLive, 4, 0);
  EXPECT_FALSE(apart.Overlap(1));
  // Across a head: 2 blocks from sector 32 of head 0 reach sector 1 of head 1.
  apart.Put(6, "H", kStatusMarked, 2, 32);
  apart.Put(7, "I", kStatusLive, 1, 1, 1);
  std::optional<RunConflict> h = apart.Overlap(6);
  ASSERT_TRUE(h);
  EXPECT_EQ(h->number, 8u);  // the slots 0..7 are all shown
  EXPECT_EQ(h->first_shared, 1056u);
  // A slot past the sectors read has nothing to compare.
  EXPECT_FALSE(LiveRunOverlap(apart.bytes.data(), 1, {1, 0}, k32));
}

}  // namespace
}  // namespace sektorix
