#pragma once

// The pop-up that is open, shared by PopupMenu and its handlers.

#include "pulldown/console/console.h"
#include "pulldown/variables.h"

namespace pulldown::detail {

struct OpenPopup {
  Integer X = 0, Y = 0, Width = 0;
  Integer Count = 0;  // kept within 1 to 10, so no entry beyond the record's ten is read
  Integer ItemFore = 0, BoxBack = 0;
  const PopupList* List = nullptr;
  console::FocusCell FocusBefore;  // handed back when the pop-up is erased
};

inline OpenPopup ThePopup;

inline Integer HighlightedEntry() {
  return static_cast<Integer>(PopupRow - PopupTop);
}

// Entry k of the open pop-up, in its normal or highlighted colours.
void DrawPopupEntry(int k);
void HighlightPopupEntry(int k);

}  // namespace pulldown::detail
