/*
 * Draws a pop-up box and runs it until an entry is chosen. RunPopup records the box in ThePopup,
 * which the entry drawing reads, then loops on keys and mouse until PopupDone is set, and hands
 * PopupSelected back as PopChoice.
 */
#include <algorithm>

#include "box_drawing.h"
#include "edition_names.h"
#include "menu_steps.h"
#include "popup_state.h"
#include "pulldown/operations.h"

namespace pulldown {
using namespace detail;

namespace {

void ReadPopupKey(Character key) {
  LastKey = key;
  // Zero announces an extended key, whose code needs a second read.
  if (LastKey != 0) {
    PopupKey(LastKey);
  } else {
    PopupExtendedKey(console::ReadKeyCode());
  }
}

// Keys, and the mouse where the edition has one, until an entry is chosen.
void WaitForChoice() {
  if constexpr (kHasMouse) {
    while (!PopupDone) {
      // Testing before reading keeps the loop from blocking on the keyboard, so the mouse is
      // polled too.
      if (console::KeyWaiting()) {
        ReadPopupKey(console::ReadKeyCode());
      } else if (MousePresent()) {
        PollPopupMouse();
      }
    }
  } else {
    while (!PopupDone) ReadPopupKey(console::ReadKeyCode());
  }
}

}  // namespace

namespace detail {

void RunPopup(Integer X, Integer Y, Integer Width, Integer Count, Integer ItemFore, Integer BoxBack,
              Integer FrameFore, const PopupList* List) {
  if (List == nullptr) {
    PopChoice = 0;
    return;
  }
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
  // Filled before the first entry is drawn, and after a monochrome display has replaced BoxBack.
  ThePopup = {X, Y, Width, Count, ItemFore, BoxBack, List, console::CurrentFocus()};
  HidePointer();
  const BoxArea box{X, Y, Width, Count};
  DrawFrame(box, Inside::kBlanked);
  if constexpr (kFull) {
    if (PopupShadow) DrawShadow(box, kBlack, MenuBack);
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
  // One row above the entries, so PopupRow - PopupTop counts from 1: with Y = 5, row 5 gives 5 - 4
  // = 1.
  PopupTop = static_cast<Integer>(Y - 1);
  ShowPointer();
  WaitForChoice();
  PopChoice = PopupSelected;
  PopupDone = false;
  ThePopup.List = nullptr;  // the program may release the list as soon as the pop-up returns
}

}  // namespace detail

}  // namespace pulldown
