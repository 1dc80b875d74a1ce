// Complete backup, restore and verification of a medium image file, for
// scripts/bench-image and scripts/bench-restore, which compare them with dd
// over the same data. SEKTORIX_BENCH_MEDIUM: the medium image (read for the
// backup); SEKTORIX_BENCH_TARGET: a medium image of the same size (written by
// the restore); SEKTORIX_BENCH_IMAGE: the LCI file written and read. A medium
// is an image file or a block device.
// BM_Restore writes every megabyte, BM_RestoreChanged only those the target
// does not hold already (counters mb_written, mb_unchanged).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/device/open_medium.h"
#include "core/device/pc_files.h"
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

using Copy = std::function<CopyResult(SectorDevice&, const ImageSpan&, const std::string&,
                                      std::span<uint8_t>)>;

void Run(benchmark::State& state, const std::string& medium_path, bool write,
         const Copy& copy, bool restore_span) {
  OpenedMedium opened = write ? OpenMedium(medium_path) : OpenMediumReadOnly(medium_path);
  if (!opened.device || opened.read_only != !write) {
    state.SkipWithError("cannot open the medium (set SEKTORIX_BENCH_MEDIUM/TARGET)");
    return;
  }
  SectorDevice& device = *opened.device;
  const std::string image = Env("SEKTORIX_BENCH_IMAGE");
  const uint32_t capacity = CapacityMbOf(*device.Length());
  for (auto _ : state) {
    ImageSpan span = BackupSpan(ImageTarget::kComplete, kGeometry, capacity);
    if (restore_span) {
      ImageRecognition rec = RecognizeImage(image, capacity, "LLC2 D");
      span = RestoreSpanFor(ImageTarget::kComplete, kGeometry, rec);
    }
    CopyResult r = copy(device, span, image, Bulk());
    if (!r.ok()) {
      std::string what = "copy failed: status " +
                         std::to_string(static_cast<int>(r.status)) + " at MB " +
                         std::to_string(r.mb_done) + " sector " +
                         std::to_string(r.sector) + " errno " + std::to_string(r.error);
      state.SkipWithError(what.c_str());
      return;
    }
    state.counters["mb_written"] = r.mb_written;
    state.counters["mb_unchanged"] = r.mb_unchanged;
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * capacity *
                          static_cast<int64_t>(kMegabyte));
}

// A copy of the (device, span, path, bulk, progress) form, without progress.
using PathCopy = CopyResult (*)(SectorDevice&, const ImageSpan&, const std::string&,
                                std::span<uint8_t>, const CopyProgress&);
Copy Plain(PathCopy copy) {
  return [copy](SectorDevice& device, const ImageSpan& span, const std::string& path,
                std::span<uint8_t> bulk) { return copy(device, span, path, bulk, {}); };
}

// The backup as the program makes it: into a new file, put under its name
// (fsync, rename) when the copy is complete.
CopyResult BackupCommitted(SectorDevice& device, const ImageSpan& span,
                           const std::string& path, std::span<uint8_t> bulk) {
  CopyResult r;
  PcWriterCreate file = PcFileWriter::Create(path);
  if (!file.writer) {
    r.status = CopyStatus::kCreateFailed;
    r.error = file.status.error;
    return r;
  }
  r = BackupToFile(device, span, *file.writer, bulk);
  if (r.ok()) {
    PcFileStatus committed = file.writer->Commit();
    if (!committed.ok()) {
      r.status = CopyStatus::kFileWriteFailed;
      r.error = committed.error;
    }
  }
  return r;
}

Copy Restore(bool write_all) {
  return [write_all](SectorDevice& device, const ImageSpan& span, const std::string& path,
                     std::span<uint8_t> bulk) {
    RestoreOptions options;
    options.write_all = write_all;
    return RestoreFromFile(device, span, path, bulk, options);
  };
}

void BM_Backup(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_MEDIUM"), false, BackupCommitted, false);
}
void BM_VerifyBackup(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_MEDIUM"), false, Plain(VerifyBackup), false);
}
void BM_Restore(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_TARGET"), true, Restore(true), true);
}
void BM_RestoreChanged(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_TARGET"), true, Restore(false), true);
}
void BM_VerifyRestore(benchmark::State& state) {
  Run(state, Env("SEKTORIX_BENCH_TARGET"), true, Plain(VerifyRestore), true);
}

// Backup before restore: the restore reads the image the backup wrote.
BENCHMARK(BM_Backup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyBackup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreChanged)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_VerifyRestore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sektorix

BENCHMARK_MAIN();
