/*
 * Hands the menu one key per call or, in editions with a mouse, calls HandMouseToMenu when no key
 * waits. WaitForEnter discards other keys.
 */
#include "pulldown/program_loop.h"

#include "edition_names.h"
#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"
#include "pulldown/operations.h"

namespace pulldown {

using namespace detail;

namespace {

void HandKeyToMenu() {
  LastKey = console::ReadKeyCode();
  // Zero means an extended key, whose code follows as a second read.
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
