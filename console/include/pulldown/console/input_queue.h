#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <variant>

#include "pulldown/console/backend.h"

namespace pulldown::console {

// The keys and mouse states that have arrived and not yet been taken, and the rules by which a
// program's key tests and mouse polls take them. Every backend answers through one of these.
//
// A key test that finds a mouse state ahead answers "no key" once, so a program that polls the
// mouse next gets that state; a program that tests keys again without polling the mouse does
// not want the mouse, and the next key test passes over the waiting mouse states. Motion that
// arrives behind a waiting mouse state with the same buttons replaces it; presses and releases
// stay.
class InputQueue {
 public:
  using Event = std::variant<KeyEvent, MouseState>;

  void Push(const KeyEvent& key);
  void Push(const MouseState& state);
  void Push(const Event& event);
  bool Empty() const { return events_.empty(); }
  // Drops what has arrived and not been taken; the current mouse state stays.
  void Clear() {
    events_.clear();
    mousePassedOnce_ = false;
  }

  // A backend's PollKey: the next key, or nothing when none is ahead.
  std::optional<KeyEvent> TakeKey();
  // A backend's WaitKey: the first key, passing over the mouse states before it; nothing while
  // no key has arrived.
  std::optional<KeyEvent> TakeFirstKey();
  // A backend's PollMouse: the mouse state ahead, if any, becomes the current one.
  MouseState TakeMouse();

  MouseState CurrentMouse() const { return mouse_; }
  // The buttons of the last mouse state that arrived: held ones make a backend poll briskly.
  std::uint16_t ArrivedButtons() const { return arrivedButtons_; }

 private:
  std::deque<Event> events_;
  MouseState mouse_{};
  std::uint16_t arrivedButtons_ = 0;
  bool mousePassedOnce_ = false;
};

}  // namespace pulldown::console
