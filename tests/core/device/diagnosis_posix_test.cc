// The diagnosis on Linux over a fake sysfs tree: discovery's verdict for
// every block device, and an image file as the medium, read only.
#include "core/device/diagnosis_posix.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

// Builds block device entries and a 4 MiB image under a temporary directory, then runs the
// diagnosis three times: with no medium named, with the image, and with a path that does not
// exist. Results are looked up by kind and name; the pointer found points into the Diagnosis,
// which must outlive it, and is null when no group matches.
const DiagnosisGroup* Group(const Diagnosis& d, const std::string& kind,
                            const std::string& name) {
  for (const DiagnosisGroup& group : d.groups) {
    if (group.kind == kind && group.name == name) return &group;
  }
  return nullptr;
}

// The size is a count of 512-byte sectors, as sysfs gives it. The function returns void because
// ASSERT_TRUE needs that.
void Disk(const std::string& root, const std::string& name, const std::string& sectors,
          const std::string& removable, bool whole = true) {
  const fs::path dir = fs::path(root) / "block" / name;
  fs::create_directories(dir);
  ASSERT_TRUE(WriteFile((dir / "size").string(), sectors + "\n"));
  ASSERT_TRUE(WriteFile((dir / "removable").string(), removable + "\n"));
  // A partition gets no device directory, so it has no vendor or model either.
  if (!whole) return;
  fs::create_directories(dir / "device");
  ASSERT_TRUE(WriteFile((dir / "device/vendor").string(), "Acme\n"));
  ASSERT_TRUE(WriteFile((dir / "device/model").string(), "DOM Reader\n"));
}

TEST(DiagnosisPosixTest, EveryBlockDeviceWithItsVerdictAndAnImageReadOnly) {
  const std::string root = TempDir();
  // 250000 sectors * 512 = 128000000 bytes, the size expected of sdb below.
  Disk(root, "sdb", "250000", "1");
  Disk(root, "sda", "500118192", "0");
  Disk(root, "sdc", "2000000", "1");
  Disk(root, "loop0", "250000", "0");
  Disk(root, "sdb1", "249000", "0", /*whole=*/false);
  std::vector<uint8_t> image(4 * 1024 * 1024, 0xE5);
  // These two bytes end the first sector and make boot_signature true below.
  image[510] = 0x55;
  image[511] = 0xAA;
  const std::string medium = root + "/module.img";
  ASSERT_TRUE(WriteFile(medium, image));

  const Diagnosis d = DiagnosePosix(root, "/dev", root + "/mounts", "");
  struct Expected {
    const char* path;
    const char* verdict;
  };
  // loop0 and sdb1 also have removable 0, yet expect their own verdicts, so those must win over
  // not_removable.
  for (const Expected& e :
       {Expected{"/dev/sda", "not_removable"}, Expected{"/dev/sdb", "offered"},
        Expected{"/dev/sdb1", "not_whole_disk"}, Expected{"/dev/sdc", "not_module_size"},
        Expected{"/dev/loop0", "virtual"}}) {
    const DiagnosisGroup* drive = Group(d, "drive", e.path);
    ASSERT_TRUE(drive) << e.path;
    EXPECT_EQ(drive->Find("verdict")->text, e.verdict) << e.path;
  }
  EXPECT_EQ(Group(d, "drive", "/dev/sdb")->Find("name")->text, "Acme DOM Reader");
  EXPECT_EQ(Group(d, "drive", "/dev/sdb")->Find("size")->number, 128000000u);

  const Diagnosis with_image = DiagnosePosix(root, "/dev", root + "/mounts", medium);
  EXPECT_FALSE(Group(with_image, "drive", "/dev/sdb"));  // an image is looked at alone
  const DiagnosisGroup* file = Group(with_image, "medium", medium);
  ASSERT_TRUE(file);
  EXPECT_EQ(file->Find("type")->text, "file");
  EXPECT_EQ(file->Find("size")->number, image.size());
  EXPECT_TRUE(file->Find("boot_signature")->flag);
  EXPECT_TRUE(file->Find("last_sectors")->flag);
  EXPECT_EQ(file->Find("sequential_bytes")->number, image.size());
  EXPECT_EQ(file->Find("short_reads")->number, 1u);
  // Byte for byte the same: the diagnosis left the image unchanged.
  EXPECT_EQ(ReadFile(medium), image);

  // A missing medium still gets its group; the failure is in its stat fact.
  const Diagnosis missing = DiagnosePosix(root, "/dev", root + "/mounts", root + "/none");
  EXPECT_EQ(Group(missing, "medium", root + "/none")->Find("stat")->error, ENOENT);
}

}  // namespace
}  // namespace sektorix
