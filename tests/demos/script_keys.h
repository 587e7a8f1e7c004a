#pragma once

#include <string_view>

#include "pulldown/console/headless_backend.h"
#include "pulldown/console/keys.h"

namespace pulldown::testing {

// Scripts keys written compactly: '@' Up, '#' Down, '<' Left, '>' Right, every other
// character itself ('\r' is Enter, '\x1b' Esc).
inline void Type(console::HeadlessBackend& script, std::string_view keys) {
  for (char c : keys) {
    switch (c) {
      case '@':
        script.Extended(console::keys::kUp);
        break;
      case '#':
        script.Extended(console::keys::kDown);
        break;
      case '<':
        script.Extended(console::keys::kLeft);
        break;
      case '>':
        script.Extended(console::keys::kRight);
        break;
      default:
        script.Key(static_cast<std::uint8_t>(c));
        break;
    }
  }
}

}  // namespace pulldown::testing
