// Which of the two mark buttons the action dialog of a listed file offers,
// for the DVHD and the CP/M lists alike: a file with the deletion mark
// offers "&wiederherstellen", one without it "&löschen (Markierung setzen)";
// a file that is not found again offers both (the action then says it is
// gone). The window enables the buttons by it, the command line and the
// batches refuse the action it does not offer with its reason.
//
//   const ops::MarkOffer offer = ops::OfferMarks(found ? std::optional(marked)
//                                                      : std::nullopt);
//   dialog.delete_enabled = offer.mark; dialog.undelete_enabled = offer.unmark;
//   if (!offer.Offers(set)) refuse with ops::MarkNotOfferedText(set);
#ifndef SEKTORIX_APP_OPS_FILE_ACTIONS_H_
#define SEKTORIX_APP_OPS_FILE_ACTIONS_H_

#include <optional>
#include <string>

namespace sektorix::ops {

struct MarkOffer {
  bool mark = true;    // "&löschen (Markierung setzen)"
  bool unmark = true;  // "&wiederherstellen"
  bool Offers(bool set) const { return set ? mark : unmark; }
};

// `marked`: whether the file carries the mark; nullopt when it was not found.
MarkOffer OfferMarks(std::optional<bool> marked);

// Why the action that sets (`set`) or removes the mark is not offered:
// "Die Datei trägt schon die Löschmarkierung." or "Die Datei trägt keine
// Löschmarkierung.".
std::string MarkNotOfferedText(bool set);

}  // namespace sektorix::ops

#endif  // SEKTORIX_APP_OPS_FILE_ACTIONS_H_
