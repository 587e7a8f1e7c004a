#pragma once

#include <string_view>

#include "pulldown/console/headless_backend.h"

namespace pulldown::testing {

// Scripts keys written compactly: '@' Up, '#' Down, '<' Left, '>' Right, every other
// character itself ('\r' is Enter, '\x1b' Esc).
inline void Type(console::HeadlessBackend& script, std::string_view keys) {
  for (char c : keys) {
    switch (c) {
      case '@':
        script.Extended(72);
        break;
      case '#':
        script.Extended(80);
        break;
      case '<':
        script.Extended(75);
        break;
      case '>':
        script.Extended(77);
        break;
      default:
        script.Key(static_cast<std::uint8_t>(c));
        break;
    }
  }
}

}  // namespace pulldown::testing
