// Complete backup and restore of a medium as the program makes them (the
// copy and its check, core/image/copy.h), once each, for scripts/bench-image.
// The medium is wrapped in a counting device; the counters are the MiB the
// operation read from and wrote to the medium, and read from and wrote to
// the image file (the process's rchar/wchar of /proc/self/io less the
// medium's share). SEKTORIX_BENCH_MEDIUM: the medium (an image file or a
// block device); SEKTORIX_BENCH_IMAGE: the LCI file a restore writes back;
// SEKTORIX_BENCH_BACKUP: the LCI file a backup writes (replaced).
//   BM_Backup      the copy, then the file read back against its digests
//   BM_BackupFull  the copy, then the medium and the file read again
//   BM_Restore     the megabytes that differ written, then read back
//   BM_RestoreAll  every megabyte written (--write-all), then read back
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/device/open_medium.h"
#include "core/device/pc_files.h"
#include "core/image/copy.h"
#include "core/image/lci.h"
#include "core/medium/disk_id.h"
#include "tests/support/core/counting_device.h"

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
constexpr double kMiB = 1048576.0;

// The bytes this process has read and written through system calls.
struct ProcessIo {
  uint64_t rchar = 0;
  uint64_t wchar = 0;
};
ProcessIo ReadProcessIo() {
  ProcessIo io;
  std::ifstream f("/proc/self/io");
  std::string key;
  uint64_t value = 0;
  while (f >> key >> value) {
    if (key == "rchar:") io.rchar = value;
    if (key == "wchar:") io.wchar = value;
  }
  return io;
}

enum class Operation { kBackup, kBackupFull, kRestore, kRestoreAll };

CopyResult Failed(CopyStatus status, int error) {
  CopyResult r;
  r.status = status;
  r.error = error;
  return r;
}

CopyResult Backup(SectorDevice& device, uint32_t capacity, bool full) {
  const ImageSpan span = BackupSpan(ImageTarget::kComplete, kGeometry, capacity);
  PcWriterCreate file = PcFileWriter::Create(Env("SEKTORIX_BENCH_BACKUP"));
  if (!file.writer) return Failed(CopyStatus::kCreateFailed, file.status.error);
  PassDigests digests;
  CopyResult r =
      BackupToFile(device, span, *file.writer, Bulk(), {}, full ? nullptr : &digests);
  if (r.ok()) {
    r = full ? VerifyBackup(device, span, *file.writer, Bulk())
             : VerifyBackupFile(device, span, *file.writer, digests, Bulk());
  }
  if (r.ok()) {
    const PcFileStatus committed = file.writer->Commit();
    if (!committed.ok()) return Failed(CopyStatus::kFileWriteFailed, committed.error);
  }
  return r;
}

CopyResult Restore(SectorDevice& device, uint32_t capacity, bool write_all) {
  PcReaderOpen image = PcFileReader::Open(Env("SEKTORIX_BENCH_IMAGE"));
  if (!image.reader) return Failed(CopyStatus::kOpenFailed, image.error);
  const ImageRecognition rec =
      RecognizeImage(*image.reader, capacity, SignatureKey(MachineType::kLlc2));
  const ImageSpan span = RestoreSpanFor(ImageTarget::kComplete, kGeometry, rec);
  RestoreOptions options;
  options.write_all = write_all;
  PassDigests written;
  CopyResult r = RestoreFromFile(device, span, *image.reader, Bulk(), options, &written);
  if (r.ok() && written.Count() > 0) {
    const CopyResult check =
        VerifyWrittenPasses(device, span, written, image.reader.get(), Bulk());
    if (!check.ok()) return check;
  }
  return r;
}

void Run(benchmark::State& state, Operation operation) {
  const bool writes =
      operation == Operation::kRestore || operation == Operation::kRestoreAll;
  const std::string path = Env("SEKTORIX_BENCH_MEDIUM");
  OpenedMedium opened = writes ? OpenMedium(path) : OpenMediumReadOnly(path);
  if (!opened.device || opened.read_only == writes) {
    state.SkipWithError("cannot open the medium (set SEKTORIX_BENCH_MEDIUM)");
    return;
  }
  CountingDevice device(opened.device.get());
  const uint32_t capacity = CapacityMbOf(*device.Length());
  for (auto _ : state) {
    device.counts().Reset();
    const ProcessIo before = ReadProcessIo();
    CopyResult r;
    switch (operation) {
      case Operation::kBackup:
      case Operation::kBackupFull:
        r = Backup(device, capacity, operation == Operation::kBackupFull);
        break;
      case Operation::kRestore:
      case Operation::kRestoreAll:
        r = Restore(device, capacity, operation == Operation::kRestoreAll);
        break;
    }
    const ProcessIo after = ReadProcessIo();
    if (!r.ok()) {
      std::ostringstream what;
      what << "copy failed: status " << static_cast<int>(r.status) << " at MB "
           << r.mb_done << " sector " << r.sector << " errno " << r.error;
      state.SkipWithError(what.str().c_str());
      return;
    }
    const DeviceCounts& counts = device.counts();
    state.counters["medium_read"] = static_cast<double>(counts.read.bytes) / kMiB;
    state.counters["medium_written"] = static_cast<double>(counts.written.bytes) / kMiB;
    state.counters["file_read"] =
        static_cast<double>(after.rchar - before.rchar - counts.read.bytes) / kMiB;
    state.counters["file_written"] =
        static_cast<double>(after.wchar - before.wchar - counts.written.bytes) / kMiB;
    state.counters["mb_written"] = r.mb_written;
  }
}

void BM_Backup(benchmark::State& state) { Run(state, Operation::kBackup); }
void BM_BackupFull(benchmark::State& state) { Run(state, Operation::kBackupFull); }
void BM_Restore(benchmark::State& state) { Run(state, Operation::kRestore); }
void BM_RestoreAll(benchmark::State& state) { Run(state, Operation::kRestoreAll); }

BENCHMARK(BM_Backup)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BackupFull)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Restore)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RestoreAll)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace sektorix

BENCHMARK_MAIN();
