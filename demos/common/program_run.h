#pragma once

// What the three programs' runs share: the start screen, the loop that hands every choice to
// the program, the end of the run, and finding a choice in a program's table of choices.

#include <string_view>

#include "common/popup_lists.h"
#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

namespace demos {

// Stores the menus through `setup`, draws the bar (and starts the mouse where the edition has
// one), then hands every choice to `act`, in light grey on black, until Quit is chosen. Gives
// the cursor back and clears the screen at the end; returns the exit code, 0. The loop has no
// timed work, so an idle key test may sleep until input comes.
inline int RunMenus(void (*setup)(), void (*act)()) {
  using namespace pulldown;
  console::SetIdleSleep(console::IdleSleep::UntilInput);
  CursorOff();
  setup();
  DrawMenuBar();
#if PULLDOWN_HAS_MOUSE
  MouseInit();
#endif
  do {
    HandleMenuInput();
    if (SelectionMade) {
      PulldownOpen = false;
      SelectionMade = false;
      console::SetForeground(console::colours::kLightGrey);
      console::SetBackground(console::colours::kBlack);
      act();
    }
    SelectionMade = false;
  } while (!QuitRequested);
  CursorOn();
  console::ClearWindow();
  return 0;
}

// The Quit entry: the loop ends, the pointer is hidden where there is one.
inline void Quit() {
  using namespace pulldown;
  QuitRequested = true;
#if PULLDOWN_HAS_MOUSE
  if (MousePresent()) HideMouse();
#endif
}

// Pop-up list 2 again and again until its third entry, back to the menu, is chosen: `show`
// shows the list, `report` tells each other choice. `returnChosen` is the program's own flag.
inline void RepeatPopup(pulldown::Boolean& returnChosen, void (*show)(), void (*report)(),
                        std::string_view returnText = kReturnToPulldownMenu) {
  using namespace pulldown;
  returnChosen = false;
  do {
    BuildPopup2(returnText);
    show();
    if (PopChoice == 3) returnChosen = true;
    if (!returnChosen) report();
    Release(PopupLists[2]);
  } while (!returnChosen);
}

// Whether the title and entry chosen are these.
inline bool Chosen(int title, int entry) {
  return pulldown::CurMenu == title && pulldown::SubChoice == entry;
}

// The row of a program's table for the title and entry chosen (its `title` and `entry`), or
// null when the table has none.
template <typename Row, int N>
const Row* ChosenRow(const Row (&table)[N]) {
  for (const Row& row : table) {
    if (Chosen(row.title, row.entry)) return &row;
  }
  return nullptr;
}

}  // namespace demos
