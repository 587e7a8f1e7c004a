/*
 * Opens a pop-up, runs it until an entry is chosen and leaves the result in PopChoice. RunPopup
 * fills ThePopup, draws the frame and entries, then feeds keys and mouse polls to the handlers.
 * Those handlers set PopupSelected and PopupDone and erase the box themselves, so nothing is
 * erased here after the loop.
 */
#include <algorithm>

#include "cell_writing.h"
#include "drawing.h"
#include "edition_names.h"
#include "menu_steps.h"
#include "popup_state.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace {

// X and Y are the first cell inside the frame. With X 5, Y 5, Width 10 and Count 3, the frame
// takes columns 4 to 15 and rows 4 to 8.
void DrawPopupFrame(int X, int Y, int Width, int Count) {
  PutAt(X - 1, Y - 1, kTopLeft);
  for (int column = X; column < X + Width; ++column) PutAt(column, Y - 1, kHorizontal);
  PutAt(X + Width, Y - 1, kTopRight);
  for (int row = Y; row <= Y + Count; ++row) {
    PutAt(X - 1, row, kVertical);
    for (int column = X; column < X + Width; ++column) PutAt(column, row, ' ');
    PutAt(X + Width, row, kVertical);
  }
  PutAt(X - 1, Y + Count, kBottomLeft);
  for (int column = X; column < X + Width; ++column) PutAt(column, Y + Count, kHorizontal);
  PutAt(X + Width, Y + Count, kBottomRight);
}

[[maybe_unused]] void DrawPopupShadow(int X, int Y, int Width, int Count) {
  Back(kBlack);
  for (int row = Y; row <= Y + Count + 1; ++row) {
    PutAt(X + Width + 1, row, ' ');
    PutAt(X + Width + 2, row, ' ');
  }
  for (int column = X + 1; column <= X + Width + 2; ++column) PutAt(column, Y + Count + 1, ' ');
  Back(MenuBack);
}

void ReadPopupKey(Character key) {
  LastKey = key;
  // A zero code announces an extended key, whose own code is the next one read.
  if (LastKey != 0) {
    PopupKey(LastKey);
  } else {
    PopupExtendedKey(console::ReadKeyCode());
  }
}

}  // namespace

namespace detail {

void RunPopup(Integer X, Integer Y, Integer Width, Integer Count, Integer ItemFore, Integer BoxBack,
              Integer FrameFore, const PopupList* List) {
  Count = std::clamp<Integer>(Count, 1, kMaxPopupEntries);
  if constexpr (kFull) {
    Fore(FrameFore);
    Back(BoxBack);
    if (!IsColorDisplay()) {
      Fore(kWhite);
      Back(kBlack);
      BoxBack = kBlack;
      CursorOff();
    }
  } else {
    Fore(BarFore);
    Back(MenuBack);
  }
  // This must be filled before the entries are drawn, since DrawPopupEntry and HighlightPopupEntry
  // take place, size and list from it. The focus is noted now because highlighting an entry moves
  // it.
  ThePopup = {X, Y, Width, Count, ItemFore, BoxBack, List, console::CurrentFocus()};
  HidePointer();
  DrawPopupFrame(X, Y, Width, Count);
  if constexpr (kFull) {
    if (PopupShadow) DrawPopupShadow(X, Y, Width, Count);
  }
  HighlightPopupEntry(1);
  for (int k = 2; k <= Count; ++k) DrawPopupEntry(k);
  if constexpr (kFull) {
    Fore(TextFore);
    Back(MenuBack);
  }
  PopupSelected = 1;
  PopupDone = false;
  PopupRow = Y;
  // One less than the first entry's row, so that PopupRow - PopupTop counts entries from 1.
  PopupTop = static_cast<Integer>(Y - 1);
  ShowPointer();
  if constexpr (kHasMouse) {
    while (!PopupDone) {
      // Waiting keys come first; the mouse is polled only when there are none.
      if (console::KeyWaiting()) {
        ReadPopupKey(console::ReadKeyCode());
      } else if (MousePresent()) {
        PollPopupMouse();
      }
    }
  } else {
    while (!PopupDone) ReadPopupKey(console::ReadKeyCode());
  }
  PopChoice = PopupSelected;
  PopupDone = false;
  ThePopup.List = nullptr;  // the program may release the list as soon as the pop-up returns
}

}  // namespace detail

}  // namespace pulldown
