// The refusals every writing use case passes before it writes: a medium open
// for reading only, no recognized medium, an area that overlaps another, a
// write outside its area (core/medium/area_map.h). Each shows its "Fehler"
// box through the Confirmation and returns true when it refused; nothing is
// written then.
#ifndef SEKTORIX_APP_OPS_GUARD_H_
#define SEKTORIX_APP_OPS_GUARD_H_

#include <initializer_list>
#include <string>

#include "app/ops/talk.h"
#include "app/session.h"
#include "core/medium/area_map.h"

namespace sektorix::ops {

// A medium open for reading only, or none open.
bool RefuseIfReadOnly(Session& session, Confirmation& confirm);
// A PC file about to be written (before any question about it) that is the
// medium open in this program, under this or another name
// (IsOpenMediumFile): refused with PcTargetIsMediumText.
bool RefusePcTargetIsMedium(Confirmation& confirm, const std::string& path);
// The folder the command line writes PC files into (-o): made when it is
// missing, with every folder above it (as mkdir -p), and a log line says so;
// refused when it cannot be made.
bool RefuseOutputFolder(const Talk& talk, const std::string& folder);
// Right before the first write of a flow, after its last question: takes
// write access for the flow (Session::TakeWriteAccess; the window holds its
// medium as a reader until then), refused while another program reads or
// writes the medium.
bool RefuseWithoutWriteAccess(Session& session, Confirmation& confirm);
// No recognized medium.
bool RefuseUnlessRecognized(Session& session, Confirmation& confirm);
// Early, before a use case asks anything: the area it will write overlaps
// another (or no medium is recognized).
bool RefuseOverlappingArea(Session& session, Confirmation& confirm, Area area);
// A write over several areas by design (the CP/M erase, a restore of the
// DVHD area) that must keep clear of `keep_clear` (CheckSpanWrite).
bool RefuseSpanWrite(Session& session, Confirmation& confirm, const SectorRange& range,
                     std::initializer_list<Area> keep_clear);
// The box of a write the guard refused.
void ShowWriteRefusal(Confirmation& confirm, const WriteCheck& check);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_GUARD_H_
