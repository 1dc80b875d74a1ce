// The batch and viewer use cases as the window calls them: an add dialog per
// file (edited, cancelled, or never reached), per-file outcomes with the
// reason of a refusal, and the viewer's hex view beside the one-file viewer.
#include "app/ops/batch_ops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/ops/open_ops.h"
#include "app/ops/viewer_ops.h"
#include "app/session.h"
#include "core/dvhd/listing.h"
#include "tests/support/app/media.h"
#include "tests/support/core/fixtures.h"

namespace sektorix::testing {
namespace {

// Yes to every question, and the boxes kept.
class YesConfirmation : public Confirmation {
 public:
  // Boxes with nothing but an OK button are notices and cannot be answered with Yes.
  Answer Confirm(const MessageBox& box) override {
    boxes.push_back(box);
    return box.buttons == Buttons::kOk ? Answer::kOk : Answer::kYes;
  }
  std::vector<MessageBox> boxes;
};

class NoLog : public MessageLog {
 public:
  void Log(const std::string&) override {}
  void Clear() override {}
};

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

  // store_ must stay ahead of session_: members are constructed in this order, and session_ is
  // built from store_.Opener().
  MediaStore store_;
  Session session_;
  YesConfirmation confirm_;
  NoLog log_;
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

}  // namespace
}  // namespace sektorix::testing
