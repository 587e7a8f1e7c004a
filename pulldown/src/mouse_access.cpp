#include "drawing.h"
#include "menu_steps.h"
#include "pulldown/console/mouse_driver.h"
#include "pulldown/operations.h"

#if PULLDOWN_HAS_MOUSE
namespace pulldown {

// Stands in for asking the operating system whether the mouse interrupt vector is set.
bool MousePresent() {
  return console::MouseDriverInstalled();
}

namespace {
void PointerRequest(Integer function) {
  MouseRegs[1] = function;
  MouseRegs[2] = MouseRegs[3] = MouseRegs[4] = MouseRegs[5] = 0;
  MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
}

bool PassesAddress(Integer function) {
  return function == 9 || function == 12 || function == 20 || function == 22 || function == 23;
}
}  // namespace

void ShowMouse() {
  PointerRequest(1);
}
void HideMouse() {
  PointerRequest(2);
}

void MouseCall(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5) {
  if (M1 < 0) return;  // no driver function has a negative number
  console::MouseDriverRegisters regs;
  regs.ax = M1;
  regs.bx = M2;
  regs.cx = M3;
  if (PassesAddress(M1)) {
    // The driver would find the caller's storage at M4; this driver uses none of these.
    regs.dx = M4;
  } else if (M1 == 16) {
    regs.cx = M2;
    regs.dx = M3;
    regs.si = M4;
    regs.di = M5;
  } else {
    regs.dx = M4;
  }
  const Integer function = M1;
  console::CallMouseDriver(regs);
  M1 = regs.ax;
  M2 = function == 20 ? regs.es : regs.bx;
  M3 = regs.cx;
  M4 = regs.dx;
}

void MouseInit() {
  for (int word = 1; word <= 5; ++word) MouseRegs[word] = 0;
  if (!MousePresent()) return;
  MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  if (MouseRegs[1] == -1) {
    ShowMouse();
    MouseCall(MouseRegs[1], MouseRegs[2], MouseRegs[3], MouseRegs[4], MouseRegs[5]);
  }
  for (int i = 1; i <= detail::TitleCount(); ++i) {
    TitleWidths[i] = static_cast<Integer>(detail::FullTitle(i).size());
  }
}

}  // namespace pulldown
#endif
