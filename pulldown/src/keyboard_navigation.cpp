/*
 * Turns key presses into changes of the menu's state. While PulldownOpen is set, MenuKey sends
 * plain keys to the open box, otherwise to the bar; MenuExtendedKey moves along the bar or within
 * the box. The handlers share CurMenu, PulldownOpen, PulldownRow and SubChoice, and raise
 * SelectionMade once a choice is complete. While the user moves through a box, PulldownRow is a
 * screen row, three more than the entry's number.
 */
#include "drawing.h"
#include "menu_steps.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace {

using console::keys::kDown;
using console::keys::kEnter;
using console::keys::kEsc;
using console::keys::kLeft;
using console::keys::kRight;
using console::keys::kUp;

// Opens the current title's box, or chooses the title at once when it has no entries.
void OpenOrChooseCurrentTitle() {
  if (CurrentSubMenu().Count != 0) {
    OpenPulldown();
    PulldownOpen = true;
  } else {
    SelectionMade = true;
  }
}

void BarKey(Character key) {
  // The key alone is upper-cased, so a hot letter stored in lower case never matches.
  const Character wanted = UpCase(key);
  const int titles = TitleCount();
  for (int i = 1; i <= titles; ++i) {
    if (wanted != TitleHotKeys[i]) continue;
    // Redraws the title being left, which works only while CurMenu still holds its number.
    DrawTitleNormally(CurMenu);
    if constexpr (kBasic) {
      if (PulldownOpen) ClosePulldown();
    }
    CurMenu = static_cast<Integer>(i);
    HighlightTitleNumber(i);
    OpenOrChooseCurrentTitle();
  }
  if (key != kEnter) return;
  if constexpr (kBasic) {
    if (!PulldownOpen) OpenOrChooseCurrentTitle();
  } else {
    HidePointer();
    OpenOrChooseCurrentTitle();
    ShowPointer();
  }
}

void BoxKey(Character key) {
  if (key == kEsc) {
    ClosePulldown();
    PulldownOpen = false;
    if constexpr (!kBasic) SelectionMade = false;
    return;
  }
  if (key == kEnter) {
    // Entries start on row 4, so row 6 becomes entry 3. PulldownRow then holds an entry number, as
    // it does after a choice by hot letter.
    PulldownRow = static_cast<Integer>(PulldownRow - 3);
    SubChoice = PulldownRow;
    SelectionMade = true;
    ClosePulldown();
    return;
  }
  const Character wanted = UpCase(key);
  const SubMenu& menu = CurrentSubMenu();
  const int count = EntryCount(menu);
  for (int i = 1; i <= count; ++i) {
    if (wanted != menu.HotKeys[i]) continue;
    PulldownRow = static_cast<Integer>(i);
    SubChoice = static_cast<Integer>(i);
    SelectionMade = true;
    ClosePulldown();
  }
}

// PulldownOpen is left as it is during the move. Passing a title without entries therefore shows
// no box, and the next title that has entries opens its own again.
void MoveAlongBar(bool right) {
  HidePointer();
  DrawTitleNormally(CurMenu);
  // Right closes nothing when it leaves a title without entries, except in the basic edition.
  if (PulldownOpen && (!right || kBasic || CurrentSubMenu().Count != 0)) ClosePulldown();
  const int last = LastTitle();
  if (right) {
    // With five titles, Right from 5 goes to 1 and Left from 1 goes to 5. The >= and <= also bring
    // a CurMenu beyond the limits back among the titles.
    CurMenu = static_cast<Integer>(CurMenu >= last ? 1 : CurMenu + 1);
  } else {
    CurMenu = static_cast<Integer>(CurMenu <= 1 ? last : CurMenu - 1);
  }
  HighlightTitleNumber(CurMenu);
  if (PulldownOpen && CurrentSubMenu().Count != 0) OpenPulldown();
  ShowPointer();
}

// Up and Down act only on a box that is shown; in pull-down mode on a title without entries
// there is nothing to move through.
void MoveInBox(bool down) {
  if (!PulldownOpen) return;
  // Four entries occupy rows 4 to 7, so Down from 7 wraps to 4 and Up from 4 to 7. No entries give
  // 3, which the next test turns away.
  const int last = EntryCount(CurrentSubMenu()) + 3;
  if (last < 4) return;
  HidePointer();
  // The old row goes back to plain before PulldownRow changes; otherwise two rows would stay
  // highlighted.
  DrawEntryAt(PulldownRow);
  if (down) {
    PulldownRow = static_cast<Integer>(PulldownRow < last ? PulldownRow + 1 : 4);
  } else {
    PulldownRow = static_cast<Integer>(PulldownRow > 4 ? PulldownRow - 1 : last);
  }
  HighlightEntryAt(PulldownRow);
  ShowPointer();
}

}  // namespace

void MenuKey(Character Key) {
  if (PulldownOpen) {
    BoxKey(Key);
  } else {
    BarKey(Key);
  }
}

void MenuExtendedKey(Character Code) {
  switch (Code) {
    case kLeft:
      MoveAlongBar(false);
      break;
    case kRight:
      MoveAlongBar(true);
      break;
    case kUp:
      MoveInBox(false);
      break;
    case kDown:
      MoveInBox(true);
      break;
    default:
      break;
  }
}

}  // namespace pulldown
