/*
 * Draws and erases the box of entries under the current title. Opening and closing each work out
 * the box afresh from CurMenu, so CurMenu must not change until ClosePulldown has run. Nothing
 * under the box is saved: closing paints blanks over it. PulldownOpen is left to the callers.
 */
#include "box_drawing.h"
#include "cell_writing.h"
#include "edition_names.h"
#include "menu_steps.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace {

// The open box's inside: under the title's hot letter, from row 4, an entry a row.
BoxArea CurrentBox() {
  const SubMenu& menu = CurrentSubMenu();
  return {TitleColumns[CurMenu], 4, menu.Width, EntryCount(menu)};
}

// Takes in the frame's sides as well: a box at column 10 with width 12 is blanked from column 9 to
// 22.
void BlankRows(const BoxArea& box, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = box.column - 1; column <= box.column + box.width; ++column) {
      PutAt(column, row, ' ');
    }
  }
}

}  // namespace

void DrawPulldownItems() {
  const SubMenu& menu = CurrentSubMenu();
  const Integer column = TitleColumns[CurMenu];
  const int count = EntryCount(menu);
  for (int i = 1; i <= count; ++i) {
    const auto row = static_cast<Integer>(i + 3);
    if (i == 1) {
      HighlightItem(column, row, menu.Width, menu.HotKeys[i], menu.Items[i]);
    } else {
      if constexpr (kFull) {
        DrawItem(column, row, menu.Width, menu.HotKeys[i], menu.Items[i], MenuBack);
      } else {
        DrawItem(column, row, menu.Width, menu.HotKeys[i], menu.Items[i]);
      }
    }
  }
  // Matches the highlight just drawn: entry 1 is on row 1 + 3.
  PulldownRow = 4;
}

void OpenPulldown() {
  HidePointer();
  const BoxArea box = CurrentBox();
  if constexpr (kFull) {
    Fore(FrameColor);
    Back(MenuBack);
    DrawFrame(box, Inside::kBlanked);
  } else {
    // The top line joins the bar's bottom frame line.
    Fore(BarFore);
    Back(MenuBack);
    DrawFrame(box, Inside::kBlanked, kTeeDown, kTeeDown);
  }
  DrawPulldownItems();
  if constexpr (kFull) {
    if (PulldownShadow) DrawShadow(box, kBlack, MenuBack);
  }
  ShowPointer();
}

void ClosePulldown() {
  const BoxArea box = CurrentBox();
  console::SetFocus(box.column, 2);  // the title stays highlighted
  HidePointer();
  if constexpr (kFull) {
    Fore(FrameColor);
    Back(DeskBack);
    // Five entries fill rows 4 to 8, so the frame and entries together are rows 3 to 9.
    BlankRows(box, 3, box.height + 4);
    // The same shadow drawn in the desk's colour wipes out the black one.
    if (PulldownShadow) DrawShadow(box, DeskBack, MenuBack);
  } else {
    Fore(BarFore);
    Back(MenuBack);
    // Row 3 belongs to the bar's frame here, so a plain line replaces the tees instead of blanks.
    for (int column = box.column - 1; column <= box.column + box.width; ++column) {
      PutAt(column, 3, kHorizontal);
    }
    Back(kBlack);
    BlankRows(box, 4, box.height + 4);
    Back(MenuBack);
  }
  ShowPointer();
}

}  // namespace pulldown
