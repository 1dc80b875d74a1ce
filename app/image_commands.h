// The "Image" menu: saving the DVHD area, a CP/M drive or the whole medium
// as an LCI file, and writing such a file back. Both copies run inside the
// command, keep the window painting through the View's Repaint, and check
// what they wrote by reading it back (unless switched off).
#ifndef SEKTORIX_APP_IMAGE_COMMANDS_H_
#define SEKTORIX_APP_IMAGE_COMMANDS_H_

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

namespace sektorix {

class App;

class ImageCommands {
 public:
  explicit ImageCommands(App& app) : app_(app) {}

  // "Sichern": tracks s to t; s = 0 is the complete image.
  void BackupArea(uint32_t start_track, uint32_t end_track);
  // "Rückschreiben": target 0 DVHD area, 1 whole medium, 2-4 drives C:-E:.
  void RestoreImage(int target_code);
  // The same with a file given (dropped onto the window) instead of the
  // chooser.
  void RestoreImageFile(int target_code, const std::string& path);

  // Whether a copy is read back and compared afterwards (default: yes).
  void set_verify(bool verify) { verify_ = verify; }
  bool verify() const { return verify_; }

  // How the last command ended.
  enum class Outcome {
    kNone,        // nothing chosen, or cancelled before anything was done
    kDeclined,    // a question was answered No
    kRefused,     // the image does not fit ("Rückschreiben nicht möglich")
    kCannotOpen,  // the image file could not be opened
    kFailed,      // the copy or its verification failed
    kDone,        // copied (and verified)
  };
  Outcome outcome() const { return outcome_; }
  // The path of the last backup file or restored image.
  const std::string& last_path() const { return last_path_; }

  // Phases reported to the progress listener.
  enum class Phase { kBackup, kRestore, kVerify };
  // Called after every megabyte of a copy or verification (the command line
  // shows a progress line with it).
  using ProgressListener =
      std::function<void(Phase phase, uint32_t mb_done, uint32_t mb_total)>;
  void set_progress_listener(ProgressListener listener) {
    listener_ = std::move(listener);
  }

 private:
  App& app_;
  bool verify_ = true;
  Outcome outcome_ = Outcome::kNone;
  // The choosers' shared file name: what the next save chooser proposes.
  std::string file_name_buffer_;
  std::string last_path_;
  ProgressListener listener_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_IMAGE_COMMANDS_H_
