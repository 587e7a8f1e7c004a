#pragma once

// What only the tests ask of a Screen, or set in it directly.

#include <cstdint>

#include "pulldown/console/screen.h"

namespace pulldown::console {

struct ScreenProbe {
  static std::uint8_t CursorStart(const Screen& screen) { return screen.cursorStart_; }
  static std::uint8_t CursorEnd(const Screen& screen) { return screen.cursorEnd_; }
  static void SetAttribute(Screen& screen, std::uint8_t attribute) {
    screen.attribute_ = attribute;
  }
};

}  // namespace pulldown::console
