#include "pulldown/program_loop.h"

#include "edition_names.h"
#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"
#include "pulldown/operations.h"

namespace pulldown {

namespace detail {
#if PULLDOWN_HAS_MOUSE
void HandMouseToMenu() {
  if (!MousePresent()) return;
  MouseRegs[1] = 3;
  MouseRegs[2] = 0;
  MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  if (MouseRegs[2] != 0 && !PulldownOpen) {
    MenuBarMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  } else {
    PulldownMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  }
}
#else
void HandMouseToMenu();  // the mouse editions' only
#endif
}  // namespace detail
using namespace detail;

namespace {

void HandKeyToMenu() {
  LastKey = console::ReadKeyCode();
  if (LastKey != 0) {
    MenuKey(LastKey);
  } else {
    MenuExtendedKey(console::ReadKeyCode());
  }
}

}  // namespace

void HandleMenuInput() {
  if constexpr (kHasMouse) {
    if (console::KeyWaiting()) {
      HandKeyToMenu();
    } else {
      HandMouseToMenu();
    }
  } else {
    HandKeyToMenu();
  }
}

void WaitForEnter() {
  do {
    LastKey = console::ReadKeyCode();
  } while (LastKey != console::keys::kEnter);
}

}  // namespace pulldown
