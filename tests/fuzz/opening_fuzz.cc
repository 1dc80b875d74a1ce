// The opening sequence on arbitrary data in the first sectors of a medium:
// recognition, DVHD listing, CP/M detection and the listing of every drive,
// then every listed line double-clicked and its dump shown, the check run and
// the area map's findings and write guard compared. The view answers
// No (or Cancel) to every question, so the medium must never be written.
//
// Input: byte 0 chooses the machine type (bit 0), the medium size (bits 1-2),
// raw or patch mode (bit 3), a DiskID sector in the search area instead of
// the candidate sector (bit 4) and a first CP/M entry on every drive (bit 5).
//   raw mode:   the rest of the input lies from the first DVHD directory
//               sector on (directory, DiskID sector and what follows).
//   patch mode: a blank medium with a valid DiskID sector; the rest of the
//               input is a row of patches: region/index word, offset / 2,
//               length - 1, the bytes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "app/window/app.h"
#include "app/window/check_dialog.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "core/cpm/cpm_drive.h"
#include "core/medium/area_map.h"
#include "core/medium/disk_id.h"
#include "tests/fuzz/fuzz_support.h"

namespace sektorix::fuzz {
namespace {

// Answers No or Cancel to every question, cancels every input and chooser; in
// an action dialog it shows the dump (a reading action), any other dialog it
// closes.
class NoView : public View {
 public:
  Answer Show(const MessageBox& box) override {
    switch (box.buttons) {
      case Buttons::kYesNo:
        return Answer::kNo;
      case Buttons::kYesNoCancel:
        return Answer::kCancel;
      case Buttons::kOk:
        break;
    }
    return Answer::kOk;
  }
  std::string InputBox(const std::string&, const std::string&) override { return ""; }
  std::optional<std::string> ChooseOpenFile(const std::string&,
                                            const std::vector<FileFilter>&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseSaveFile(const std::string&,
                                            const std::vector<FileFilter>&,
                                            const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> ChooseFolder(const std::string&,
                                          const std::string&) override {
    return std::nullopt;
  }
  // The action dialogs show their dump; every other dialog is closed.
  void Run(DvhdActionDialog& dialog) override {
    dialog.ShowDump();
    Done(dialog);
  }
  void Run(CpmActionDialog& dialog) override {
    dialog.ShowDump();
    Done(dialog);
  }
  void Run(DvhdRenameDialog& dialog) override { Done(dialog); }
  void Run(ImportDialog& dialog) override { Done(dialog); }
  void Run(ExportDialog& dialog) override { Done(dialog); }
  void Run(ViewerDialog& dialog) override { Done(dialog); }
  void Run(CpmNameDialog& dialog) override { Done(dialog); }
  void Run(CheckDialog& dialog) override { Done(dialog); }
  static void Done(DialogModel& model) {
    if (!model.closed()) model.Close();
  }
};

constexpr uint64_t kSizes[] = {128000000, 268435456, 512483328, 6291456};
constexpr size_t kMaxClickedLines = 48;

void ClickLines(App& app, Page page) {
  const size_t count = std::min(app.ui().page(page).lines.size(), kMaxClickedLines);
  for (size_t i = 0; i < count; ++i) app.DoubleClickLine(page, static_cast<int>(i));
}

}  // namespace
}  // namespace sektorix::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sektorix;
  using namespace sektorix::fuzz;
  InputReader in(data, size);
  const uint8_t flags = in.Byte();
  const MachineType type = (flags & 1) ? MachineType::kAc1 : MachineType::kLlc2;
  auto medium = std::make_shared<SparseMedium>();
  medium->length = kSizes[(flags >> 1) & 3];
  const InitLayout layout = InitLayoutFor(CapacityMbOf(medium->length));
  const uint32_t first_dir = CandidateDiskIdSector(CapacityMbOf(medium->length)) - 7;

  if (flags & 8) {
    medium->Patch(uint64_t{first_dir} * kSectorSize, in.Rest());
  } else {
    uint32_t disk_id_sector = layout.disk_id_sector;
    if (flags & 16) disk_id_sector = 1000 + in.Word() % 4601;
    const SectorBytes id =
        ComposeDiskId(type, {layout.geometry, disk_id_sector, layout.free_kb});
    medium->Patch(uint64_t{disk_id_sector} * kSectorSize, id.data(), id.size());
    CpmDriveLayout drives[kCpmDriveCount];
    for (int d = 0; d < kCpmDriveCount; ++d) {
      drives[d] = CpmLayoutFor(layout.geometry, d);
      if (flags & 32) {
        static const uint8_t kEntry[32] = {0,   'T', 'E', 'S', 'T', ' ', ' ', ' ', ' ',
                                           'C', 'O', 'M', 0,   0,   0,   8,   16,  0};
        medium->Patch(uint64_t{drives[d].first_sector} * kSectorSize, kEntry,
                      sizeof kEntry);
      }
    }
    while (in.remaining() >= 4) {
      const uint16_t where = in.Word();
      const uint32_t region = where >> 13;
      const uint32_t index = where & 0x1FFFu;
      const uint32_t offset = in.Byte() * 2u;
      const size_t length = size_t{in.Byte()} + 1;
      uint64_t sector = 0;
      if (region == 0) {
        sector = layout.disk_id_sector - 7 + index % 9;
      } else if (region == 1) {
        sector = 1000 + index % 4601;
      } else if (region <= 4) {
        const CpmDriveLayout& d = drives[region - 2];
        sector = d.first_sector + index % (d.DirectoryBytes() / kSectorSize);
      } else {
        const CpmDriveLayout& d = drives[region - 5];
        sector = d.first_sector + d.data_offset + index;
      }
      medium->Patch(sector * kSectorSize + offset, in.Bytes(length));
    }
  }

  NoView view;
  {
    App app(
        view,
        [medium](const std::string&) {
          OpenedDevice opened;
          opened.device = std::make_unique<SparseDevice>(medium);
          return opened;
        },
        [] { return std::vector<DriveEntry>{}; });
    app.SetCommandLineMedia({"/fuzz/medium.img"});
    app.SetMachineType(type);
    app.Start();
    ClickLines(app, Page::kDvhd);
    app.PressButton(Page::kDvhd, button::kShowFiles);
    app.PressButton(Page::kDvhd, button::kSectorInfo);
    app.PressButton(Page::kDvhd, button::kNextSector);
    app.SwitchTab(Page::kCpm);
    for (int drive = 0; drive < kCpmDriveCount; ++drive) {
      app.PressButton(Page::kCpm, CpmDriveButton(drive));
      ClickLines(app, Page::kCpm);
      app.PressButton(Page::kCpm, button::kSectorInfo);
      app.PressButton(Page::kCpm, button::kPrevSector);
    }
    // The check (it reads only) and the area map of whatever DiskID sector
    // was found: every overlap lies in both areas, and the write guard
    // refuses a write into an area exactly when the map has an overlap of it.
    app.Command(menu::kCheck);
    if (app.recognized()) {
      const AreaMap map = app.area_map();
      for (const AreaFinding& f : CheckAreaMap(map)) {
        if (f.kind != AreaFinding::Kind::kOverlap) continue;
        FUZZ_CHECK(f.area_range.Contains(f.shared) && f.other_range.Contains(f.shared));
      }
      for (Area area : kAllAreas) {
        const SectorRange& r = map.range(area);
        const WriteCheck w = CheckAreaWrite(map, area, {r.first, r.empty() ? 0u : 1u});
        FUZZ_CHECK((w.verdict == WriteVerdict::kAreaOverlaps) ==
                   AreaOverlapOf(map, area).has_value());
      }
    }
    if (std::getenv("SEKTORIX_FUZZ_DEBUG")) {
      for (const std::string& line : app.ui().log)
        std::fprintf(stderr, "log: %s\n", line.c_str());
      std::fprintf(stderr, "DVHD lines %zu, CP/M lines %zu, reads %d\n",
                   app.ui().page(Page::kDvhd).lines.size(),
                   app.ui().page(Page::kCpm).lines.size(), medium->reads);
    }
    app.Close();
  }
  FUZZ_CHECK(medium->writes == 0);
  return 0;
}
