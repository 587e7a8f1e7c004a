#pragma once

#include <optional>
#include <string_view>

#include "pulldown/console/backend.h"

namespace pulldown::console {

// The PC keys that escape sequences stand for, in the forms xterm and its imitators, tmux,
// screen, rxvt and the Linux console send. `parameters` are the bytes between the introducer
// and the final byte; `modifiers` (kShiftModifier ...) are added to those the sequence names.
// Nothing for a sequence that is not a key.

// Esc [ parameters final.
std::optional<KeyEvent> CsiKey(std::string_view parameters, char final, unsigned modifiers);
// Esc O parameters final.
std::optional<KeyEvent> Ss3Key(std::string_view parameters, char final, unsigned modifiers);
// Esc [ [ final.
std::optional<KeyEvent> LinuxConsoleKey(char final, unsigned modifiers);

}  // namespace pulldown::console
