// The DVHD area of one medium as a volume over its device: the seven
// directory sectors read afresh for every action, the listed files as rows
// with their figures, and the actions that change the area (mark, unmark,
// rename, add) each writing the directory sector it changed itself, after the
// write guard of the area map and a fresh read of that sector. Nothing is
// shown or asked here; every result is a value the caller turns into texts.
//
// Usage:
//   DvhdVolume dvhd(device, {disk_id_sector, geometry, start_track}, area_map);
//   dvhd.Read();                                  // all seven sectors, in order
//   for (const DvhdRow& row : dvhd.rows()) ...    // row.entry, row.key, row.number
//   DvhdFigures f = dvhd.figures();               // files, marked, free kByte
//   DvhdChange c = dvhd.Mark(row.key);            // found again, checked, written
//   DvhdFileData d = dvhd.ReadData(FileInfoOf(row.entry, geometry));
//
// A file is found again by its key (the 16 name bytes and the ten location
// digits, letter case ignored, status not looked at) in the directory as it
// is on the medium at that moment; rows are never kept across actions.
#ifndef SEKTORIX_CORE_DVHD_DVHD_VOLUME_H_
#define SEKTORIX_CORE_DVHD_DVHD_VOLUME_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "core/device/sector_device.h"
#include "core/dvhd/actions.h"
#include "core/dvhd/add.h"
#include "core/dvhd/entry.h"
#include "core/dvhd/extract.h"
#include "core/dvhd/listing.h"
#include "core/medium/area_map.h"
#include "core/medium/geometry.h"
#include "core/medium/sector_io.h"

namespace sektorix {

// Where the DVHD area lies: what the recognized DiskID sector says.
struct DvhdPlace {
  uint32_t disk_id_sector = 0;
  LogicalGeometry geometry;
  uint32_t start_track = 0;
  // Directory sector 0..6.
  uint32_t DirectorySector(uint32_t index) const { return disk_id_sector - 7 + index; }
};

// One listed file.
struct DvhdRow {
  uint32_t slot = 0;    // 0..111 in directory order
  uint32_t number = 0;  // running number in the list, from 1
  DvhdEntry entry;
  EntryKey key;  // how the file is found again
  EntryLocation location() const {
    return {slot / static_cast<uint32_t>(kEntriesPerSector),
            (slot % kEntriesPerSector) * kDvhdEntrySize};
  }
};

struct DvhdFigures {
  uint32_t files = 0;   // listed entries, marked ones included
  uint32_t marked = 0;  // of them with the deletion mark
  uint32_t total_blocks = 0;
  uint32_t free_kbyte = 0;  // FreeKbyte of the area
};

// What a read of directory sectors met: the sectors read in order, and how
// the one behind them failed (kOk when all that were wanted were read).
struct DvhdRead {
  uint32_t sectors_read = 0;
  SectorIo failure = SectorIo::kOk;
  uint32_t failed_sector = 0;
  bool complete() const { return sectors_read == kDvhdDirectorySectors; }
};

enum class DvhdChangeStatus : uint8_t {
  kDone,          // written
  kNotFound,      // no entry of that key in the sectors read ("nicht gefunden")
  kNotLive,       // mark: the entry carries the mark already (nothing done)
  kUnreadable,    // unmark, add: the directory could not be read wholly
  kSectorsInUse,  // unmark: a live file uses the entry's sectors (conflict)
  kNotWritten,    // the sector write was refused or failed (write)
};

struct DvhdChange {
  DvhdChangeStatus status = DvhdChangeStatus::kDone;
  DvhdRead read;                        // the directory read for the change
  std::optional<RunConflict> conflict;  // kSectorsInUse
  OwnedWrite write;                     // kDone, kNotWritten
  bool done() const { return status == DvhdChangeStatus::kDone; }
};

// A file to be added: its data and the fields of its entry.
struct DvhdAddRequest {
  std::vector<uint8_t> data;  // 1 to 65536 bytes
  std::array<uint8_t, kDvhdNameLength> name{};
  uint16_t load = 0;
  uint16_t end = 0;
  uint16_t start = 0;
  uint16_t crc = 0;
  char type_letter = 'P';
  // Nothing is written when a listed file (other than one in the slot the
  // new entry takes) has the same 16 name bytes: kSameName, so that the
  // caller can ask first. Two files of one name are what the check reports.
  bool refuse_same_name = false;
};

enum class DvhdAddStatus : uint8_t {
  kAdded,
  kDirectoryFull,    // 112 files listed
  kNoSpace,          // the free figure does not hold the file
  kPlanRefused,      // PlanAdd refused (plan.error)
  kSectorsInUse,     // a live file lies on the planned data sectors (conflict)
  kSameName,         // refuse_same_name, and a listed file has the name
  kGuardRefused,     // the data run would leave the data area (refusal)
  kDataWriteFailed,  // a data sector was not written (data_failure); no entry made
  kSlotUnreadable,   // the entry's sector could not be read again (slot_read)
  kEntryNotWritten,  // the entry's sector write was refused or failed (entry)
};

struct DvhdAddResult {
  DvhdAddStatus status = DvhdAddStatus::kAdded;
  DvhdRead read;  // the directory the plan was made from
  AddPlan plan;
  WriteCheck refusal;                   // kGuardRefused
  std::optional<RunConflict> conflict;  // kSectorsInUse
  // The data sectors written in order; the failed one last (kDataWriteFailed).
  uint32_t data_sectors_written = 0;
  SectorIo data_failure = SectorIo::kOk;
  SectorIo slot_read = SectorIo::kOk;
  OwnedWrite entry;  // kAdded, kEntryNotWritten
  bool added() const { return status == DvhdAddStatus::kAdded; }
};

// The data of a file, read sector by sector into 64 KB (zero-filled where
// nothing was read).
struct DvhdFileData {
  ExtractCheck check = ExtractCheck::kOk;  // refused before anything was read
  bool complete = false;                   // every block read
  uint32_t blocks_read = 0;
  std::vector<SectorIo> failures;  // one per block that could not be read
  std::vector<uint8_t> bytes;      // kMaxFileBytes bytes
};

// The DiskID sector read to be changed (read), then written (write).
struct DvhdFigureStore {
  SectorIo read = SectorIo::kOk;
  OwnedWrite write;
  bool written() const { return read == SectorIo::kOk && write.written(); }
};

class DvhdVolume {
 public:
  // `device` may be null (nothing can be read then); `map` is the area map of
  // the medium whose DiskID sector gave `place`.
  DvhdVolume(SectorDevice* device, const DvhdPlace& place, const AreaMap& map)
      : device_(device), place_(place), map_(map) {}

  const DvhdPlace& place() const { return place_; }

  // Reads the seven directory sectors afresh, in order, and stops at the
  // first that fails. The rows and figures follow the sectors read.
  const DvhdRead& Read();
  // Reads the directory sectors afresh in order until one holds an entry
  // that matches `key` (or one fails); nullopt when none does. The rows are
  // not rebuilt.
  std::optional<EntryLocation> Find(const EntryKey& key);
  const DvhdRead& last_read() const { return read_; }

  // After Read(): kFiles, kNoFiles or kDiskEnd (fewer than seven sectors).
  ListStatus status() const;
  const std::vector<DvhdRow>& rows() const { return rows_; }
  // Meaningful unless status() is kDiskEnd.
  const DvhdFigures& figures() const { return figures_; }
  // The entry at a location of the sectors read.
  DvhdEntry EntryAt(const EntryLocation& at) const;
  // The directory image: 7 * 512 bytes, what was read (zero elsewhere).
  const uint8_t* image() const { return image_.data(); }

  // The deletion mark: the entry found again (Find) must be live; its status
  // byte is written.
  DvhdChange Mark(const EntryKey& key);
  // The mark removed: the whole directory read again; the entry comes back
  // only while no live entry uses its sectors.
  DvhdChange Unmark(const EntryKey& key);
  // The entry found again (Find) gets the 16 name bytes and the type letter.
  DvhdChange Rename(const EntryKey& key, const std::array<uint8_t, kDvhdNameLength>& name,
                    char type_letter);
  // Plans the add from the directory read afresh (placement, slot, free
  // space), writes the data first and the entry last, so that a failed write
  // never leaves an entry that points at data that were not written.
  DvhdAddResult Add(const DvhdAddRequest& request);
  // Bytes 33-34 (free figure) and 31-32 (the location of the last add) of the
  // DiskID sector, read afresh.
  DvhdFigureStore StoreAddFigures(uint32_t free_kbyte, const ChsLocation& location);

  // The file's blocks, sector by sector: all of them are tried, or with
  // `stop_at_failure` none after the first that fails.
  DvhdFileData ReadData(const FileInfo& file, bool stop_at_failure = false);
  // The 64 KB from the file's first data sector in one transfer, for the
  // viewer; `complete` when the file's blocks (at most 64 KB) all came.
  DvhdFileData ReadForView(const FileInfo& file);

 private:
  // Reads directory sector `index` into the image; false on failure (read_).
  bool ReadDirectorySector(uint32_t index);
  void BuildRows();
  OwnedWrite WriteImageSector(uint32_t index, std::initializer_list<ByteSpan> owned);
  DvhdChange WriteEntryChange(DvhdChange change, const EntryLocation& at,
                              std::initializer_list<ByteSpan> owned);

  SectorDevice* device_;
  DvhdPlace place_;
  AreaMap map_;
  std::array<uint8_t, kDirectoryBytes> image_{};
  DvhdRead read_;
  std::vector<DvhdRow> rows_;
  DvhdFigures figures_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DVHD_DVHD_VOLUME_H_
