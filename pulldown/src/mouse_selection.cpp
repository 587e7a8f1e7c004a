#include "drawing.h"
#include "menu_steps.h"
#include "pulldown/operations.h"

#if PULLDOWN_HAS_MOUSE
namespace pulldown {
using namespace detail;

namespace {

// Driver units are 8 to a cell and 0-based; cells are 1-based.
int CellOf(Integer position) {
  // Positions 0 to 7 give cell 1, 8 gives 2 and 632 gives 80.
  return (position + 8) / 8;
}

// The highest-numbered title whose cells on row 2 hold the column, or 0.
int TitleAt(int column) {
  int hit = 0;
  const int titles = TitleCount();
  for (int i = 1; i <= titles; ++i) {
    // Relies on TitleWidths, which MouseInit fills. A title at column 10 with width 6 holds
    // columns 10 to 15.
    if (column >= TitleColumns[i] && column <= TitleColumns[i] + TitleWidths[i] - 1) hit = i;
  }
  return hit;
}

// The row of the current title's entry under the cell, or 0.
int EntryRowAt(int column, int row) {
  const SubMenu& menu = CurrentSubMenu();
  const int left = TitleColumns[CurMenu];
  const bool inside =
      row >= 4 && row <= EntryCount(menu) + 3 && column >= left && column <= left + menu.Width - 1;
  return inside ? row : 0;
}

}  // namespace

void MenuBarMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5) {
  (void)M1;
  (void)M2;
  (void)M5;
  const int column = CellOf(M3);
  const int row = CellOf(M4);
  if (row != 2) return;
  const int hit = TitleAt(column);
  // A press on another title closes the open box, and clearing the flag lets the code below go on
  // to the new title. A press on the current title leaves its box open and returns.
  if (PulldownOpen && hit != 0 && hit != CurMenu) {
    ClosePulldown();
    PulldownOpen = false;
  }
  if (PulldownOpen || hit == 0) return;
  HideMouse();
  DrawTitleNormally(CurMenu);
  CurMenu = static_cast<Integer>(hit);
  HighlightTitleNumber(CurMenu);
  if (CurrentSubMenu().Count != 0) {
    OpenPulldown();
    PulldownOpen = true;
  } else {
    SelectionMade = true;
  }
  ShowMouse();
}

void PulldownMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5) {
  // With no button down nothing is chosen, wherever the pointer is.
  if (M2 == 0) return;
  const int hitRow = EntryRowAt(CellOf(M3), CellOf(M4));
  if (hitRow == 0) {
    MenuBarMouse(M1, M2, M3, M4, M5);
    return;
  }
  HideMouse();
  DrawEntryAt(PulldownRow);
  PulldownRow = static_cast<Integer>(hitRow);
  HighlightEntryAt(PulldownRow);
  SubChoice = static_cast<Integer>(PulldownRow - 3);
  ClosePulldown();
  ShowMouse();
  SelectionMade = true;
}

}  // namespace pulldown
#endif
