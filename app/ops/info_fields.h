// The fields of the window's info groups ("Datenträger:", "DVHD-Modus:" and
// the three CP/M lines) as one opening found them, label and text: one
// function for the window's fields, the command line's info and its --json.
//
// Usage:
//   for (const ops::InfoFieldText& f : ops::InfoFields(session, opened))
//     show(f.field, f.label, f.text);   // f.from_medium: text of the medium
#ifndef SEKTORIX_APP_OPS_INFO_FIELDS_H_
#define SEKTORIX_APP_OPS_INFO_FIELDS_H_

#include <cstdint>
#include <string>
#include <vector>

#include "app/ops/open_ops.h"
#include "app/session.h"

namespace sektorix::ops {

enum class InfoField : uint8_t {
  kType,
  kChs,
  kBytesPerSector,
  kCapacity,
  kKennung,
  kDiskName,
  kStartTrack,
  kFiles,
  kDeleted,
  kFree,
  kCpmC,
  kCpmD,
  kCpmE,
};

struct InfoFieldText {
  InfoField field;
  const char* label;         // "Typ:" ...
  std::string text;          // UTF-8; "-" ("---" for a CP/M line) when not known
  bool from_medium = false;  // the disk name: bytes of the medium
};

// Every field, in the order of the window's groups. A medium that did not
// open shows "-" everywhere; one not recognized shows its drive's figures.
std::vector<InfoFieldText> InfoFields(const Session& session, const OpenOutcome& opened);

// The disk name field: the 24 name bytes as text, "-" when not recognized.
std::string DiskNameText(const OpenOutcome& opened);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_INFO_FIELDS_H_
