// The texts of the area map and the write guard (core/medium/area_map.h):
// the areas' names, a finding as a sentence, a refused write as the "Fehler"
// box says it. UTF-8.
#ifndef SEKTORIX_APP_TEXTS_AREA_TEXTS_H_
#define SEKTORIX_APP_TEXTS_AREA_TEXTS_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "core/medium/area_map.h"

namespace sektorix {

// "DVHD-Inhaltsverzeichnis mit DiskID-Sektor", "DVHD-Datenbereich",
// "CP/M-Laufwerk C:" ...
std::string AreaName(Area area);

// The finding as a sentence, e.g. "DVHD-Datenbereich (Sektoren 8 bis 5119)
// und DVHD-Inhaltsverzeichnis mit DiskID-Sektor (Sektoren 1024 bis 1031)
// überschneiden sich in den Sektoren 1024 bis 1031."
std::string AreaFindingText(const AreaFinding& finding);

// The refusal of a write as the message box says it ("" when allowed): what
// is wrong and that nothing is written.
std::string WriteRefusalText(const WriteCheck& check);

// "Schreiben verweigert: In Sektor 1024 würden auch Bytes geändert, die nicht
// zu diesem Vorgang gehören (ab Byte 37) ..."
std::string ForeignChangeText(uint64_t sector, size_t byte);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_AREA_TEXTS_H_
