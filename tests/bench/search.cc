// The DiskID search on a medium whose DiskID sector lies at 5600, the last
// place it is looked for: wall time and device reads per opening.
// Usage: bench_search IMAGE   (IMAGE: a module image prepared by scripts/bench-search)
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>

#include "app/device_open.h"
#include "app/window/app.h"
#include "tests/support/app/media.h"
#include "tests/support/app/recording_view.h"
#include "tests/support/core/fault_device.h"

namespace sektorix::testing {
namespace {

const char* ImagePath() {
  const char* path = std::getenv("SEKTORIX_BENCH_SEARCH_IMAGE");
  return path ? path : "search.img";
}

void BM_OpenWithSearch(benchmark::State& state) {
  int reads = 0;
  for (auto _ : state) {
    RecordingView view;
    FaultDevice* counted = nullptr;  // the opened device, under the session's counter
    DeviceOpener opener = [&](const std::string& path) {
      OpenedDevice opened = OpenMediumPathReadOnly(path);
      if (opened.device) {
        auto counting = std::make_unique<FaultDevice>(std::move(opened.device));
        FaultDevice* raw = counting.get();
        opened.device = std::move(counting);
        counted = raw;
      }
      return opened;
    };
    App app(view, opener, NoDrives);
    app.SetCommandLineMedia({ImagePath()});
    app.Start();
    if (app.disk_id_sector() != 5600)
      state.SkipWithError("DiskID sector not found at 5600");
    reads = static_cast<int>(counted != nullptr ? counted->reads() : 0);
  }
  state.counters["device_reads"] = reads;
}
BENCHMARK(BM_OpenWithSearch)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sektorix::testing

BENCHMARK_MAIN();
