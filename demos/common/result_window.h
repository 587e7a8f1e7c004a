/*
 * Shows the current choice in a framed window over the menu screen and blocks until Enter. The
 * numbers come from the library's globals CurMenu, SubChoice and PopChoice, so call it after the
 * pop-up has returned and before another choice changes them.
 */
#pragma once

// The window that reports the title, entry and pop-up entry chosen, and waits for Enter.

#include "pulldown/console/console.h"
#include "pulldown/operations.h"
#include "pulldown/program_loop.h"

#if PULLDOWN_HAS_WINDOWS
namespace demos {

inline void ShowResult(pulldown::Integer WinFore, pulldown::Integer WinBack,
                       pulldown::Integer FrameFore, pulldown::Integer TitleFore) {
  using namespace pulldown;
  // The pointer stays hidden until the window is closed again.
  if (MousePresent()) HideMouse();
#if PULLDOWN_EDITION == PULLDOWN_FULL
  OpenWindow(15, 9, 65, 20, WinFore, WinBack, FrameFore, TitleFore, 'C', "Result", 1);
#else
  OpenWindow(15, 9, 65, 20, WinFore, WinBack, FrameFore, TitleFore, 'C', "Result");
#endif
  console::MoveCursor(5, 2);
  console::WriteText("You selected Pulldown Menu ");
  console::WriteNumber(CurMenu);
  console::MoveCursor(5, 4);
  console::WriteText("Sub Menu Entry Number ");
  console::WriteNumber(SubChoice);
  console::MoveCursor(5, 6);
  console::WriteText("You then selected PopUp Menu Entry Number ");
  console::WriteNumber(PopChoice);
  console::NewLine();
  console::MoveCursor(15, 11);
  console::WriteText("Hit Enter to continue ...");
  console::NewLine();
  WaitForEnter();
  CloseWindow();
  if (MousePresent()) ShowMouse();
}

// The colours of a result window, as ShowResult takes them.
struct ResultColours {
  // Filled by position, and all four share one type, so a changed order would swap colours without
  // a compile error.
  pulldown::Integer winFore, winBack, frameFore, titleFore;
};

inline void ShowResult(const ResultColours& c) {
  ShowResult(c.winFore, c.winBack, c.frameFore, c.titleFore);
}

}  // namespace demos
#endif
