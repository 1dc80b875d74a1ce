// The "Image" menu: saving the DVHD area, a CP/M drive or the whole medium
// as an LCI file, and writing such a file back.
#ifndef SEKTORIX_APP_IMAGE_COMMANDS_H_
#define SEKTORIX_APP_IMAGE_COMMANDS_H_

#include <cstdint>

namespace sektorix {

class App;

class ImageCommands {
 public:
  explicit ImageCommands(App& app) : app_(app) {}

  // "Sichern": tracks s to t; s = 0 is the complete image.
  void BackupArea(uint32_t start_track, uint32_t end_track);
  // "Rückschreiben": target 0 DVHD area, 1 whole medium, 2-4 drives C:-E:.
  void RestoreImage(int target_code);

 private:
  App& app_;
};

}  // namespace sektorix

#endif  // SEKTORIX_APP_IMAGE_COMMANDS_H_
