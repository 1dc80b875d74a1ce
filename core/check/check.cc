/*
 * Checks a medium in stages and collects everything odd as a list of findings. CheckMedium reads
 * the sectors and runs the stages in a fixed order: the DiskID sector, the areas it implies, the
 * DVHD directory, then the CP/M drives. The later stages calculate with the geometry from the
 * DiskID sector, so the run ends early when that gives no usable figures. The stage functions work
 * on data already in memory and return their own lists, which CheckMedium appends in order. Files
 * are named by list numbers that start at 1, while the loops count from 0.
 */
#include "core/check/check.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <map>
#include <string_view>
#include <utility>

#include "core/cpm/cpm_directory.h"
#include "core/cpm/cpm_file.h"
#include "core/dvhd/add.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/listing.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

constexpr std::string_view kTag = "RWT";
constexpr size_t kKeyLength = 6;

std::string_view Bytes(const uint8_t* p, size_t n) {
  return {reinterpret_cast<const char*>(p), n};
}

// Low byte first: the bytes 34 12 (hex) give 0x1234. Reads p[offset + 1] too, so the buffer must
// reach that far.
uint32_t Word(const uint8_t* p, size_t offset) {
  return p[offset] | (static_cast<uint32_t>(p[offset + 1]) << 8);
}

// The reference points into the vector and is valid only until the next finding is added, so the
// caller fills the fields at once.
CheckFinding& Add(std::vector<CheckFinding>& out, CheckKind kind) {
  CheckFinding f;
  f.kind = kind;
  out.push_back(std::move(f));
  return out.back();
}

std::vector<uint8_t> Raw(const uint8_t* p, size_t n) { return {p, p + n}; }

// --- DVHD ------------------------------------------------------------------

struct ShownEntry {
  size_t number;  // running number of the list
  DvhdEntry entry;
  bool located;        // a sector number from 1, so the run can be placed
  // Meaningful only when located is true; otherwise it stays 0, which must not be taken for sector
  // 0.
  uint64_t first = 0;  // first logical sector of the run
};

CheckFile DvhdFile(const ShownEntry& e) {
  return {static_cast<uint32_t>(e.number), Raw(e.entry.name.data(), e.entry.name.size()),
          e.entry.IsMarked()};
}

CheckFile CpmFile(size_t number, const CpmFileGroup& group) {
  return {static_cast<uint32_t>(number), Raw(group.name.data(), group.name.size()),
          group.user == kCpmFreeUser};
}

}  // namespace

// The sector must hold at least 137 bytes, as StartTrack ends at byte 136. Findings and usable are
// decided separately: a sector can have findings and still supply the figures for the later
// checks.
DiskIdCheck CheckDiskId(const uint8_t* sector, MachineType type) {
  DiskIdCheck result;
  auto& out = result.findings;
  const std::string_view key = Bytes(sector + kSignatureOffset, kKeyLength);
  const std::string_view tag = Bytes(sector + kTagOffset, kTag.size());
  if (key != SignatureKey(type)) {
    CheckFinding& f = Add(out, CheckKind::kKey);
    f.bytes = Raw(sector + kSignatureOffset, kKeyLength);
    f.machine = type;
  }
  if (tag != kTag)
    Add(out, CheckKind::kTag).bytes = Raw(sector + kTagOffset, kTag.size());
  const LogicalGeometry geometry{Word(sector, 131), sector[133], sector[134]};
  const uint32_t start_track = Word(sector, 135);
  if (geometry.tracks == 0 || geometry.heads == 0 || geometry.sectors_per_track == 0) {
    Add(out, CheckKind::kZeroGeometry).geometry = geometry;
  }
  if (start_track > kDvhdLastTrack) Add(out, CheckKind::kStartTrack).first = start_track;
  // Usability rests on ParseDiskId and the geometry alone, not on whether the findings are empty.
  if (ParseDiskId(sector, type) && IsUsableGeometry(geometry)) {
    result.usable = DiskIdInfo{geometry, start_track};
  }
  return result;
}

bool IsCheckNote(CheckKind kind) { return kind == CheckKind::kDvhdSpareBlocks; }

size_t CountFindings(const std::vector<CheckFinding>& all) {
  return static_cast<size_t>(
      std::count_if(all.begin(), all.end(),
                    [](const CheckFinding& f) { return !IsCheckNote(f.kind); }));
}

std::vector<CheckFinding> CheckAreas(const AreaMap& map) {
  std::vector<CheckFinding> out;
  for (const AreaFinding& f : CheckAreaMap(map)) {
    Add(out, f.kind == AreaFinding::Kind::kOverlap ? CheckKind::kAreaOverlap
                                                   : CheckKind::kAreaOutsideMedium)
        .area = f;
  }
  return out;
}

// Works on the directory image in two passes: first the shown entries are collected with their
// list numbers and first sectors, then each is judged by itself and against those before it.
// Comparing only with earlier entries reports a pair once, under the later entry.
std::vector<CheckFinding> CheckDvhd(const uint8_t* dir, size_t sectors_read,
                                    const LogicalGeometry& geometry, uint32_t start_track,
                                    uint32_t disk_id_sector) {
  std::vector<CheckFinding> out;
  if (sectors_read < kDvhdDirectorySectors) {
    Add(out, CheckKind::kDvhdUnreadable).count = sectors_read;
    return out;
  }
  // Without a usable geometry a track, head and sector cannot be turned into a sector number, so
  // nothing is checked and no finding is added.
  if (!IsUsableGeometry(geometry)) return out;
  const bool area_known = start_track <= kDvhdLastTrack;
  // The directory and the DiskID sector as actually found.
  const uint64_t reserved_first = disk_id_sector >= 7 ? disk_id_sector - 7u : 0;
  // Both ends are included: a DiskID sector at 100 reserves 93 to 100. Below sector 7 the range
  // starts at 0, because the unsigned subtraction would wrap.
  const uint64_t reserved_last = disk_id_sector;

  std::vector<ShownEntry> shown;
  for (size_t slot = 0; slot < kDvhdEntries; ++slot) {
    const DvhdEntry entry = DvhdEntry::Parse(dir + slot * kDvhdEntrySize);
    if (!entry.IsShown()) continue;
    // The number counts shown entries only. If slots 0, 1 and 5 are shown, slot 5 gets number 3,
    // as in the list.
    ShownEntry e{shown.size() + 1, entry, entry.sector != 0, 0};
    if (e.located) {
      e.first = SectorOfLocation({entry.track, entry.head, entry.sector}, geometry);
    }
    shown.push_back(e);
  }

  for (size_t j = 0; j < shown.size(); ++j) {
    const ShownEntry& e = shown[j];
    const DvhdEntry& d = e.entry;
    // Fills the file and all its figures for every kind, so a call site adds only what is special
    // to its finding.
    auto add = [&](CheckKind kind) -> CheckFinding& {
      CheckFinding& f = Add(out, kind);
      f.file = DvhdFile(e);
      f.load = d.load_address;
      f.end = d.end_address;
      f.blocks = d.blocks;
      f.track = d.track;
      f.head = d.head;
      f.sector = d.sector;
      return f;
    };

    if (d.end_address < d.load_address) {
      add(CheckKind::kDvhdBlocks);
    } else {
      // Calculated in 32 bits because the end address belongs to the file: 0x1000 to 0x11FF is 512
      // bytes or one block, and 0x0000 to 0xFFFF is 65536 bytes, which 16 bits would turn into 0.
      const uint32_t needed = BlocksFor(uint32_t{d.end_address} - d.load_address + 1u);
      // More than a file of 64 KB can have is no rest of a file.
      if (d.blocks < needed || d.blocks > kMaxFileBlocks) {
        add(CheckKind::kDvhdBlocks).needed = needed;
      } else if (d.blocks > needed) {
        add(CheckKind::kDvhdSpareBlocks).needed = needed;
      }
    }

    if (area_known) {
      // The run ends before first + blocks, while the reserved range includes its last sector.
      // With 93 to 100 reserved, a run of 3 blocks from 90 stays clear and one of 4 blocks touches
      // sector 93.
      const bool over_reserved = e.located && d.blocks > 0 && e.first <= reserved_last &&
                                 e.first + d.blocks > reserved_first;
      // The order matters: an entry with sector 0 is reported before its unset first could reach
      // RunInsideDvhdArea.
      if (!e.located || over_reserved ||
          !RunInsideDvhdArea(e.first, d.blocks, start_track, geometry)) {
        add(CheckKind::kDvhdOutsideArea);
      }
    }

    if (e.located && d.blocks > 0) {
      for (size_t i = 0; i < j; ++i) {
        const ShownEntry& o = shown[i];
        if (!o.located || o.entry.blocks == 0) continue;
        // The shared part runs from the later start to the earlier end. Runs of 5 blocks from 100
        // and 4 blocks from 103 give from 103 and to 105, so sectors 103 and 104 are reported.
        const uint64_t from = std::max(e.first, o.first);
        const uint64_t to = std::min(e.first + d.blocks, o.first + o.entry.blocks);
        if (from < to) {
          CheckFinding& f = add(CheckKind::kDvhdOverlap);
          f.other = DvhdFile(o);
          f.first = from;
          f.last = to - 1;
        }
      }
    }

    // The search starts at the first entry, so of three equal names the second and the third both
    // refer to the first.
    for (size_t i = 0; i < j; ++i) {
      if (shown[i].entry.name == d.name) {
        add(CheckKind::kDvhdDuplicateName).other = DvhdFile(shown[i]);
        break;  // one line per later duplicate
      }
    }
  }
  return out;
}

// Goes through the files once, checking each by itself and noting on the way which file uses which
// block. Blocks used twice are reported after all files, one finding for each pair, so their
// findings follow the others.
std::vector<CheckFinding> CheckCpmDrive(const CpmDirectory& dir,
                                        const CpmDriveLayout& layout) {
  std::vector<CheckFinding> out;
  const std::vector<CpmFileGroup> groups = GroupCpmDirectory(dir);
  const uint32_t extents_per_entry = CpmExtentsPerEntry(layout);

  // Block -> the group (by index) that uses it first; live files only.
  std::map<uint32_t, size_t> owner;
  // (earlier group, later group) -> (count, first block); equal indices: a
  // block used twice by one file.
  std::map<std::pair<size_t, size_t>, std::pair<uint32_t, uint32_t>> shared;

  for (size_t g = 0; g < groups.size(); ++g) {
    const CpmFileGroup& group = groups[g];
    auto add = [&](CheckKind kind) -> CheckFinding& {
      CheckFinding& f = Add(out, kind);
      f.drive = layout.letter;
      f.file = CpmFile(g + 1, group);
      return f;
    };

    const auto& name = group.name;
    if (std::any_of(name.begin(), name.end(), [](uint8_t b) { return b < 0x20; })) {
      add(CheckKind::kCpmControlName);
    }

    uint32_t outside = 0;
    uint32_t first_outside = 0;
    std::map<uint32_t, uint32_t> entries_of_extent;  // directory extent -> entries
    for (size_t pos : group.entries) {
      const CpmDirEntry& entry = dir[pos];
      if (entry.rc() > kCpmRecordSize) {
        CheckFinding& f = add(CheckKind::kCpmRcTooHigh);
        f.position = pos;
        f.extent = entry.extent();
        f.rc = entry.rc();
      }
      // Entries are counted by directory extent, not by their raw extent number. With two extents
      // per entry, extents 4 and 5 both count for directory extent 2, and two such entries are a
      // duplicate.
      ++entries_of_extent[entry.extent() / extents_per_entry];
      for (int i = 0; i < 8; ++i) {
        const uint32_t block = entry.block(i);
        // Block number 0 marks an unused place in the entry, so it counts neither as outside nor
        // as shared.
        if (block == 0) continue;
        if (!CpmBlockInsideDrive(layout, block)) {
          if (outside++ == 0) first_outside = block;
          continue;
        }
        // Comes after the range test, so a file with the deletion mark is still reported for
        // blocks outside the drive but never claims a block.
        if (group.user == kCpmFreeUser) continue;
        // The first user of a block stays its owner. If files 1, 2 and 3 use the same block, the
        // pairs are 1 with 2 and 1 with 3, never 2 with 3; a file that repeats its own block is
        // paired with itself.
        auto [it, inserted] = owner.try_emplace(block, g);
        if (inserted) continue;
        auto& [count, first] = shared[{it->second, g}];
        if (count++ == 0) first = block;
      }
    }
    if (outside > 0) {
      CheckFinding& f = add(CheckKind::kCpmBlockOutside);
      f.count = outside;
      f.first = first_outside;
      f.last = layout.max_block;
    }

    const uint64_t needed = CpmBlocksNeeded(layout, group);
    const size_t have = CpmFileBlocks(layout, dir, group).size();
    if (have < needed) {
      CheckFinding& f = add(CheckKind::kCpmBlocksMissing);
      f.count = have;
      f.records = group.records;
      f.needed = needed;
    }

    uint32_t missing = 0;
    uint32_t first_missing = 0;
    uint32_t expected = 0;
    // The map yields the extents in ascending order, so expected is the next one without a gap.
    // Extents 0, 1 and 4 leave 2 missing, the first being 2; a file that begins at extent 1 lacks
    // extent 0.
    for (const auto& [extent, count] : entries_of_extent) {
      if (count > 1) {
        CheckFinding& f = add(CheckKind::kCpmExtentDuplicate);
        f.count = count;
        f.first = extent;
        f.per_entry = extents_per_entry;
      }
      if (extent > expected) {
        if (missing == 0) first_missing = expected;
        missing += extent - expected;
      }
      expected = extent + 1;
    }
    if (missing > 0) {
      CheckFinding& f = add(CheckKind::kCpmExtentMissing);
      f.count = missing;
      f.first = first_missing;
      f.per_entry = extents_per_entry;
    }
  }

  for (const auto& [pair, info] : shared) {
    const auto& [count, first] = info;
    CheckFinding& f = Add(out, CheckKind::kCpmBlockShared);
    f.drive = layout.letter;
    f.count = count;
    f.first = first;
    // For a file that uses a block twice, other stays unset, which tells this case from two files
    // sharing one.
    if (pair.first == pair.second) {
      f.file = CpmFile(pair.first + 1, groups[pair.first]);
    } else {
      f.other = CpmFile(pair.first + 1, groups[pair.first]);
      f.file = CpmFile(pair.second + 1, groups[pair.second]);
    }
  }
  return out;
}

std::vector<CheckFinding> CheckMedium(SectorDevice& device, MachineType type,
                                      std::optional<uint32_t> disk_id_sector) {
  std::vector<CheckFinding> out;
  if (!disk_id_sector) {
    Add(out, CheckKind::kNoDiskId).machine = type;
    return out;
  }
  // A short read counts as failed even when the device reports no error, so no check sees a partly
  // filled sector.
  auto read_sector = [&](uint64_t sector, uint8_t* buffer) {
    const IoResult io = device.Read(sector * kSectorSize, buffer, kSectorSize);
    return io.ok() && io.bytes == kSectorSize;
  };

  SectorBytes id{};
  if (!read_sector(*disk_id_sector, id.data())) {
    Add(out, CheckKind::kDiskIdUnreadable).first = *disk_id_sector;
    return out;
  }
  DiskIdCheck disk_id = CheckDiskId(id.data(), type);
  std::move(disk_id.findings.begin(), disk_id.findings.end(), std::back_inserter(out));
  if (!disk_id.usable) return out;
  const LogicalGeometry geometry = disk_id.usable->geometry;
  std::vector<CheckFinding> areas = CheckAreas(AreaMap::Of(
      *disk_id_sector, geometry, disk_id.usable->start_track, device.Length()));
  std::move(areas.begin(), areas.end(), std::back_inserter(out));

  std::vector<uint8_t> dir(kDirectoryBytes);
  size_t sectors_read = 0;
  // The directory lies directly before the DiskID sector. With fewer sectors in front of it
  // nothing is read, and CheckDvhd reports the directory as unreadable with a count of 0.
  if (*disk_id_sector >= kDvhdDirectorySectors) {
    const uint64_t first = *disk_id_sector - kDvhdDirectorySectors;
    // Stops at the first failure, so sectors_read is the length of an unbroken start: if the third
    // sector fails it is 2, even if later ones were readable.
    while (sectors_read < kDvhdDirectorySectors &&
           read_sector(first + sectors_read, dir.data() + sectors_read * kSectorSize)) {
      ++sectors_read;
    }
  }
  std::vector<CheckFinding> dvhd = CheckDvhd(
      dir.data(), sectors_read, geometry, disk_id.usable->start_track, *disk_id_sector);
  std::move(dvhd.begin(), dvhd.end(), std::back_inserter(out));

  for (int drive = 0; drive < kCpmDriveCount; ++drive) {
    const CpmDriveLayout layout = CpmLayoutFor(geometry, drive);
    SectorBytes first{};
    if (!read_sector(layout.first_sector, first.data()) || !IsCpmDrive(first)) continue;
    CpmDirectory entries;
    const IoResult io = ReadCpmDirectory(device, layout, entries);
    // A directory read only in part is not judged, since absent entries would look like gaps in
    // files. The loop goes on, so the other drives are still checked.
    if (!CpmTransferComplete(io, layout.DirectoryBytes())) {
      Add(out, CheckKind::kCpmUnreadable).drive = layout.letter;
      continue;
    }
    std::vector<CheckFinding> cpm = CheckCpmDrive(entries, layout);
    std::move(cpm.begin(), cpm.end(), std::back_inserter(out));
  }
  return out;
}

}  // namespace sektorix
