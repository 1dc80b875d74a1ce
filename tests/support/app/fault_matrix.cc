/*
 * Measures how flows cope with a single bad transfer. A fault-free run on a fresh Rig gives the
 * number of reads and writes, and each of these then gets a run of its own, again on a fresh Rig,
 * with that transfer failed or cut short. The FaultDevice's transfer log, from the flow's start
 * onwards, is then searched for failures nothing made good and for writes that follow a failed
 * read. FailureReported tells from the view and the app's log whether the user heard of it.
 * Findings go into the row's counters and problem lines, and only the caller's check looks at the
 * medium itself.
 */
#include "tests/support/app/fault_matrix.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "core/device/forwarding_device.h"
#include "tests/support/app/media.h"
#include "tests/support/core/fault_device.h"

namespace sektorix::testing {
namespace {

// The members' order matters: they are destroyed in reverse, so the app goes first, while the
// view, the fault device and the store it uses still exist. A Rig must stay where it was built,
// because the wrap function keeps its `this`.
struct Rig {
  MediaStore store;
  std::unique_ptr<FaultDevice> fault;
  RecordingView view;
  std::unique_ptr<App> app;

  Rig(uint64_t size, const std::function<void(MemoryDevice&)>& prepare) {
    MemoryDevice& medium = store.Add("/m", size);
    prepare(medium);
    fault = std::make_unique<FaultDevice>(&medium);
    // Every opening gets the one fault device, so that its counts and
    // planned faults hold across the program's reopening.
    store.wrap = [this](std::unique_ptr<SectorDevice>) {
      // The device the store made is dropped here. The medium survives, since the store holds it
      // too.
      return std::unique_ptr<SectorDevice>(
          std::make_unique<ForwardingDevice>(fault.get()));
    };
    app = std::make_unique<App>(view, store.Opener(), NoDrives);
    app->SetCommandLineMedia({"/m"});
    app->Start();
    // Drops what startup showed, so that its boxes are not taken for the flow's report.
    view.Clear();
  }
};

bool Overlaps(const FaultDevice::Transfer& a, const FaultDevice::Transfer& b) {
  // Half-open ranges: 512 bytes at 0 and 512 bytes at 512 touch but do not overlap.
  return a.offset < b.offset + b.length && b.offset < a.offset + a.length;
}

}  // namespace

bool FailureReported(const App& app, const RecordingView& view) {
  for (const MessageBox& box : view.boxes) {
    if (box.NotDone()) return true;
  }
  static const char* kLines[] = {
      "Kann Sektor nicht", "Falsche Byteanzahl", "Scheibfehler",  "nicht gefunden",
      "nicht lesbar",      "abgebrochen",        "Schreibfehler", "nicht abgeschlossen",
      "Disk zuende.",      "Lesefehler"};
  // Log lines need only contain one of the texts, with case and spelling exactly as listed. On the
  // kDvhd page the whole line must match.
  for (const std::string& line : app.ui().log) {
    for (const char* text : kLines) {
      if (line.find(text) != std::string::npos) return true;
    }
  }
  for (const std::string& line : app.ui().page(Page::kDvhd).lines) {
    if (line == "Disk zuende.") return true;
  }
  return false;
}

// The flow has to make the same transfers in every run up to the fault, or the numbers of the
// clean run would point at other transfers.
FaultMatrixReport RunFaultMatrix(
    const std::vector<FaultFlow>& flows, uint64_t size,
    const std::function<void(MemoryDevice&)>& prepare,
    const std::function<void(const MemoryDevice&, const std::vector<uint8_t>&)>& check,
    bool short_transfers) {
  FaultMatrixReport report;
  // A transfer went wrong: it failed, or (short mode) it moved less than was
  // asked inside the medium.
  auto bad = [&](const FaultDevice::Transfer& t) {
    if (!t.result.ok()) return true;
    // With a medium of 1024 bytes, 512 bytes moved for a request of 1024 at offset 512 are all
    // there is, so that is not bad. The same answer at offset 0 is.
    return short_transfers && t.result.bytes < t.length && t.offset + t.length <= size;
  };
  for (const FaultFlow& flow : flows) {
    FaultMatrixRow row;
    row.flow = flow.name;
    {
      Rig clean(size, prepare);
      // Startup has already used the device, so the flow's share is the difference.
      const int reads = clean.fault->reads();
      const int writes = clean.fault->writes();
      flow.run(*clean.app, clean.view);
      row.reads = clean.fault->reads() - reads;
      row.writes = clean.fault->writes() - writes;
    }
    for (int k = 1; k <= row.reads + row.writes; ++k) {
      Rig rig(size, prepare);
      // Reads are numbered first, then writes: with 3 reads and 2 writes, k = 4 fails the first
      // write.
      const bool fail_read = k <= row.reads;
      const int n = fail_read ? k : k - row.reads;
      if (short_transfers) {
        // The fault is set by the device's running count, so what startup transferred is added to
        // n.
        fail_read ? rig.fault->ShortNthRead(rig.fault->reads() + n)
                  : rig.fault->ShortNthWrite(rig.fault->writes() + n);
      } else if (fail_read) {
        rig.fault->FailNthRead(rig.fault->reads() + n);
      } else {
        rig.fault->FailNthWrite(rig.fault->writes() + n);
      }
      // Marks where the flow's part of the log begins; startup's transfers are not judged.
      const size_t first = rig.fault->transfers().size();
      const std::vector<uint8_t> before = rig.store.at("/m").data();
      flow.run(*rig.app, rig.view);
      ++row.runs;
      const std::string where =
          std::string(fail_read ? "read " : "write ") + std::to_string(n);

      const auto& transfers = rig.fault->transfers();
      // A failed read that a later successful read of the same range made
      // good (a retry) needs no report; every other failure does.
      bool unrecovered = false;
      for (size_t i = first; i < transfers.size(); ++i) {
        const auto& t = transfers[i];
        if (!bad(t)) continue;  // a short read at the end is no failure
        // A short transfer whose rest the next call moved (as a write(2) loop
        // does) is no failure either.
        FaultDevice::Transfer rest = t;
        // After a short transfer only the tail is missing: 1024 bytes asked at 0 with 512 moved
        // leave 512 bytes at 512. After a failed one the whole range is.
        if (t.result.ok()) {
          rest.offset = t.offset + t.result.bytes;
          rest.length = t.length - t.result.bytes;
        }
        bool recovered = false;
        for (size_t j = i + 1; j < transfers.size(); ++j) {
          const auto& u = transfers[j];
          if (u.write != t.write || bad(u) || u.result.bytes == 0) continue;
          // A write makes good only if it starts at the first missing byte, which covers both a
          // continuation and a repeat. For a read, overlapping the missing part is enough, so a
          // retry in smaller pieces counts.
          if (t.write ? u.offset == rest.offset : Overlaps(rest, u)) recovered = true;
        }
        if (!recovered) {
          unrecovered = true;
          // Setting the variable, to whatever value, prints the flow's transfers to stderr, with
          // offsets in sectors of 512 bytes and lengths in bytes.
          if (std::getenv("SEKTORIX_MATRIX_DEBUG")) {
            std::fprintf(stderr, "%s %s: unrecovered %s at %llu len %zu\n",
                         flow.name.c_str(), where.c_str(), t.write ? "write" : "read",
                         static_cast<unsigned long long>(t.offset / 512), t.length);
            for (size_t j = first; j < transfers.size(); ++j) {
              std::fprintf(stderr, "  %s %llu %zu -> %zu/%d\n",
                           transfers[j].write ? "W" : "R",
                           static_cast<unsigned long long>(transfers[j].offset / 512),
                           transfers[j].length, transfers[j].result.bytes,
                           transfers[j].result.error);
            }
          }
        }
      }
      // Counts once per run, however many failures stayed unrecovered.
      if (unrecovered && !FailureReported(*rig.app, rig.view)) {
        ++row.unreported;
        row.problems.push_back(where + ": not reported");
      }
      // A write must not follow a failed read of its range unless the range
      // was read successfully in between.
      for (size_t j = first; j < transfers.size(); ++j) {
        if (!transfers[j].write) continue;
        // Walks back from the write to the nearest earlier read that overlaps it, and that read
        // alone decides. Failed read, good read, write is therefore fine; a write with no such
        // read before it is not counted.
        for (size_t i = j; i-- > first;) {
          const auto& t = transfers[i];
          if (t.write || !Overlaps(t, transfers[j])) continue;
          if (bad(t)) {
            ++row.write_after_failed_read;
            row.problems.push_back(where + ": written after its read failed");
          }
          break;
        }
      }
      {
        // Names the flow and the fault position in each gtest failure raised inside the check.
        SCOPED_TRACE(flow.name + ", " + where);
        check(rig.store.at("/m"), before);
      }
    }
    report.rows.push_back(std::move(row));
  }
  return report;
}

std::string FaultMatrixReport::Table() const {
  std::ostringstream out;
  out << "flow | reads | writes | faulty runs | unreported | write after failed read\n";
  for (const FaultMatrixRow& r : rows) {
    out << r.flow << " | " << r.reads << " | " << r.writes << " | " << r.runs << " | "
        << r.unreported << " | " << r.write_after_failed_read << "\n";
    for (const std::string& p : r.problems) out << "    " << p << "\n";
  }
  return out.str();
}

}  // namespace sektorix::testing
