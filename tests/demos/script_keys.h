#pragma once

#include <string>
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

// The same keys as a reader would name them, for failure messages: "e", Down, Enter.
inline std::string KeyNames(std::string_view keys) {
  std::string names;
  for (char c : keys) {
    if (!names.empty()) names += ", ";
    switch (c) {
      case '@':
        names += "Up";
        break;
      case '#':
        names += "Down";
        break;
      case '<':
        names += "Left";
        break;
      case '>':
        names += "Right";
        break;
      case '\r':
        names += "Enter";
        break;
      case '\x1b':
        names += "Esc";
        break;
      default:
        names += std::string("\"") + c + '"';
        break;
    }
  }
  return names;
}

}  // namespace pulldown::testing
