/*
 * Decides whether an operation may go ahead. The Refuse functions return true once they have shown
 * their box, so a caller simply stops, and false when the way is free. The checks of areas and
 * spans need a recognized medium first, because they work on the session's area map.
 */
#include "app/ops/guard.h"

#include "app/texts/area_texts.h"
#include "app/texts/medium_texts.h"
#include "app/texts/pc_file_texts.h"
#include "core/device/pc_files.h"

namespace sektorix::ops {

bool RefuseIfReadOnly(Session& session, Confirmation& confirm) {
  // A session without an open medium is refused here too, with a text of its own.
  if (session.open() && !session.read_only()) return false;
  confirm.Confirm(
      ErrorBox(session.open() ? kReadOnlyRefusal : kNoMediumOpen, Icon::kStop));
  return true;
}

bool RefusePcTargetIsMedium(Confirmation& confirm, const std::string& path) {
  if (!IsOpenMediumFile(path)) return false;
  confirm.Confirm(ErrorBox(PcTargetIsMediumText(path), Icon::kStop));
  return true;
}

bool RefuseOutputFolder(const Talk& talk, const std::string& folder) {
  bool created = false;
  // The check creates the folder itself; the log mentions it only if it was not there before.
  const int error = CreatePcFolders(folder, &created);
  if (error != 0) {
    talk.Ask(ErrorBox(CannotCreateFolderText(folder, error), Icon::kStop));
    return true;
  }
  if (created) talk.Log(FolderCreatedLine(folder));
  return false;
}

bool RefuseWithoutWriteAccess(Session& session, Confirmation& confirm) {
  // Zero means that access was granted; otherwise the code and the session's native value together
  // make the text.
  const int error = session.TakeWriteAccess();
  if (error == 0) return false;
  confirm.Confirm(
      ErrorBox(WriteAccessRefusal(error, session.write_refusal_native()), Icon::kStop));
  return true;
}

bool RefuseUnlessRecognized(Session& session, Confirmation& confirm) {
  if (session.open() && session.recognized()) return false;
  confirm.Confirm(ErrorBox(kNotRecognizedRefusal, Icon::kStop));
  return true;
}

void ShowWriteRefusal(Confirmation& confirm, const WriteCheck& check) {
  confirm.Confirm(ErrorBox(WriteRefusalText(check), Icon::kStop));
}

bool RefuseOverlappingArea(Session& session, Confirmation& confirm, Area area) {
  if (RefuseUnlessRecognized(session, confirm)) return true;
  const std::optional<AreaFinding> overlap = AreaOverlapOf(session.area_map(), area);
  if (!overlap) return false;
  // The overlap is dressed as a failed WriteCheck, so it reads the same as a write refused for
  // that reason.
  WriteCheck check;
  check.verdict = WriteVerdict::kAreaOverlaps;
  check.area = area;
  check.finding = overlap;
  ShowWriteRefusal(confirm, check);
  return true;
}

bool RefuseSpanWrite(Session& session, Confirmation& confirm, const SectorRange& range,
                     std::initializer_list<Area> keep_clear) {
  if (RefuseUnlessRecognized(session, confirm)) return true;
  const WriteCheck check = CheckSpanWrite(session.area_map(), range, keep_clear);
  if (check.ok()) return false;
  ShowWriteRefusal(confirm, check);
  return true;
}

}  // namespace sektorix::ops
