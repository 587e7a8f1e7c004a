#pragma once

#include <cstdint>

namespace pulldown::console {

// The registers of one mouse driver request (the interrupt 33h interface).
struct MouseDriverRegisters {
  std::int16_t ax = 0, bx = 0, cx = 0, dx = 0, si = 0, di = 0, es = 0;
};

// MouseDriverInstalled: the attached backend can report the mouse.
bool MouseDriverInstalled();
// CallMouseDriver: one driver request in ax. 0 resets (pointer hidden; ax -1 and bx 3, the
// buttons, answer it), 1 shows the pointer (a show while visible does nothing), 2 hides it
// (hides nest), 3 answers the buttons in bx and the position in cx, dx (8 units to a cell, from
// 0; the screen is shown first). Every other function, and every request without a driver,
// passes through without effect.
void CallMouseDriver(MouseDriverRegisters& regs);
// MousePointerLevel: the driver's pointer counter: 0 visible, below 0 hidden.
int MousePointerLevel();

}  // namespace pulldown::console
