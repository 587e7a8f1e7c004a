#include "key_records.h"

#include <utility>

#include "pulldown/console/key_mapping.h"

namespace pulldown::console {
namespace {

// The virtual key codes of the Windows API that matter here.
namespace vk {
constexpr std::uint16_t kBack = 0x08, kTab = 0x09, kReturn = 0x0D, kShift = 0x10, kControl = 0x11,
                        kMenu = 0x12, kCapital = 0x14, kPrior = 0x21, kNext = 0x22, kEnd = 0x23,
                        kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28,
                        kInsert = 0x2D, kDelete = 0x2E, kLeftWindows = 0x5B, kApps = 0x5D,
                        kNumpad0 = 0x60, kNumpad9 = 0x69, kF1 = 0x70, kF12 = 0x7B, kNumLock = 0x90,
                        kScrollLock = 0x91, kLeftShift = 0xA0, kRightMenu = 0xA5;
constexpr std::uint16_t kClear = 0x0C;  // keypad 5 with NumLock off
}  // namespace vk

bool IsModifierOrLock(std::uint16_t key) {
  return key == vk::kShift || key == vk::kControl || key == vk::kMenu || key == vk::kCapital ||
         key == vk::kNumLock || key == vk::kScrollLock ||
         (key >= vk::kLeftWindows && key <= vk::kApps) ||
         (key >= vk::kLeftShift && key <= vk::kRightMenu);
}

std::optional<TerminalKey> NamedKey(std::uint16_t key) {
  static constexpr std::pair<std::uint16_t, TerminalKey> kNamed[] = {
      {vk::kUp, TerminalKey::Up},          {vk::kDown, TerminalKey::Down},
      {vk::kLeft, TerminalKey::Left},      {vk::kRight, TerminalKey::Right},
      {vk::kHome, TerminalKey::Home},      {vk::kEnd, TerminalKey::End},
      {vk::kPrior, TerminalKey::PageUp},   {vk::kNext, TerminalKey::PageDown},
      {vk::kInsert, TerminalKey::Insert},  {vk::kDelete, TerminalKey::Delete},
      {vk::kBack, TerminalKey::Backspace}, {vk::kReturn, TerminalKey::Enter},
  };
  for (const auto& [code, named] : kNamed)
    if (code == key) return named;
  if (key >= vk::kF1 && key <= vk::kF12)
    return static_cast<TerminalKey>(static_cast<int>(TerminalKey::F1) + (key - vk::kF1));
  return std::nullopt;
}

// A key of the keypad's digit block, as NumLock makes it: a digit, or with NumLock off the
// same virtual keys as the grey cursor block but without the enhanced-key bit.
bool IsKeypadDigit(const records::Key& key) {
  if (key.virtualKey >= vk::kNumpad0 && key.virtualKey <= vk::kNumpad9) return true;
  if ((key.controlKeys & records::kEnhancedKey) != 0) return false;
  return key.virtualKey == vk::kClear ||
         (key.virtualKey >= vk::kPrior && key.virtualKey <= vk::kDown) ||
         key.virtualKey == vk::kInsert || key.virtualKey == vk::kDelete;
}

struct Modifiers {
  bool shift, ctrl, alt, altGr;
};

Modifiers ModifiersOf(std::uint32_t state) {
  using namespace records;
  const bool altGr = (state & kRightAlt) != 0 && (state & kLeftCtrl) != 0;
  return {(state & kShift) != 0, !altGr && (state & (kLeftCtrl | kRightCtrl)) != 0,
          !altGr && (state & (kLeftAlt | kRightAlt)) != 0, altGr};
}

// The character Alt is held with: the console gives the key's own for most keys, none where Ctrl
// is held too; letters and digits are then the virtual key's.
char32_t AltCharacter(const records::Key& key) {
  if (key.character != 0) return key.character;
  const std::uint16_t code = key.virtualKey;
  if ((code >= 'A' && code <= 'Z') || (code >= '0' && code <= '9')) return code;
  return 0;
}

bool IsSurrogate(char16_t ch) {
  return ch >= 0xD800 && ch <= 0xDFFF;
}

}  // namespace

std::optional<KeyEvent> KeyOfRecord(const records::Key& key) {
  if (!key.down) {
    // The end of Alt with keypad digits: the composed character comes with Alt's release.
    if (key.virtualKey == vk::kMenu && key.character != 0 && !IsSurrogate(key.character))
      return MapTypedCharacter(key.character);
    return std::nullopt;
  }
  if (IsModifierOrLock(key.virtualKey)) return std::nullopt;
  const Modifiers modifiers = ModifiersOf(key.controlKeys);
  if (modifiers.alt && IsKeypadDigit(key)) return std::nullopt;  // a character being composed
  if (const auto named = NamedKey(key.virtualKey)) {
    return MapModifiedTerminalKey(*named, (modifiers.shift ? kShiftModifier : 0) |
                                              (modifiers.ctrl ? kCtrlModifier : 0) |
                                              (modifiers.alt ? kAltModifier : 0));
  }
  if (key.virtualKey == vk::kTab && !modifiers.alt && !modifiers.ctrl && modifiers.shift)
    return MapTerminalKey(TerminalKey::ShiftTab);
  if (IsSurrogate(key.character)) return std::nullopt;
  if (modifiers.alt) return MapAltCharacter(AltCharacter(key));
  // Ctrl+2 (Ctrl+@) is the one key whose character is NUL.
  if (key.character == 0 && !(modifiers.ctrl && key.virtualKey == '2')) return std::nullopt;
  return MapTypedCharacter(key.character);
}

}  // namespace pulldown::console
