#pragma once

#include <cstdint>

namespace pulldown::console {

// The registers of one mouse driver request (the interrupt 33h interface).
struct MouseDriverRegisters {
  std::int16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
};

// Whether a mouse driver is installed: the backend installs one when it can report the mouse.
bool MouseDriverInstalled();
// One driver request. Functions 0 (reset), 1 (show), 2 (hide) and 3 (buttons and position) are
// answered; every other function passes through without effect.
void CallMouseDriver(MouseDriverRegisters& regs);
// The driver's pointer counter: 0 visible, below 0 hidden.
int MousePointerLevel();
void ResetMouseDriver();

}  // namespace pulldown::console
