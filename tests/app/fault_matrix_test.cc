// Every writing flow run once per device transfer with that transfer failing:
// the failure is reported, no sector is written after its read failed, and no
// directory entry ends up pointing at data that were not written.
#include "tests/support/app/fault_matrix.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>

#include "app/window/app.h"
#include "app/window/cpm_area.h"
#include "app/window/cpm_dialogs.h"
#include "app/window/dvhd_dialogs.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

std::array<uint8_t, 32> Entry(const char* name, uint8_t status, uint8_t blocks,
                              uint8_t sector) {
  std::array<uint8_t, 32> e{};
  std::memset(e.data(), ' ', 16);
  std::memcpy(e.data(), name, std::strlen(name));
  e[16] = status;
  e[19] = 0xFF;  // end 01FF: one block of data
  e[20] = 0x01;
  e[25] = 'P';
  e[26] = blocks;
  e[27] = 2;
  e[28] = sector;
  return e;
}

// An 8 MiB LLC2 medium (16 heads, 63 sectors) with two files.
void Prepare(MemoryDevice& m) {
  WriteDiskId(m, MachineType::kLlc2, 2023, {1015, 16, 63});
  const auto one = Entry("ONE", 0xFF, 1, 9);
  const auto two = Entry("TWO", 0x00, 1, 10);
  std::memcpy(m.data().data() + 2016 * 512, one.data(), 32);
  std::memcpy(m.data().data() + 2016 * 512 + 32, two.data(), 32);
}

// Every live DVHD entry must point at data the flow meant to be there: an
// entry at a location the medium had before keeps that location's data, a new
// one points at the bytes of the file added (0x5A). (A marked entry's data may
// be taken by an add; that is what the mark allows.)
void ExpectEntriesPointAtWrittenData(const MemoryDevice& m,
                                     const std::vector<uint8_t>& before) {
  auto entry_at = [](const std::vector<uint8_t>& d, int slot) {
    return d.data() + 2016 * 512 + slot * 32;
  };
  for (int slot = 0; slot < 112; ++slot) {
    const uint8_t* e = entry_at(m.data(), slot);
    if (e[0] == 0 || e[16] != 0xFF) continue;
    bool known = false;
    for (int old = 0; old < 112; ++old) {
      const uint8_t* o = entry_at(before, old);
      const bool shown = o[0] != 0 && (o[16] == 0xFF || o[16] == 0x00);
      if (shown && std::memcmp(o + 26, e + 26, 5) == 0) known = true;
    }
    const uint32_t first = (e[27] * 16u + e[30]) * 63u + e[28] - 1u;
    for (uint32_t b = 0; b < e[26]; ++b) {
      const uint8_t* data = m.data().data() + (first + b) * 512;
      if (known) {
        EXPECT_EQ(std::memcmp(data, before.data() + (first + b) * 512, 512), 0) << slot;
      } else {
        EXPECT_EQ(data[0], 0x5A) << "entry " << slot << " points at unwritten data";
      }
    }
  }
}

TEST(FaultMatrixTest, WritingFlowsReportFaultsAndNeverLeaveDanglingEntries) {
  const std::string dir = TempDir();
  WriteFile(dir + "/ADD_1000_11FF_1000.BIN", std::vector<uint8_t>(1024, 0x5A));
  // A complete image of the prepared medium, for the restore.
  {
    MemoryDevice m(8 * kMiB);
    Prepare(m);
    std::vector<uint8_t> lci(256, 0);
    lci.insert(lci.end(), m.data().begin(), m.data().end());
    std::memcpy(lci.data() + lci.size() - 5, "RWT K", 5);
    WriteFile(dir + "/FULL.LCI", lci);
    // The same image with a byte changed in each MB from the second on: the
    // comparing restore writes those seven.
    for (uint64_t mb = 1; mb < 8; ++mb) lci[256 + mb * kMiB + 1000] ^= 0xFF;
    WriteFile(dir + "/CHANGED.LCI", lci);
  }
  auto backups = std::make_shared<int>(0);

  const std::vector<FaultFlow> flows = {
      {"InitializeMedium",
       [](App& app, RecordingView& view) {
         view.answers = {Answer::kYes, Answer::kYes};
         app.Command(menu::kEraseDvhd);
       }},
      {"RenameDisk",
       [](App& app, RecordingView& view) {
         view.inputs = {"NEU"};
         app.Command(menu::kRenameDisk);
       }},
      {"DVHD add",
       [dir](App& app, RecordingView& view) {
         view.OnDialog<ImportDialog>([dir](ImportDialog& d) {
           d.SetPath(dir + "/ADD_1000_11FF_1000.BIN");
           d.Add();
         });
         app.PressButton(Page::kDvhd, button::kAddFile);
       }},
      {"DVHD set mark",
       [](App& app, RecordingView& view) {
         view.answers = {Answer::kYes};
         view.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.SetMark(); });
         app.DoubleClickLine(Page::kDvhd, 0);
       }},
      {"DVHD remove mark",
       [](App& app, RecordingView& view) {
         view.OnDialog<DvhdActionDialog>([](DvhdActionDialog& d) { d.RemoveMark(); });
         app.DoubleClickLine(Page::kDvhd, 1);
       }},
      {"DVHD rename",
       [](App& app, RecordingView& view) {
         view.on_dialog = [](DialogModel& m) {
           if (auto* d = dynamic_cast<DvhdActionDialog*>(&m)) d->Rename();
           if (auto* r = dynamic_cast<DvhdRenameDialog*>(&m)) {
             r->SetName("ANDERS");
             r->Apply();
           }
         };
         app.DoubleClickLine(Page::kDvhd, 0);
       }},
      {"Backup (complete)",
       [dir, backups](App& app, RecordingView& view) {
         const std::string path = dir + "/b" + std::to_string(++*backups) + ".LCI";
         view.chosen_files = {path};
         view.answers = {Answer::kYes};
         app.Command(menu::kBackupFull);
         // A backup file that is left must be whole: a partial one is removed.
         const std::vector<uint8_t> file = ReadFile(path);
         EXPECT_TRUE(file.empty() || file.size() == 8 * kMiB + 256) << path;
       }},
      {"Restore (complete)",
       [dir](App& app, RecordingView& view) {
         view.chosen_files = {dir + "/FULL.LCI"};
         view.answers = {Answer::kYes};
         app.Command(menu::kRestoreFull);
       }},
      {"Restore (complete, changed)",
       [dir](App& app, RecordingView& view) {
         view.chosen_files = {dir + "/CHANGED.LCI"};
         view.answers = {Answer::kYes};
         app.Command(menu::kRestoreFull);
       }},
      {"EraseCpmArea",
       [](App& app, RecordingView& view) {
         view.answers = {Answer::kYes, Answer::kYes};
         app.Command(menu::kEraseCpm);
       }},
      {"EraseWholeMedium",
       [](App& app, RecordingView& view) {
         view.answers = {Answer::kYes, Answer::kYes, Answer::kNo};
         app.Command(menu::kEraseAll);
       }},
  };

  for (bool short_transfers : {false, true}) {
    FaultMatrixReport report = RunFaultMatrix(
        flows, 8 * kMiB, Prepare, ExpectEntriesPointAtWrittenData, short_transfers);
    // What the image flows move on the 8 MB medium in a clean run: the
    // backup reads each MB once (and one sector for the view), its check
    // reads the file, not the medium; a restore compares each MB (two reads:
    // its first 4 KB, and the rest only where those agree), writes only those
    // that differ and reads back only those. The changed image differs in
    // the first 4 KB of MBs 1 to 7: 7 reads fewer to compare, 7 more to read
    // back.
    std::map<std::string, const FaultMatrixRow*> by_flow;
    for (const FaultMatrixRow& row : report.rows) by_flow[row.flow] = &row;
    const FaultMatrixRow& backup = *by_flow.at("Backup (complete)");
    const FaultMatrixRow& same = *by_flow.at("Restore (complete)");
    const FaultMatrixRow& changed = *by_flow.at("Restore (complete, changed)");
    EXPECT_EQ(backup.reads, 8 + 1);
    EXPECT_EQ(backup.writes, 0);
    EXPECT_EQ(same.writes, 0);
    EXPECT_EQ(changed.writes, 7);
    EXPECT_EQ(changed.reads, same.reads);  // 7 fewer to compare, 7 more to read back
    for (const FaultMatrixRow& row : report.rows) {
      SCOPED_TRACE(row.flow + (short_transfers ? " (short transfers)" : ""));
      EXPECT_GT(row.reads + row.writes, 0);
      EXPECT_EQ(row.unreported, 0);
      // A restore reads each MB of the medium to compare it with the image
      // before it writes it; when that read fails, the MB is written from the
      // image file as before (its bytes never come from the failed read).
      // Those writes are the only ones allowed after a failed read: one for
      // each comparison read that fails (16 for the 8 MB the medium holds
      // already, 2 for MB 0 and 1 for each of the 7 that differ).
      const int comparison_reads = row.flow == "Restore (complete)"            ? 16
                                   : row.flow == "Restore (complete, changed)" ? 9
                                                                               : 0;
      EXPECT_EQ(row.write_after_failed_read, short_transfers ? 0 : comparison_reads);
    }
    std::cout << (short_transfers ? "short transfers:\n" : "failing transfers:\n")
              << report.Table();
  }
}

// An 8 MiB medium (16 heads, 63 sectors) whose drive C: holds HELLO.COM
// (two blocks) and WORLD.COM (one) in a directory of 0xE5.
constexpr uint32_t kDriveC = 11088;
void PrepareCpm(MemoryDevice& m) {
  WriteDiskId(m, MachineType::kLlc2, 2023, {1015, 16, 63});
  uint8_t* dir = m.data().data() + uint64_t{kDriveC} * 512;
  std::memset(dir, 0xE5, 65536);
  const uint8_t hello[32] = {0,   'H', 'E', 'L', 'L', 'O', ' ', ' ', ' ', 'C',
                             'O', 'M', 0,   0,   0,   64,  16,  0,   17,  0};
  std::memcpy(dir, hello, 32);
  const uint8_t world[32] = {0,   'W', 'O', 'R', 'L', 'D', ' ', ' ', ' ',
                             'C', 'O', 'M', 0,   0,   0,   8,   18,  0};
  std::memcpy(dir + 32, world, 32);
  std::memset(m.data().data() + uint64_t{kDriveC + 252} * 512, 0xC3, 12288);
}

// Entries of NEW*.DAT, the files the adds write (bytes 0x5A), must point at
// blocks that hold their bytes.
void ExpectCpmEntriesPointAtWrittenData(const MemoryDevice& m,
                                        const std::vector<uint8_t>&) {
  const uint8_t* dir = m.data().data() + uint64_t{kDriveC} * 512;
  for (int i = 0; i < 2048; ++i) {
    const uint8_t* e = dir + i * 32;
    if (e[0] != 0 || std::memcmp(e + 1, "NEW", 3) != 0 ||
        std::memcmp(e + 9, "DAT", 3) != 0)
      continue;
    for (int b = 0; b < 8; ++b) {
      const uint16_t block = static_cast<uint16_t>(e[16 + 2 * b] | e[17 + 2 * b] << 8);
      if (block == 0) break;
      const uint8_t* data =
          m.data().data() + (uint64_t{kDriveC} + 252 + (block - 16) * 8) * 512;
      EXPECT_EQ(data[0], 0x5A) << "entry " << i << " block " << block;
    }
  }
}

TEST(FaultMatrixTest, CpmFlowsReportFaultsAndNeverLeaveDanglingEntries) {
  const std::string dir = TempDir();
  for (const char* name : {"/new.dat", "/new2.dat", "/new3.dat"}) {
    WriteFile(dir + name, std::vector<uint8_t>(5000, 0x5A));
  }
  auto choose_c = [](App& app) { app.PressButton(Page::kCpm, button::kDriveC); };
  const std::vector<FaultFlow> flows = {
      {"CP/M add",
       [dir, choose_c](App& app, RecordingView& view) {
         choose_c(app);
         view.answers = {Answer::kYes};
         app.cpm().DropFile(dir + "/new.dat");
       }},
      {"CP/M set mark",
       [choose_c](App& app, RecordingView& view) {
         choose_c(app);
         view.answers = {Answer::kYes};
         view.OnDialog<CpmActionDialog>([](CpmActionDialog& d) { d.SetMark(); });
         app.DoubleClickLine(Page::kCpm, 0);
       }},
      {"CP/M rename",
       [choose_c](App& app, RecordingView& view) {
         choose_c(app);
         view.on_dialog = [](DialogModel& m) {
           if (auto* d = dynamic_cast<CpmActionDialog*>(&m)) d->Rename();
           if (auto* n = dynamic_cast<CpmNameDialog*>(&m)) {
             n->SetName("ANDERS");
             n->SetType("COM");
             n->Apply();
           }
         };
         app.DoubleClickLine(Page::kCpm, 0);
       }},
      // The batches: one directory image, each changed sector written once.
      {"CP/M add (3 files)",
       [dir, choose_c](App& app, RecordingView& view) {
         choose_c(app);
         view.answers = {Answer::kOk};  // "Alle übernehmen"
         app.DropFilesOnList(Page::kCpm,
                             {dir + "/new.dat", dir + "/new2.dat", dir + "/new3.dat"});
       }},
      {"CP/M set mark (2 files)",
       [choose_c](App& app, RecordingView& view) {
         choose_c(app);
         view.answers = {Answer::kYes};
         app.SelectLines(Page::kCpm, {0, 1});
         app.ContextAction(Page::kCpm, ContextId::kMark);
       }},
  };
  for (bool short_transfers : {false, true}) {
    FaultMatrixReport report = RunFaultMatrix(
        flows, 8 * kMiB, PrepareCpm, ExpectCpmEntriesPointAtWrittenData, short_transfers);
    for (const FaultMatrixRow& row : report.rows) {
      SCOPED_TRACE(row.flow + (short_transfers ? " (short transfers)" : ""));
      EXPECT_GT(row.writes, 0);
      EXPECT_EQ(row.unreported, 0);
      // A restore reads each MB of the medium to compare it with the image
      // before it writes it; when that read fails, the MB is written from the
      // image file as before (its bytes never come from the failed read).
      // Those writes are the only ones allowed after a failed read: one for
      // each of the 8 comparison reads that fail.
      const bool restore = row.flow.rfind("Restore", 0) == 0;
      EXPECT_EQ(row.write_after_failed_read, restore && !short_transfers ? 8 : 0);
    }
    std::cout << (short_transfers ? "short transfers:\n" : "failing transfers:\n")
              << report.Table();
  }
}

}  // namespace
}  // namespace sektorix::testing
