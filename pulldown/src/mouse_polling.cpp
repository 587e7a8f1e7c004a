#include "edition_names.h"
#include "pulldown/operations.h"

// Asking the driver once and handing what it says to the menu or the open pop-up.
#if PULLDOWN_HAS_MOUSE
namespace pulldown::detail {
namespace {

// Function 3: the buttons and the position.
void AskButtons() {
  MouseRegs[1] = 3;
  MouseRegs[2] = 0;
  MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
}

}  // namespace

void HandMouseToMenu() {
  if (!MousePresent()) return;
  AskButtons();
  if (MouseRegs[2] != 0 && !PulldownOpen) {
    MenuBarMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  } else {
    PulldownMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  }
}

void PollPopupMouse() {
  AskButtons();
  if (MouseRegs[2] != 0)
    PopupMouse(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
}

}  // namespace pulldown::detail
#endif
