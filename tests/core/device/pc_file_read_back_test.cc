// What a PcFileWriter reads back after DropCache (the check of a backup):
// the bytes written, at any offset and length, also where the read-back
// goes past the system's cache (on Windows an unbuffered handle, which
// moves only whole aligned units).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/device/pc_files.h"
#include "tests/support/core/fixtures.h"

namespace sektorix {
namespace {

TEST(PcFileReadBackTest, ReadsBackWhatWasWrittenAtAnyOffset) {
  const std::string path = TempDir() + "/back.LCI";
  PcWriterCreate file = PcFileWriter::Create(path);
  ASSERT_TRUE(file.writer);
  const std::vector<uint8_t> data = PatternBytes(3 * 1048576 + 356, 4);
  ASSERT_TRUE(file.writer->WriteAt(0, data.data(), data.size()).ok());
  file.writer->DropCache(0, data.size());
  struct Case {
    uint64_t offset;
    size_t length;
  };
  for (const Case& c : {Case{256, 1048576}, Case{0, 4096}, Case{4095, 2},
                        Case{1048576 + 256, 1048576}, Case{data.size() - 100, 1048576},
                        Case{data.size(), 512}, Case{data.size() + 5000, 512}}) {
    SCOPED_TRACE(c.offset);
    std::vector<uint8_t> back(c.length, 0xAA);
    const IoResult r = file.writer->ReadAt(c.offset, back.data(), c.length);
    ASSERT_TRUE(r.ok());
    const size_t expected =
        c.offset >= data.size() ? 0 : std::min<size_t>(c.length, data.size() - c.offset);
    ASSERT_EQ(r.bytes, expected);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + static_cast<ptrdiff_t>(expected),
                           data.begin() + static_cast<ptrdiff_t>(c.offset)));
  }
  // The read-back does not keep the file from going under its name.
  ASSERT_TRUE(file.writer->Commit().ok());
  EXPECT_TRUE(ReadFile(path) == data);
}

}  // namespace
}  // namespace sektorix
