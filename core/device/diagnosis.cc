// The platform-neutral part of core/device/diagnosis.h; what is asked is in
// diagnosis_posix.cc and diagnosis_win32.cc.
#include "core/device/diagnosis.h"

#include <utility>

namespace sektorix {

// Each of these adders builds a fresh fact, sets only the fields its kind uses and appends it, so
// the others keep the defaults of DiagnosisFact. Keys are not checked for duplicates.
void DiagnosisGroup::Text(std::string key, std::string text) {
  DiagnosisFact fact;
  fact.key = std::move(key);
  fact.kind = DiagnosisFact::Kind::kText;
  fact.text = std::move(text);
  facts.push_back(std::move(fact));
}

void DiagnosisGroup::Number(std::string key, uint64_t number, bool hex) {
  DiagnosisFact fact;
  fact.key = std::move(key);
  fact.kind = DiagnosisFact::Kind::kNumber;
  fact.number = number;
  fact.hex = hex;
  facts.push_back(std::move(fact));
}

void DiagnosisGroup::Flag(std::string key, bool flag) {
  DiagnosisFact fact;
  fact.key = std::move(key);
  fact.kind = DiagnosisFact::Kind::kFlag;
  fact.flag = flag;
  facts.push_back(std::move(fact));
}

// Keeps the failure in two codes side by side, the errno and the system's own; callers with no
// native code pass 0.
void DiagnosisGroup::Failed(std::string key, int error, uint32_t native,
                            std::string message) {
  DiagnosisFact fact;
  fact.key = std::move(key);
  fact.kind = DiagnosisFact::Kind::kFailed;
  fact.error = error;
  fact.native = native;
  fact.message = std::move(message);
  facts.push_back(std::move(fact));
}

void DiagnosisGroup::NeedsAdministrator(std::string key) {
  DiagnosisFact fact;
  fact.key = std::move(key);
  fact.kind = DiagnosisFact::Kind::kNeedsAdministrator;
  facts.push_back(std::move(fact));
}

void DiagnosisGroup::Absent(std::string key) {
  DiagnosisFact fact;
  fact.key = std::move(key);
  fact.kind = DiagnosisFact::Kind::kAbsent;
  facts.push_back(std::move(fact));
}

// Searches in order of adding, so the first of several facts with one key wins. The pointer points
// into `facts` and is valid only until the vector next grows.
const DiagnosisFact* DiagnosisGroup::Find(const std::string& key) const {
  for (const DiagnosisFact& fact : facts) {
    if (fact.key == key) return &fact;
  }
  return nullptr;
}

// The reference points into `groups`, and a later Add may move the vector's storage, so a caller
// finishes with one group before it adds the next.
DiagnosisGroup& Diagnosis::Add(std::string kind, std::string name) {
  DiagnosisGroup group;
  group.kind = std::move(kind);
  group.name = std::move(name);
  groups.push_back(std::move(group));
  return groups.back();
}

std::string HexBytes(const uint8_t* bytes, size_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  for (size_t i = 0; i < count; ++i) {
    if (i > 0) text += ' ';
    // High digit first: the byte 0x5A becomes "5A", and the bytes 0x55 0xAA become "55 AA". A
    // count of 0 gives an empty string.
    text += kDigits[bytes[i] >> 4];
    text += kDigits[bytes[i] & 0x0F];
  }
  return text;
}

}  // namespace sektorix
