// The diagnosis of a Windows machine as the fake of the Win32 calls plays it:
// a module in a USB adapter with a RAW volume, a system disk, a USB stick.
// The JSON document is printed: it is what a user attaches to a report.
#include <gtest/gtest.h>

#include <iostream>
#include <nlohmann/json.hpp>

#include "app/ops/diagnose_ops.h"
#include "core/device/diagnosis_win32.h"
#include "core/device/physical_drive_win32.h"
#include "tests/core/device/fake_win32_api.h"
#include "tests/support/app/media.h"

namespace sektorix::testing {
namespace {

TEST(DiagnoseWin32Test, TheFakeMachineAsTheReportShowsIt) {
  FakeWin32Api api;
  MemoryDevice module(std::vector<uint8_t>(128000000, 0));
  const uint32_t disk_id = InitializeStandard(module, MachineType::kLlc2);
  FakeDisk adapter;
  adapter.data = module.data();
  adapter.length = adapter.data.size();
  api.disks[1] = adapter;
  size_t volume = api.AddVolume({1}, L'F');
  api.volume(volume).file_system = L"RAW";
  FakeDisk stick;
  stick.vendor = "Stick";
  stick.product = "16GB";
  stick.length = uint64_t{16} << 30;
  api.disks[2] = stick;
  api.elevation.elevated = true;

  const ops::DiagnoseOutcome d = ops::Diagnose(
      "\\\\.\\PhysicalDrive1", "1.0.0",
      [&](const std::string& medium) { return DiagnoseWin32(api, medium); },
      [&](const std::string& path) {
        auto drive = PhysicalDrive::Open(api, path, /*read_only=*/true);
        OpenedDevice opened;
        opened.error = drive.error;
        opened.native = drive.native;
        opened.read_only = true;
        opened.device = std::move(drive.device);
        return opened;
      });
  const std::string text = ops::DiagnosisJson(d);
  std::cout << text;
  const nlohmann::json json = nlohmann::json::parse(text);
  EXPECT_TRUE(json["openings"][0]["recognized"].get<bool>());
  EXPECT_EQ(json["openings"][0]["disk_id_sector"], disk_id);
  bool stick_seen = false;
  for (const nlohmann::json& group : json["groups"]) {
    if (group["name"] != "\\\\.\\PhysicalDrive2") continue;
    stick_seen = true;
    EXPECT_EQ(group["facts"]["verdict"], "not_module_size");
  }
  EXPECT_TRUE(stick_seen);
  EXPECT_EQ(api.CallCount("write:"), 0);
  EXPECT_EQ(api.CallCount("ioctl:FSCTL_LOCK_VOLUME"), 0);
}

}  // namespace
}  // namespace sektorix::testing
