#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "pulldown/console/idle_rule.h"

namespace pulldown::console {

class Screen;

// A key as the keyboard delivers it: an ordinary key is its code page 437 code, an extended key
// its PC scan code (delivered to the program as 0, then the scan code).
struct KeyEvent {
  bool extended = false;
  std::uint8_t code = 0;
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The mouse as the driver sees it: position in driver units (8 to a cell, 0-based) and the
// button bits (1 left, 2 right, 4 middle).
struct MouseState {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t buttons = 0;
  friend bool operator==(const MouseState&, const MouseState&) = default;
};

// The state with the pointer on a cell; a cell too far off the screen for a driver word is
// taken as the farthest one that fits.
inline MouseState MouseAtCell(int column, int row, std::uint16_t buttons) {
  const auto units = [](int cell) {
    const long long value = (static_cast<long long>(cell) - 1) * 8;
    return static_cast<std::int16_t>(value < INT16_MIN   ? INT16_MIN
                                     : value > INT16_MAX ? INT16_MAX
                                                         : value);
  };
  return {units(column), units(row), buttons};
}

// The seam between the console and the world: a real terminal or a headless test script.
class Backend {
 public:
  virtual ~Backend() = default;

  // Shows the screen; called whenever the program is about to look for input.
  virtual void Present(const Screen& screen) = 0;
  // The next key without waiting for one. A backend that sleeps between tests follows the
  // idle rule (idle_rule.h) and the program's choice of SetIdleSleep, in mouse polls too.
  virtual std::optional<KeyEvent> PollKey() = 0;
  // Waits for the next key.
  virtual KeyEvent WaitKey() = 0;
  // The mouse's current state; true from HasMouse when a mouse can report at all.
  virtual bool HasMouse() const = 0;
  virtual MouseState PollMouse() = 0;
  virtual int TextMode() const = 0;
  virtual void Bell() {}
  virtual void SetIdleSleep(IdleSleep) {}
  // Gives the terminal back and ends the program; the message, if any, goes to standard error.
  [[noreturn]] virtual void EndProgram(int exitCode, std::string_view message) = 0;
};

}  // namespace pulldown::console
