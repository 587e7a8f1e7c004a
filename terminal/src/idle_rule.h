#pragma once

#include <chrono>

namespace pulldown::console {

// When an input test that found nothing may wait. The program is idle when each of the last
// kIdleTests such tests began less than kWorkGap after the one before (or after the end of a
// wait): it does nothing but ask for input. Only then may a test wait, and for as long as
// nothing happens. A program that works between its tests is never made to wait.
class IdleRule {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kWorkGap = std::chrono::microseconds(5);
  static constexpr int kIdleTests = 16;

  // A test that found nothing, begun at `start`: whether it may wait.
  bool MayWait(Clock::time_point start) {
    const bool close = start - last_ < kWorkGap;
    last_ = start;
    if (!close) {
      quiet_ = 0;
      return false;
    }
    if (quiet_ < kIdleTests) ++quiet_;
    return quiet_ == kIdleTests;
  }
  // A wait ended at `end`.
  void Waited(Clock::time_point end) { last_ = end; }
  // Input came: the program has work again.
  void Activity() { quiet_ = 0; }

 private:
  Clock::time_point last_{};
  int quiet_ = 0;
};

}  // namespace pulldown::console
