/*
 * Turns a mouse report over an entry of the open pop-up into a choice, which ends the loop in
 * RunPopup. Reports outside the entries, or with M2 zero, change nothing.
 */
#include "cell_writing.h"
#include "drawing.h"
#include "popup_state.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

#if PULLDOWN_HAS_MOUSE
void PopupMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5) {
  (void)M1;
  (void)M5;
  if (ThePopup.List == nullptr) return;
  // Eight units make one cell: M3 from 0 to 7 gives column 1, 8 to 15 column 2.
  const int column = static_cast<Integer>(M3 + 8) / 8;
  const int row = static_cast<Integer>(M4 + 8) / 8;
  const OpenPopup& p = ThePopup;
  if (row < p.Y || row > p.Y + p.Count - 1 || column < p.X || column > p.X + p.Width - 1) return;
  if (M2 == 0) return;
  HideMouse();
  DrawPopupEntry(HighlightedEntry());
  PopupRow = static_cast<Integer>(row);
  HighlightPopupEntry(HighlightedEntry());
  PopupSelected = HighlightedEntry();
  PopupDone = true;
  ErasePopup();
  ShowMouse();
}
#endif

}  // namespace pulldown
