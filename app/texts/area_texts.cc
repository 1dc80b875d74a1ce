/*
 * Turns the area map's findings and the write guard's verdicts into German sentences for the user.
 * Small helpers word a sector range, a named area and the medium's end; the finding and refusal
 * texts are put together from them, and a refusal over a faulty layout embeds the finding's
 * sentence. Everything is computed from the arguments, with no state kept, so the functions can be
 * called in any order.
 */
#include "app/texts/area_texts.h"

#include "core/util/text.h"

namespace sektorix {
namespace {

constexpr const char* kNothingWritten =
    "Es wird nichts geschrieben; Lesen, Auflisten und Extrahieren bleiben möglich.";

std::string Num(uint64_t value) { return FormatUnsigned(value); }

// "Sektoren 8 bis 5119", "Sektor 1031", "keine Sektoren".
std::string Sectors(const SectorRange& r) {
  // Tested first so that last() is asked only of a range that holds sectors.
  if (r.empty()) return "keine Sektoren";
  if (r.count == 1) return "Sektor " + Num(r.first);
  return "Sektoren " + Num(r.first) + " bis " + Num(r.last());
}

std::string Named(Area area, const SectorRange& r) {
  return AreaName(area) + " (" + Sectors(r) + ")";
}

// "Die Sektoren 8 bis 15 <plural>", "Der Sektor 8 <singular>" or, for a
// write of no sector (an erasure of drives that lie wholly past the end),
// "Der Bereich ab Sektor 5632 <singular>".
std::string Subject(const SectorRange& r, std::string_view singular,
                    std::string_view plural) {
  if (r.empty())
    return "Der Bereich ab Sektor " + Num(r.first) + " " + std::string(singular);
  if (r.count == 1) return "Der Sektor " + Num(r.first) + " " + std::string(singular);
  // At least two sectors are left here, so Sectors() yields the plural "Sektoren ..." that "Die"
  // and the plural verb need.
  return "Die " + Sectors(r) + " " + std::string(plural);
}

std::string MediumEnd(uint64_t medium_sectors) {
  // Sectors count from 0, so a medium of 5632 sectors ends at 5631; for 0 the unsigned subtraction
  // would wrap to a huge number.
  return medium_sectors == 0 ? "das Medium hat keinen Sektor"
                             : "letzter Sektor " + Num(medium_sectors - 1);
}

}  // namespace

std::string AreaName(Area area) {
  switch (area) {
    case Area::kDvhdDirectory:
      return "DVHD-Inhaltsverzeichnis mit DiskID-Sektor";
    case Area::kDvhdData:
      return "DVHD-Datenbereich";
    case Area::kCpmC:
      return "CP/M-Laufwerk C:";
    case Area::kCpmD:
      return "CP/M-Laufwerk D:";
    case Area::kCpmE:
      return "CP/M-Laufwerk E:";
  }
  // Reached only by a value outside the enumerators; without a default label, compilers can warn
  // when a new area lacks its name.
  return "";
}

std::string AreaFindingText(const AreaFinding& f) {
  // This kind uses only the area and the medium's length; other and shared are read for an overlap
  // alone.
  if (f.kind == AreaFinding::Kind::kOutsideMedium) {
    return Named(f.area, f.area_range) +
           std::string(" reicht über das Ende des Mediums hinaus (") +
           MediumEnd(f.medium_sectors) + ").";
  }
  std::string shared = Sectors(f.shared);
  // The dative needs "im Sektor 1031" for one sector, but "in den Sektoren 1024 bis 1031" for
  // several.
  shared = f.shared.count == 1 ? "im " + shared : "in den " + shared;
  return Named(f.area, f.area_range) + " und " + Named(f.other, f.other_range) +
         std::string(" überschneiden sich ") + shared + ".";
}

std::string WriteRefusalText(const WriteCheck& check) {
  const std::string what = std::string("Schreiben verweigert: ");
  const std::string nothing = "\r\n" + std::string(kNothingWritten);
  switch (check.verdict) {
    case WriteVerdict::kAllowed:
      return "";
    case WriteVerdict::kAreaOverlaps:
      // The finding is dereferenced untested, so whoever sets this verdict must supply it.
      return what + std::string("Die Aufteilung des Mediums ist fehlerhaft.\r\n") +
             AreaFindingText(*check.finding) + nothing;
    case WriteVerdict::kTouchesArea:
      return what + Subject(check.range, "reicht in", "reichen in") + " " +
             Named(check.area, check.area_range) + " hinein." + nothing;
    case WriteVerdict::kOutsideArea:
      return what + Subject(check.range, "liegt nicht in", "liegen nicht in") + " " +
             Named(check.area, check.area_range) + "." + nothing;
    case WriteVerdict::kOutsideMedium:
      return what +
             Subject(check.range, "reicht über das Ende des Mediums hinaus",
                     "reichen über das Ende des Mediums hinaus") +
             " (" + MediumEnd(check.medium_sectors) + ")." + nothing;
  }
  return "";
}

std::string ForeignChangeText(uint64_t sector, size_t byte) {
  return std::string("Schreiben verweigert: In Sektor ") + Num(sector) +
         std::string(
             " würden auch Bytes geändert, die nicht zu diesem Vorgang gehören (ab "
             "Byte ") +
         Num(byte) +
         std::string(
             "); der Sektor hat sich seit dem Lesen verändert.\r\nEs wird nichts "
             "geschrieben.");
}

}  // namespace sektorix
