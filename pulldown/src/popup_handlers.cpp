/*
 * Handles keys for the open pop-up and takes the box off the screen again. A hot key or Enter goes
 * through Choose, which records the entry, sets PopupDone so that the loop in RunPopup ends, and
 * erases the box. The up and down arrows only move the highlight. Both key handlers do nothing
 * while ThePopup.List is null, which is how RunPopup marks that no pop-up is open.
 */
#include "cell_writing.h"
#include "drawing.h"
#include "edition_names.h"
#include "menu_steps.h"
#include "popup_state.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace {

void BlankRow(int row, int first, int last) {
  for (int column = first; column <= last; ++column) PutAt(column, row, ' ');
}

void Choose(Integer entry) {
  PopupSelected = entry;
  PopupDone = true;
  if constexpr (kFull) HidePointer();
  ErasePopup();
  if constexpr (kFull) ShowPointer();
}

}  // namespace

void ErasePopup() {
  const int X = ThePopup.X, Y = ThePopup.Y, Width = ThePopup.Width, Count = ThePopup.Count;
  console::RestoreFocus(ThePopup.FocusBefore);
  if constexpr (kFull) {
    HidePointer();
    Fore(TextFore);
    Back(DeskBack);
    BlankRow(Y - 1, X - 1, X + Width + 2);
    for (int row = Y; row <= Y + Count; ++row) BlankRow(row, X - 1, X + Width + 4);
    BlankRow(Y + Count, X - 1, X + Width);
    BlankRow(Y + Count + 1, X, X + Width + 2);
    Back(MenuBack);
    ShowPointer();
  } else {
    Fore(BarFore);
    Back(kBlack);
    for (int row = Y - 1; row <= Y + Count; ++row) BlankRow(row, X - 1, X + Width);
    BlankRow(Y + Count, X - 1, X + Width);
  }
}

void PopupKey(Character C) {
  if (ThePopup.List == nullptr) return;
  const Character key = UpCase(C);
  for (int k = 1; k <= ThePopup.Count; ++k) {
    if (ThePopup.List->HotKeys[k] == key) Choose(static_cast<Integer>(k));
  }
  if (C == keys::kEnter) Choose(HighlightedEntry());
}

void PopupExtendedKey(Character C) {
  if (ThePopup.List == nullptr) return;
  const Integer k = HighlightedEntry();
  if (C == keys::kUp) {
    // The old entry is redrawn in its normal colours before PopupRow moves, because
    // HighlightedEntry is worked out from PopupRow.
    DrawPopupEntry(k);
    // Up on the first entry wraps to the last: with PopupTop 4 and Count 4 the row becomes 8, and
    // 8 - 4 is entry 4.
    PopupRow = k > 1 ? static_cast<Integer>(PopupRow - 1)
                     : static_cast<Integer>(PopupTop + ThePopup.Count);
  } else if (C == keys::kDown) {
    DrawPopupEntry(k);
    PopupRow = k < ThePopup.Count ? static_cast<Integer>(PopupRow + 1)
                                  : static_cast<Integer>(PopupTop + 1);
  } else {
    return;
  }
  HighlightPopupEntry(HighlightedEntry());
}

}  // namespace pulldown
