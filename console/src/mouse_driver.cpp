#include "pulldown/console/mouse_driver.h"

#include "pulldown/console/console.h"

namespace pulldown::console {
namespace {
// The driver's pointer counter: a reset hides the pointer (-1), each show raises it up to 0
// (visible) and each hide lowers it, so hides nest.
int pointerLevel = -1;
}  // namespace

bool MouseDriverInstalled() {
  return CurrentBackend().HasMouse();
}

void ResetMouseDriver() {
  pointerLevel = -1;
}

int MousePointerLevel() {
  return pointerLevel;
}

void CallMouseDriver(MouseDriverRegisters& regs) {
  if (!MouseDriverInstalled()) return;
  switch (regs.ax) {
    case 0:
      pointerLevel = -1;
      regs.ax = -1;
      regs.bx = 3;
      break;
    case 1:
      if (pointerLevel < 0) ++pointerLevel;
      break;
    case 2:
      --pointerLevel;
      break;
    case 3: {
      Backend& backend = CurrentBackend();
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
