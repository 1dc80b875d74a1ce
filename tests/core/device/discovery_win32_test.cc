// Discovery on Windows, driven by the fake of the Win32 calls only: no test
// may reach a real \\.\PhysicalDriveN (with write access that could be the
// host's disk, and CI runs as root).
#include "core/device/discovery_win32.h"

#include <gtest/gtest.h>

#include <chrono>
#include <iterator>
#include <string>
#include <vector>

#include "core/device/physical_drive_win32.h"
#include "tests/core/device/fake_win32_api.h"

namespace sektorix {
namespace {

std::vector<std::string> Paths(const std::vector<DiscoveredDisk>& disks) {
  std::vector<std::string> paths;
  for (const DiscoveredDisk& disk : disks) paths.push_back(disk.device_path);
  return paths;
}

TEST(DiscoveryWin32Test, OffersModulesAndRefusesSystemAndFixedDisks) {
  FakeWin32Api api;           // disk 0: the system disk (SATA, C: with Windows)
  api.disks[1] = FakeDisk{};  // a module in a USB adapter
  FakeDisk fixed;             // a fixed SATA disk of module size
  fixed.bus = BusTypeSata;
  api.disks[2] = fixed;
  FakeDisk card = fixed;  // removable media on another bus (a card reader)
  card.bus = BusTypeAtapi;
  card.removable_media = true;
  card.vendor = "Generic";
  card.product = "CF Reader";
  card.length = 256000000;
  api.disks[3] = card;
  FakeDisk to_go;  // a USB disk that holds the running Windows
  api.disks[4] = to_go;
  api.windows_directory = L"W:\\Windows";
  api.AddVolume({4}, L'W');
  FakeDisk paging;  // a USB disk that holds a page file
  api.disks[5] = paging;
  api.AddVolume({5}, L'P');
  api.page_files.push_back(L"p:\\pagefile.sys");
  api.disks[7] = FakeDisk{};  // a second module, after a gap in the numbers

  std::vector<DiscoveredDisk> disks = DiscoverPhysicalDrives(api);
  EXPECT_EQ(Paths(disks),
            (std::vector<std::string>{"\\\\.\\PhysicalDrive1", "\\\\.\\PhysicalDrive3",
                                      "\\\\.\\PhysicalDrive7"}));
  ASSERT_EQ(disks.size(), 3u);
  EXPECT_EQ(disks[0].friendly_name, "Acme DOM Reader");
  EXPECT_EQ(disks[0].size_bytes, 128000000u);
  EXPECT_EQ(disks[1].friendly_name, "Generic CF Reader");
  EXPECT_EQ(disks[1].size_bytes, 256000000u);

  // Only asked, never read or written: every drive opened without data
  // access, and each handle closed again.
  for (const FakeWin32Api::OpenCall& open : api.opens()) {
    EXPECT_EQ(open.access, 0u);
  }
  EXPECT_EQ(api.open_handles(), 0u);
}

TEST(DiscoveryWin32Test, SizeWindowIsMoreThan100AndLessThan600Mib) {
  struct Case {
    uint64_t bytes;
    bool offered;
  };
  const Case cases[] = {
      {128000000, true},    // 122 MiB
      {64000000, false},    // 61 MiB
      {1000000000, false},  // 953 MiB
      {105906176, true},    // 101 MiB
      {105906175, false},   // one byte less: 100 MiB
      {104857600, false},   // 100 MiB
      {629145088, true},    // 599 MiB
      {629145600, false},   // 600 MiB
      {(uint64_t{1} << 32) + 128000000, false},
      {uint64_t{9437184} * 512, false},  // 4.5 GiB: 512 MiB in the low 32 bits
  };
  FakeWin32Api api;
  std::vector<std::string> expected;
  uint32_t number = 1;
  for (const Case& c : cases) {
    FakeDisk disk;
    disk.length = c.bytes;
    api.disks[number] = disk;
    if (c.offered) expected.push_back(PhysicalDrivePath(number));
    ++number;
  }
  FakeDisk no_medium;  // a reader without a module
  no_medium.length = std::nullopt;
  api.disks[number] = no_medium;
  EXPECT_EQ(Paths(DiscoverPhysicalDrives(api)), expected);
}

TEST(DiscoveryWin32Test, SizeComesFromTheGeometryWhereTheLengthQueryIsRefused) {
  FakeWin32Api api;
  api.disks[1] = FakeDisk{};
  // The fake, like Windows, answers IOCTL_DISK_GET_LENGTH_INFO only on a
  // handle with read access, which discovery never asks for.
  std::vector<DiscoveredDisk> disks = DiscoverPhysicalDrives(api);
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].size_bytes, 128000000u);

  api.disks[1].geometry_fails = true;
  EXPECT_TRUE(DiscoverPhysicalDrives(api).empty());
}

TEST(DiscoveryWin32Test, NeedsANameAndAnAnswerToEveryQuery) {
  FakeWin32Api api;
  auto add = [&](uint32_t number, FakeDisk disk) { api.disks[number] = disk; };
  FakeDisk unnamed;
  unnamed.vendor = "";
  unnamed.product = "   ";
  add(1, unnamed);
  FakeDisk product_only;
  product_only.vendor = "";
  product_only.product = "Reader";
  add(2, product_only);
  FakeDisk vendor_only;
  vendor_only.vendor = "\tAc\x01me ";
  vendor_only.product = "";
  add(3, vendor_only);
  FakeDisk silent;
  silent.descriptor_fails = true;
  add(4, silent);
  // Texts beyond the answer's room: the vendor cut off without its NUL, the
  // product's offset outside the answer.
  FakeDisk long_names;
  long_names.vendor = std::string(2000, 'V');
  add(5, long_names);
  std::vector<DiscoveredDisk> disks = DiscoverPhysicalDrives(api);
  ASSERT_EQ(disks.size(), 3u);
  EXPECT_EQ(disks[0].friendly_name, "Reader");
  EXPECT_EQ(disks[1].friendly_name, "Ac me");
  EXPECT_EQ(disks[2].friendly_name,
            std::string(1024 - sizeof(STORAGE_DEVICE_DESCRIPTOR), 'V'));
}

TEST(DiscoveryWin32Test, OffersNothingWhileTheSystemDiskIsUnknown) {
  struct Case {
    const char* name;
    void (*spoil)(FakeWin32Api&);
  };
  const Case cases[] = {
      {"no Windows folder", [](FakeWin32Api& api) { api.windows_directory.clear(); }},
      {"Windows volume unknown", [](FakeWin32Api& api) { api.drive_letters.clear(); }},
      {"Windows volume without extents",
       [](FakeWin32Api& api) { api.volumes[0].extents_fail = true; }},
      {"page file on an unknown volume",
       [](FakeWin32Api& api) { api.page_files.push_back(L"Q:\\pagefile.sys"); }},
  };
  for (const Case& c : cases) {
    FakeWin32Api api;
    api.disks[1] = FakeDisk{};
    ASSERT_EQ(DiscoverPhysicalDrives(api).size(), 1u) << c.name;
    c.spoil(api);
    EXPECT_TRUE(DiscoverPhysicalDrives(api).empty()) << c.name;
  }
}

TEST(DiscoveryWin32Test, SystemDisksCoverEveryExtentOfTheirVolumes) {
  FakeWin32Api api;
  api.volumes[0].disks = {0, 3};  // C: spans two disks
  api.AddVolume({6}, L'D');
  api.page_files = {L"C:\\pagefile.sys", L"D:\\pagefile.sys"};
  // More extents than the first answer has room for.
  std::vector<uint32_t> many;
  for (uint32_t i = 10; i < 80; ++i) many.push_back(i);
  api.AddVolume(many, L'E');
  api.page_files.push_back(L"E:\\swap\\pagefile.sys");
  std::optional<std::set<uint32_t>> disks = SystemDisks(api);
  ASSERT_TRUE(disks);
  std::set<uint32_t> expected = {0, 3, 6};
  expected.insert(many.begin(), many.end());
  EXPECT_EQ(*disks, expected);
}

// Every drive that is there and not offered says why, for the log and the
// diagnosis; drive numbers beyond 63 count too.
TEST(DiscoveryWin32Test, EveryDriveLeftOutSaysWhy) {
  FakeWin32Api api;  // disk 0: the system disk
  FakeDisk fixed;
  fixed.bus = BusTypeSata;
  FakeDisk unnamed;
  unnamed.vendor = unnamed.product = "";
  FakeDisk silent;
  silent.descriptor_fails = true;
  FakeDisk empty_reader;
  empty_reader.length = std::nullopt;
  FakeDisk stick;
  stick.length = 1000000000;
  FakeDisk admin_only;  // data access needs rights that discovery never asks for
  admin_only.data_access_error = ERROR_ACCESS_DENIED;
  api.disks[1] = fixed;
  api.disks[2] = unnamed;
  api.disks[3] = silent;
  api.disks[4] = empty_reader;
  api.disks[5] = stick;
  api.disks[6] = admin_only;
  api.disks[100] = FakeDisk{};

  const DriveDiscovery found = ExamineDrives(api);
  struct Expected {
    uint32_t number;
    DiskVerdict verdict;
    uint32_t native;
  };
  const Expected expected[] = {
      {0, DiskVerdict::kSystemDisk, 0},
      {1, DiskVerdict::kNotRemovable, 0},
      {2, DiskVerdict::kNoName, 0},
      {3, DiskVerdict::kNoDescriptor, ERROR_INVALID_FUNCTION},
      {4, DiskVerdict::kNoSize, ERROR_NOT_READY},
      {5, DiskVerdict::kNotModuleSize, 0},
      {6, DiskVerdict::kOffered, 0},
      {100, DiskVerdict::kOffered, 0},
  };
  ASSERT_EQ(found.drives.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].number);
    EXPECT_EQ(found.drives[i].number, expected[i].number);
    EXPECT_EQ(found.drives[i].verdict, expected[i].verdict);
    EXPECT_EQ(found.drives[i].native, expected[i].native);
  }
  EXPECT_EQ(found.drives[5].size_bytes, 1000000000u);
  EXPECT_EQ(Paths(found.offered), (std::vector<std::string>{"\\\\.\\PhysicalDrive6",
                                                            "\\\\.\\PhysicalDrive100"}));

  // With the system's disks unknown, what would be offered says so.
  api.windows_directory.clear();
  const DriveDiscovery blind = ExamineDrives(api);
  EXPECT_TRUE(blind.offered.empty());
  EXPECT_EQ(blind.drives[6].verdict, DiskVerdict::kSystemUnknown);
  EXPECT_EQ(blind.drives[1].verdict, DiskVerdict::kNotRemovable);
}

// A drive that does not answer (a dying USB device) is left behind after
// the time limit; the drives after it are still asked.
TEST(DiscoveryWin32Test, ADriveThatDoesNotAnswerIsLeftBehind) {
  FakeWin32Api api;
  api.disks[1] = FakeDisk{};
  FakeDisk dying;
  dying.hangs = true;
  api.disks[2] = dying;
  api.disks[3] = FakeDisk{};
  const DriveDiscovery found = ExamineDrives(api, std::chrono::milliseconds(100));
  EXPECT_EQ(Paths(found.offered),
            (std::vector<std::string>{"\\\\.\\PhysicalDrive1", "\\\\.\\PhysicalDrive3"}));
  ASSERT_EQ(found.drives.size(), 4u);
  EXPECT_EQ(found.drives[2].number, 2u);
  EXPECT_EQ(found.drives[2].verdict, DiskVerdict::kTimedOut);
  api.ReleaseHangs();
  EXPECT_EQ(api.open_handles(), 0u);
}

}  // namespace
}  // namespace sektorix
