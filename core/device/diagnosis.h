// A look at the system and its drives for a bug report: what the program
// asks the system while it finds, opens and reads a medium, and what the
// system answers, each failed call with its errors. It writes, locks and
// dismounts nothing; without administrator rights it asks what it can and
// says what it could not ask.
//
// Usage:
//   Diagnosis d = DiagnoseSystem("\\\\.\\PhysicalDrive1");  // or "" or an image file
//   for (const DiagnosisGroup& group : d.groups) ... group.kind, group.name
//     for (const DiagnosisFact& fact : group.facts) ... fact.key, fact.kind
// The texts and the JSON are made in app/ops/diagnose_ops.h.
#ifndef SEKTORIX_CORE_DEVICE_DIAGNOSIS_H_
#define SEKTORIX_CORE_DEVICE_DIAGNOSIS_H_

#include <cstdint>
#include <string>
#include <vector>

namespace sektorix {

// One answer of the system, or the failure of the call that should have
// given it.
struct DiagnosisFact {
  enum class Kind : uint8_t {
    kText,                // `text` (UTF-8)
    kNumber,              // `number`, `hex` when best read so (codes, masks)
    kFlag,                // `flag`
    kFailed,              // the call failed: `error` (errno), `native`, `message`
    kNeedsAdministrator,  // not asked: it needs rights the process lacks
    kAbsent,              // the system has no such value (a policy not set)
  };
  std::string key;  // an identifier: "bus_type", "IOCTL_DISK_IS_WRITABLE"
  Kind kind = Kind::kText;
  std::string text;
  uint64_t number = 0;
  bool hex = false;
  bool flag = false;
  int error = 0;
  uint32_t native = 0;  // the system's own code (the Win32 error on Windows)
  std::string message;  // the system's own text for `native`
};

// The facts about one thing.
struct DiagnosisGroup {
  // "program", "system", "policies", "system_disks", "drive", "volume",
  // "read", "medium".
  std::string kind;
  std::string name;  // "\\.\PhysicalDrive1", "\\?\Volume{…}\", "/dev/sdb"; may be empty
  std::vector<DiagnosisFact> facts;

  void Text(std::string key, std::string text);
  void Number(std::string key, uint64_t number, bool hex = false);
  void Flag(std::string key, bool flag);
  void Failed(std::string key, int error, uint32_t native, std::string message = {});
  void NeedsAdministrator(std::string key);
  void Absent(std::string key);
  // The fact under `key`; null when there is none.
  const DiagnosisFact* Find(const std::string& key) const;
};

struct Diagnosis {
  std::vector<DiagnosisGroup> groups;
  DiagnosisGroup& Add(std::string kind, std::string name = {});
};

// This system and its drives, and `medium` (a drive or an image file; empty
// for none) as the system sees it. One implementation per platform
// (diagnosis_win32.cc, diagnosis_posix.cc).
Diagnosis DiagnoseSystem(const std::string& medium);

// The bytes of a sector as the diagnosis shows them: two hexadecimal digits
// each, a blank between.
std::string HexBytes(const uint8_t* bytes, size_t count);

}  // namespace sektorix

#endif  // SEKTORIX_CORE_DEVICE_DIAGNOSIS_H_
