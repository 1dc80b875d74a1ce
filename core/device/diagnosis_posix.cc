/*
 * Collects facts on a Linux system and an optional medium into a Diagnosis, group by group.
 * DiagnosePosix runs the steps in order: the process's rights, then the disks that discovery
 * examines, then the medium itself. A block device goes through BlockMedium, which asks sysfs, the
 * mount table and the ioctls; it and the image file branch both end in ReadProbe, which does the
 * reading. A failed query becomes a fact in its group, and the steps that do not depend on it
 * still run.
 */
#include "core/device/diagnosis_posix.h"

#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <linux/hdreg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/device/discovery.h"
#include "core/device/posix_io.h"

namespace sektorix {
namespace {

namespace fs = std::filesystem;

// The unit of the sequential read; 16 chunks of 1,048,576 bytes make 16 MiB. It is also the size
// of ReadProbe's buffer, so it must stay at least 4096 for the read of the last sectors.
constexpr size_t kProbeChunk = size_t{1} << 20;
constexpr int kProbeChunks = 16;

// Gives nullopt only when the file cannot be opened. An attribute that exists but is empty gives
// an empty string, which Attribute reports as a text and not as absent.
std::optional<std::string> FirstLine(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string line;
  std::getline(in, line);
  return line;
}

void Attribute(DiagnosisGroup& group, const std::string& key, const fs::path& path) {
  std::optional<std::string> value = FirstLine(path);
  if (value) {
    group.Text(key, CleanDeviceText(*value));
  } else {
    group.Absent(key);
  }
}

void System(Diagnosis& diagnosis) {
  DiagnosisGroup& group = diagnosis.Add("system");
  struct utsname names;
  if (uname(&names) == 0) {
    group.Text("kernel",
               std::string(names.sysname) + " " + names.release + " " + names.machine);
  }
  group.Number("euid", geteuid());
  group.Flag("root", geteuid() == 0);
  bool in_disk = false;
  if (const struct group* disk = getgrnam("disk")) {
    // The first getgroups call, with a size of 0, only returns the number of supplementary groups;
    // the second fills the vector.
    std::vector<gid_t> groups(static_cast<size_t>(std::max(getgroups(0, nullptr), 0)));
    int count = getgroups(static_cast<int>(groups.size()), groups.data());
    for (int i = 0; i < count; ++i) in_disk = in_disk || groups[i] == disk->gr_gid;
    // POSIX leaves open whether getgroups includes the effective group, so that one is compared
    // separately.
    in_disk = in_disk || getegid() == disk->gr_gid;
  }
  group.Flag("group_disk", in_disk);
}

void Disks(const std::string& sysfs_root, const std::string& dev_root,
           Diagnosis& diagnosis) {
  for (const DiskFacts& disk : ExamineBlockDisks(sysfs_root, dev_root)) {
    DiagnosisGroup& group = diagnosis.Add("drive", disk.device_path);
    group.Text("verdict", DiskVerdictName(disk.verdict));
    group.Number("verdict_code", static_cast<uint64_t>(disk.verdict));
    // A virtual device or one that is not a whole disk is listed with its verdict alone, which
    // tells why it was passed over without filling the report with its details.
    if (disk.verdict == DiskVerdict::kVirtual ||
        disk.verdict == DiskVerdict::kNotWholeDisk) {
      continue;
    }
    group.Flag("removable", disk.removable);
    group.Flag("usb", disk.usb);
    group.Text("name", disk.friendly_name);
    if (disk.size_bytes) {
      group.Number("size", *disk.size_bytes);
    } else {
      group.Absent("size");
    }
  }
}

// What reading gives: sector 0, the last sectors, 16 MiB read in a row.
void ReadProbe(int fd, std::optional<uint64_t> length, DiagnosisGroup& group) {
  // One buffer serves all the reads below, so the facts of a read must be taken before the next
  // one overwrites it.
  std::vector<uint8_t> buffer(kProbeChunk);
  IoResult first = PreadFull(fd, 0, buffer.data(), 512);
  if (first.ok() && first.bytes == 512) {
    group.Text("sector0_head", HexBytes(buffer.data(), 16));
    // The tail starts at byte 446 and has 66 bytes, which reaches exactly to the end of the
    // 512-byte sector and so includes the two signature bytes tested next.
    group.Text("sector0_tail", HexBytes(buffer.data() + 446, 66));
    group.Flag("boot_signature", buffer[510] == 0x55 && buffer[511] == 0xAA);
  } else {
    // A short read carries no error of its own, so it is reported as EIO; otherwise the fact would
    // be a failure with error 0.
    group.Failed("sector0", first.ok() ? EIO : first.error, 0);
  }
  // Skipped when the length is unknown or below 4096, where the subtraction would wrap around. For
  // a length of 1,048,576 the read starts at 1,044,480. This shows whether the medium really
  // answers up to the length it claims.
  if (length && *length >= 4096) {
    IoResult last = PreadFull(fd, *length - 4096, buffer.data(), 4096);
    if (last.ok() && last.bytes == 4096) {
      group.Flag("last_sectors", true);
    } else if (last.ok()) {
      group.Number("last_sectors_bytes", last.bytes);
    } else {
      group.Failed("last_sectors", last.error, 0);
    }
  }
  // A steady clock, because a change of the system time during the reads would distort the
  // duration.
  const auto start = std::chrono::steady_clock::now();
  uint64_t read = 0;
  int short_reads = 0;
  for (int i = 0; i < kProbeChunks; ++i) {
    // The index is widened to 64 bits before the multiplication; chunk 3 starts at 3,145,728.
    IoResult r = PreadFull(fd, uint64_t{static_cast<uint32_t>(i)} * kProbeChunk,
                           buffer.data(), kProbeChunk);
    if (!r.ok()) {
      group.Failed("sequential_read", r.error, 0);
      break;
    }
    read += r.bytes;
    // A chunk that comes back incomplete ends the run but is no failure. If the reads end after
    // 1.5 MiB, the second chunk brings 524,288 bytes, and the facts say 1,572,864 bytes and one
    // short read.
    if (r.bytes < kProbeChunk) {
      ++short_reads;
      break;
    }
  }
  const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  // These totals are given after a failed read too, and then count the chunks that were read
  // before it.
  group.Number("sequential_bytes", read);
  group.Number("sequential_ms", static_cast<uint64_t>(elapsed.count()));
  group.Number("short_reads", static_cast<uint64_t>(short_reads));
}

// The mounted file systems whose device lies on the disk at `disk_dir` (its
// sysfs folder): the disk itself or one of its partitions.
std::string MountsOn(const std::string& sysfs_root, const fs::path& disk_dir,
                     const std::string& mounts) {
  std::ifstream in(mounts);
  std::string line;
  std::string found;
  std::error_code ec;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string source;
    std::string target;
    // Only the first two fields of a mount table line are needed: the source and the mount point.
    fields >> source >> target;
    struct stat st;
    // Leaves out file systems without a device node, such as proc or tmpfs. stat follows symbolic
    // links, so a source that is a link to a block device is still matched by its device number.
    if (source.rfind("/dev/", 0) != 0 || stat(source.c_str(), &st) != 0 ||
        !S_ISBLK(st.st_mode)) {
      continue;
    }
    // The entry under dev/block is a link; resolving it gives the device's real folder, which for
    // a partition lies inside the folder of its disk. The test below relies on that.
    fs::path dir = fs::canonical(
        fs::path(sysfs_root) / "dev/block" /
            (std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev))),
        ec);
    if (ec) continue;
    const std::string text = dir.string();
    const std::string disk = disk_dir.string();
    // The added slash keeps names with a common beginning apart: a folder ending in
    // "block/sda/sda1" belongs to "block/sda", but one ending in "block/sdaa" does not.
    if (text == disk || text.rfind(disk + "/", 0) == 0) {
      if (!found.empty()) found += ", ";
      found += source + " " + target;
    }
  }
  return found;
}

void BlockMedium(const std::string& sysfs_root, const std::string& mounts,
                 const std::string& medium, const struct stat& st,
                 DiagnosisGroup& group) {
  group.Text("type", "block_device");
  group.Text("device_number",
             std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev)));
  std::error_code ec;
  fs::path dir = fs::canonical(
      fs::path(sysfs_root) / "dev/block" /
          (std::to_string(major(st.st_rdev)) + ":" + std::to_string(minor(st.st_rdev))),
      ec);
  // Without the sysfs folder only its facts are lost; the open, the ioctls and the reads below do
  // not need it.
  if (ec) {
    group.Failed("sysfs", ec.value(), 0);
  } else {
    group.Text("sysfs", dir.string());
    group.Flag("partition", fs::exists(dir / "partition", ec));
    for (const char* name : {"ro", "removable"}) Attribute(group, name, dir / name);
    Attribute(group, "sectors", dir / "size");  // sysfs counts 512-byte units
    Attribute(group, "logical_block_size", dir / "queue/logical_block_size");
    Attribute(group, "physical_block_size", dir / "queue/physical_block_size");
    for (const char* name : {"vendor", "model", "rev"}) {
      Attribute(group, name, dir / "device" / name);
    }
    std::string holders;
    // The error code overloads keep the iterator from throwing. A folder that is missing or cannot
    // be read ends the loop, and the text of holders then stays empty.
    for (fs::directory_iterator it(dir / "holders", ec), end; !ec && it != end;
         it.increment(ec)) {
      if (!holders.empty()) holders += ", ";
      holders += it->path().filename().string();
    }
    group.Text("holders", holders);
    group.Text("mounted", MountsOn(sysfs_root, dir, mounts));
  }
  // OpenNoBlock returns a negative errno on failure, hence the sign change for the report.
  int fd = OpenNoBlock(medium, O_RDONLY);
  if (fd < 0) {
    group.Failed("open_read", -fd, 0);
    return;
  }
  group.Flag("open_read", true);
  // Stays empty when BLKGETSIZE64 fails, and ReadProbe then leaves out the last sectors.
  std::optional<uint64_t> length;
  uint64_t size = 0;
  if (ioctl(fd, BLKGETSIZE64, &size) == 0) {
    length = size;
    group.Number("BLKGETSIZE64", size);
  } else {
    group.Failed("BLKGETSIZE64", errno, 0);
  }
  int logical = 0;
  if (ioctl(fd, BLKSSZGET, &logical) == 0) {
    group.Number("BLKSSZGET", static_cast<uint64_t>(logical));
  } else {
    group.Failed("BLKSSZGET", errno, 0);
  }
  unsigned int physical = 0;
  if (ioctl(fd, BLKPBSZGET, &physical) == 0) {
    group.Number("BLKPBSZGET", physical);
  } else {
    group.Failed("BLKPBSZGET", errno, 0);
  }
  int read_only = 0;
  if (ioctl(fd, BLKROGET, &read_only) == 0) {
    group.Flag("BLKROGET", read_only != 0);
  } else {
    group.Failed("BLKROGET", errno, 0);
  }
  struct hd_geometry geometry {};
  if (ioctl(fd, HDIO_GETGEO, &geometry) == 0) {
    // Written as cylinders/heads/sectors, for example "1024/255/63".
    group.Text("HDIO_GETGEO", std::to_string(geometry.cylinders) + "/" +
                                  std::to_string(geometry.heads) + "/" +
                                  std::to_string(geometry.sectors));
  } else {
    group.Failed("HDIO_GETGEO", errno, 0);
  }
  ReadProbe(fd, length, group);
  close(fd);
}

}  // namespace

Diagnosis DiagnosePosix(const std::string& sysfs_root, const std::string& dev_root,
                        const std::string& mounts, const std::string& medium) {
  Diagnosis diagnosis;
  System(diagnosis);
  struct stat st;
  // An empty medium is never passed to stat, and `st` is read below only when `found` is true.
  const bool found = !medium.empty() && stat(medium.c_str(), &st) == 0;
  // Saved at once, because the system calls made while listing the disks can overwrite errno
  // before the failure is reported.
  const int error = errno;
  // An image file is looked at alone.
  if (!found || !S_ISREG(st.st_mode)) Disks(sysfs_root, dev_root, diagnosis);
  if (medium.empty()) return diagnosis;
  // The last Add of this function, so the reference stays valid while BlockMedium and ReadProbe
  // fill the group.
  DiagnosisGroup& group = diagnosis.Add("medium", medium);
  if (!found) {
    group.Failed("stat", error, 0);
    return diagnosis;
  }
  if (S_ISBLK(st.st_mode)) {
    BlockMedium(sysfs_root, mounts, medium, st, group);
    return diagnosis;
  }
  // Directories and other special files are named but never opened.
  if (!S_ISREG(st.st_mode)) {
    group.Text("type", S_ISDIR(st.st_mode) ? "directory" : "other");
    return diagnosis;
  }
  group.Text("type", "file");
  group.Number("size", static_cast<uint64_t>(st.st_size));
  char mode[8];
  // Keeps the permission bits with setuid, setgid and sticky: a mode of 0100644 gives "0644". Four
  // digits and the terminator fit the buffer.
  std::snprintf(mode, sizeof(mode), "%04o", static_cast<unsigned>(st.st_mode & 07777));
  group.Text("mode", mode);
  int fd = OpenNoBlock(medium, O_RDONLY);
  if (fd < 0) {
    group.Failed("open_read", -fd, 0);
    return diagnosis;
  }
  group.Flag("open_read", true);
  ReadProbe(fd, static_cast<uint64_t>(st.st_size), group);
  close(fd);
  return diagnosis;
}

Diagnosis DiagnoseSystem(const std::string& medium) {
  return DiagnosePosix("/sys", "/dev", "/proc/self/mounts", medium);
}

}  // namespace sektorix
