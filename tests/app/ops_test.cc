// The use cases of app/ops without a window: a Session over in-memory media,
// scripted answers through the Confirmation, outcomes as values.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/ops/open_ops.h"
#include "app/ops/talk.h"
#include "app/session.h"
#include "app/texts/medium_texts.h"
#include "tests/support/app/media.h"
#include "tests/support/app/talk_doubles.h"
#include "tests/support/core/counting_device.h"

namespace sektorix::testing {
namespace {

class OpsTest : public ::testing::Test {
 protected:
  // The session gets the opener before the medium exists. That works because the store is searched
  // when a path is opened, and because store_ is declared ahead of session_.
  OpsTest() : session_(store_.Opener()) {
    disk_id_sector_ =
        InitializeStandard(store_.Add("/m", 128 * kMiB), MachineType::kLlc2);
  }
  Talk talk() { return {confirm_, log_}; }
  // Tells a use case how to open the medium again after a change. Without the offer, a reopening
  // cannot add an initialization question to the boxes a test counts.
  ops::Reopen reopen() const { return {"/m", {}, /*offer_initialization=*/false}; }
  // Adds a file of `size` bytes named `name` through the use case.
  ops::DvhdAddOutcome Add(const std::string& name, size_t size) {
    // The addresses are fixed whatever the size: 1000 to 10FF covers 256 bytes, the size used by
    // the batch test.
    ops::DvhdAddFields fields;
    fields.name = name;
    fields.load_text = "1000";
    fields.end_text = "10FF";
    fields.start_text = "1000";
    fields.type_index = 1;
    fields.data.assign(size, 0xA5);
    return ops::AddDvhdFile(session_, talk(), reopen(), fields);
  }

  MediaStore store_;
  Session session_;
  ScriptedConfirmation confirm_;
  LineLog log_;
  uint32_t disk_id_sector_ = 0;
};

TEST_F(OpsTest, OpeningReturnsWhatItFoundAsValues) {
  const ops::OpenOutcome o = ops::OpenMedium(session_, "/m", talk(), {}, false);
  ASSERT_TRUE(o.recognized);
  EXPECT_EQ(session_.disk_id_sector(), disk_id_sector_);
  EXPECT_EQ(o.dvhd.status, ListStatus::kNoFiles);
  EXPECT_TRUE(o.dvhd.rows.empty());
  EXPECT_GT(o.dvhd.figures.free_kbyte, 0u);
  // The session keeps the free space from the listing, and it must agree with the value handed
  // back.
  EXPECT_EQ(session_.listed_free_kbyte(), o.dvhd.figures.free_kbyte);
  EXPECT_TRUE(confirm_.boxes.empty());  // nothing asked
  EXPECT_EQ(log_.lines.back(), "Daten ok.");
}

TEST_F(OpsTest, AnUnrecognizedMediumIsOfferedOnlyWhenAsked) {
  store_.Add("/blank", 128 * kMiB);
  const ops::OpenOutcome quiet = ops::OpenMedium(session_, "/blank", talk(), {}, false);
  EXPECT_FALSE(quiet.recognized);
  // kNotMade and kDeclined keep "was not asked" apart from "was asked and said no". Both leave the
  // medium unrecognized.
  EXPECT_EQ(quiet.offer, ops::InitOffer::kNotMade);
  EXPECT_TRUE(confirm_.boxes.empty());
  confirm_.answers = {Answer::kNo};
  const ops::OpenOutcome offered = ops::OpenMedium(session_, "/blank", talk(), {}, true);
  EXPECT_EQ(offered.offer, ops::InitOffer::kDeclined);
  ASSERT_EQ(confirm_.boxes.size(), 1u);
  EXPECT_EQ(confirm_.boxes[0].question, Question::kFirstOfTwo);
}

// A batch is a plain loop over the single-file calls. Each call opens the medium again, so the
// next one starts from a recognized medium.
TEST_F(OpsTest, ABatchLoopsOverTheSingleFileUseCases) {
  ops::OpenMedium(session_, "/m", talk(), {}, false);
  for (const char* name : {"EINS", "ZWEI", "DREI"}) {
    const ops::DvhdAddOutcome added = Add(name, 256);
    ASSERT_TRUE(added.added) << name;
    ASSERT_TRUE(added.reopened->opened.recognized);
  }
  const ops::DvhdListed listed = ops::ListDvhdArea(session_, log_);
  ASSERT_EQ(listed.rows.size(), 3u);

  // Marking all three: one question each, answered "for all" after the first.
  ScriptedConfirmation user;
  // Stands between the use case and the user: it passes a question on until an answer for all of
  // that kind is stored.
  BatchConfirmation batch(user);
  for (const DvhdRow& row : listed.rows) {
    const ops::DvhdChangeOutcome done =
        ops::MarkDvhdFile(session_, Talk{batch, log_}, reopen(), row);
    EXPECT_TRUE(done.written);
    // Stored after the first file, so the questions for the second and third are answered here and
    // never reach the user.
    batch.AnswerAll(Question::kGuardsMedium, Answer::kYes);
  }
  ASSERT_EQ(user.boxes.size(), 1u);  // asked once
  EXPECT_EQ(user.boxes[0].question, Question::kGuardsMedium);
  const ops::DvhdListed after = ops::ListDvhdArea(session_, log_);
  EXPECT_EQ(after.figures.marked, 3u);
}

// After a change the window runs the opening sequence again; with
// changed_area_only (the command line) only what the change touched is read
// again, and what the change left is known without another opening.
TEST_F(OpsTest, AChangeReadsAgainOnlyWhatItTouchedWhenAskedTo) {
  const auto counts = std::make_shared<DeviceCounts>();
  store_.wrap = [counts](std::unique_ptr<SectorDevice> device) {
    return std::make_unique<CountingDevice>(std::move(device), counts);
  };
  ops::OpenMedium(session_, "/m", talk(), {}, false);
  ASSERT_TRUE(Add("EINS", 256).added);
  ASSERT_TRUE(Add("ZWEI", 256).added);
  const std::vector<DvhdRow> rows = ops::ListDvhdArea(session_, log_).rows;
  ops::Reopen area = reopen();
  area.changed_area_only = true;

  counts->Reset();
  ASSERT_TRUE(ops::MarkDvhdFile(session_, talk(), reopen(), rows.at(0)).written);
  const uint64_t full_reads = counts->read.calls;
  counts->Reset();
  const ops::DvhdChangeOutcome marked =
      ops::MarkDvhdFile(session_, talk(), area, rows.at(1));
  ASSERT_TRUE(marked.written);
  // The entry's sector found, read again before the write, read back after.
  EXPECT_EQ(counts->read.calls, 3u);
  EXPECT_EQ(counts->written.calls, 1u);
  EXPECT_GT(full_reads, counts->read.calls + 8);  // the whole opening sequence
  EXPECT_TRUE(session_.changes_read());
  EXPECT_TRUE(session_.recognized());

  // An add lists the area again (its new line and free figure), once.
  counts->Reset();
  ops::DvhdAddFields fields;
  fields.name = "DREI";
  fields.load_text = "1000";
  fields.end_text = "10FF";
  fields.start_text = "1000";
  fields.data.assign(256, 0x5A);
  const ops::DvhdAddOutcome added = ops::AddDvhdFile(session_, talk(), area, fields);
  ASSERT_TRUE(added.added);
  // Both files carry the mark: the new entry takes the first slot.
  ASSERT_FALSE(added.reopened->opened.dvhd.rows.empty());
  EXPECT_EQ(added.reopened->opened.dvhd.rows.front().entry.name[0], 'D');
  EXPECT_TRUE(session_.changes_read());
  const uint64_t directory =
      counts->ReadBytesIn(uint64_t{disk_id_sector_ - 7} * 512, 7 * 512);
  EXPECT_LE(directory, uint64_t{2 * 7 + 3} * 512);  // planned, listed, checked
}

TEST_F(OpsTest, ADeclinedQuestionWritesNothing) {
  ops::OpenMedium(session_, "/m", talk(), {}, false);
  ASSERT_TRUE(Add("DATEI", 100).added);
  const DvhdRow row = ops::ListDvhdArea(session_, log_).rows.at(0);
  // Taken after Add, which writes itself. The No is scripted later for the same reason: Add's own
  // questions still get the default Yes.
  const uint64_t writes = session_.writes();
  confirm_.answers = {Answer::kNo};
  const ops::DvhdChangeOutcome done = ops::MarkDvhdFile(session_, talk(), reopen(), row);
  EXPECT_FALSE(done.attempted);
  EXPECT_FALSE(done.reopened.has_value());
  EXPECT_EQ(session_.writes(), writes);
}

TEST_F(OpsTest, ARefusalIsABoxAndNoWrite) {
  // Wraps the store's opener and marks the opened device as read-only, so the medium is otherwise
  // the usual one. The refusal must come as a box, with the write count still at 0.
  Session read_only([this](const std::string& path) {
    OpenedDevice opened = store_.Opener()(path);
    opened.read_only = true;
    return opened;
  });
  ops::OpenMedium(read_only, "/m", talk(), {}, false);
  ops::DvhdAddFields fields;
  fields.name = "X";
  fields.data.assign(10, 1);
  const ops::DvhdAddOutcome done = ops::AddDvhdFile(read_only, talk(), reopen(), fields);
  EXPECT_FALSE(done.attempted);
  ASSERT_FALSE(confirm_.boxes.empty());
  EXPECT_EQ(confirm_.boxes.back().caption, "Fehler");
  EXPECT_EQ(confirm_.boxes.back().text, kReadOnlyRefusal);
  EXPECT_EQ(read_only.writes(), 0u);
}

}  // namespace
}  // namespace sektorix::testing
