/*
 * Checks DiscoverDisks against folders that imitate sysfs, so the results depend on written files
 * and not on the host's disks. Add turns a FakeDisk into attribute files under root_, a scan then
 * reads that tree, and the tests compare the reported paths, names and sizes. Entries have to be
 * in place before the scan, and a test may damage or remove a file in between. IsModuleSize is
 * also called directly, for byte counts that whole sectors cannot give.
 */
#include "core/device/discovery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

constexpr uint64_t k128Mb = 250000;  // 128,000,000 bytes in 512-byte units

// With a name set, the defaults describe an entry that is listed, so a test spells out only what
// it changes. Designated initializers must follow the field order here.
struct FakeDisk {
  std::string name;
  uint64_t sectors = k128Mb;
  std::string removable = "1";
  bool usb = false;  // reached through a USB bus path
  std::string vendor = "Acme    ";
  std::string model = "DOM Reader      ";
  bool has_device = true;
};

// A sysfs tree in a temp folder: block/<name> is a folder (or, for USB
// disks, a symlink into devices/.../usb1/...) with the attribute files.
class DiscoveryTest : public ::testing::Test {
 protected:
  // The block folder is left to the first Add; MissingSysfsGivesNothing relies on its absence.
  void SetUp() override { root_ = TempDir(); }

  void Add(const FakeDisk& disk) {
    fs::create_directories(fs::path(root_) / "block");
    fs::path dir;
    if (disk.usb) {
      dir = fs::path(root_) / "devices/pci0000:00/0000:00:14.0/usb1/1-2/host6/block" /
            disk.name;
      fs::create_directories(dir);
      // The usb1 part appears only in the link's target, so the bus can be seen only by resolving
      // the link.
      fs::create_directory_symlink(dir, fs::path(root_) / "block" / disk.name);
    } else {
      dir = fs::path(root_) / "block" / disk.name;
      fs::create_directories(dir);
    }
    // A failed ASSERT returns from Add alone; the calling test still runs on.
    ASSERT_TRUE(WriteFile((dir / "size").string(), std::to_string(disk.sectors) + "\n"));
    ASSERT_TRUE(WriteFile((dir / "removable").string(), disk.removable + "\n"));
    if (disk.has_device) {
      fs::create_directories(dir / "device");
      ASSERT_TRUE(WriteFile((dir / "device/vendor").string(), disk.vendor + "\n"));
      ASSERT_TRUE(WriteFile((dir / "device/model").string(), disk.model + "\n"));
    }
  }

  // Keeps the order of the scan, so comparisons with it check sorting too.
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const DiscoveredDisk& disk : DiscoverDisks(root_, "/dev")) {
      names.push_back(disk.device_path);
    }
    return names;
  }

  std::string root_;
};

TEST_F(DiscoveryTest, ListsAModuleWithNamePathAndSize) {
  Add({.name = "sdb"});
  std::vector<DiscoveredDisk> disks = DiscoverDisks(root_, "/dev");
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].friendly_name, "Acme DOM Reader");
  EXPECT_EQ(disks[0].device_path, "/dev/sdb");
  EXPECT_EQ(disks[0].size_bytes, 128000000u);
}

// The limits count in whole MiB: 206847 sectors are 105,905,664 bytes, which is above 100 MiB but
// rounds down to 100 and is refused. The names ascend, so expected is already in the order of the
// scan.
TEST_F(DiscoveryTest, SizeWindowIsMoreThan100AndLessThan600Mib) {
  struct Case {
    const char* name;
    uint64_t sectors;
    bool listed;
  };
  const Case cases[] = {
      {"sda", 250000, true},    // 128,000,000 bytes: 122 MiB
      {"sdb", 125000, false},   // 64,000,000 bytes: 61 MiB
      {"sdc", 1953125, false},  // 1,000,000,000 bytes: 953 MiB
      {"sdd", 206848, true},    // 105,906,176 bytes: 101 MiB
      {"sde", 206847, false},   // one sector less: 100 MiB
      {"sdf", 204800, false},   // 104,857,600 bytes: 100 MiB
      {"sdg", 1228799, true},   // 629,145,088 bytes: 599 MiB
      {"sdh", 1228800, false},  // 629,145,600 bytes: 600 MiB
      {"sdi", 0, false},        // no medium in the reader
      {"sdj", 8638608, false},  // 4 GiB + 128,000,000 bytes
      {"sdk", 9437184, false},  // 4.5 GiB: 512 MiB in the low 32 bits
  };
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    Add({.name = c.name, .sectors = c.sectors});
    if (c.listed) expected.push_back(std::string("/dev/") + c.name);
  }
  EXPECT_EQ(Names(), expected);
}

TEST_F(DiscoveryTest, IsModuleSizeBorders) {
  EXPECT_FALSE(IsModuleSize(105906175));
  EXPECT_TRUE(IsModuleSize(105906176));
  EXPECT_TRUE(IsModuleSize(629145599));
  EXPECT_FALSE(IsModuleSize(629145600));
  EXPECT_FALSE(IsModuleSize((uint64_t{1} << 32) + 128000000));
}

// Three entries remain, in the order sdb, sdd, sde. An unreadable removable value counts as not
// removable.
TEST_F(DiscoveryTest, NeedsRemovableOrUsbAndAName) {
  Add({.name = "sda", .removable = "0"});                 // fixed disk
  Add({.name = "sdb", .removable = "0", .usb = true});    // USB adapter, not removable
  Add({.name = "sdc", .vendor = "", .model = "  "});      // no friendly name
  Add({.name = "sdd", .vendor = "", .model = "Reader"});  // model alone
  Add({.name = "sde", .vendor = "Acme", .model = ""});    // vendor alone
  Add({.name = "sdf", .has_device = false});              // partition-like entry
  Add({.name = "sdg", .removable = "garbage"});
  std::vector<DiscoveredDisk> disks = DiscoverDisks(root_, "/dev");
  ASSERT_EQ(disks.size(), 3u);
  EXPECT_EQ(disks[0].device_path, "/dev/sdb");
  EXPECT_EQ(disks[0].friendly_name, "Acme DOM Reader");
  EXPECT_EQ(disks[1].friendly_name, "Reader");
  EXPECT_EQ(disks[2].friendly_name, "Acme");
}

// These entries have the same good size, removable flag and texts, so only their names can rule
// them out.
TEST_F(DiscoveryTest, SkipsVirtualDevicesAndSortsByName) {
  for (const char* name :
       {"sdz", "loop0", "ram0", "zram0", "dm-0", "md127", "sr0", "mmcblk0", "sdc"}) {
    Add({.name = name});
  }
  EXPECT_EQ(Names(), (std::vector<std::string>{"/dev/mmcblk0", "/dev/sdc", "/dev/sdz"}));
}

// A bad, absent or overflowing size drops the disk, while control characters in a text merely
// become spaces and the disk stays.
TEST_F(DiscoveryTest, DamagedAttributesAreLeftOut) {
  Add({.name = "sda"});
  ASSERT_TRUE(WriteFile(root_ + "/block/sda/size", std::string("12x\n")));
  Add({.name = "sdb"});
  fs::remove(root_ + "/block/sdb/size");
  Add({.name = "sdc"});
  ASSERT_TRUE(
      WriteFile(root_ + "/block/sdc/size", std::string("99999999999999999999999\n")));
  Add({.name = "sdd", .vendor = "\tAc\x01me\t", .model = "X"});
  std::vector<DiscoveredDisk> disks = DiscoverDisks(root_, "/dev");
  ASSERT_EQ(disks.size(), 1u);
  EXPECT_EQ(disks[0].friendly_name, "Ac me X");
}

TEST_F(DiscoveryTest, MissingSysfsGivesNothing) {
  EXPECT_TRUE(DiscoverDisks(root_ + "/nothing", "/dev").empty());
  EXPECT_TRUE(DiscoverDisks(root_, "/dev").empty());
}

}  // namespace
}  // namespace sektorix
