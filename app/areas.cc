// The area map of the open medium and the write guard every writing flow
// passes before it writes (core/medium/area_map.h).
#include <cstring>

#include "app/app.h"
#include "core/util/text.h"

namespace sektorix {
namespace {

MessageBox Refusal(const std::string& utf8) {
  return {"Fehler", utf8, Buttons::kOk, Icon::kStop, Answer::kOk};
}

constexpr const char* kNotRecognized =
    "Kein erkanntes Medium im Zugriff; es wird nichts geschrieben.";

}  // namespace

AreaMap App::area_map() const {
  return AreaMap::Of(disk_id_sector_, geometry_, start_track_,
                     device_ ? device_->Length() : std::nullopt);
}

bool App::RefuseOverlappingArea(Area area) {
  if (!device_ || !recognized_) {
    Ask(Refusal(kNotRecognized));
    return true;
  }
  const std::optional<AreaFinding> overlap = AreaOverlapOf(area_map(), area);
  if (!overlap) return false;
  WriteCheck check;
  check.verdict = WriteVerdict::kAreaOverlaps;
  check.area = area;
  check.finding = overlap;
  Ask(Refusal(Cp1252ToUtf8(WriteRefusalText(check))));
  return true;
}

bool App::RefuseAreaWrite(Area area, const SectorRange& range) {
  if (!device_ || !recognized_) {
    Ask(Refusal(kNotRecognized));
    return true;
  }
  const WriteCheck check = CheckAreaWrite(area_map(), area, range);
  if (check.ok()) return false;
  Ask(Refusal(Cp1252ToUtf8(WriteRefusalText(check))));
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
  Ask(Refusal(Cp1252ToUtf8(WriteRefusalText(check))));
  return true;
}

bool App::WriteDirectorySector(uint32_t sector, std::initializer_list<ByteSpan> owned) {
  if (RefuseAreaWrite(Area::kDvhdDirectory, {sector, 1})) return false;
  // What the medium holds now: the change may touch nothing but its own
  // bytes, so that nothing written meanwhile is overwritten with an older
  // picture of the sector.
  SectorBytes on_medium;
  const IoResult r =
      device_->Read(uint64_t{sector} * kSectorSize, on_medium.data(), on_medium.size());
  if (!r.ok() || r.bytes != kSectorSize) {
    LogLine("Kann Sektor nicht lesen");
    Ask(Refusal("Sektor " + FormatUnsigned(sector) +
                " kann vor dem Schreiben nicht gelesen werden; es wird nichts "
                "geschrieben."));
    return false;
  }
  if (const std::optional<size_t> byte = ChangeOutside(on_medium, sector_buffer_, owned)) {
    Ask(Refusal(Cp1252ToUtf8(ForeignChangeText(sector, *byte))));
    return false;
  }
  WriteSector(sector);
  return sector_io_ok_;
}

}  // namespace sektorix
