/*
 * Draws the pulldown box of the current menu under its title, and takes it away again.
 * OpenPulldown draws frame, blank inside, entries and then any shadow; ClosePulldown overwrites
 * the same cells. Both measure the box from CurMenu, so a box has to be closed before CurMenu
 * moves to another title.
 */
#include "cell_writing.h"
#include "drawing.h"
#include "edition_names.h"
#include "menu_steps.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace {

struct Box {
  int column;  // C: the first column inside the box, under the title's hot letter
  int width;   // W
  int count;   // N
};

Box CurrentBox() {
  const SubMenu& menu = CurrentSubMenu();
  return {TitleColumns[CurMenu], menu.Width, EntryCount(menu)};
}

void Blank(int column, int row) {
  PutAt(column, row, ' ');
}

// The blanks two columns right of the frame and one row under it, in the current colours.
[[maybe_unused]] void ShadowBlanks(const Box& box) {
  // For column 10, width 12 and count 3 the frame spans columns 9 to 22 and rows 3 to 7. The
  // shadow is then columns 23 and 24 on rows 4 to 7, and columns 11 to 24 on row 8.
  for (int row = 4; row <= box.count + 4; ++row) {
    Blank(box.column + box.width + 1, row);
    Blank(box.column + box.width + 2, row);
  }
  for (int column = box.column + 1; column <= box.column + box.width + 2; ++column) {
    Blank(column, box.count + 5);
  }
}

void FrameLine(const Box& box, int row, Character left, Character right) {
  PutAt(box.column - 1, row, left);
  for (int column = box.column; column <= box.column + box.width - 1; ++column) {
    PutAt(column, row, kHorizontal);
  }
  PutAt(box.column + box.width, row, right);
}

void SidesAndInside(const Box& box) {
  for (int row = 4; row <= box.count + 3; ++row) {
    PutAt(box.column - 1, row, kVertical);
    for (int column = box.column; column <= box.column + box.width - 1; ++column) {
      Blank(column, row);
    }
    PutAt(box.column + box.width, row, kVertical);
  }
}

void BlankRows(const Box& box, int firstRow, int lastRow) {
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = box.column - 1; column <= box.column + box.width; ++column) {
      Blank(column, row);
    }
  }
}

}  // namespace

void DrawPulldownItems() {
  const SubMenu& menu = CurrentSubMenu();
  const Integer column = TitleColumns[CurMenu];
  const int count = EntryCount(menu);
  for (int i = 1; i <= count; ++i) {
    // Row 3 holds the top frame line, so entry 1 is on row 4.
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
  // Matches the entry highlighted above, the first one.
  PulldownRow = 4;
}

void OpenPulldown() {
  HidePointer();
  const Box box = CurrentBox();
  if constexpr (kFull) {
    Fore(FrameColor);
    Back(MenuBack);
    FrameLine(box, 3, kTopLeft, kTopRight);
  } else {
    // The top line joins the bar's bottom frame line.
    Fore(BarFore);
    Back(MenuBack);
    FrameLine(box, 3, kTeeDown, kTeeDown);
  }
  SidesAndInside(box);
  FrameLine(box, box.count + 4, kBottomLeft, kBottomRight);
  // The entries come after SidesAndInside, which would otherwise blank them.
  DrawPulldownItems();
  if constexpr (kFull) {
    if (PulldownShadow) {
      Back(kBlack);
      ShadowBlanks(box);
      Back(MenuBack);
    }
  }
  ShowPointer();
}

void ClosePulldown() {
  const Box box = CurrentBox();
  // HighlightItem may have left the focus on an entry whose cells are about to be blanked, so it
  // goes back to the title on row 2.
  console::SetFocus(box.column, 2);  // the title stays highlighted
  HidePointer();
  if constexpr (kFull) {
    Fore(FrameColor);
    Back(DeskBack);
    BlankRows(box, 3, box.count + 4);
    if (PulldownShadow) {
      // The background is still DeskBack here, so the same cells that were drawn black become
      // desktop again.
      ShadowBlanks(box);
      Back(MenuBack);
    }
  } else {
    Fore(BarFore);
    Back(MenuBack);
    // Row 3 is shared with the bar's frame, so it is mended with plain line characters instead of
    // being blanked; only the rows from 4 down are cleared.
    for (int column = box.column - 1; column <= box.column + box.width; ++column) {
      PutAt(column, 3, kHorizontal);
    }
    Back(kBlack);
    BlankRows(box, 4, box.count + 4);
    Back(MenuBack);
  }
  ShowPointer();
}

}  // namespace pulldown
