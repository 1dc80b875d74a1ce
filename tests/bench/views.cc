// The viewer's picture and BASIC views: a PIX shown as a picture and a 16 KB
// BASIC program listed, each from the file's entry on an in-memory medium
// (read for the viewer, the view chosen, the picture or the listing made),
// and the conversions alone. Usage: bench_views (scripts/bench-views).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/ops/dvhd_ops.h"
#include "app/ops/open_ops.h"
#include "app/ops/viewer_ops.h"
#include "app/session.h"
#include "core/formats/picture_file.h"
#include "core/util/text.h"
#include "core/viewer/basic.h"
#include "core/viewer/picture.h"
#include "tests/support/app/media.h"
#include "tests/support/core/view_fixtures.h"

namespace sektorix::testing {
namespace {

class Quiet : public Confirmation, public MessageLog {
 public:
  Answer Confirm(const MessageBox& box) override {
    return box.buttons == Buttons::kOk ? Answer::kOk : Answer::kYes;
  }
  void Log(const std::string&) override {}
  void Clear() override {}
};

// About 16 KB of SCCH-BASIC: lines of PRINT, FOR, IF and strings.
std::vector<uint8_t> Program16k() {
  std::vector<BasicSourceLine> lines;
  size_t bytes = 2;
  for (uint16_t n = 10; bytes < 16384 - 64; n = static_cast<uint16_t>(n + 10)) {
    BasicSourceLine line{n,
                         std::string("\x81 I\xB4"
                                     "1\xA6"
                                     "10:\x9E\"ZEILE \x88\";I:\x82:\x8A X\xB4Y\xA9\x88") +
                             std::to_string(n)};
    bytes += line.text.size() + 5;
    lines.push_back(std::move(line));
  }
  return BasicProgram(lines);
}

// A medium with the file added as the add dialog would.
struct Medium {
  MediaStore store;
  Session session{store.Opener()};
  Quiet quiet;
  Talk talk{quiet, quiet};

  Medium(const std::vector<uint8_t>& data, const char* load, const char* end, int type) {
    InitializeStandard(store.Add("/m", 128 * kMiB), MachineType::kLlc2);
    ops::OpenMedium(session, "/m", talk, {}, false);
    ops::DvhdAddFields fields;
    fields.name = "BENCH";
    fields.load_text = load;
    fields.end_text = end;
    fields.start_text = "0000";
    fields.type_index = type;
    fields.data = data;
    ops::AddDvhdFile(session, talk, {"/m", {}, false}, fields);
  }
  DvhdRow row() { return ops::ListDvhdArea(session, quiet).rows.front(); }
};

void BM_PictureViewOfAPix(benchmark::State& state) {
  Medium m(GridPix(), "8000", "BFFF", 4);
  const DvhdRow row = m.row();
  for (auto _ : state) {
    const ops::ViewedFile file = ops::ReadDvhdForView(m.session, m.quiet, row);
    if (file.choice.first != FileView::kPicture) state.SkipWithError("not a picture");
    benchmark::DoNotOptimize(ops::ViewPicture(file, false));
  }
}
BENCHMARK(BM_PictureViewOfAPix)->Unit(benchmark::kMillisecond);

void BM_BasicListingOf16KB(benchmark::State& state) {
  const std::vector<uint8_t> program = Program16k();
  const std::string end =
      FormatHex(static_cast<uint32_t>(0x60F7 + program.size() - 1), 4);
  Medium m(program, "60F7", end.c_str(), 1);
  const DvhdRow row = m.row();
  size_t lines = 0;
  for (auto _ : state) {
    const ops::ViewedFile file = ops::ReadDvhdForView(m.session, m.quiet, row);
    if (file.choice.first != FileView::kBasic) state.SkipWithError("not a program");
    lines = ops::ViewLines(file, FileView::kBasic, ops::OfferedSettings(file)).size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["bytes"] = static_cast<double>(program.size());
  state.counters["lines"] = static_cast<double>(lines);
}
BENCHMARK(BM_BasicListingOf16KB)->Unit(benchmark::kMillisecond);

// The pieces: bytes to bitmap, bitmap to PNG, a listing alone, the choice of
// the interpreter (six listings).
void BM_PictureOfPix(benchmark::State& state) {
  const std::vector<uint8_t> pix = GridPix();
  for (auto _ : state) benchmark::DoNotOptimize(PictureOfPix(pix));
}
BENCHMARK(BM_PictureOfPix)->Unit(benchmark::kMicrosecond);

void BM_PngOfPicture(benchmark::State& state) {
  const HiresPicture p = PictureOfPix(GridPix());
  for (auto _ : state) benchmark::DoNotOptimize(PngOfPicture(p));
}
BENCHMARK(BM_PngOfPicture)->Unit(benchmark::kMillisecond);

void BM_ListBasic16KB(benchmark::State& state) {
  const std::vector<uint8_t> program = Program16k();
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        ListBasic(program, 0x60F7, BasicDialect::kScch, Charset::kLlc2).lines.size());
  }
}
BENCHMARK(BM_ListBasic16KB)->Unit(benchmark::kMillisecond);

void BM_ChooseBasicDialect16KB(benchmark::State& state) {
  const std::vector<uint8_t> program = Program16k();
  for (auto _ : state) {
    benchmark::DoNotOptimize(ChooseBasicDialect(program, 0x60F7, BasicDialect::kAc1_8k));
  }
}
BENCHMARK(BM_ChooseBasicDialect16KB)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sektorix::testing

BENCHMARK_MAIN();
