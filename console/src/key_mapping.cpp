/*
 * Translates terminal keys and typed characters into PC key events, where true marks an extended
 * key with its scan code and false a plain character code.
 */
#include "key_mapping.h"

#include "pulldown/console/cp437.h"
#include "pulldown/console/keys.h"

namespace pulldown::console {

KeyEvent MapTerminalKey(TerminalKey key) {
  switch (key) {
    case TerminalKey::Up:
      return {true, keys::kUp};
    case TerminalKey::Down:
      return {true, keys::kDown};
    case TerminalKey::Left:
      return {true, keys::kLeft};
    case TerminalKey::Right:
      return {true, keys::kRight};
    case TerminalKey::Home:
      return {true, keys::kHome};
    case TerminalKey::End:
      return {true, keys::kEnd};
    case TerminalKey::PageUp:
      return {true, keys::kPageUp};
    case TerminalKey::PageDown:
      return {true, keys::kPageDown};
    case TerminalKey::Insert:
      return {true, keys::kInsert};
    case TerminalKey::Delete:
      return {true, keys::kDelete};
    case TerminalKey::F11:
      return {true, keys::kF11};
    case TerminalKey::F12:
      return {true, keys::kF12};
    case TerminalKey::ShiftTab:
      return {true, keys::kShiftTab};
    case TerminalKey::Backspace:
      return {false, keys::kBackspace};
    case TerminalKey::Enter:
      return {false, keys::kEnter};
    default:
      // F1 to F10 are computed, which needs both the enumerators and the scan codes to be
      // consecutive: F3 gives kF1 + 2. A new TerminalKey without its own case would also land
      // here.
      return {true, static_cast<std::uint8_t>(
                        keys::kF1 + (static_cast<int>(key) - static_cast<int>(TerminalKey::F1)))};
  }
}

std::optional<KeyEvent> MapTypedCharacter(char32_t ch) {
  // A terminal sends NUL for Ctrl-@, which the PC reports as extended code 3; plain code 3 remains
  // Ctrl-C.
  if (ch == 0) return KeyEvent{true, 3};
  // Many terminals send DEL for the Backspace key, so it is caught before the code page lookup.
  if (ch == 127) return KeyEvent{false, keys::kBackspace};
  if (ch < 127) return KeyEvent{false, static_cast<std::uint8_t>(ch)};
  if (auto code = UnicodeToCp437(ch)) return KeyEvent{false, *code};
  return std::nullopt;
}

std::optional<KeyEvent> MapAltCharacter(char32_t ch) {
  // Tested before the cast to char, which would cut U+0161 down to 0x61 and turn it into Alt-A.
  if (ch >= 128) return std::nullopt;
  const std::uint8_t scan = keys::AltLetterScanCode(static_cast<char>(ch));
  if (scan == 0) return std::nullopt;
  return KeyEvent{true, scan};
}

}  // namespace pulldown::console
