// One line of progress on stderr, rewritten in place: "NAME: done / total MB,
// rate", and what the caller adds behind it (a restore: "12 MB geschrieben /
// 476 MB übersprungen"), at most ten times a second (the last figure always).
// Used only when stderr is a terminal.
#ifndef SEKTORIX_CLI_PROGRESS_LINE_H_
#define SEKTORIX_CLI_PROGRESS_LINE_H_

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <utility>

namespace sektorix {

// At most ten updates a second: whether one is due now (the first always).
class UpdateRate {
 public:
  static constexpr std::chrono::milliseconds kInterval{100};
  bool Due() {
    const auto now = std::chrono::steady_clock::now();
    if (any_ && now - last_ < kInterval) return false;
    any_ = true;
    last_ = now;
    return true;
  }

 private:
  bool any_ = false;
  std::chrono::steady_clock::time_point last_;
};

class ProgressLine {
 public:
  explicit ProgressLine(std::ostream& err) : err_(err) {}
  ~ProgressLine() {
    if (shown_) err_ << "\n";
  }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shown behind the figures from the next Show on.
  void set_suffix(std::string suffix) { suffix_ = std::move(suffix); }

  void Show(const char* name, uint32_t done, uint32_t total) {
    const auto now = std::chrono::steady_clock::now();
    if (!shown_ || name_ != name) {
      if (shown_) err_ << "\n";
      name_ = name;
      start_ = now;
      first_done_ = done - 1;
      shown_ = true;
      rate_ = UpdateRate();
    }
    if (!rate_.Due() && done != total) return;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? (done - first_done_) / seconds : 0.0;
    char line[96];
    if (seconds > 0) {
      std::snprintf(line, sizeof line, "\r%s: %u / %u MB, %.1f MB/s", name, done, total,
                    rate);
    } else {
      std::snprintf(line, sizeof line, "\r%s: %u / %u MB", name, done, total);
    }
    err_ << line << (suffix_.empty() ? "" : ", ") << suffix_ << "   ";
    if (done == total) {
      err_ << "\n";
      shown_ = false;
    }
    err_ << std::flush;
  }

 private:
  std::ostream& err_;
  bool shown_ = false;
  std::string name_;
  std::string suffix_;
  std::chrono::steady_clock::time_point start_;
  uint32_t first_done_ = 0;
  UpdateRate rate_;
};

}  // namespace sektorix

#endif  // SEKTORIX_CLI_PROGRESS_LINE_H_
