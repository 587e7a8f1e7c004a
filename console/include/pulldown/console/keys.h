#pragma once

#include <cstdint>

// The codes of the keys as ReadKeyCode gives them. An ordinary key is its code page 437 code;
// an extended key is 0, then its PC scan code on the next read. Some scan codes equal ordinary
// codes (kUp is 'H'), so a program tells them apart by the 0 before.
namespace pulldown::console::keys {

// Ordinary keys.
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kTab = 9;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kEsc = 27;

// Scan codes of extended keys.
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPageUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPageDown = 81;
inline constexpr std::uint8_t kInsert = 82;
inline constexpr std::uint8_t kDelete = 83;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;

// Scan code of an Alt+letter key, or 0 for a character that is not a letter.
std::uint8_t AltLetterScanCode(char letter);

}  // namespace pulldown::console::keys
