#pragma once

#include <optional>

#include "pulldown/console/backend.h"

namespace pulldown::console {

// The keys a terminal reports by name (decoded from their escape sequences by terminfo).
enum class TerminalKey {
  Up,
  Down,
  Left,
  Right,
  Home,
  End,
  PageUp,
  PageDown,
  Insert,
  Delete,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  ShiftTab,
  Backspace,
  Enter,
};

// The modifier bits of xterm's modified key sequences (the parameter minus 1).
inline constexpr unsigned kShiftModifier = 1;
inline constexpr unsigned kAltModifier = 2;
inline constexpr unsigned kCtrlModifier = 4;

// The PC key of a named terminal key.
KeyEvent MapTerminalKey(TerminalKey key);
// The PC key of a named terminal key pressed with modifiers: the PC's own Alt, Ctrl or Shift
// code where it has one (Alt before Ctrl before Shift), else the key itself.
KeyEvent MapModifiedTerminalKey(TerminalKey key, unsigned modifiers);
// The PC key of a typed character (Unicode): its code page 437 code, Delete as Backspace,
// Ctrl+@ as the extended key 3; nothing for a character code page 437 lacks.
std::optional<KeyEvent> MapTypedCharacter(char32_t ch);
// Alt with the character typed after it, when that makes a PC key: Alt+letter, Alt+digit and
// the punctuation keys (with or without Shift), Alt+Enter, Alt+Backspace, Alt+Tab.
std::optional<KeyEvent> MapAltCharacter(char32_t ch);

}  // namespace pulldown::console
