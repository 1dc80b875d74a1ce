// The area map of the open medium and the write guard every writing flow
// passes before it writes (core/medium/area_map.h).
#include <cstring>

#include "app/app.h"
#include "app/texts/area_texts.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

MessageBox Refusal(const std::string& utf8) {
  return {"Fehler", utf8, Buttons::kOk, Icon::kStop, Answer::kOk};
}

constexpr const char* kNotRecognized =
    "Kein erkanntes Medium im Zugriff; es wird nichts geschrieben.";

}  // namespace

// Built anew on each call from the current DiskID sector, geometry and start track, so a check
// judges the medium as it is known at that moment. With no device open, the length is passed as
// absent.
AreaMap App::area_map() const {
  return AreaMap::Of(disk_id_sector_, geometry_, start_track_,
                     device_ ? device_->Length() : std::nullopt);
}

// True means refused: the box has already been shown and the caller must stop. The other Refuse
// functions here answer the same way.
bool App::RefuseOverlappingArea(Area area) {
  if (!device_ || !recognized_) {
    Ask(Refusal(kNotRecognized));
    return true;
  }
  const std::optional<AreaFinding> overlap = AreaOverlapOf(area_map(), area);
  if (!overlap) return false;
  // No sector range is involved here, so the finding is put into a WriteCheck by hand; that way
  // WriteRefusalText words this refusal too.
  WriteCheck check;
  check.verdict = WriteVerdict::kAreaOverlaps;
  check.area = area;
  check.finding = overlap;
  Ask(Refusal(WriteRefusalText(check)));
  return true;
}

bool App::RefuseAreaWrite(Area area, const SectorRange& range) {
  if (!device_ || !recognized_) {
    Ask(Refusal(kNotRecognized));
    return true;
  }
  const WriteCheck check = CheckAreaWrite(area_map(), area, range);
  if (check.ok()) return false;
  Ask(Refusal(WriteRefusalText(check)));
  return true;
}

bool App::RefuseSpanWrite(const SectorRange& range,
                          std::initializer_list<Area> keep_clear) {
  if (!device_ || !recognized_) {
    Ask(Refusal(kNotRecognized));
    return true;
  }
  const WriteCheck check = CheckSpanWrite(area_map(), range, keep_clear);
  if (check.ok()) return false;
  Ask(Refusal(WriteRefusalText(check)));
  return true;
}

// Tests only for a recognized medium, not for overlaps. The CP/M flows add this before a write
// whose area check is made by the volume itself, from the map CpmDrive gives it.
bool App::RefuseUnlessRecognized() {
  if (device_ && recognized_) return false;
  Ask(Refusal(kNotRecognized));
  return true;
}

void App::ShowWriteRefusal(const WriteCheck& check) {
  Ask(Refusal(WriteRefusalText(check)));
}

// The volume gets the bare device pointer, which is null when nothing is open, and the area map as
// of this call. It has to be made again after either changes.
CpmVolume App::CpmDrive(int drive) {
  return CpmVolume(device_.get(), CpmLayoutFor(geometry_, drive), area_map());
}

}  // namespace sektorix
