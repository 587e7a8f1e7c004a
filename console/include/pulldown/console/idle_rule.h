#pragma once

#include <algorithm>
#include <chrono>

namespace pulldown::console {

// How a key test that finds nothing may sleep while the program does nothing but test for
// input (see KeyWaiting in console.h).
enum class IdleSleep {
  Bounded,     // each sleep a fraction of the time the program has been idle: timing still works
  UntilInput,  // until input comes: for a loop with no timed work
  Never,       // never: the loop spins
};

// The idle rule every backend that can sleep follows, on a clock the backend passes in. A test
// may sleep only when it is the kQuietTests-th in a row to follow the test before within
// kQuietGap of the program's own time: the program has plainly done nothing in between (one
// quiet test alone may be the mouse poll that follows a key test in a working loop); the test
// right after a sleep never sleeps, so a pass of a key test and a mouse poll sleeps once. Under
// the bounded rule a sleep lasts at most 1/kShare of the time since the program last did
// something (a test after work, input, a change to the screen) and never more than
// kLongestSleep; one that would be shorter than kShortestSleep is not taken at all. Input, a
// resize, a resume and a descriptor the program named end a sleep at once.
class IdleRule {
 public:
  using Clock = std::chrono::steady_clock;
  // Between the tests of an idle menu loop (a key test, a mouse poll) a program spends 25 to
  // 50 ns outside the console; a step of 1 us of work must never count as doing nothing.
  static constexpr Clock::duration kQuietGap = std::chrono::nanoseconds(500);
  static constexpr int kQuietTests = 3;
  static constexpr int kShare = 8;
  static constexpr Clock::duration kLongestSleep = std::chrono::seconds(1);
  // Sleeps shorter than this cost more in wake-ups than they save.
  static constexpr Clock::duration kShortestSleep = std::chrono::microseconds(20);
  // What Sleep answers for a sleep that only input, or another wake-up, ends.
  static constexpr Clock::duration kUntilInput = Clock::duration::max();

  void Choose(IdleSleep choice) { choice_ = choice; }
  IdleSleep Choice() const { return choice_; }

  // A test that found nothing began at `start`: how long it may sleep (zero: not at all). The
  // gap before the test right after a sleep is not judged: the program's first steps after a
  // sleep run from cold caches.
  Clock::duration Sleep(Clock::time_point start) {
    const bool worked = start - lastEnd_ >= kQuietGap && !afterSleep_;
    afterSleep_ = false;
    if (worked) {
      idleSince_ = start;
      quiet_ = 0;
      return Clock::duration::zero();
    }
    if (quiet_ < kQuietTests) ++quiet_;
    if (choice_ == IdleSleep::Never || quiet_ < kQuietTests) return Clock::duration::zero();
    const Clock::duration sleep = choice_ == IdleSleep::UntilInput
                                      ? kUntilInput
                                      : std::min((start - idleSince_) / kShare, kLongestSleep);
    if (sleep < kShortestSleep) return Clock::duration::zero();
    quiet_ = kQuietTests - 2;
    afterSleep_ = true;
    return sleep;
  }
  // The test ended at `end`, after a sleep if it slept: the program goes on from there. (A
  // backend may pass the test's start when it did not sleep: a quick test's own time then
  // counts as the program's, well within kQuietGap.)
  void TestEnded(Clock::time_point end) { lastEnd_ = end; }
  // The program had something to do at `when`: input came, or a frame was drawn.
  void Activity(Clock::time_point when) { idleSince_ = when; }

 private:
  IdleSleep choice_ = IdleSleep::Bounded;
  Clock::time_point lastEnd_{};
  Clock::time_point idleSince_{};
  int quiet_ = 0;  // quiet tests in a row, up to kQuietTests
  bool afterSleep_ = false;
};

}  // namespace pulldown::console
