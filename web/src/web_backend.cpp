#include "web_backend.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "browser_capabilities.h"
#include "browser_terminal.h"

namespace pulldown::console {

namespace {

using Clock = BrowserIdle::Clock;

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
  if (any) idle_.Activity();
  return any;
}

void WebBackend::Flush() {
  if (presented_ == nullptr) return;
  std::string bytes = writer_.Frame(*presented_);
  if (bellPending_) {
    bytes += '\a';
    bellPending_ = false;
  }
  browser_terminal::Write(bytes);
}

void WebBackend::Idle(Clock::time_point start) {
  const bool held = input_.Queue().ArrivedButtons() != 0;
  switch (idle_.After(start, held)) {
    case BrowserIdle::Turn::None:
      return;
    case BrowserIdle::Turn::Short:
      browser_terminal::Wait(0);
      break;
    case BrowserIdle::Turn::Wait:
      browser_terminal::Wait(BrowserIdle::kLongestWaitMs);
      break;
  }
  idle_.TurnEnded(Clock::now());
  ReadAvailable();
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
    browser_terminal::Write(browser_capabilities::kMouseOn);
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
