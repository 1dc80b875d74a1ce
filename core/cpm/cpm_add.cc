/*
 * Works out how a PC file would be stored on a CP/M drive, without changing the directory.
 * ProposeCpmName makes a key from the PC name or asks for the dialog, CpmKeyOfName11 puts the
 * point into an 11-character name, and PlanCpmAdd lays out entries and blocks behind the last live
 * ones. A refused plan has no entries, though its size and block figures may already be filled in.
 */
#include "core/cpm/cpm_add.h"

#include <algorithm>

#include "core/cpm/cpm_directory.h"
#include "core/util/text.h"

namespace sektorix {

CpmNameProposal ProposeCpmName(std::string_view pc_name, bool name_exists) {
  CpmNameProposal proposal;
  const size_t point = pc_name.find('.');
  if (pc_name.size() > 12 || (point != std::string_view::npos && point > 8)) {
    return {true, std::string(pc_name), 2};
  }
  if (pc_name.size() < 3 || point == std::string_view::npos || point == 0) {
    return {true, std::string(pc_name), 0};
  }
  std::string base(pc_name.substr(0, point));
  // The point is at index 8 at most, so this only pads and never cuts: test.com becomes "TEST
  // .COM".
  base.resize(8, ' ');
  proposal.key =
      ToUpperAscii(base + "." + std::string(pc_name.substr(pc_name.size() - 3)));
  if (name_exists) {
    proposal.needs_dialog = true;
    proposal.message_state = 1;
  }
  return proposal;
}

std::string CpmKeyOfName11(std::string_view name11) {
  if (name11.size() != 11) return std::string(name11);
  return std::string(name11.substr(0, 8)) + "." + std::string(name11.substr(8));
}

CpmAddPlan PlanCpmAdd(const CpmDirectory& dir, const CpmDriveLayout& drive, uint64_t size,
                      std::string_view name11) {
  CpmAddPlan plan;
  plan.size = size;
  if (size > kCpmMaxAddSize) {
    plan.status = CpmAddStatus::kTooLong;
    return plan;
  }
  if (size == 0) {
    plan.status = CpmAddStatus::kEmpty;
    return plan;
  }
  if (name11.size() != 11) {
    plan.status = CpmAddStatus::kBadName;
    return plan;
  }
  // The size limit above makes the narrowing lossless and keeps the rounding below from
  // overflowing.
  const uint32_t bytes = static_cast<uint32_t>(size);
  plan.records = (bytes + kCpmRecordSize - 1) / kCpmRecordSize;
  plan.block_count = (bytes + drive.block_size - 1) / drive.block_size;
  plan.first_block = LastUsedBlock(dir) + 1;

  // (extent, rc, blocks) per entry.
  struct Shape {
    uint32_t extent;
    uint32_t rc;
    uint32_t blocks;
  };
  std::vector<Shape> shapes;
  const uint32_t r = plan.records;
  if (drive.index != kCpmDriveC || r < 256) {
    // 65535 bytes round up to 512 records, the most possible. Plain division would give extent 4
    // with RC 0; extent 3 with RC 128 stands for the same count. Any other count divides plainly:
    // 300 records give extent 2, RC 44.
    if (r == 512) {
      shapes.push_back({3, 128, plan.block_count});
    } else {
      shapes.push_back({r / 128, r % 128, plan.block_count});
    }
  } else {
    // The first entry covers 256 records, so 300 records leave extent 2 with RC 44. The block
    // subtraction is unsigned and needs a block_count of at least 8.
    shapes.push_back({1, 128, 8});
    if (r < 384) {
      shapes.push_back({2, r - 256, plan.block_count - 8});
    } else {
      shapes.push_back({3, r - 384, plan.block_count - 8});
    }
  }

  const size_t position = NextFreeEntryPosition(dir);
  if (position + shapes.size() > drive.dir_entries ||
      position + shapes.size() > dir.size()) {
    plan.status = CpmAddStatus::kDirectoryFull;
    return plan;
  }
  if (uint64_t{plan.first_block} + plan.block_count - 1 > drive.max_block) {
    plan.status = CpmAddStatus::kDriveFull;
    return plan;
  }

  std::array<uint8_t, 11> name{};
  std::copy(name11.begin(), name11.end(), name.begin());
  // Runs on across both entries, so the file's blocks are consecutive.
  uint32_t next_block = plan.first_block;
  for (size_t i = 0; i < shapes.size(); ++i) {
    CpmPlannedEntry planned;
    planned.position = position + i;
    planned.entry.set_user(0);
    planned.entry.set_name11(name);
    planned.entry.set_extent(shapes[i].extent);
    planned.entry.set_rc(static_cast<uint8_t>(shapes[i].rc));
    for (uint32_t b = 0; b < shapes[i].blocks; ++b) {
      planned.entry.set_block(static_cast<int>(b), static_cast<uint16_t>(next_block++));
    }
    plan.entries.push_back(planned);
  }
  return plan;
}

}  // namespace sektorix
