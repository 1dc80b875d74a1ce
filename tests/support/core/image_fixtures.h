// LCI image files for tests that hold what their trailers claim (or, for
// the tests of that rule, do not): a drive image begins with a directory
// the CP/M detection takes for one, a complete image holds a DiskID sector
// where the recognition of a medium of its size finds it.
#ifndef SEKTORIX_TESTS_SUPPORT_CORE_IMAGE_FIXTURES_H_
#define SEKTORIX_TESTS_SUPPORT_CORE_IMAGE_FIXTURES_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/medium/disk_id.h"

namespace sektorix {

// Writes a first directory entry of user 0, "HELLO   COM", one record, into
// the first 32 bytes of `drive_start` (a drive's first sector): what the
// CP/M detection takes for a drive with CP/M data.
void WriteCpmSignature(std::span<uint8_t> drive_start);

// The sector of a complete image's data (behind its 256 leading bytes)
// where a DiskID sector is probed first: the candidate of its CapacityMB.
uint64_t CompleteImageDiskIdOffset(uint64_t image_size);

enum class LciContent : uint8_t {
  kClaimed,  // what the trailer's letter claims (C/D/E: a CP/M directory at
             // the start; K: a DiskID sector of `type`); nothing for others
  kNone,     // zeros but for the trailer
};

// Makes (replaces) a sparse file of `size` bytes ending in `tail` (a trailer
// such as "RWT C", or any bytes; "" for none) with `content`. False on
// failure.
bool WriteLciFixture(const std::string& path, uint64_t size, std::string_view tail,
                     LciContent content = LciContent::kClaimed,
                     MachineType type = MachineType::kLlc2);

}  // namespace sektorix

#endif  // SEKTORIX_TESTS_SUPPORT_CORE_IMAGE_FIXTURES_H_
