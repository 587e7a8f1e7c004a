#include "edition_names.h"
#include "pulldown/operations.h"

// PopupMenu takes the colours as arguments in the full edition only.
namespace pulldown {
using namespace detail;

#if PULLDOWN_EDITION == PULLDOWN_FULL
void PopupMenu(Integer X, Integer Y, Integer Width, Integer Count, Integer ItemFore,
               Integer BoxBack, Integer FrameFore, const PopupList* List) {
  RunPopup(X, Y, Width, Count, ItemFore, BoxBack, FrameFore, List);
}
#else
void PopupMenu(Integer X, Integer Y, Integer Width, Integer Count, const PopupList* List) {
  RunPopup(X, Y, Width, Count, 0, 0, 0, List);
}
#endif

}  // namespace pulldown
