#include "web_backend.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser_capabilities.h"
#include "browser_terminal.h"

namespace pulldown::console {

namespace {

// A sleep in whole milliseconds, as the browser's timers take it (-1: until input); one under a
// millisecond is a turn of the browser's and back.
int SleepMilliseconds(IdleRule::Clock::duration sleep) {
  if (sleep == IdleRule::kUntilInput) return -1;
  return static_cast<int>(std::chrono::floor<std::chrono::milliseconds>(sleep).count());
}

}  // namespace

WebBackend::WebBackend()
    : writer_(browser_capabilities::Profile()), input_(browser_capabilities::KeyStrings()) {}

bool WebBackend::ReadAvailable() {
  bool any = false;
  while (browser_terminal::HasInput()) {
    const std::size_t n = browser_terminal::Read(buffer_.data(), buffer_.size());
    const Clock::time_point now = Clock::now();
    input_.Feed(std::string_view(buffer_.data(), n), now);
    input_.Expire(now + DecodedInput::kEscapeWait);
    any = true;
  }
  if (any) idle_.Activity(Clock::now());
  return any;
}

void WebBackend::Flush() {
  if (presented_ == nullptr) return;
  std::string bytes = std::move(modes_);
  modes_.clear();
  writer_.Frame(*presented_, bytes);
  if (bellPending_) {
    bytes += '\a';
    bellPending_ = false;
  }
  if (bytes.empty()) return;
  browser_terminal::Write(bytes);
  idle_.Activity(Clock::now());
}

void WebBackend::Idle(Clock::time_point start) {
  // A held mouse button acts on every poll: no poll sleeps while one is held.
  const bool held = input_.Queue().ArrivedButtons() != 0;
  const Clock::duration sleep = held ? Clock::duration::zero() : idle_.Sleep(start);
  if (sleep > Clock::duration::zero() || held || start - lastTurn_ >= kTurnInterval) {
    browser_terminal::Wait(sleep > Clock::duration::zero() ? SleepMilliseconds(sleep) : 0);
    lastTurn_ = Clock::now();
    ReadAvailable();
  }
  idle_.TestEnded(Clock::now());
}

std::optional<KeyEvent> WebBackend::PollKey() {
  const Clock::time_point start = Clock::now();
  if (input_.Queue().Empty() && !ReadAvailable()) {
    Flush();
    Idle(start);
  }
  return input_.Queue().TakeKey();
}

KeyEvent WebBackend::WaitKey() {
  for (;;) {
    if (auto key = input_.Queue().TakeFirstKey()) return *key;
    if (ReadAvailable()) continue;
    Flush();
    browser_terminal::Wait(-1);
  }
}

MouseState WebBackend::PollMouse() {
  // Reports are asked for only once the program polls the mouse, as on a terminal.
  if (!mouseOn_) {
    mouseOn_ = true;
    input_.SetMouseReporting(true);
    modes_ += browser_capabilities::kMouseOn;
  }
  const Clock::time_point start = Clock::now();
  if (input_.Queue().Empty() && !ReadAvailable()) {
    Flush();
    Idle(start);
  }
  return input_.Queue().TakeMouse();
}

void WebBackend::EndProgram(int exitCode, std::string_view message) {
  Stop();
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
  }
  browser_terminal::Ended(exitCode);
  std::exit(exitCode);
}

}  // namespace pulldown::console
