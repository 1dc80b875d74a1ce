// The CP/M directory logic on an arbitrary directory: grouping, list lines
// and their way back to the group, the summary, the last used block, the
// lookup by name, reading every file by its block lists and planning and
// carrying out an add through the volume. Every transfer is logged and must stay inside
// the drive: reads of file data inside its data blocks, writes of an add inside the
// drive.
//
// Input: byte 0 chooses the drive (bits 0-1), 63 sectors per track (bit 2)
// and the fill of the directory around the input (bit 3: 0xE5, else 0);
// byte 1 times 16 is the first directory entry the input lies at (modulo the
// directory size, so that a short input can reach the directory's end);
// bytes 2-3 the size of the file added; the rest is directory bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/texts/cpm_texts.h"
#include "core/cpm/cpm_add.h"
#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_drive.h"
#include "core/cpm/cpm_file.h"
#include "core/cpm/cpm_volume.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/core/fault_device.h"

namespace sektorix::fuzz {
namespace {

constexpr size_t kMaxGroups = 32;
constexpr char kAddName[] = "FUZZADD TXT";

struct Range {
  uint64_t begin;
  uint64_t end;
};

void CheckTransfers(const FaultDevice& device, Range range, bool writes_allowed) {
  for (const FaultDevice::Transfer& t : device.transfers()) {
    FUZZ_CHECK(writes_allowed || !t.write);
    if (t.offset < range.begin || t.offset + t.length > range.end) {
      std::fprintf(stderr, "%s of %zu bytes at %llu outside [%llu, %llu)\n",
                   t.write ? "write" : "read", t.length,
                   static_cast<unsigned long long>(t.offset),
                   static_cast<unsigned long long>(range.begin),
                   static_cast<unsigned long long>(range.end));
    }
    FUZZ_CHECK(t.offset >= range.begin && t.offset + t.length <= range.end);
  }
}

void CheckGroup(const CpmDirectory& dir, const CpmFileGroup& group) {
  FUZZ_CHECK(!group.entries.empty());
  for (size_t pos : group.entries) {
    FUZZ_CHECK(pos < dir.size());
    const CpmDirEntry& e = dir[pos];
    FUZZ_CHECK(e.listed() && e.user() == group.user && e.name11() == group.name);
  }
  const std::string key = group.Key();
  if (key.size() == 12) {
    const CpmFindResult found = FindCpmEntry(dir, key);
    FUZZ_CHECK(found.status == CpmFindStatus::kFound);
    FUZZ_CHECK(found.position <= group.entries.front());
  } else {
    FUZZ_CHECK(FindCpmEntry(dir, key).status == CpmFindStatus::kBadKeyLength);
  }
}

}  // namespace
}  // namespace sektorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  using namespace sektorix::fuzz;
  InputReader in(data, size);
  const uint8_t flags = in.Byte();
  const int drive = (flags & 3) == 3 ? kCpmDriveC : flags & 3;
  const LogicalGeometry geometry =
      (flags & 4) ? LogicalGeometry{1015, 16, 63} : LogicalGeometry{500, 16, 32};
  const uint32_t place = in.Byte() * 16u;
  const uint64_t add_size = in.Word();
  const CpmDriveLayout layout = CpmLayoutFor(geometry, drive);
  const uint64_t drive_begin = uint64_t{layout.first_sector} * kSectorSize;
  const Range whole{drive_begin, drive_begin + kCpmDriveBytes};
  const Range data_area{drive_begin + uint64_t{layout.data_offset} * kSectorSize,
                        whole.end};

  auto medium = std::make_shared<SparseMedium>();
  medium->length = whole.end + 4 * kSectorSize;
  std::vector<uint8_t> dir_bytes(layout.DirectoryBytes(), (flags & 8) ? 0xE5 : 0);
  const size_t first = size_t{place % layout.dir_entries} * 32u;
  const std::vector<uint8_t> input_dir = in.Bytes(dir_bytes.size() - first);
  std::copy(input_dir.begin(), input_dir.end(), dir_bytes.begin() + first);
  medium->Patch(drive_begin, dir_bytes);
  SparseDevice sparse(medium);
  FaultDevice device(&sparse);

  CpmDirectory dir;
  const IoResult dir_io = ReadCpmDirectory(device, layout, dir);
  FUZZ_CHECK(CpmTransferComplete(dir_io, layout.DirectoryBytes()));
  FUZZ_CHECK(dir.size() == layout.dir_entries);
  CheckTransfers(device, whole, false);
  device.ClearLog();

  const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  const std::vector<std::string> lines = CpmListLines(groups);
  FUZZ_CHECK(lines.size() == groups.size());
  (void)CpmSummaryLine(layout, dir);
  const uint32_t last = LastUsedBlock(dir);
  FUZZ_CHECK(last >= kCpmFirstDataBlock - 1 && last <= 0xFFFF);
  FUZZ_CHECK(NextFreeEntryPosition(dir) <= dir.size());

  for (size_t i = 0; i < groups.size() && i < kMaxGroups; ++i) {
    const CpmFileGroup& group = groups[i];
    CheckGroup(dir, group);
    if (i < 999 && group.Key().size() == 12) {
      const auto back =
          FindCpmGroup(dir, group.Key(), group.marked(), static_cast<uint32_t>(i + 1));
      FUZZ_CHECK(back.has_value() && back->entries == group.entries);
    }
    const CpmFileData file = ReadCpmFile(device, layout, dir, group);
    if (file.status == CpmReadStatus::kOk) {
      FUZZ_CHECK(file.bytes.size() == group.size());
    } else {
      FUZZ_CHECK(file.bytes.empty());
      FUZZ_CHECK(file.status != CpmReadStatus::kIoError);  // the medium never fails
    }
    CheckTransfers(device, data_area, false);
    device.ClearLog();
  }

  // An add: planned inside the directory and the drive, written inside the
  // drive, and read back as written.
  const std::string name11 = kAddName;
  const CpmAddPlan plan = PlanCpmAdd(dir, layout, add_size, name11);
  if (plan.status != CpmAddStatus::kOk) return 0;
  FUZZ_CHECK(plan.size == add_size && add_size > 0 && add_size <= kCpmMaxAddSize);
  FUZZ_CHECK(!plan.entries.empty() && plan.entries.size() <= 2);
  for (const CpmPlannedEntry& e : plan.entries) FUZZ_CHECK(e.position < dir.size());
  FUZZ_CHECK(plan.first_block == last + 1);
  FUZZ_CHECK(CpmBlockInsideDrive(layout, plan.first_block));
  FUZZ_CHECK(CpmBlockInsideDrive(layout, plan.first_block + plan.block_count - 1));
  std::vector<uint8_t> added(add_size);
  for (size_t i = 0; i < added.size(); ++i) added[i] = static_cast<uint8_t>(i * 7 + 1);
  // The volume plans the same add from the directory it reads, writes the
  // data and then only the sectors of the new entries.
  const uint32_t disk_id = 2 * geometry.heads * geometry.sectors_per_track + 7;
  CpmVolume volume(&device, layout, AreaMap::Of(disk_id, geometry, 2, medium->length));
  const CpmChange done = volume.Add(name11, added);
  if (CpmDirectoryUnformatted(dir) || CpmLiveNameExists(dir, "FUZZADD .TXT")) {
    FUZZ_CHECK(done.status == CpmChangeStatus::kRefused);
    for (const FaultDevice::Transfer& t : device.transfers()) FUZZ_CHECK(!t.write);
    return 0;
  }
  FUZZ_CHECK(done.done());
  FUZZ_CHECK(done.plan.first_block == plan.first_block);
  CheckTransfers(device, whole, true);
  for (const FaultDevice::Transfer& t : device.transfers()) {
    FUZZ_CHECK(!t.write || t.offset >= data_area.begin || t.length == kSectorSize);
  }
  device.ClearLog();
  CpmDirectory after = dir;
  for (const CpmPlannedEntry& e : plan.entries) after[e.position] = e.entry;
  CpmDirectory reread;
  FUZZ_CHECK(CpmTransferComplete(ReadCpmDirectory(device, layout, reread),
                                 layout.DirectoryBytes()));
  FUZZ_CHECK(reread == after);
  device.ClearLog();
  const auto group = FindCpmGroup(after, "FUZZADD .TXT", false);
  FUZZ_CHECK(group.has_value());
  const CpmFileData file = ReadCpmFile(device, layout, after, *group);
  FUZZ_CHECK(file.status == CpmReadStatus::kOk);
  FUZZ_CHECK(file.bytes.size() >= added.size() &&
             std::equal(added.begin(), added.end(), file.bytes.begin()));
  CheckTransfers(device, data_area, false);
  return 0;
}
