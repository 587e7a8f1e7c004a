/*
 * Plays scripted input to a program and counts the screens it presents. The script builders all
 * end in Together, which appends one step; the poll and wait methods draw steps through Arrive
 * into the queue and take their events from there.
 */
#include "pulldown/console/headless_backend.h"

namespace pulldown::console {

HeadlessBackend& HeadlessBackend::Key(std::uint8_t code) {
  return Together({KeyEvent{false, code}});
}

HeadlessBackend& HeadlessBackend::Extended(std::uint8_t scanCode) {
  return Together({KeyEvent{true, scanCode}});
}

HeadlessBackend& HeadlessBackend::Text(std::string_view text) {
  // Each character becomes its own step, so "ab" adds two and an empty text none.
  for (char c : text) Key(static_cast<std::uint8_t>(c));
  return *this;
}

HeadlessBackend& HeadlessBackend::Mouse(MouseState state) {
  return Together({state});
}

HeadlessBackend& HeadlessBackend::MouseAt(int column, int row, std::uint16_t buttons) {
  return Mouse(MouseAtCell(column, row, buttons));
}

HeadlessBackend& HeadlessBackend::Together(std::vector<InputQueue::Event> events) {
  script_.push_back(std::move(events));
  return *this;
}

bool HeadlessBackend::Arrive() {
  while (!script_.empty()) {
    std::vector<InputQueue::Event> step = std::move(script_.front());
    script_.pop_front();
    for (const InputQueue::Event& event : step) {
      // Without a mouse nothing reports its states.
      if (mouseInstalled_ || std::holds_alternative<KeyEvent>(event)) queue_.Push(event);
    }
    // A step whose events were all dropped leaves the queue empty, so the next one is tried.
    if (!queue_.Empty()) return true;
  }
  return false;
}

void HeadlessBackend::Present(const Screen&) {
  ++presents_;
}

std::optional<KeyEvent> HeadlessBackend::PollKey() {
  if (queue_.Empty() && !Arrive()) throw ScriptExhausted();
  return queue_.TakeKey();
}

KeyEvent HeadlessBackend::WaitKey() {
  for (;;) {
    // A step may bring only mouse states, so steps keep arriving until one yields a key.
    if (auto key = queue_.TakeFirstKey()) return *key;
    if (!Arrive()) throw ScriptExhausted();
  }
}

MouseState HeadlessBackend::PollMouse() {
  // The result is ignored: unlike PollKey, polling the mouse past the script's end does not throw
  // here.
  if (queue_.Empty()) Arrive();
  return queue_.TakeMouse();
}

void HeadlessBackend::EndProgram(int exitCode, std::string_view message) {
  throw ProgramEnded(exitCode, std::string(message));
}

}  // namespace pulldown::console
