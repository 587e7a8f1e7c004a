#include "pulldown/console/console.h"
#include "pulldown/operations.h"

namespace pulldown {

bool IsColorDisplay() {
  const int mode = console::TextMode();
  return mode != 7 && mode != 2;
}

// The cursor-shape service: a start line with bit 5 set hides the cursor.
void CursorOff() {
  console::SetCursorShape(0x30, 0);
}

void CursorOn() {
  if (console::TextMode() == 7) {
    console::SetCursorShape(11, 12);
  } else {
    console::SetCursorShape(6, 7);
  }
}

}  // namespace pulldown
