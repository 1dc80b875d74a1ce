// Runs a writing flow once per device transfer, with that one transfer
// failing, and checks what every run leaves: the failure reported, no write
// to a range whose read failed before in the same run, and whatever the
// caller's check demands of the medium.
#ifndef SEKTORIX_TESTS_SUPPORT_APP_FAULT_MATRIX_H_
#define SEKTORIX_TESTS_SUPPORT_APP_FAULT_MATRIX_H_

#include <functional>
#include <string>
#include <vector>

#include "app/window/app.h"
#include "core/device/memory_device.h"
#include "tests/support/app/recording_view.h"

namespace sektorix::testing {

struct FaultFlow {
  std::string name;
  std::function<void(App&, RecordingView&)> run;
};

struct FaultMatrixRow {
  std::string flow;
  int reads = 0;  // transfers of a clean run
  int writes = 0;
  int runs = 0;  // faulty runs made
  int unreported = 0;
  int write_after_failed_read = 0;
  std::vector<std::string> problems;  // which fault positions went wrong
};

struct FaultMatrixReport {
  std::vector<FaultMatrixRow> rows;
  std::string Table() const;
};

// `prepare` fills a fresh medium of `size` bytes (named "/m"); `check` is
// called after every faulty run with the medium and its bytes before the run.
// With `short_transfers` the chosen transfer moves only half its bytes
// instead of failing.
FaultMatrixReport RunFaultMatrix(
    const std::vector<FaultFlow>& flows, uint64_t size,
    const std::function<void(MemoryDevice&)>& prepare,
    const std::function<void(const MemoryDevice&, const std::vector<uint8_t>&)>& check,
    bool short_transfers = false);

// Whether the run reported a failure: a "Fehler" or "Problem" box, or one of
// the error lines in the MessageLog.
bool FailureReported(const App& app, const RecordingView& view);

}  // namespace sektorix::testing

#endif  // SEKTORIX_TESTS_SUPPORT_APP_FAULT_MATRIX_H_
