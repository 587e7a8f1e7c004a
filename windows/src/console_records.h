#pragma once

// The input records of the Windows console in plain form, with the bits of their fields as the
// console API defines them, so that their translation needs no Windows header and is tested
// anywhere.

#include <cstdint>
#include <variant>

namespace pulldown::console::records {

// KEY_EVENT_RECORD.dwControlKeyState and MOUSE_EVENT_RECORD.dwControlKeyState.
inline constexpr std::uint32_t kRightAlt = 0x0001;
inline constexpr std::uint32_t kLeftAlt = 0x0002;
inline constexpr std::uint32_t kRightCtrl = 0x0004;
inline constexpr std::uint32_t kLeftCtrl = 0x0008;
inline constexpr std::uint32_t kShift = 0x0010;
inline constexpr std::uint32_t kNumLock = 0x0020;
inline constexpr std::uint32_t kScrollLock = 0x0040;
inline constexpr std::uint32_t kCapsLock = 0x0080;
inline constexpr std::uint32_t kEnhancedKey = 0x0100;

// MOUSE_EVENT_RECORD.dwButtonState: the buttons from the left; the high word is the wheel's
// turn, signed, positive away from the user.
inline constexpr std::uint32_t kLeftButton = 0x0001;
inline constexpr std::uint32_t kRightButton = 0x0002;
inline constexpr std::uint32_t kMiddleButton = 0x0004;
// MOUSE_EVENT_RECORD.dwEventFlags.
inline constexpr std::uint32_t kMouseMoved = 0x0001;
inline constexpr std::uint32_t kDoubleClick = 0x0002;
inline constexpr std::uint32_t kWheeled = 0x0004;
inline constexpr std::uint32_t kHorizontalWheeled = 0x0008;

struct Key {
  bool down = true;
  std::uint16_t repeat = 1;
  std::uint16_t virtualKey = 0;
  std::uint16_t scanCode = 0;
  char16_t character = 0;
  std::uint32_t controlKeys = 0;
};

struct Mouse {
  int column = 0, row = 0;  // the buffer's cell, 0-based
  std::uint32_t buttons = 0;
  std::uint32_t controlKeys = 0;
  std::uint32_t flags = 0;
};

// WINDOW_BUFFER_SIZE_EVENT: the buffer's new size.
struct Resize {
  int columns = 0, rows = 0;
};

using Input = std::variant<Key, Mouse, Resize>;

}  // namespace pulldown::console::records
