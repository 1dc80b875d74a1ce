// Complete backup, restore and verification of a medium image file, for
// scripts/bench-image, which compares them with dd over the same data.
// SEKTORIX_BENCH_MEDIUM: the medium image (read for the backup);
// SEKTORIX_BENCH_TARGET: a medium image of the same size (written by the
// restore); SEKTORIX_BENCH_IMAGE: the LCI file written and read.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/device/image_file_device.h"
#include "core/image/copy.h"
#include "core/image/lci.h"

namespace sektorix {
namespace {

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::vector<uint8_t>& Bulk() {
  static std::vector<uint8_t> bulk(32 * kMegabyte);
  return bulk;
}

constexpr LogicalGeometry kGeometry{1015, 16, 63};

void Run(benchmark::State& state, const std::string& medium_path, bool write,
         CopyResult (*copy)(SectorDevice&, const ImageSpan&, const std::string&,
                            std::span<uint8_t>, const CopyProgress&),
         bool restore_span) {
  auto opened = ImageFileDevice::Open(medium_path, !write);
  if (!opened.device) {
    state.SkipWithError("cannot open the medium (set SEKTORIX_BENCH_MEDIUM/TARGET)");
    return;
  }
  ImageFileDevice& device = *opened.device;
  const std::string image = Env("SEKTORIX_BENCH_IMAGE");
  const uint32_t capacity = CapacityMbOf(*device.Length());
  for (auto _ : state) {
    ImageSpan span = BackupSpan(ImageTarget::kComplete, kGeometry, capacity);
    if (restore_span) {
      ImageRecognition rec = RecognizeImage(image, capacity, "LLC2 D");
      span = RestoreSpanFor(ImageTarget::kComplete, kGeometry, rec);
    }
    CopyResult r = copy(device, span, image, Bulk(), {});
    if (!r.ok()) {
      std::string what = "copy failed: status " +
                         std::to_string(static_cast<int>(r.status)) + " at MB " +
                         std::to_string(r.mb_done) + " sector " +
                         std::to_string(r.sector) + " errno " + std::to_string(r.error);
      state.SkipWithError(what.c_str());
      return;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * capacity *
                          static_cast<int64_t>(kMegabyte));
}

void BM_Backup(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_MEDIUM"), false, BackupToFile, false);
}
void BM_VerifyBackup(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_MEDIUM"), false, VerifyBackup, false);
}
void BM_Restore(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_TARGET"), true, RestoreFromFile, true);
}
void BM_VerifyRestore(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_TARGET"), true, VerifyRestore, true);
}

// Backup before restore: the restore reads the image the backup wrote.
BENCHMARK(BM_Backup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyBackup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyRestore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sektorix

BENCHMARK_MAIN();
