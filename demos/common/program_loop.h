#pragma once

// The input steps of the programs' loops and of their modal texts.

#include "pulldown/console/console.h"
#include "pulldown/operations.h"

namespace demos {

// Reads keys into LastKey until Enter; every other key, and each half of an extended one, is
// dropped.
inline void WaitForEnter() {
  do {
    pulldown::LastKey = pulldown::console::ReadKeyCode();
  } while (pulldown::LastKey != 13);
}

// Reads one key into LastKey and hands it to the menu: an extended key as its scan code.
inline void HandleKey() {
  using namespace pulldown;
  LastKey = pulldown::console::ReadKeyCode();
  if (LastKey != 0) {
    MenuKey(LastKey);
  } else {
    MenuExtendedKey(pulldown::console::ReadKeyCode());
  }
}

#if PULLDOWN_HAS_MOUSE
// One pass's input: a key when one is waiting, else the mouse's state when there is a driver.
inline void HandleInput() {
  using namespace pulldown;
  if (pulldown::console::KeyWaiting()) {
    HandleKey();
  } else if (MousePresent()) {
    MouseRegs[1] = 3;
    MouseRegs[2] = 0;
    MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
    if (MouseRegs[2] != 0 && !PulldownOpen) {
      MenuBarMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
    } else {
      PulldownMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
    }
  }
}
#endif

}  // namespace demos
