// The physical-drive backend on Windows, driven by the fake of the Win32
// calls only: no test may reach a real \\.\PhysicalDriveN.
#include "core/device/physical_drive_win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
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
  // Disk 1 comes second in this volume's list, so looking at the first extent alone would miss it.
  size_t spanning = api.AddVolume({2, 1});
  size_t other = api.AddVolume({2}, L'G');
  size_t cd = api.AddVolume({});
  // A volume that cannot say which disks it lies on must be passed over and must not make Open
  // fail.
  api.volume(cd).extents_fail = true;

  std::vector<uint8_t> sector = PatternBytes(512, 5);
  {
    auto opened = PhysicalDrive::Open(api, kDrive1, false);
    ASSERT_TRUE(opened.device) << opened.error;
    for (size_t index : {own, spanning}) {
      EXPECT_TRUE(api.volume(index).locked) << index;
      EXPECT_TRUE(api.volume(index).dismounted) << index;
    }
    // Index 0 is a volume this test did not add; it has to stay untouched like those of disk 2.
    for (size_t index : {size_t{0}, other, cd}) {
      EXPECT_FALSE(api.volume(index).locked) << index;
      EXPECT_FALSE(api.volume(index).dismounted) << index;
    }
    // The fake, like Windows, refuses writes while a volume is mounted.
    EXPECT_EQ(opened.device->Write(0, sector.data(), 512).bytes, 512u);
    EXPECT_EQ(opened.device->Flush(), 0);
    // The count is 1 after one Write and one Flush, so Write does not flush by itself.
    EXPECT_EQ(api.flush_count(), 1);
  }
  EXPECT_TRUE(std::equal(sector.begin(), sector.end(), api.disks[1].data.begin()));
  // The locks last as long as the device object: they are held through the writes and released
  // when the block above destroys it.
  EXPECT_FALSE(api.volume(own).locked);
  EXPECT_FALSE(api.volume(spanning).locked);
  EXPECT_EQ(api.open_handles(), 0u);
  // The drive itself goes unbuffered with read and write access.
  bool drive_opened = false;
  // The list of opens can hold other paths too, so only those of the drive are checked.
  // `drive_opened` keeps the test from passing when no open matches.
  for (const FakeWin32Api::OpenCall& open : api.opens()) {
    if (open.path != L"\\\\.\\PhysicalDrive1") continue;
    drive_opened = true;
    EXPECT_EQ(open.access, GENERIC_READ | GENERIC_WRITE);
    EXPECT_TRUE(open.flags & FILE_FLAG_NO_BUFFERING);
  }
  EXPECT_TRUE(drive_opened);
}

TEST(PhysicalDriveWin32Test, RefusalsAndTheirErrors) {
  struct Case {
    const char* name;
    // Lambdas without captures convert to this plain function pointer; each one changes the fake
    // before Open is called.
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
         // The first volume can be locked and the second cannot, so a lock taken before the
         // failure has to be given back.
         api.AddVolume({1}, L'F');
         api.volume(api.AddVolume({1}, L'H')).lockable = false;
       },
       EBUSY},
      {"not administrator",
       [](FakeWin32Api& api) { api.disks[1].data_access_error = ERROR_ACCESS_DENIED; },
       EACCES},
      {"no such drive", [](FakeWin32Api& api) { api.disks.erase(1); }, ENOENT},
  };
  for (const Case& c : cases) {
    FakeWin32Api api;
    // The working module comes first, because some setups alter or erase it.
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
  // A path that names no physical drive is an invalid argument, unlike a well-formed drive path
  // with no disk behind it, which gives ENOENT.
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

}  // namespace
}  // namespace sektorix
