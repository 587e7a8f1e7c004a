/*
 * Turns a terminal's keys and typed characters into PC key events: a flag that is true for a scan
 * code and false for a character, then the code itself. A key with modifiers is looked up in a
 * table of changed codes and falls back to its plain mapping when none applies. Typed characters
 * become code page 437 bytes, while those typed with Alt become scan codes. No state is kept
 * between calls.
 */
#include "pulldown/console/key_mapping.h"

#include <string_view>
#include <utility>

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
      // Keys without a case of their own are counted from F1, so F3 gives kF1 + 2. This needs
      // consecutive enumerators, and a key added to TerminalKey without a case would land here
      // too.
      return {true, static_cast<std::uint8_t>(
                        keys::kF1 + (static_cast<int>(key) - static_cast<int>(TerminalKey::F1)))};
  }
}

namespace {

// The PC's scan codes of a key alone and with Shift, Ctrl and Alt.
struct ModifiedCodes {
  std::uint8_t shift, ctrl, alt;
};

std::optional<ModifiedCodes> PcModifiedCodes(TerminalKey key) {
  switch (key) {
    case TerminalKey::Up:
      return ModifiedCodes{keys::kUp, 141, 152};
    case TerminalKey::Down:
      return ModifiedCodes{keys::kDown, 145, 160};
    case TerminalKey::Left:
      return ModifiedCodes{keys::kLeft, 115, 155};
    case TerminalKey::Right:
      return ModifiedCodes{keys::kRight, 116, 157};
    case TerminalKey::Home:
      return ModifiedCodes{keys::kHome, 119, 151};
    case TerminalKey::End:
      return ModifiedCodes{keys::kEnd, 117, 159};
    case TerminalKey::PageUp:
      return ModifiedCodes{keys::kPageUp, 132, 153};
    case TerminalKey::PageDown:
      return ModifiedCodes{keys::kPageDown, 118, 161};
    case TerminalKey::Insert:
      return ModifiedCodes{keys::kInsert, 146, 162};
    case TerminalKey::Delete:
      return ModifiedCodes{keys::kDelete, 147, 163};
    case TerminalKey::F11:
      // Counting on from F1 would give Shift+F11 84 + 10 = 94, which is already Ctrl+F1, so F11
      // and F12 need their own cases.
      return ModifiedCodes{135, 137, 139};
    case TerminalKey::F12:
      return ModifiedCodes{136, 138, 140};
    case TerminalKey::ShiftTab:
    case TerminalKey::Backspace:
    case TerminalKey::Enter:
      return std::nullopt;
    default: {
      const auto offset =
          static_cast<std::uint8_t>(static_cast<int>(key) - static_cast<int>(TerminalKey::F1));
      return ModifiedCodes{static_cast<std::uint8_t>(84 + offset),
                           static_cast<std::uint8_t>(94 + offset),
                           static_cast<std::uint8_t>(104 + offset)};
    }
  }
}

}  // namespace

KeyEvent MapModifiedTerminalKey(TerminalKey key, unsigned modifiers) {
  // When several modifiers are held, Alt wins over Ctrl and Ctrl over Shift: Ctrl+Alt+Up gives
  // 152, not 141.
  const bool alt = (modifiers & kAltModifier) != 0, ctrl = (modifiers & kCtrlModifier) != 0;
  if (key == TerminalKey::Backspace) {
    // Ctrl+Backspace stays Backspace, as the terminals' own ^H for it is: the PC's 127 would be
    // typed, as ⌂.
    if (alt) return {true, 14};
  } else if (key == TerminalKey::Enter) {
    if (alt) return {true, 28};
    if (ctrl) return {false, 10};
  } else if (const auto codes = PcModifiedCodes(key)) {
    if (alt) return {true, codes->alt};
    if (ctrl) return {true, codes->ctrl};
    if ((modifiers & kShiftModifier) != 0) return {true, codes->shift};
  }
  // Reached when no modifier counts for the key, as with Shift+Enter, which stays a plain Enter.
  return MapTerminalKey(key);
}

std::optional<KeyEvent> MapTypedCharacter(char32_t ch) {
  if (ch == 0) return KeyEvent{true, 3};
  if (ch == 127) return KeyEvent{false, keys::kBackspace};
  // Control characters pass unchanged, so Ctrl+A arrives as 1; 0 and 127 have been taken out
  // above.
  if (ch < 127) return KeyEvent{false, static_cast<std::uint8_t>(ch)};
  if (auto code = UnicodeToCp437(ch)) return KeyEvent{false, *code};
  return std::nullopt;
}

std::optional<KeyEvent> MapAltCharacter(char32_t ch) {
  // The casts to char below rely on this bound: U+0131 cut to its low byte would be taken for '1'.
  if (ch >= 128) return std::nullopt;
  if (const std::uint8_t scan = keys::AltLetterScanCode(static_cast<char>(ch)); scan != 0)
    return KeyEvent{true, scan};
  // The PC's enhanced keyboard codes; a shifted character is its key's code, as on the PC.
  static constexpr std::pair<std::string_view, std::uint8_t> kKeys[] = {
      {"1!", 120}, {"2@", 121}, {"3#", 122}, {"4$", 123}, {"5%", 124},    {"6^", 125},
      {"7&", 126}, {"8*", 127}, {"9(", 128}, {"0)", 129}, {"-_", 130},    {"=+", 131},
      {"[{", 26},  {"]}", 27},  {";:", 39},  {"'\"", 40}, {"`~", 41},     {"\\|", 43},
      {",<", 51},  {".>", 52},  {"/?", 53},  {"\r", 28},  {"\x7f\b", 14}, {"\t", 165},
  };
  // Each string holds the characters of one key, so '1' and '!' both give 120. The views leave out
  // the literals' closing null, so a zero `ch` matches no entry.
  for (const auto& [characters, scan] : kKeys)
    if (characters.find(static_cast<char>(ch)) != std::string_view::npos)
      return KeyEvent{true, scan};
  if (ch == U' ') return KeyEvent{false, ' '};
  return std::nullopt;
}

}  // namespace pulldown::console
