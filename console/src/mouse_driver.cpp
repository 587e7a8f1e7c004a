/*
 * Answers numbered mouse calls through a register block, with buttons and position from the
 * current backend and a pointer level in shared console state; without a mouse the registers stay
 * untouched.
 */
#include "pulldown/console/mouse_driver.h"

#include "console_state.h"
#include "pulldown/console/console.h"

namespace pulldown::console {
namespace {
int& PointerLevel() {
  return detail::State().mousePointerLevel;
}
}  // namespace

bool MouseDriverInstalled() {
  return CurrentBackend().HasMouse();
}

int MousePointerLevel() {
  return PointerLevel();
}

void CallMouseDriver(MouseDriverRegisters& regs) {
  Backend& backend = CurrentBackend();
  if (!backend.HasMouse()) return;
  switch (regs.ax) {
    case 0:
      PointerLevel() = -1;
      regs.ax = -1;
      regs.bx = 3;
      break;
    case 1:
      // Stops at 0: after a reset and one call of 2, at -2, two calls of 1 reach 0.
      if (PointerLevel() < 0) ++PointerLevel();
      break;
    case 2:
      --PointerLevel();
      break;
    case 3: {
      backend.Present(TheScreen());
      const MouseState state = backend.PollMouse();
      regs.bx = static_cast<std::int16_t>(state.buttons);
      regs.cx = state.x;
      regs.dx = state.y;
      break;
    }
    default:
      break;
  }
}

}  // namespace pulldown::console
