/*
 * Maps a file's mark to the actions offered and to the text that refuses the other.
 */
#include "app/ops/file_actions.h"

#include "app/texts/batch_texts.h"

namespace sektorix::ops {

MarkOffer OfferMarks(std::optional<bool> marked) {
  if (!marked) return {};
  return {!*marked, *marked};
}

std::string MarkNotOfferedText(bool set) {
  return set ? kAlreadyMarkedText : kNotMarkedText;
}

}  // namespace sektorix::ops
