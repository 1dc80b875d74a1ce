#include "core/dvhd/dvhd_volume.h"

#include <algorithm>
#include <cstring>

#include "core/medium/disk_id.h"

namespace sektorix {

bool DvhdVolume::ReadDirectorySector(uint32_t index) {
  SectorBytes bytes;
  const uint32_t sector = place_.DirectorySector(index);
  const SectorIo io = ReadOneSector(device_, sector, bytes);
  if (io != SectorIo::kOk) {
    read_.failure = io;
    read_.failed_sector = sector;
    return false;
  }
  std::memcpy(image_.data() + size_t{index} * kSectorSize, bytes.data(), kSectorSize);
  // This is a valid count only because callers go up from index 0 and stop at the first failure:
  // after index 2 it is 3.
  read_.sectors_read = index + 1;
  return true;
}

const DvhdRead& DvhdVolume::Read() {
  image_.fill(0);
  read_ = DvhdRead{};
  for (uint32_t i = 0; i < kDvhdDirectorySectors; ++i) {
    if (!ReadDirectorySector(i)) break;
  }
  BuildRows();
  return read_;
}

// Searching sector by sector lets a match succeed even if a later sector is unreadable. A hit
// before the last sector leaves read_ incomplete, so status() then gives kDiskEnd until the next
// Read().
std::optional<EntryLocation> DvhdVolume::Find(const EntryKey& key) {
  image_.fill(0);
  read_ = DvhdRead{};
  for (uint32_t i = 0; i < kDvhdDirectorySectors; ++i) {
    if (!ReadDirectorySector(i)) break;
    const uint8_t* sector = image_.data() + size_t{i} * kSectorSize;
    if (std::optional<EntryLocation> where = FindEntry(sector, 1, key)) {
      // FindEntry was given a single sector, so only its offset is of use; the sector index has to
      // come from the loop.
      return EntryLocation{i, where->offset};
    }
  }
  return std::nullopt;
}

void DvhdVolume::BuildRows() {
  rows_.clear();
  figures_ = DvhdFigures{};
  // A partly read directory gives no rows and zero figures, not a shortened list.
  if (!read_.complete()) return;
  for (uint32_t slot = 0; slot < kDvhdEntries; ++slot) {
    const DvhdEntry entry =
        DvhdEntry::Parse(image_.data() + size_t{slot} * kDvhdEntrySize);
    if (!entry.IsShown()) continue;
    ++figures_.files;
    if (entry.status == kStatusMarked) ++figures_.marked;
    // Marked entries count as well, so marking a file does not raise the free figure.
    figures_.total_blocks += entry.blocks;
    rows_.push_back({slot, figures_.files, entry, EntryKeyOf(entry)});
  }
  figures_.free_kbyte =
      FreeKbyte(place_.start_track, place_.geometry, figures_.total_blocks);
}

ListStatus DvhdVolume::status() const {
  if (!read_.complete()) return ListStatus::kDiskEnd;
  return rows_.empty() ? ListStatus::kNoFiles : ListStatus::kFiles;
}

DvhdEntry DvhdVolume::EntryAt(const EntryLocation& at) const {
  return DvhdEntry::Parse(image_.data() + size_t{at.sector_index} * kSectorSize +
                          at.offset);
}

// Sends the sector as it stands in image_, so the change must be made there first. The spans in
// `owned` count from the start of the sector, not of image_: slot 18 is sector 1, offset 64, and
// its status byte is at 80.
OwnedWrite DvhdVolume::WriteImageSector(uint32_t index,
                                        std::initializer_list<ByteSpan> owned) {
  SectorBytes bytes;
  std::memcpy(bytes.data(), image_.data() + size_t{index} * kSectorSize, kSectorSize);
  return WriteOwnedSector(device_, map_, Area::kDvhdDirectory,
                          place_.DirectorySector(index), bytes,
                          std::span<const ByteSpan>(owned.begin(), owned.size()));
}

DvhdChange DvhdVolume::WriteEntryChange(DvhdChange change, const EntryLocation& at,
                                        std::initializer_list<ByteSpan> owned) {
  change.write = WriteImageSector(at.sector_index, owned);
  change.status =
      change.write.written() ? DvhdChangeStatus::kDone : DvhdChangeStatus::kNotWritten;
  return change;
}

DvhdChange DvhdVolume::Mark(const EntryKey& key) {
  DvhdChange change;
  const std::optional<EntryLocation> at = Find(key);
  change.read = read_;
  if (!at) {
    change.status = DvhdChangeStatus::kNotFound;
    return change;
  }
  uint8_t* entry = image_.data() + size_t{at->sector_index} * kSectorSize + at->offset;
  if (entry[kEntryStatusOffset] != kStatusLive) {
    change.status = DvhdChangeStatus::kNotLive;
    return change;
  }
  entry[kEntryStatusOffset] = kStatusMarked;
  return WriteEntryChange(change, *at, {{at->offset + kEntryStatusOffset, 1}});
}

DvhdChange DvhdVolume::Unmark(const EntryKey& key) {
  DvhdChange change;
  // Find() would stop at the match, but a live entry in any of the seven sectors may use the same
  // data sectors, so the whole directory is needed.
  change.read = Read();
  if (!read_.complete()) {
    change.status = DvhdChangeStatus::kUnreadable;
    return change;
  }
  const std::optional<EntryLocation> at =
      FindEntry(image_.data(), read_.sectors_read, key);
  if (!at) {
    change.status = DvhdChangeStatus::kNotFound;
    return change;
  }
  change.conflict =
      LiveRunOverlap(image_.data(), read_.sectors_read, *at, place_.geometry);
  if (change.conflict) {
    change.status = DvhdChangeStatus::kSectorsInUse;
    return change;
  }
  image_[size_t{at->sector_index} * kSectorSize + at->offset + kEntryStatusOffset] =
      kStatusLive;
  return WriteEntryChange(change, *at, {{at->offset + kEntryStatusOffset, 1}});
}

DvhdChange DvhdVolume::Rename(const EntryKey& key,
                              const std::array<uint8_t, kDvhdNameLength>& name,
                              char type_letter) {
  DvhdChange change;
  const std::optional<EntryLocation> at = Find(key);
  change.read = read_;
  if (!at) {
    change.status = DvhdChangeStatus::kNotFound;
    return change;
  }
  uint8_t* entry = image_.data() + size_t{at->sector_index} * kSectorSize + at->offset;
  std::memcpy(entry, name.data(), name.size());
  entry[kEntryTypeOffset] = static_cast<uint8_t>(type_letter);
  // Only the name and type bytes are claimed; status, addresses and location stay. The name is
  // part of the key, so a different name needs a new key to find the entry again.
  return WriteEntryChange(
      change, *at, {{at->offset, kDvhdNameLength}, {at->offset + kEntryTypeOffset, 1}});
}

DvhdAddResult DvhdVolume::Add(const DvhdAddRequest& request) {
  DvhdAddResult result;
  // The plan is made now, from the directory as it is on the medium: another
  // writer may have added files since the list was shown.
  result.read = Read();
  if (status() != ListStatus::kDiskEnd) {
    if (figures_.files >= kDvhdEntries) {
      result.status = DvhdAddStatus::kDirectoryFull;
      return result;
    }
    if (!FitsFreeSpace(figures_.free_kbyte, request.data.size())) {
      result.status = DvhdAddStatus::kNoSpace;
      return result;
    }
  }
  result.plan = PlanAdd(image_.data(), read_.sectors_read, place_.start_track,
                        place_.geometry, request.data.size());
  const AddPlan& plan = result.plan;
  if (plan.error != AddError::kOk) {
    result.status = DvhdAddStatus::kPlanRefused;
    return result;
  }
  result.conflict =
      LiveRunOverlapOfRun(image_.data(), read_.sectors_read, plan.first_data_sector,
                          plan.blocks, place_.geometry);
  if (result.conflict) {
    result.status = DvhdAddStatus::kSectorsInUse;
    return result;
  }
  if (request.refuse_same_name &&
      std::any_of(rows_.begin(), rows_.end(), [&](const DvhdRow& row) {
        return row.location() != plan.slot && row.entry.name == request.name;
      })) {
    result.status = DvhdAddStatus::kSameName;
    return result;
  }
  result.refusal =
      CheckAreaWrite(map_, Area::kDvhdData, {plan.first_data_sector, plan.blocks});
  if (!result.refusal.ok()) {
    result.status = DvhdAddStatus::kGuardRefused;
    return result;
  }
  for (uint32_t i = 0; i < plan.blocks; ++i) {
    SectorBytes bytes{};
    const size_t from = size_t{i} * kSectorSize;
    std::memcpy(bytes.data(), request.data.data() + from,
                std::min<size_t>(kSectorSize, request.data.size() - from));
    const SectorIo io =
        WriteOneSector(device_, static_cast<uint32_t>(plan.first_data_sector + i), bytes);
    if (io != SectorIo::kOk) {
      result.status = DvhdAddStatus::kDataWriteFailed;
      result.data_failure = io;
      return result;
    }
    ++result.data_sectors_written;
  }
  // The entry's sector as it is now, the new entry in its slot.
  const uint32_t index = plan.slot.sector_index;
  SectorBytes slot_sector;
  result.slot_read = ReadOneSector(device_, place_.DirectorySector(index), slot_sector);
  if (result.slot_read != SectorIo::kOk) {
    result.status = DvhdAddStatus::kSlotUnreadable;
    return result;
  }
  NewEntry(request.name, request.load, request.end, request.start, request.crc,
           request.type_letter, plan)
      .SerializeTo(slot_sector.data() + plan.slot.offset);
  std::memcpy(image_.data() + size_t{index} * kSectorSize, slot_sector.data(),
              kSectorSize);
  result.entry = WriteImageSector(index, {{plan.slot.offset, kDvhdEntrySize}});
  result.status =
      result.entry.written() ? DvhdAddStatus::kAdded : DvhdAddStatus::kEntryNotWritten;
  return result;
}

// Add() does not recompute the figures, so `free_kbyte` should come from a Read() made after it.
// The sector is read first because only four of its bytes change.
DvhdFigureStore DvhdVolume::StoreAddFigures(uint32_t free_kbyte,
                                            const ChsLocation& location) {
  DvhdFigureStore out;
  SectorBytes id;
  out.read = ReadOneSector(device_, place_.disk_id_sector, id);
  if (out.read != SectorIo::kOk) return out;
  SetFreeFigure(id.data(), free_kbyte);
  id[kLastAddTrackOffset] = static_cast<uint8_t>(location.track);
  id[kLastAddSectorOffset] = static_cast<uint8_t>(location.sector);
  // One span covers the track and sector of the last add and the two bytes of the free figure
  // behind them.
  const ByteSpan owned[] = {{kLastAddTrackOffset, 4}};
  out.write = WriteOwnedSector(device_, map_, Area::kDvhdDirectory, place_.disk_id_sector,
                               id, owned);
  return out;
}

DvhdFileData DvhdVolume::ReadData(const FileInfo& file, bool stop_at_failure) {
  DvhdFileData data;
  data.check = CheckExtractable(file);
  // Passing this check limits the file to 128 blocks, which is exactly the 65536 bytes of the
  // buffer, so the copies below stay inside it.
  if (data.check != ExtractCheck::kOk) return data;
  data.bytes.assign(kMaxFileBytes, 0);
  for (uint32_t i = 0; i < file.blocks; ++i) {
    SectorBytes bytes;
    const SectorIo io = ReadOneSector(device_, file.first_data_sector + i, bytes);
    if (io != SectorIo::kOk) {
      data.failures.push_back(io);
      if (stop_at_failure) break;
      // A failed block stays zero and later blocks keep their own offsets. If the second of 3
      // blocks fails, bytes 512 to 1023 are zero and blocks_read is 2.
      continue;
    }
    std::memcpy(data.bytes.data() + size_t{i} * kSectorSize, bytes.data(), kSectorSize);
    ++data.blocks_read;
  }
  data.complete = data.failures.empty();
  return data;
}

// CheckExtractable is not applied here, so files with inconsistent addresses can be viewed too.
DvhdFileData DvhdVolume::ReadForView(const FileInfo& file) {
  DvhdFileData data;
  data.bytes.assign(kMaxFileBytes, 0);
  data.complete = device_ == nullptr;  // nothing to read, nothing missing
  if (device_ != nullptr) {
    const IoResult io = device_->Read(uint64_t{file.first_data_sector} * kSectorSize,
                                      data.bytes.data(), data.bytes.size());
    // A short transfer is enough if it covers the file: 3 blocks need 1536 bytes. The need is
    // capped at the buffer size, since a block count may exceed 128.
    data.complete = io.ok() && io.bytes >= std::min<size_t>(kMaxFileBytes,
                                                            size_t{file.blocks} * 512u);
    // Counts whole sectors of the transfer, not of the file, so it can be larger than file.blocks.
    data.blocks_read = static_cast<uint32_t>((io.ok() ? io.bytes : 0) / kSectorSize);
  }
  return data;
}

}  // namespace sektorix
