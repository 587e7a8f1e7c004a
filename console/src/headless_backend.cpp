#include "pulldown/console/headless_backend.h"

namespace pulldown::console {

HeadlessBackend& HeadlessBackend::Key(std::uint8_t code) {
  script_.emplace_back(KeyEvent{false, code});
  return *this;
}

HeadlessBackend& HeadlessBackend::Extended(std::uint8_t scanCode) {
  script_.emplace_back(KeyEvent{true, scanCode});
  return *this;
}

HeadlessBackend& HeadlessBackend::Text(std::string_view text) {
  for (char c : text) Key(static_cast<std::uint8_t>(c));
  return *this;
}

HeadlessBackend& HeadlessBackend::Mouse(MouseState state) {
  script_.emplace_back(state);
  return *this;
}

HeadlessBackend& HeadlessBackend::MouseAt(int column, int row, std::uint16_t buttons) {
  return Mouse(MouseAtCell(column, row, buttons));
}

void HeadlessBackend::Present(const Screen&) {
  ++presents_;
}

std::optional<KeyEvent> HeadlessBackend::PollKey() {
  // Without a mouse nothing polls it, so its states only pass by: a program waiting for a key
  // would otherwise spin on them for ever.
  while (!mouseInstalled_ && !script_.empty() &&
         std::holds_alternative<MouseState>(script_.front())) {
    mouse_ = std::get<MouseState>(script_.front());
    script_.pop_front();
  }
  if (script_.empty()) throw ScriptExhausted();
  if (auto* key = std::get_if<KeyEvent>(&script_.front())) {
    KeyEvent event = *key;
    script_.pop_front();
    return event;
  }
  return std::nullopt;
}

KeyEvent HeadlessBackend::WaitKey() {
  // A program that waits for a key skips the mouse states before it.
  while (!script_.empty()) {
    if (auto* key = std::get_if<KeyEvent>(&script_.front())) {
      KeyEvent event = *key;
      script_.pop_front();
      return event;
    }
    mouse_ = std::get<MouseState>(script_.front());
    script_.pop_front();
  }
  throw ScriptExhausted();
}

MouseState HeadlessBackend::PollMouse() {
  if (!script_.empty()) {
    if (auto* state = std::get_if<MouseState>(&script_.front())) {
      mouse_ = *state;
      script_.pop_front();
    }
  }
  return mouse_;
}

void HeadlessBackend::EndProgram(int exitCode, std::string_view message) {
  throw ProgramEnded(exitCode, std::string(message));
}

}  // namespace pulldown::console
