/*
 * Keeps a drive's directory image in memory, changes entries there and brings the changed sectors
 * to the medium. A staged change finds its row in the image, alters the entries and records in
 * owned_ which bytes of which directory sector it touched; the commit takes that record and writes
 * those sectors in ascending order. A staged add is the exception, since its data blocks go out at
 * once. An image must be read or adopted before anything is staged, and doing either again drops
 * what is pending. The one-change forms run read, stage and commit in a row.
 */
#include "core/cpm/cpm_volume.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sektorix {
namespace {

constexpr size_t kEntriesPerSector = kSectorSize / sizeof(CpmDirEntry);

}  // namespace

std::vector<CpmRow> CpmRowsOf(const std::vector<CpmFileGroup>& groups) {
  std::vector<CpmRow> rows;
  rows.reserve(groups.size());
  for (size_t i = 0; i < groups.size(); ++i) {
    rows.push_back({static_cast<uint32_t>(i + 1), groups[i]});
  }
  return rows;
}

// Tries the group's first old position before the full search. The short way needs the same user
// byte and name there, and no listed entry with the same name and mark under another user byte,
// because then the running number has to decide.
std::optional<CpmFileGroup> CpmRow::FindIn(const CpmDirectory& dir) const {
  const auto& name = group.name;
  const bool plain_name = std::find(name.begin(), name.end(), 0) == name.end();
  if (!group.entries.empty() && plain_name) {
    const size_t pos = group.entries.front();
    if (pos < dir.size() && dir[pos].listed() && dir[pos].user() == group.user &&
        dir[pos].name11() == name) {
      // Without a 0 byte the key stands for these 11 bytes alone: another
      // group of that key and mark differs only in its user byte.
      bool alone = true;
      for (const CpmDirEntry& entry : dir) {
        if (entry.listed() && entry.user() != group.user &&
            (entry.user() != 0) == group.marked() && entry.name11() == name) {
          alone = false;
          break;
        }
      }
      if (alone) return CpmGroupAt(dir, pos);
    }
  }
  return FindCpmGroup(dir, group.Key(), group.marked(), number);
}

// One free entry or one listed entry with a user byte up to 31 settles it as formatted. Zeros pass
// as unformatted because a first name byte of 0 is not listed, 0xFF because 255 is above 31. An
// image without entries also gives true.
bool CpmDirectoryUnformatted(const CpmDirectory& dir) {
  for (const CpmDirEntry& entry : dir) {
    if (!entry.live()) return false;                         // a free entry
    if (entry.user() <= 31 && entry.listed()) return false;  // a file
  }
  return true;
}

bool CpmVolume::Read() {
  // Sized and zeroed first, so the image has dir_entries entries even without a device. The owned
  // spans described the old image and go with it.
  dir_.assign(layout_.dir_entries, CpmDirEntry{});
  owned_.clear();
  data_written_ = false;
  read_ok_ = false;
  if (device_ != nullptr) {
    const IoResult io = ReadCpmDirectory(*device_, layout_, dir_);
    read_ok_ = CpmTransferComplete(io, layout_.DirectoryBytes());
  }
  return read_ok_;
}

void CpmVolume::Adopt(CpmDirectory image) {
  owned_.clear();
  data_written_ = false;
  // The size is compared before the move takes the image's contents away.
  read_ok_ = device_ != nullptr && image.size() == layout_.dir_entries;
  dir_ = std::move(image);
  if (!read_ok_) dir_.assign(layout_.dir_entries, CpmDirEntry{});
}

std::optional<CpmFileGroup> CpmVolume::FindRow(const CpmRow& row,
                                               CpmChange& change) const {
  if (!read_ok_) {
    change.status = CpmChangeStatus::kUnreadable;
    return std::nullopt;
  }
  std::optional<CpmFileGroup> group = row.FindIn(dir_);
  if (!group) change.status = CpmChangeStatus::kNotFound;
  return group;
}

// Position 35 with offset 1 and length 11 lies in directory sector 2 (35 / 16) as its fourth
// entry, so the span starts at byte 3 * 32 + 1 = 97. Spans of several changes to one sector
// collect under one key, which is why the commit writes it once.
void CpmVolume::Own(const std::vector<size_t>& positions, size_t offset, size_t length) {
  for (size_t pos : positions) {
    owned_[static_cast<uint32_t>(pos / kEntriesPerSector)].push_back(
        {(pos % kEntriesPerSector) * sizeof(CpmDirEntry) + offset, length});
  }
}

// Bytes are owned only after the action reports kDone; a refused change therefore adds nothing to
// the commit.
template <typename Action>
CpmChange CpmVolume::Stage(const CpmRow& row, size_t offset, size_t length,
                           Action action) {
  CpmChange change;
  const std::optional<CpmFileGroup> group = FindRow(row, change);
  if (!group) return change;
  const CpmActionResult result = action(*group);
  change.action = result.status;
  if (result.status != CpmActionStatus::kDone) {
    change.status = CpmChangeStatus::kRefused;
    return change;
  }
  change.changed = result.changed;
  change.kept = result.kept;
  Own(change.changed, offset, length);
  return change;
}

// Only byte 0, the user byte, is owned.
CpmChange CpmVolume::StageMark(const CpmRow& row) {
  return Stage(row, 0, 1, [&](const CpmFileGroup& g) { return MarkCpmGroup(dir_, g); });
}

CpmChange CpmVolume::StageUnmark(const CpmRow& row) {
  return Stage(row, 0, 1,
               [&](const CpmFileGroup& g) { return UnmarkCpmGroup(dir_, g, layout_); });
}

// Owns bytes 1 to 11, name and type; the user byte before them stays out.
CpmChange CpmVolume::StageRename(const CpmRow& row, std::string_view name11) {
  return Stage(row, 1, 11,
               [&](const CpmFileGroup& g) { return RenameCpmGroup(dir_, g, name11); });
}

// All refusals come before the first device write, and the entries enter the image only after the
// data went out completely. A failed add thus leaves the image as it was, though some data blocks
// may already be overwritten.
CpmChange CpmVolume::StageAdd(std::string_view name11, std::span<const uint8_t> data) {
  CpmChange change;
  auto refuse = [&change](CpmAddStatus status) {
    change.status = CpmChangeStatus::kRefused;
    change.add = status;
    return change;
  };
  if (!read_ok_ || device_ == nullptr) {
    change.status = CpmChangeStatus::kUnreadable;
    return change;
  }
  if (CpmDirectoryUnformatted(dir_)) return refuse(CpmAddStatus::kUnformatted);
  if (name11.size() == 11 && CpmLiveNameExists(dir_, CpmKeyOfName11(name11))) {
    return refuse(CpmAddStatus::kNameExists);
  }
  // Entries of adds staged earlier are already in dir_, so the plan takes them into account.
  change.plan = PlanCpmAdd(dir_, layout_, data.size(), name11);
  const CpmAddPlan& plan = change.plan;
  if (plan.status != CpmAddStatus::kOk) return refuse(plan.status);

  const Area area = CpmDriveArea(layout_.index);
  const SectorRange blocks{
      layout_.first_sector + BlockSectorOffset(layout_, plan.first_block),
      plan.DataBytes(layout_) / kSectorSize};
  // From the first entry's sector to the last one's: positions 14 and 17 lie in sectors 0 and 1,
  // giving a count of 1 - 0 + 1 = 2. This relies on the planned entries being in ascending order.
  const SectorRange entries{
      layout_.first_sector + plan.entries.front().position / kEntriesPerSector,
      plan.entries.back().position / kEntriesPerSector -
          plan.entries.front().position / kEntriesPerSector + 1};
  // Both ranges are checked before the data is written, so a refused entry range does not leave
  // data behind.
  for (const SectorRange& range : {blocks, entries}) {
    change.refusal = CheckAreaWrite(map_, area, range);
    if (!change.refusal.ok()) {
      change.status = CpmChangeStatus::kGuardRefused;
      return change;
    }
  }

  // The data first, padded with zeros to whole blocks, in one transfer.
  std::vector<uint8_t> bytes(plan.DataBytes(layout_), 0);
  std::copy(data.begin(), data.end(), bytes.begin());
  // Set before the write, so that even a partly failed one is followed by a flush in a commit that
  // has entries to write.
  data_written_ = true;
  change.io = device_->Write(blocks.first * kSectorSize, bytes.data(), bytes.size());
  if (!CpmTransferComplete(change.io, bytes.size())) {
    // A short write without an error is reported as ENOSPC.
    if (change.io.ok()) change.io.error = ENOSPC;
    change.status = CpmChangeStatus::kDataNotWritten;
    return change;
  }
  for (const CpmPlannedEntry& planned : plan.entries) {
    dir_[planned.position] = planned.entry;
    change.changed.push_back(planned.position);
  }
  Own(change.changed, 0, sizeof(CpmDirEntry));
  return change;
}

// Takes the pending state out first, so a second call finds nothing to write. With no owned bytes
// it returns at once and counts as written.
CpmCommit CpmVolume::Commit() {
  CpmCommit commit;
  const bool data_written = data_written_;
  data_written_ = false;
  std::map<uint32_t, std::vector<ByteSpan>> owned;
  owned.swap(owned_);
  if (owned.empty()) return commit;
  if (device_ == nullptr) {
    commit.failed = OwnedWrite{};
    commit.failed->status = OwnedWriteStatus::kNotReadBack;
    return commit;
  }
  // The data of the adds on the medium before any entry names them.
  if (data_written) {
    if (const int error = device_->Flush(); error != 0) {
      commit.data_flush = IoResult{0, error};
      commit.failed = OwnedWrite{};
      commit.failed->status = OwnedWriteStatus::kWriteFailed;
      // Drops the staged entries from the image, since their data may not be on the medium.
      Read();
      return commit;
    }
  }
  const Area area = CpmDriveArea(layout_.index);
  // The map's key order gives the ascending sector order.
  for (const auto& [index, spans] : owned) {
    SectorBytes bytes;
    // Copies the whole sector from the image, sector 2 starting at entry 32; the spans tell
    // WriteOwnedSector which of its bytes the changes own.
    std::memcpy(bytes.data(), dir_.data() + size_t{index} * kEntriesPerSector,
                kSectorSize);
    const uint32_t sector = layout_.first_sector + index;
    const OwnedWrite write = WriteOwnedSector(device_, map_, area, sector, bytes, spans);
    if (!write.written()) {
      commit.failed = write;
      break;
    }
    commit.sectors.push_back(sector);
  }
  // Also runs after a failure part way, for the sectors already written.
  if (!commit.sectors.empty()) commit.flush_error = device_->Flush();
  if (!commit.written()) Read();
  return commit;
}

CpmChange CpmVolume::Commit(CpmChange change) {
  if (!change.done()) return change;
  change.commit = Commit();
  // Asked first, because a failed data flush also sets commit.failed and would otherwise end as
  // kNotWritten.
  if (change.commit.data_flush.error != 0) {
    change.status = CpmChangeStatus::kDataNotWritten;
    change.io = change.commit.data_flush;
  } else if (!change.commit.written()) {
    change.status = CpmChangeStatus::kNotWritten;
  }
  return change;
}

// The result of Read() can be ignored: staging checks read_ok_ itself and returns kUnreadable,
// which Commit passes through without writing. The same holds for the three forms below.
CpmChange CpmVolume::Mark(const CpmRow& row) {
  Read();
  return Commit(StageMark(row));
}

CpmChange CpmVolume::Unmark(const CpmRow& row) {
  Read();
  return Commit(StageUnmark(row));
}

CpmChange CpmVolume::Rename(const CpmRow& row, std::string_view name11) {
  Read();
  return Commit(StageRename(row, name11));
}

CpmChange CpmVolume::Add(std::string_view name11, std::span<const uint8_t> data) {
  Read();
  return Commit(StageAdd(name11, data));
}

// Uses the image as it stands, staged changes included; ReadCpmFile reports kGroupChanged when the
// group no longer fits it.
CpmFileData CpmVolume::ReadFile(const CpmFileGroup& group, uint64_t limit) const {
  if (device_ == nullptr) return {CpmReadStatus::kIoError, IoResult{0, EBADF}, {}};
  return ReadCpmFile(*device_, layout_, dir_, group, limit);
}

}  // namespace sektorix
