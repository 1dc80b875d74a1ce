// The physical-drive backend on Windows, driven by the fake of the Win32
// calls only: no test may reach a real \\.\PhysicalDriveN.
#include "core/device/physical_drive_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "core/device/open_medium.h"
#include "tests/core/device/fake_win32_api.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

// The number must match the key 1 under which the tests put their module in `api.disks`.
constexpr char kDrive1[] = "\\\\.\\PhysicalDrive1";

// A module as drive 1 whose contents are `size` bytes of a pattern.
FakeDisk Module(size_t size, DWORD bytes_per_sector = 512) {
  FakeDisk disk;
  // The reported length is kept apart from the data, so a test can take it away and leave the
  // bytes alone.
  disk.length = size;
  disk.bytes_per_sector = bytes_per_sector;
  disk.data = PatternBytes(size);
  return disk;
}

// The two functions answer different questions: a path can be a device path without naming a drive
// number, so an empty number must not be read as "ordinary file".
TEST(PhysicalDriveWin32Test, PathForms) {
  struct Case {
    const char* path;
    std::optional<uint32_t> number;
    bool device;
  };
  const Case cases[] = {
      {"\\\\.\\PhysicalDrive0", 0, true},
      {"\\\\.\\physicaldrive12", 12, true},
      {"//./PhysicalDrive3", 3, true},
      {"\\\\.\\PhysicalDrive", std::nullopt, true},
      {"\\\\.\\PhysicalDrive1x", std::nullopt, true},
      {"\\\\.\\PhysicalDrive1234567890", std::nullopt, true},
      {"\\\\.\\C:", std::nullopt, true},
      {"\\\\?\\Volume{1}", std::nullopt, true},
      {"\\\\?\\GLOBALROOT\\Device\\Harddisk1\\Partition0", std::nullopt, true},
      {"\\\\?\\C:\\Module.img", std::nullopt, false},
      {"\\\\?\\UNC\\server\\share\\Module.img", std::nullopt, false},
      {"\\\\server\\share\\Module.img", std::nullopt, false},
      {"C:\\PhysicalDrive1", std::nullopt, false},
      {"PhysicalDrive1", std::nullopt, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PhysicalDriveNumber(c.path), c.number) << c.path;
    EXPECT_EQ(IsDevicePath(c.path), c.device) << c.path;
  }
  EXPECT_EQ(PhysicalDrivePath(7), "\\\\.\\PhysicalDrive7");
}

TEST(PhysicalDriveWin32Test, WritingLocksAndDismountsEveryVolumeOfTheDiskOnly) {
  FakeWin32Api api;
  api.disks[1] = Module(64 * 1024);
  api.disks[2] = Module(64 * 1024);
  size_t own = api.AddVolume({1}, L'F');
  size_t spanning = api.AddVolume({2, 1});
  size_t other = api.AddVolume({2}, L'G');
  size_t cd = api.AddVolume({});
  api.volume(cd).extents_fail = true;

  std::vector<uint8_t> sector = PatternBytes(512, 5);
  {
    auto opened = PhysicalDrive::Open(api, kDrive1, false);
    ASSERT_TRUE(opened.device) << opened.error;
    for (size_t index : {own, spanning}) {
      EXPECT_TRUE(api.volume(index).locked) << index;
      EXPECT_TRUE(api.volume(index).dismounted) << index;
    }
    for (size_t index : {size_t{0}, other, cd}) {
      EXPECT_FALSE(api.volume(index).locked) << index;
      EXPECT_FALSE(api.volume(index).dismounted) << index;
    }
    // The fake, like Windows, refuses writes while a volume is mounted.
    EXPECT_EQ(opened.device->Write(0, sector.data(), 512).bytes, 512u);
    EXPECT_EQ(opened.device->Flush(), 0);
    EXPECT_EQ(api.flush_count(), 1);
  }
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), api.disks[1].data.begin()));
  EXPECT_FALSE(api.volume(own).locked);
  EXPECT_FALSE(api.volume(spanning).locked);
  EXPECT_EQ(api.open_handles(), 0u);
  // The drive goes unbuffered: first for reading, shared, then for writing,
  // which others may share for reading only.
  std::vector<FakeWin32Api::OpenCall> drive_opens;
  for (const FakeWin32Api::OpenCall& open : api.opens()) {
    if (open.path == L"\\\\.\\PhysicalDrive1") drive_opens.push_back(open);
  }
  ASSERT_EQ(drive_opens.size(), 2u);
  EXPECT_EQ(drive_opens[0].access, GENERIC_READ);
  EXPECT_EQ(drive_opens[0].share, DWORD{FILE_SHARE_READ | FILE_SHARE_WRITE});
  EXPECT_EQ(drive_opens[1].access, GENERIC_READ | GENERIC_WRITE);
  EXPECT_EQ(drive_opens[1].share, DWORD{FILE_SHARE_READ});
  for (const FakeWin32Api::OpenCall& open : drive_opens) {
    EXPECT_TRUE(open.flags & FILE_FLAG_NO_BUFFERING);
  }
}

TEST(PhysicalDriveWin32Test, RefusalsAndTheirErrors) {
  struct Case {
    const char* name;
    void (*setup)(FakeWin32Api&);
    int error;
  };
  const Case cases[] = {
      {"volume in use",
       [](FakeWin32Api& api) { api.volume(api.AddVolume({1}, L'F')).lockable = false; },
       EBUSY},
      {"volume not dismountable",
       [](FakeWin32Api& api) { api.volume(api.AddVolume({1})).dismountable = false; },
       EBUSY},
      {"volume refuses to open",
       [](FakeWin32Api& api) {
         api.volume(api.AddVolume({1})).open_error = ERROR_SHARING_VIOLATION;
       },
       EBUSY},
      {"second volume in use",
       [](FakeWin32Api& api) {
         api.AddVolume({1}, L'F');
         api.volume(api.AddVolume({1}, L'H')).lockable = false;
       },
       EBUSY},
      {"not administrator",
       [](FakeWin32Api& api) {
         api.elevation.elevated = false;
         api.disks[1].data_access_error = ERROR_ACCESS_DENIED;
       },
       EACCES},
      // Refused although elevated: security software or a policy, not rights.
      {"administrator and still denied",
       [](FakeWin32Api& api) { api.disks[1].data_access_error = ERROR_ACCESS_DENIED; },
       EPERM},
      {"written by another program",
       [](FakeWin32Api& api) {
         api.disks[1].write_access_error = ERROR_SHARING_VIOLATION;
       },
       EBUSY},
      {"no such drive", [](FakeWin32Api& api) { api.disks.erase(1); }, ENOENT},
  };
  for (const Case& c : cases) {
    FakeWin32Api api;
    api.disks[1] = Module(4096);
    c.setup(api);
    auto opened = PhysicalDrive::Open(api, kDrive1, false);
    EXPECT_FALSE(opened.device) << c.name;
    EXPECT_EQ(opened.error, c.error) << c.name;
    // Nothing stays open or locked after a refusal.
    EXPECT_EQ(api.open_handles(), 0u) << c.name;
    for (const FakeVolume& volume : api.volumes) EXPECT_FALSE(volume.locked) << c.name;
  }
  FakeWin32Api api;
  EXPECT_EQ(PhysicalDrive::Open(api, "C:\\module.img", false).error, EINVAL);
}

TEST(PhysicalDriveWin32Test, ReadingTouchesNoVolume) {
  FakeWin32Api api;
  api.disks[1] = Module(4096);
  size_t busy = api.AddVolume({1}, L'F');
  // Opening for writing would fail with EBUSY on this volume, so a successful open shows that
  // reading does not depend on the lock.
  api.volume(busy).lockable = false;
  auto opened = PhysicalDrive::Open(api, kDrive1, true);
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_TRUE(opened.device->ReadOnly());
  EXPECT_FALSE(api.volume(busy).dismounted);
  std::vector<uint8_t> buffer(512);
  EXPECT_EQ(opened.device->Read(0, buffer.data(), 512).bytes, 512u);
  // The device refuses the write itself, while Flush on the same read-only device still succeeds.
  EXPECT_EQ(opened.device->Write(0, buffer.data(), 512).error, EBADF);
  EXPECT_EQ(opened.device->Flush(), 0);
}

TEST(PhysicalDriveWin32Test, WriteRefusalFallsBackToReading) {
  // Read-write refused, read-only allowed (the fallback the app relies on).
  FakeWin32Api api;
  api.disks[1] = Module(4096);
  // This error strikes when the drive is opened with write access; `write_error` further down
  // strikes only at the write itself.
  api.disks[1].write_access_error = ERROR_WRITE_PROTECT;
  OpenedMedium opened = OpenWithReadOnlyFallback([&](bool read_only) {
    auto result = PhysicalDrive::Open(api, kDrive1, read_only);
    // The concrete drive is moved into the general SectorDevice result that the fallback works
    // with; the error goes along unchanged.
    return OpenResult<SectorDevice>{std::move(result.device), result.error};
  });
  ASSERT_TRUE(opened.device) << opened.error;
  EXPECT_TRUE(opened.read_only);
  EXPECT_TRUE(opened.write_refused);

  // A medium that Windows opens for writing but whose writes fail.
  FakeWin32Api locked;
  locked.disks[1] = Module(4096);
  locked.disks[1].write_error = ERROR_WRITE_PROTECT;
  auto drive = PhysicalDrive::Open(locked, kDrive1, false);
  ASSERT_TRUE(drive.device);
  std::vector<uint8_t> sector(512);
  // The open has already succeeded, so no fallback happens here and the caller learns of the write
  // protection as EROFS from its first write.
  EXPECT_EQ(drive.device->Write(0, sector.data(), 512).error, EROFS);
}

TEST(PhysicalDriveWin32Test, GeometryAndLength) {
  FakeWin32Api api;
  api.disks[1] = Module(256 * 1024, 4096);
  api.disks[1].media_type = FixedMedia;
  {
    auto opened = PhysicalDrive::Open(api, kDrive1, true);
    ASSERT_TRUE(opened.device);
    EXPECT_EQ(opened.device->Length(), 256u * 1024);
    std::optional<DriveGeometry> geometry = opened.device->Geometry();
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->media_type, kMediaFixed);
    EXPECT_EQ(geometry->tracks_per_cylinder, 16u);
    EXPECT_EQ(geometry->sectors_per_track, 63u);
    EXPECT_EQ(geometry->bytes_per_sector, 4096u);
    // One cylinder would be 16 * 63 * 4096 = 4128768 bytes, more than the 262144 of the disk, so
    // the integer division gives 0. A size computed from the geometry would be 0 as well, which is
    // why Length is checked separately.
    EXPECT_EQ(geometry->cylinders, 256 * 1024 / (16 * 63 * 4096));
  }
  api.disks[1].geometry_fails = true;
  auto opened = PhysicalDrive::Open(api, kDrive1, true);
  ASSERT_TRUE(opened.device);
  EXPECT_FALSE(opened.device->Geometry());
  // The length does not depend on the geometry query, which has just failed.
  EXPECT_EQ(opened.device->Length(), 256u * 1024);

  api.disks[1].length = std::nullopt;  // no medium in the reader
  auto empty = PhysicalDrive::Open(api, kDrive1, true);
  // A drive without a medium still opens; the absence shows only in the missing length and in
  // reads that deliver nothing.
  ASSERT_TRUE(empty.device);
  EXPECT_FALSE(empty.device->Length());
  std::vector<uint8_t> buffer(512);
  EXPECT_EQ(empty.device->Read(0, buffer.data(), 512).bytes, 0u);
}

// Any offset and length, on drives with 512- and 4096-byte sectors, moved in
// whole aligned sectors only (the fake refuses anything else) and in pieces
// where the drive moves less per call.
TEST(PhysicalDriveWin32Test, AnyOffsetAndLengthAsWholeAlignedSectors) {
  for (DWORD sector_size : {512u, 4096u}) {
    // 0 sets no limit on a single transfer; 8192 forces larger ones into several pieces.
    for (DWORD max_transfer : {0u, 8192u}) {
      SCOPED_TRACE(testing::Message() << sector_size << " " << max_transfer);
      const size_t size = 3 * 1024 * 1024;  // more than one bounce buffer
      FakeWin32Api api;
      api.disks[1] = Module(size, sector_size);
      api.disks[1].max_transfer = max_transfer;
      // A plain copy of the disk that receives the same writes, for comparing the whole contents
      // at the end.
      std::vector<uint8_t> model = api.disks[1].data;
      auto opened = PhysicalDrive::Open(api, kDrive1, false);
      ASSERT_TRUE(opened.device) << opened.error;
      PhysicalDrive& drive = *opened.device;

      struct Span {
        uint64_t offset;
        size_t length;
      };
      // {511, 2} straddles a 512-byte boundary. {4095, 4098} covers the last byte of one 4096-byte
      // sector, a whole sector and the first byte of the next. {1048575, 1048579} runs from one
      // byte before 1 MiB to two bytes past 2 MiB. The spans at `size` end exactly with the disk,
      // and a length of 0 must succeed and move nothing.
      const Span spans[] = {
          {0, 512},      {1, 1},         {511, 2},           {4095, 4098},
          {8192, 8192},  {100, 1500000}, {1048575, 1048579}, {size - 700, 700},
          {size - 1, 1}, {12345, 0},
      };
      // The seed changes with each span, since several spans overlap and old contents should not
      // pass for new.
      uint32_t seed = 10;
      for (const Span& span : spans) {
        std::vector<uint8_t> bytes = PatternBytes(span.length, seed++);
        IoResult written = drive.Write(span.offset, bytes.data(), bytes.size());
        ASSERT_TRUE(written.ok()) << span.offset;
        ASSERT_EQ(written.bytes, span.length) << span.offset;
        std::copy(bytes.begin(), bytes.end(),
                  model.begin() + static_cast<ptrdiff_t>(span.offset));
        std::vector<uint8_t> back(span.length);
        IoResult read = drive.Read(span.offset, back.data(), back.size());
        ASSERT_EQ(read.bytes, span.length) << span.offset;
        EXPECT_EQ(back, bytes) << span.offset;
      }
      // Reading back each span would not notice damaged neighbours. Comparing the whole disk shows
      // that bytes sharing a sector with a partial write were kept.
      EXPECT_EQ(api.disks[1].data, model);

      // The end: short, then nothing; writes behind it fail.
      std::vector<uint8_t> buffer(2048);
      EXPECT_EQ(drive.Read(size - 100, buffer.data(), buffer.size()).bytes, 100u);
      IoResult end = drive.Read(size, buffer.data(), buffer.size());
      EXPECT_TRUE(end.ok());
      EXPECT_EQ(end.bytes, 0u);
      // UINT64_MAX + 1 wraps to 0, so an end check that simply adds offset and length would let
      // this through.
      EXPECT_EQ(drive.Read(UINT64_MAX, buffer.data(), 1).bytes, 0u);
      // Only 100 bytes fit before the end, so the write is shortened; starting at the end or
      // behind it gives ENOSPC instead. The model needs no update, as the comparison is already
      // done.
      EXPECT_EQ(drive.Write(size - 100, buffer.data(), buffer.size()).bytes, 100u);
      EXPECT_EQ(drive.Write(size, buffer.data(), 1).error, ENOSPC);
      EXPECT_EQ(drive.Write(UINT64_MAX, buffer.data(), 1).error, ENOSPC);
    }
  }
}

TEST(PhysicalDriveWin32Test, ABadSectorFailsOrShortensTheTransfer) {
  FakeWin32Api api;
  api.disks[1] = Module(64 * 1024);
  api.disks[1].max_transfer = 4096;
  // With pieces of 4096 bytes, a read from 0 completes the pieces at 0 and 4096 and stops at 8192.
  // A write at 8200 falls inside the bad sector, 8192 to 8703, whose other bytes would have to be
  // read first.
  api.disks[1].bad_sector_at = 8192;
  auto opened = PhysicalDrive::Open(api, kDrive1, false);
  ASSERT_TRUE(opened.device);
  std::vector<uint8_t> buffer(16384);
  // Bytes before the bad sector arrive; the next call meets the error.
  EXPECT_EQ(opened.device->Read(0, buffer.data(), buffer.size()).bytes, 8192u);
  IoResult bad = opened.device->Read(8192, buffer.data(), 512);
  EXPECT_EQ(bad.error, EIO);
  EXPECT_EQ(bad.bytes, 0u);
  // The piece at 4096 is written and the next one starts at the bad sector, so half of the 8192
  // bytes are reported.
  EXPECT_EQ(opened.device->Write(4096, buffer.data(), 8192).bytes, 4096u);
  // A partial sector next to the bad one cannot be completed.
  EXPECT_EQ(opened.device->Write(8200, buffer.data(), 10).error, EIO);
}

OpenedMedium OpenWithFallback(FakeWin32Api& api, const DriveWait& wait = {}) {
  return OpenWithReadOnlyFallback([&](bool read_only) {
    auto result = PhysicalDrive::Open(api, kDrive1, read_only, wait);
    return OpenResult<SectorDevice>{std::move(result.device), result.error, result.native,
                                    result.only_writing_refused};
  });
}

// An MBR in sector 0 with one partition from `first` on, `count` sectors.
void WriteTable(std::vector<uint8_t>& data, uint32_t first, uint32_t count) {
  std::fill(data.begin(), data.begin() + 512, 0);
  uint8_t* entry = data.data() + 446;
  entry[4] = 0x0C;  // FAT32 (LBA)
  for (int i = 0; i < 4; ++i) {
    entry[8 + i] = static_cast<uint8_t>(first >> (8 * i));
    entry[12 + i] = static_cast<uint8_t>(count >> (8 * i));
  }
  data[510] = 0x55;
  data[511] = 0xAA;
}

// Windows, Explorer, the indexer and virus scanners hold a freshly plugged
// module's volume for seconds: the lock is tried again; a volume without a
// mounted file system does not block the writes; a file system that stays
// busy leaves the module readable.
TEST(PhysicalDriveWin32Test, ABusyVolumeIsWaitedForOrLeftReadable) {
  struct Case {
    const char* name;
    const wchar_t* file_system;
    bool lockable;
    int lock_failures;
    bool writable;      // opened for writing
    bool waits;         // on_wait called (once)
    uint64_t max_wait;  // at most this long asleep
  };
  const Case cases[] = {
      {"busy for a moment", L"FAT32", true, 3, true, true, 1000},
      {"busy file system", L"FAT32", false, 0, false, true, 15000},
      {"busy RAW volume", L"RAW", false, 0, true, false, 0},
      {"busy volume not mounted", L"", false, 0, true, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWin32Api api;
    api.disks[1] = Module(64 * 1024);
    size_t index = api.AddVolume({1}, L'F');
    api.volume(index).file_system = c.file_system;
    api.volume(index).lockable = c.lockable;
    api.volume(index).lock_failures_left = c.lock_failures;
    int told = 0;
    DriveWait wait;
    wait.on_wait = [&] { ++told; };
    OpenedMedium opened = OpenWithFallback(api, wait);
    ASSERT_TRUE(opened.device) << opened.error;
    EXPECT_EQ(opened.read_only, !c.writable);
    EXPECT_EQ(told, c.waits ? 1 : 0);
    EXPECT_LE(api.slept(), c.max_wait);
    if (!c.writable) {
      EXPECT_TRUE(opened.write_refused);
      EXPECT_EQ(opened.refusal, EBUSY);
      EXPECT_EQ(opened.refusal_native, DWORD{ERROR_ACCESS_DENIED});
      EXPECT_GE(api.slept(), 15000u);
      continue;
    }
    // Windows lets the writes through: locked, or no file system to guard.
    std::vector<uint8_t> sector = PatternBytes(512, 9);
    EXPECT_EQ(opened.device->Write(4096, sector.data(), 512).bytes, 512u);
    EXPECT_EQ(api.volume(index).locked, c.lockable);
  }
}

// Two writers on one module: the second is refused; readers still read.
TEST(PhysicalDriveWin32Test, OneWriterAtATimeReadersBeside) {
  FakeWin32Api api;
  api.disks[1] = Module(64 * 1024);
  auto writer = PhysicalDrive::Open(api, kDrive1, false);
  ASSERT_TRUE(writer.device);
  auto second = PhysicalDrive::Open(api, kDrive1, false);
  EXPECT_FALSE(second.device);
  EXPECT_EQ(second.error, EBUSY);
  EXPECT_EQ(second.native, DWORD{ERROR_SHARING_VIOLATION});
  EXPECT_FALSE(second.only_writing_refused);
  EXPECT_GE(api.slept(), 5000u);
  auto reader = PhysicalDrive::Open(api, kDrive1, true);
  ASSERT_TRUE(reader.device);
  std::vector<uint8_t> sector(512);
  EXPECT_EQ(reader.device->Read(0, sector.data(), 512).bytes, 512u);
  writer.device.reset();
  EXPECT_TRUE(PhysicalDrive::Open(api, kDrive1, false).device);

  // Another program that lets go after a second is waited for.
  FakeWin32Api other;
  other.disks[1] = Module(64 * 1024);
  HANDLE foreign = other.Open(L"\\\\.\\PhysicalDrive1", GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING, 0);
  other.on_sleep = [&](uint64_t now) {
    if (now >= 1000 && foreign != INVALID_HANDLE_VALUE) {
      other.Close(foreign);
      foreign = INVALID_HANDLE_VALUE;
    }
  };
  int told = 0;
  DriveWait wait;
  wait.on_wait = [&] { ++told; };
  auto patient = PhysicalDrive::Open(other, kDrive1, false, wait);
  EXPECT_TRUE(patient.device) << patient.error;
  EXPECT_EQ(told, 1);
  EXPECT_LT(other.slept(), 2000u);
}

// A write-protected module is found when it is opened, not at the first
// write: it opens for reading, nothing is locked or dismounted.
TEST(PhysicalDriveWin32Test, WriteProtectionIsFoundAtOpening) {
  for (bool attribute : {false, true}) {
    SCOPED_TRACE(attribute ? "read-only attribute" : "IOCTL_DISK_IS_WRITABLE");
    FakeWin32Api api;
    api.disks[1] = Module(64 * 1024);
    if (attribute) {
      api.disks[1].attributes = kDiskAttributeReadOnly;
    } else {
      api.disks[1].writable = false;
    }
    size_t volume = api.AddVolume({1}, L'F');
    OpenedMedium opened = OpenWithFallback(api);
    ASSERT_TRUE(opened.device);
    EXPECT_TRUE(opened.read_only);
    EXPECT_TRUE(opened.write_refused);
    EXPECT_EQ(opened.refusal, EROFS);
    EXPECT_FALSE(api.volume(volume).locked);
    EXPECT_FALSE(api.volume(volume).dismounted);
    EXPECT_EQ(api.volume(volume).lock_attempts, 0);
  }
}

// Errors a USB bridge gives for a moment are tried again with growing waits;
// medium errors, missing sectors and write protection are not.
TEST(PhysicalDriveWin32Test, TransientErrorsAreTriedAgainOthersNot) {
  struct Case {
    const char* name;
    std::vector<DWORD> errors;
    bool write;
    int error;          // 0: the transfer succeeds
    int transfers;      // calls that reached the drive
    uint64_t slept;     // ms
    bool gone = false;  // the drive no longer answers
  };
  const Case cases[] = {
      {"not ready twice", {ERROR_NOT_READY, ERROR_NOT_READY}, false, 0, 3, 750},
      {"timeouts",
       {ERROR_SEM_TIMEOUT, ERROR_SEM_TIMEOUT, ERROR_SEM_TIMEOUT},
       true,
       0,
       4,
       1750},
      {"lock violation", {ERROR_LOCK_VIOLATION}, true, 0, 2, 250},
      {"not ready for good", std::vector<DWORD>(5, ERROR_NOT_READY), false, ENXIO, 5,
       3750},
      {"gone", std::vector<DWORD>(5, ERROR_SEM_TIMEOUT), false, ENXIO, 5, 3750, true},
      {"still there", std::vector<DWORD>(5, ERROR_SEM_TIMEOUT), false, EIO, 5, 3750},
      {"busy for good", std::vector<DWORD>(5, ERROR_LOCK_VIOLATION), true, EBUSY, 5,
       3750},
      {"CRC", {ERROR_CRC}, false, EIO, 1, 0},
      {"sector not found", {ERROR_SECTOR_NOT_FOUND}, false, EIO, 1, 0},
      {"write protect", {ERROR_WRITE_PROTECT}, true, EROFS, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeWin32Api api;
    api.disks[1] = Module(64 * 1024);
    auto opened = PhysicalDrive::Open(api, kDrive1, !c.write);
    ASSERT_TRUE(opened.device);
    // Write access is fresh: one good write first, so that only the
    // queued errors count.
    std::vector<uint8_t> sector(4096);
    if (c.write) {
      ASSERT_EQ(opened.device->Write(8192, sector.data(), 4096).bytes, 4096u);
    }
    const int before = api.transfers();
    const uint64_t slept = api.slept();
    api.disks[1].transfer_errors.assign(c.errors.begin(), c.errors.end());
    api.disks[1].geometry_fails = c.gone;
    IoResult r = c.write ? opened.device->Write(0, sector.data(), 4096)
                         : opened.device->Read(0, sector.data(), 4096);
    EXPECT_EQ(r.error, c.error);
    EXPECT_EQ(r.bytes, c.error == 0 ? 4096u : 0u);
    if (c.error != 0) {
      EXPECT_EQ(r.native, c.errors.back());
    }
    EXPECT_EQ(api.transfers() - before, c.transfers);
    EXPECT_EQ(api.slept() - slept, c.slept);
  }

  // An access denied right after the volumes were locked is tried again
  // (Windows may not have let go of them yet); a later one is not.
  FakeWin32Api api;
  api.disks[1] = Module(64 * 1024);
  api.AddVolume({1}, L'F');
  auto opened = PhysicalDrive::Open(api, kDrive1, false);
  ASSERT_TRUE(opened.device);
  std::vector<uint8_t> sector(512);
  api.disks[1].transfer_errors = {ERROR_ACCESS_DENIED};
  EXPECT_EQ(opened.device->Write(0, sector.data(), 512).bytes, 512u);
  api.disks[1].transfer_errors = {ERROR_ACCESS_DENIED};
  IoResult later = opened.device->Write(0, sector.data(), 512);
  EXPECT_EQ(later.error, EPERM);  // elevated: security software or a policy
  EXPECT_EQ(later.native, DWORD{ERROR_ACCESS_DENIED});
}

// A partition table written to sector 0 is not mounted under the writer's
// feet (the drive is held exclusively), and Windows is told about the new
// layout once, before the volume locks end; writes elsewhere tell nothing.
TEST(PhysicalDriveWin32Test, APartitionTableIsWrittenWithoutWindowsMountingIt) {
  constexpr uint32_t kFirst = 64;
  FakeWin32Api api;
  api.disks[1] = Module(256 * 1024);
  size_t volume = api.AddVolume({1}, L'F');
  api.volume(volume).file_system = L"RAW";
  std::vector<uint8_t> image = PatternBytes(256 * 1024, 4);
  WriteTable(image, kFirst, 256);
  {
    auto opened = PhysicalDrive::Open(api, kDrive1, false);
    ASSERT_TRUE(opened.device);
    ASSERT_EQ(opened.device->Write(0, image.data(), 512).bytes, 512u);
    // Into the new partition: Windows would refuse it had it mounted it.
    IoResult inside =
        opened.device->Write(kFirst * 512, image.data() + kFirst * 512, 64 * 1024);
    EXPECT_EQ(inside.bytes, 64u * 1024) << inside.error;
    EXPECT_EQ(api.CallCount("mount:"), 0);
    EXPECT_EQ(api.CallCount("ioctl:IOCTL_DISK_UPDATE_PROPERTIES"), 0);
  }
  EXPECT_EQ(api.CallCount("ioctl:IOCTL_DISK_UPDATE_PROPERTIES"), 1);
  EXPECT_LT(api.CallIndex("ioctl:IOCTL_DISK_UPDATE_PROPERTIES"),
            api.CallIndex("unlock:\\\\?\\Volume{2}"));
  EXPECT_FALSE(api.disks[1].layout_stale);

  // Given back on its own: the release says whether the refresh failed; the
  // write stays done.
  struct Case {
    uint64_t offset;
    bool refreshed;
  };
  const uint64_t size = api.disks[1].data.size();
  for (const Case& c : {Case{63 * 512, true}, Case{64 * 512, false},
                        Case{size - 34 * 512, false}, Case{size - 33 * 512, true}}) {
    SCOPED_TRACE(c.offset);
    api.disks[1].update_properties_error = ERROR_NOT_READY;
    auto drive = PhysicalDrive::Open(api, kDrive1, false);
    ASSERT_TRUE(drive.device);
    ASSERT_EQ(drive.device->Write(c.offset, image.data(), 512).bytes, 512u);
    WriteRelease release = drive.device->DropWriteAccess();
    EXPECT_EQ(release.layout_refreshed, c.refreshed);
    EXPECT_EQ(release.refresh_error, c.refreshed ? DWORD{ERROR_NOT_READY} : 0u);
    EXPECT_EQ(drive.device->Write(c.offset, image.data(), 512).error, EBADF);
  }
}

// The window reads first and takes write access only for the time it
// writes: meanwhile another program may write, and nothing is locked.
TEST(PhysicalDriveWin32Test, WriteAccessIsTakenAndGivenBack) {
  FakeWin32Api api;
  api.disks[1] = Module(64 * 1024);
  size_t volume = api.AddVolume({1}, L'F');
  auto opened = PhysicalDrive::Open(api, kDrive1, MediumAccess::kOnDemand);
  ASSERT_TRUE(opened.device);
  PhysicalDrive& drive = *opened.device;
  EXPECT_FALSE(drive.ReadOnly());
  std::vector<uint8_t> sector = PatternBytes(512, 2);
  EXPECT_EQ(drive.Write(4096, sector.data(), 512).error, EBADF);
  EXPECT_FALSE(api.volume(volume).locked);
  {
    auto other = PhysicalDrive::Open(api, kDrive1, false);
    ASSERT_TRUE(other.device);  // nobody else writes: allowed
    // While the other writes, this one is refused, and reads on.
    DriveWait quick;
    quick.writers = std::chrono::milliseconds(500);
    WriteAccess refused = drive.TakeWriteAccess(quick);
    EXPECT_EQ(refused.error, EBUSY);
    EXPECT_EQ(drive.Write(4096, sector.data(), 512).error, EBADF);
    EXPECT_EQ(drive.Read(0, sector.data(), 512).bytes, 512u);
  }
  // Through the device's own interface, as the session takes it.
  LockWait wait;
  ASSERT_EQ(drive.AcquireWrite(wait), 0);
  EXPECT_TRUE(api.volume(volume).locked);
  EXPECT_EQ(drive.Write(4096, sector.data(), 512).bytes, 512u);
  EXPECT_EQ(drive.Flush(), 0);
  drive.ReleaseWrite();
  EXPECT_FALSE(api.volume(volume).locked);
  EXPECT_EQ(drive.Write(4096, sector.data(), 512).error, EBADF);
  EXPECT_TRUE(PhysicalDrive::Open(api, kDrive1, false).device);
  EXPECT_EQ(api.open_handles(), 1u);  // the reader's own
}

}  // namespace
}  // namespace sektorix
