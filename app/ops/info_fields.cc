/*
 * Turns the result of one opening into label and text pairs, with a dash wherever a value is not
 * known. Three conditions decide what is shown: the medium opened and its drive is known, the
 * medium was recognized, and the listing got far enough. Geometry, machine type and start track
 * come from the session, so it must still hold the medium that the outcome describes.
 */
#include "app/ops/info_fields.h"

#include <optional>

#include "app/texts/cpm_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/window_texts.h"
#include "core/util/text.h"

namespace sektorix::ops {
namespace {

// Weaker than FilesListed: a listing whose status is neither kDiskEnd nor kFiles still shows its
// free space, while the file and deleted counts stay "-".
bool Listed(const OpenOutcome& o) {
  return o.recognized && o.dvhd.status != ListStatus::kDiskEnd;
}
bool FilesListed(const OpenOutcome& o) {
  return o.recognized && o.dvhd.status == ListStatus::kFiles;
}

}  // namespace

std::string DiskNameText(const OpenOutcome& opened) {
  return opened.recognized ? Cp1252ToUtf8(DiskNameOf(opened.disk_id.data())) : "-";
}

std::vector<InfoFieldText> InfoFields(const Session& session, const OpenOutcome& o) {
  // Drive figures count only when the opening succeeded; otherwise an empty optional stands in and
  // its fields become "-".
  const std::optional<DriveGeometry>& drive = o.opening.opened ? o.drive : std::nullopt;
  const bool recognized = o.recognized;
  // Calls make only when the value is known, so the lambdas below can dereference drive without a
  // test of their own.
  auto text = [](bool known, const auto& make) {
    return known ? make() : std::string("-");
  };
  std::vector<InfoFieldText> fields = {
      {InfoField::kType, kMediumTypeLabel,
       text(drive.has_value(), [&] { return MediaTypeText(drive->media_type); })},
      {InfoField::kChs, kChsLabel,
       text(drive.has_value(),
            [&] {
              return recognized ? LogicalChsText(session.geometry())
                                : DriveChsText(*drive);
            })},
      {InfoField::kBytesPerSector, kBytesPerSectorLabel,
       text(drive.has_value(), [&] { return FormatUnsigned(drive->bytes_per_sector); })},
      {InfoField::kCapacity, kCapacityLabel,
       text(drive.has_value(), [&] { return CapacityText(o.length); })},
      {InfoField::kKennung, kKennungLabel,
       text(recognized, [&] { return KennungText(session.machine_type()); })},
      {InfoField::kDiskName, kDiskNameLabel, DiskNameText(o), /*from_medium=*/true},
      {InfoField::kStartTrack, kStartTrackLabel,
       text(recognized, [&] { return FormatUnsigned(session.start_track()); })},
      {InfoField::kFiles, kFilesLabel,
       text(FilesListed(o), [&] { return FormatUnsigned(o.dvhd.figures.files); })},
      {InfoField::kDeleted, kDeletedLabel,
       text(FilesListed(o), [&] { return FormatUnsigned(o.dvhd.figures.marked); })},
      {InfoField::kFree, kFreeLabel,
       text(Listed(o), [&] { return FormatUnsigned(o.dvhd.figures.free_kbyte); })}};
  static constexpr InfoField kCpmFields[] = {InfoField::kCpmC, InfoField::kCpmD,
                                             InfoField::kCpmE};
  static constexpr const char* kCpmLabels[] = {kDriveCLabel, kDriveDLabel, kDriveELabel};
  for (int d = 0; d < kCpmDriveCount; ++d) {
    // The summary is dereferenced below, so a drive marked as found but without a summary also
    // shows "---".
    const bool found = recognized && o.cpm.found[d] && o.cpm.summaries[d];
    fields.push_back({kCpmFields[d], kCpmLabels[d],
                      found ? CpmSummaryText(*o.cpm.summaries[d]) : std::string("---")});
  }
  return fields;
}

}  // namespace sektorix::ops
