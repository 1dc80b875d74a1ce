// The batch and viewer use cases as the window calls them: an add dialog per
// file (edited, cancelled, or never reached), per-file outcomes with the
// reason of a refusal, and the viewer's hex view beside the one-file viewer.
#include "app/ops/batch_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/ops/open_ops.h"
#include "app/ops/viewer_ops.h"
#include "app/session.h"
#include "core/cpm/cpm_volume.h"
#include "core/dvhd/listing.h"
#include "tests/support/app/media.h"
#include "tests/support/app/talk_doubles.h"
#include "tests/support/core/counting_device.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

class BatchOpsTest : public ::testing::Test {
 protected:
  // Every test starts with a freshly initialized LLC2 medium of 128 MiB under "/m" and a folder
  // for its PC files. The medium still has to be opened with Open before files can be added.
  BatchOpsTest() : session_(store_.Opener()) {
    InitializeStandard(store_.Add("/m", 128 * kMiB), MachineType::kLlc2);
    dir_ = TempDir();
  }
  Talk talk() { return {confirm_, log_}; }
  ops::Reopen reopen() const { return {"/m", {}, /*offer_initialization=*/false}; }
  ops::OpenOutcome Open() { return ops::OpenMedium(session_, "/m", talk(), {}, false); }
  std::string PcFile(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::string path = dir_ + "/" + name;
    EXPECT_TRUE(WriteFile(path, bytes));
    return path;
  }

  MediaStore store_;
  Session session_;
  ScriptedConfirmation confirm_;
  LineLog log_;
  std::string dir_;
};

TEST_F(BatchOpsTest, EachFileGoesThroughItsAddDialog) {
  ASSERT_TRUE(Open().recognized);
  // The first two hex numbers in a name span the file's content: 1000 to 10FF are the 256 bytes
  // written here. The third path fails the analysis and so tests a refusal between two good files.
  const std::vector<std::string> paths = {
      PcFile("FIRST_1000_10FF_1000.bin", std::vector<uint8_t>(256, 1)),
      PcFile("SECOND_1000_10FF_1000.bin", std::vector<uint8_t>(256, 2)),
      PcFile("prog.hex", std::vector<uint8_t>(20, '0')),  // refused by the analysis
      PcFile("THIRD_1000_10FF_1000.bin", std::vector<uint8_t>(256, 3)),
  };
  std::vector<std::string> asked;
  int started = 0;
  ops::BatchEvents events;
  events.item_started = [&](size_t, const std::string&) { ++started; };
  const ops::BatchOutcome o = ops::AddDvhdFiles(
      session_, talk(), reopen(), paths,
      [&](const std::string& path,
          const ops::DvhdAddProposal& proposal) -> std::optional<ops::DvhdAddFields> {
        // Recording the path before any decision shows which files reached the dialog at all,
        // including the cancelled one.
        asked.push_back(path);
        if (path == paths[1]) return std::nullopt;  // cancelled
        ops::DvhdAddFields fields = proposal.fields;
        if (path == paths[0]) fields.name = "RENAMED";
        return fields;
      },
      events);

  EXPECT_EQ(started, 4);
  // All four files were started, but the refused one, paths[2], is missing here, because its
  // analysis fails before a dialog is asked for.
  EXPECT_EQ(asked, (std::vector<std::string>{paths[0], paths[1], paths[3]}));
  ASSERT_EQ(o.items.size(), 4u);
  EXPECT_EQ(o.items[0].status, ops::BatchStatus::kDone);
  EXPECT_EQ(o.items[0].bytes, 256u);
  // The 22 characters are the number, three blanks and the name filled up to 16, which proves that
  // the edited name was stored and not the proposed one.
  EXPECT_EQ(o.items[0].line.substr(0, 22), "001   RENAMED         ");
  EXPECT_EQ(o.items[1].status, ops::BatchStatus::kDeclined);
  EXPECT_EQ(o.items[2].status, ops::BatchStatus::kRefused);
  EXPECT_FALSE(o.items[2].reason.empty());
  EXPECT_EQ(o.items[2].reason.find('\n'), std::string::npos);  // one line
  EXPECT_EQ(o.items[3].status, ops::BatchStatus::kDone);
  // The cancelled and the refused file both count as skipped in the summary, and neither adds
  // bytes: 2 * 256 = 512.
  EXPECT_EQ(o.done(), 2u);
  EXPECT_EQ(o.bytes(), 512u);
  EXPECT_EQ(ops::SummaryText(o), "2 Dateien hinzugefügt, 2 übersprungen");
  ASSERT_TRUE(o.reopened);
  ASSERT_EQ(o.reopened->dvhd.rows.size(), 2u);
  // Numbers follow the files stored, so the fourth path becomes number 2 and the two skipped ones
  // leave no gap.
  EXPECT_EQ(o.reopened->dvhd.rows[1].number, 2u);
}

// The viewer use case's hex view is the one-file viewer's; Z80-Code and
// Text are offered by the file's type.
TEST_F(BatchOpsTest, TheViewerShowsTheSameHexAndOffersByType) {
  ASSERT_TRUE(Open().recognized);
  // 700 bytes are 2BCh, so a program starting at 3000h ends at 32BBh, as its file name below says.
  std::vector<uint8_t> program(700);
  for (size_t i = 0; i < program.size(); ++i) program[i] = static_cast<uint8_t>(i * 7);
  // These three bytes are a Z80 jump with its address low byte first, 00 30 for 3000h; the
  // expected code line checks exactly that order.
  program[0] = 0xC3;
  program[1] = 0x00;
  program[2] = 0x30;
  const std::string p = PcFile("PROG_3000_32BB_3000.bin", program);
  const std::string t = PcFile("NOTE_4000_4003_4000.bin", {'a', '\r', 'b', '\n'});
  ops::BatchOutcome added = ops::AddDvhdFiles(
      session_, talk(), reopen(), {p, t},
      [](const std::string& path, const ops::DvhdAddProposal& proposal) {
        ops::DvhdAddFields fields = proposal.fields;
        if (path.find("NOTE") != std::string::npos) fields.type_index = 2;  // T
        return std::optional(fields);
      });
  ASSERT_TRUE(added.all_done());
  // This is a reference into `added`, which therefore has to outlive every use of the rows.
  const std::vector<DvhdRow>& rows = added.reopened->dvhd.rows;
  ASSERT_EQ(rows.size(), 2u);

  const ops::ViewedFile prog = ops::ReadDvhdForView(session_, log_, rows[0]);
  const FileInfo info = FileInfoOf(rows[0].entry, session_.geometry());
  // Both ways of reading the file must give the same lines, so a change to one hex view alone
  // fails here.
  EXPECT_EQ(ops::ViewLines(prog, FileView::kHex),
            ops::ViewDvhdFile(session_, log_, info));
  EXPECT_EQ(prog.choice.first, FileView::kZ80);
  const std::vector<std::string> code = ops::ViewLines(prog, FileView::kZ80);
  ASSERT_FALSE(code.empty());
  EXPECT_EQ(code[0], "3000  C3 00 30     JP   3000h");

  const ops::ViewedFile note = ops::ReadDvhdForView(session_, log_, rows[1]);
  EXPECT_EQ(note.choice.first, FileView::kText);
  // The carriage return and the line feed each end a line here, although they do not stand
  // together as a pair.
  EXPECT_EQ(ops::ViewLines(note, FileView::kText), (std::vector<std::string>{"a", "b"}));
}

// A CP/M batch reads the drive's directory once and writes each directory
// sector it changes once, after all the data: 2048 files fill drive C:'s
// directory, so every one of its 128 sectors is written exactly once. (Saving
// files reads nothing of the directory either; 16 of them show it.)
TEST_F(BatchOpsTest, CpmBatchesReadTheDirectoryOnceAndWriteEachSectorOnce) {
  constexpr uint64_t kDir = 5632 * 512;  // drive C: of 500/16/32
  std::memset(store_.at("/m").data().data() + kDir, 0xE5, 65536);
  auto counts = std::make_shared<DeviceCounts>();
  counts->AddRange("dir", kDir, 65536);
  store_.wrap = [counts](std::unique_ptr<SectorDevice> device) {
    return std::make_unique<CountingDevice>(std::move(device), counts);
  };
  ASSERT_TRUE(Open().recognized);
  std::vector<std::string> paths;
  for (int i = 0; i < 2048; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "f%04d.dat", i);
    paths.push_back(PcFile(name, {static_cast<uint8_t>(i), 1, 2}));
  }
  counts->Reset();
  CpmVolume volume = ops::CpmBatchVolume(session_, log_, kCpmDriveC);
  size_t reported = 0;
  ops::BatchEvents events;
  events.item_done = [&](const ops::BatchItem&, const ops::BatchProgress&) {
    // Reported once the entries are on the medium.
    EXPECT_EQ(counts->Range("dir").written.bytes, 65536u);
    ++reported;
  };
  const ops::BatchOutcome added = ops::AddCpmFiles(
      session_, talk(), volume, paths,
      [](const CpmDirectory&, const std::string&, int) { return std::string(); }, false,
      events);
  ASSERT_EQ(added.done(), 2048u);
  EXPECT_EQ(reported, 2048u);
  EXPECT_EQ(added.items.back().line.substr(0, 18), "2048   F2047   .DA");
  // Written: 2048 blocks of data, then each sector of the directory once, in
  // order; a flush between them.
  EXPECT_EQ(counts->written.bytes, 2048u * 4096 + 65536);
  std::vector<uint64_t> sectors;
  bool data_after_directory = false;
  for (const DeviceCounts::Transfer& t : counts->transfers) {
    if (!t.write) continue;
    const bool in_dir = t.offset >= kDir && t.offset < kDir + 65536;
    if (in_dir) sectors.push_back((t.offset - kDir) / 512);
    data_after_directory |= !in_dir && !sectors.empty();
  }
  EXPECT_FALSE(data_after_directory);
  ASSERT_EQ(sectors.size(), 128u);
  for (uint64_t i = 0; i < 128; ++i) EXPECT_EQ(sectors[i], i);
  // Read: the directory once for the batch, each sector once more right
  // before it is written (the guard of the owned bytes), once to list the
  // drive afterwards.
  EXPECT_EQ(counts->Range("dir").read.bytes, 3u * 65536);
  EXPECT_EQ(counts->Range("dir").read.calls, 2u + 128);

  // Deleting and undeleting all of them, and saving all of them: the same.
  for (bool set : {true, false}) {
    SCOPED_TRACE(set ? "delete" : "undelete");
    counts->Reset();
    CpmVolume v = ops::CpmBatchVolume(session_, log_, kCpmDriveC);
    const ops::CpmSelection all = ops::SelectCpmFiles(
        ops::ListedOf(v), {"*.*"}, set ? ops::CpmPick::kMark : ops::CpmPick::kUnmark);
    ASSERT_EQ(all.rows.size(), 2048u);
    const ops::BatchOutcome o = ops::MarkCpmFiles(session_, talk(), v, all.rows, set);
    EXPECT_EQ(o.done(), 2048u);
    EXPECT_EQ(counts->written.bytes, 65536u);
    EXPECT_EQ(counts->written.calls, 128u);
    EXPECT_EQ(counts->Range("dir").read.calls, 2u + 128);
  }
  counts->Reset();
  const CpmVolume v = ops::CpmBatchVolume(session_, log_, kCpmDriveC);
  const std::vector<CpmRow> rows = v.Rows();
  const ops::BatchOutcome saved = ops::SaveCpmFiles(
      v, talk(), std::vector<CpmRow>(rows.end() - 16, rows.end()), TempDir());
  EXPECT_EQ(saved.done(), 16u);
  EXPECT_EQ(counts->Range("dir").read.calls, 1u);
  EXPECT_EQ(counts->read.bytes, 65536u + 16u * 128);
  EXPECT_EQ(counts->written.calls, 0u);

  // Their views saved as text: the directory read once for all of them.
  counts->Reset();
  const ops::BatchOutcome views = ops::SaveCpmViews(
      session_, talk(), kCpmDriveC, std::vector<CpmRow>(rows.end() - 16, rows.end()),
      TempDir(), ops::ViewFileKind::kText);
  EXPECT_EQ(views.done(), 16u);
  EXPECT_EQ(counts->Range("dir").read.calls, 1u);
  EXPECT_EQ(counts->read.bytes, 65536u + 16u * 128);
}

// A DVHD add writes its data, the one directory sector of its entry and the
// DiskID sector's figures: nothing else.
TEST_F(BatchOpsTest, ADvhdAddWritesItsDataItsEntrysSectorAndTheDiskIdSector) {
  auto counts = std::make_shared<DeviceCounts>();
  store_.wrap = [counts](std::unique_ptr<SectorDevice> device) {
    return std::make_unique<CountingDevice>(std::move(device), counts);
  };
  ASSERT_TRUE(Open().recognized);
  const std::string path =
      PcFile("PROG_1000_13FF_1000.bin", std::vector<uint8_t>(1024, 7));
  counts->Reset();
  const ops::BatchOutcome o =
      ops::AddDvhdFiles(session_, talk(), reopen(), {path},
                        [](const std::string&, const ops::DvhdAddProposal& p) {
                          return std::optional(p.fields);
                        });
  ASSERT_TRUE(o.all_done());
  std::vector<uint64_t> sectors;
  for (const DeviceCounts::Transfer& t : counts->transfers) {
    if (!t.write) continue;
    EXPECT_EQ(t.length, 512u);
    sectors.push_back(t.offset / 512);
  }
  // Directory 1024-1030, DiskID 1031, the data from sector 1032.
  EXPECT_EQ(sectors, (std::vector<uint64_t>{1032, 1033, 1024, 1031}));
}

}  // namespace
}  // namespace sektorix::testing
