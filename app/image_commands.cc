#include "app/image_commands.h"

#include "app/app.h"

namespace sektorix {

void ImageCommands::BackupArea(uint32_t /*start_track*/, uint32_t /*end_track*/) {}

void ImageCommands::RestoreImage(int /*target_code*/) {}

}  // namespace sektorix
