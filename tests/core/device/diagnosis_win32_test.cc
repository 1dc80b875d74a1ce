// The diagnosis on Windows over the fake of the Win32 calls: what it reports
// of the system, the drives and their volumes, and that it writes, locks and
// dismounts nothing.
#include "core/device/diagnosis_win32.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "tests/core/device/fake_win32_api.h"

namespace sektorix {
namespace {

const DiagnosisGroup* Group(const Diagnosis& d, const std::string& kind,
                            const std::string& name = {}) {
  for (const DiagnosisGroup& group : d.groups) {
    if (group.kind == kind && (name.empty() || group.name == name)) return &group;
  }
  return nullptr;
}

// A module as drive 1 with a RAW volume F: on it, a fixed disk 2.
void Furnish(FakeWin32Api& api) {
  FakeDisk module;
  module.data.assign(128000000, 0xE5);
  module.data[510] = 0x55;
  module.data[511] = 0xAA;
  api.disks[1] = module;
  size_t f = api.AddVolume({1}, L'F');
  api.volume(f).file_system = L"RAW";
  FakeDisk fixed;
  fixed.bus = BusTypeSata;
  api.disks[2] = fixed;
  api.policies
      [L"SOFTWARE\\Microsoft\\Windows Defender\\Windows Defender Exploit "
       L"Guard\\Controlled Folder Access\\EnableControlledFolderAccess"] = 1;
}

TEST(DiagnosisWin32Test, ReportsTheSystemTheDrivesAndTheirVolumes) {
  FakeWin32Api api;
  Furnish(api);
  const Diagnosis d = DiagnoseWin32(api, "");
  const DiagnosisGroup* system = Group(d, "system");
  ASSERT_TRUE(system);
  EXPECT_EQ(system->Find("windows_version")->text, "10.0.22631");
  EXPECT_TRUE(system->Find("elevated")->flag);
  const DiagnosisGroup* policies = Group(d, "policies");
  ASSERT_TRUE(policies);
  EXPECT_EQ(policies->Find("controlled_folder_access")->number, 1u);
  EXPECT_EQ(policies->Find("storage_write_protect")->kind, DiagnosisFact::Kind::kAbsent);
  // The fake has no mount manager: the call's failure is reported.
  EXPECT_EQ(policies->Find("automount")->native, DWORD{ERROR_FILE_NOT_FOUND});
  EXPECT_EQ(Group(d, "system_disks")->Find("windows_disks")->text, "0");

  const DiagnosisGroup* module = Group(d, "drive", "\\\\.\\PhysicalDrive1");
  ASSERT_TRUE(module);
  EXPECT_EQ(module->Find("verdict")->text, "offered");
  EXPECT_EQ(module->Find("bus_type")->number, uint64_t{BusTypeUsb});
  EXPECT_EQ(module->Find("vendor")->text, "Acme");
  EXPECT_TRUE(module->Find("IOCTL_DISK_IS_WRITABLE")->flag);
  EXPECT_EQ(module->Find("device_number")->number, 1u);
  EXPECT_EQ(module->Find("partition_style")->number, uint64_t{PARTITION_STYLE_MBR});
  EXPECT_EQ(Group(d, "drive", "\\\\.\\PhysicalDrive0")->Find("verdict")->text,
            "system_disk");
  EXPECT_EQ(Group(d, "drive", "\\\\.\\PhysicalDrive2")->Find("verdict")->text,
            "not_removable");

  // The offered drive's volume and a read of it.
  const DiagnosisGroup* volume = Group(d, "volume", "\\\\?\\Volume{2}\\");
  ASSERT_TRUE(volume);
  EXPECT_EQ(volume->Find("mount_points")->text, "F:\\");
  EXPECT_EQ(volume->Find("file_system")->native, DWORD{ERROR_UNRECOGNIZED_VOLUME});
  EXPECT_TRUE(volume->Find("mounted")->flag);
  const DiagnosisGroup* read = Group(d, "read", "\\\\.\\PhysicalDrive1");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->Find("boot_signature")->flag);
  EXPECT_EQ(read->Find("IOCTL_DISK_GET_LENGTH_INFO")->number, 128000000u);
  EXPECT_TRUE(read->Find("last_sectors")->flag);
  EXPECT_EQ(read->Find("sequential_bytes")->number, 16u * 1024 * 1024);

  // Asked only: no write, no lock, no dismount, no handle with write access.
  EXPECT_EQ(api.CallCount("write:"), 0);
  EXPECT_EQ(api.CallCount("ioctl:FSCTL_LOCK_VOLUME"), 0);
  EXPECT_EQ(api.CallCount("ioctl:FSCTL_DISMOUNT_VOLUME"), 0);
  for (const FakeWin32Api::OpenCall& open : api.opens()) {
    EXPECT_EQ(open.access & GENERIC_WRITE, 0u);
  }
  EXPECT_EQ(api.open_handles(), 0u);
}

TEST(DiagnosisWin32Test, UnelevatedItAsksWhatItCanAndSaysWhatNot) {
  FakeWin32Api api;
  Furnish(api);
  api.elevation.elevated = false;
  api.disks[1].data_access_error = ERROR_ACCESS_DENIED;
  api.disks[1].writable = false;
  const Diagnosis d = DiagnoseWin32(api, "\\\\.\\PhysicalDrive1");
  const DiagnosisGroup* module = Group(d, "drive", "\\\\.\\PhysicalDrive1");
  ASSERT_TRUE(module);
  EXPECT_EQ(module->Find("verdict")->text, "offered");
  const DiagnosisFact* writable = module->Find("IOCTL_DISK_IS_WRITABLE");
  EXPECT_EQ(writable->kind, DiagnosisFact::Kind::kFailed);
  EXPECT_EQ(writable->native, DWORD{ERROR_WRITE_PROTECT});
  EXPECT_EQ(writable->error, EROFS);
  EXPECT_EQ(writable->message, "Meldung 19");
  const DiagnosisGroup* read = Group(d, "read", "\\\\.\\PhysicalDrive1");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->Find("open_read")->kind, DiagnosisFact::Kind::kNeedsAdministrator);
  // A drive named but not there is reported so.
  const Diagnosis missing = DiagnoseWin32(api, "\\\\.\\PhysicalDrive9");
  const DiagnosisGroup* nine = Group(missing, "drive", "\\\\.\\PhysicalDrive9");
  ASSERT_TRUE(nine);
  EXPECT_EQ(nine->Find("open_query")->native, DWORD{ERROR_FILE_NOT_FOUND});
}

}  // namespace
}  // namespace sektorix
