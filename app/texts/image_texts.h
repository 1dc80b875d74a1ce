// The texts of the LCI images (core/image/lci.h): the backup question, the
// restore box with its fit rules, and the medium and target names in it.
// UTF-8.
#ifndef SEKTORIX_APP_TEXTS_IMAGE_TEXTS_H_
#define SEKTORIX_APP_TEXTS_IMAGE_TEXTS_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "core/image/lci.h"

namespace sektorix {

// The subject of the backup question: "DVHD-Bereich (Spur 2-9)",
// "CPM-Bereich LW C: (ab Spur 11)", ..., "Komplettkopie".
std::string_view BackupQuestionSubject(ImageTarget target);
// "<subject> unter:\r\n\r\n<path>\r\n\r\nsichern?"
std::string BackupQuestion(ImageTarget target, std::string_view shown_path);

// "Medium 512 MB", "Medium 256 MB" or "Medium 128 MB": the module class of
// the layout window (core/medium/module_class.h).
std::string MediumText(uint32_t capacity_mb);
// "DVHD-Bereich", "Komplett-Image", " Laufwerk C:", " Laufwerk D:", ...
std::string TargetText(ImageTarget target);

// The sentence of one fit rule, and those of every rule that applied, in
// order and without a separator.
std::string_view FitRuleText(FitRule rule);
std::string FitRuleTexts(const FitResult& fit);

// The whole restore box ("\r\n" line breaks): path, description, medium text,
// target text, the rule texts, then the question (states 0 and 2) or
// "Rückschreiben nicht möglich".
std::string RestoreMessageText(std::string_view shown_path,
                               const ImageRecognition& recognition, ImageTarget target,
                               uint32_t capacity_mb);
// The refusal a confirmed complete image gets when it turns out larger than
// the medium: the message gets "\r\nRückschreiben nicht möglich".
std::string AppendNotPossible(std::string_view message);

}  // namespace sektorix

#endif  // SEKTORIX_APP_TEXTS_IMAGE_TEXTS_H_
