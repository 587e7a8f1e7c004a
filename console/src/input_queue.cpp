/*
 * Keeps keys and mouse states in one queue in order of arrival. A state at the front blocks the
 * keys behind it until TakeMouse takes it or a key reader passes over it. Whichever way it leaves,
 * it stays in mouse_, which TakeMouse repeats when no new state is at the front.
 */
#include "pulldown/console/input_queue.h"

namespace pulldown::console {

void InputQueue::Push(const KeyEvent& key) {
  events_.emplace_back(key);
}

void InputQueue::Push(const MouseState& state) {
  arrivedButtons_ = state.buttons;
  if (!events_.empty()) {
    // Movement with unchanged buttons collapses into the last entry, while a press and its release
    // differ in buttons and so stay separate.
    if (auto* last = std::get_if<MouseState>(&events_.back());
        last != nullptr && last->buttons == state.buttons) {
      *last = state;
      return;
    }
  }
  events_.emplace_back(state);
}

void InputQueue::Push(const Event& event) {
  std::visit([this](const auto& e) { Push(e); }, event);
}

std::optional<KeyEvent> InputQueue::TakeKey() {
  if (events_.empty()) return std::nullopt;
  if (std::holds_alternative<MouseState>(events_.front())) {
    // The first call answers empty so that the program can poll the mouse; a second call with no
    // TakeMouse between them drops the states.
    if (!mousePassedOnce_) {
      mousePassedOnce_ = true;
      return std::nullopt;
    }
    while (!events_.empty() && std::holds_alternative<MouseState>(events_.front())) {
      mouse_ = std::get<MouseState>(events_.front());
      events_.pop_front();
    }
    // The flag stays set here, so a program that reads only keys gets no extra empty answer for
    // the next state.
    if (events_.empty()) return std::nullopt;
  }
  mousePassedOnce_ = false;
  const KeyEvent key = std::get<KeyEvent>(events_.front());
  events_.pop_front();
  return key;
}

std::optional<KeyEvent> InputQueue::TakeFirstKey() {
  while (!events_.empty()) {
    if (const auto* key = std::get_if<KeyEvent>(&events_.front())) {
      const KeyEvent event = *key;
      events_.pop_front();
      mousePassedOnce_ = false;
      return event;
    }
    mouse_ = std::get<MouseState>(events_.front());
    events_.pop_front();
  }
  return std::nullopt;
}

MouseState InputQueue::TakeMouse() {
  mousePassedOnce_ = false;
  if (!events_.empty()) {
    if (const auto* state = std::get_if<MouseState>(&events_.front())) {
      mouse_ = *state;
      events_.pop_front();
    }
  }
  return mouse_;
}

}  // namespace pulldown::console
