#pragma once

#include <chrono>

namespace pulldown::console {

// When an input test that found nothing hands the browser its turn, and for how long. The
// program is idle when each of the last kIdleTests such tests began less than kWorkGap after
// the one before (or after the end of a turn): it does nothing but ask for input, and may wait
// for it, kLongestWait at most. A program that works between its tests still gives the browser
// a short turn every kTurnInterval, so that its keys arrive and its screen is drawn.
class BrowserIdle {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kWorkGap = std::chrono::microseconds(200);
  static constexpr int kIdleTests = 16;
  static constexpr int kLongestWaitMs = 1000;
  static constexpr Clock::duration kTurnInterval = std::chrono::milliseconds(10);

  enum class Turn { None, Short, Wait };
  // A test that found nothing, begun at `start`, with or without a mouse button held (a held
  // button is acted on at every poll: then no test waits).
  Turn After(Clock::time_point start, bool buttonHeld) {
    const bool close = start - last_ < kWorkGap;
    last_ = start;
    quiet_ = close ? (quiet_ < kIdleTests ? quiet_ + 1 : quiet_) : 0;
    if (quiet_ == kIdleTests && !buttonHeld) return Turn::Wait;
    return start - lastTurn_ >= kTurnInterval || buttonHeld ? Turn::Short : Turn::None;
  }
  // A turn ended at `end`.
  void TurnEnded(Clock::time_point end) { last_ = lastTurn_ = end; }
  // Input came: the program has work again.
  void Activity() { quiet_ = 0; }

 private:
  Clock::time_point last_{}, lastTurn_{};
  int quiet_ = 0;
};

}  // namespace pulldown::console
