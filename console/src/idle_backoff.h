#pragma once

namespace pulldown::console {

// How long a key test that found nothing waits for input: 1 ms after anything happened,
// doubling while nothing does, up to 50 ms; 1 ms while a mouse button is held, since a held
// button acts on every poll. Input ends a wait at once, so nothing is answered later for it.
class IdleBackoff {
 public:
  static constexpr int kShortestMs = 1;
  static constexpr int kLongestMs = 50;

  // The wait for this idle poll; the next one waits longer.
  int NextWaitMs(bool buttonHeld) {
    if (buttonHeld) {
      next_ = kShortestMs;
      return kShortestMs;
    }
    const int wait = next_;
    next_ = next_ * 2 > kLongestMs ? kLongestMs : next_ * 2;
    return wait;
  }
  void Activity() { next_ = kShortestMs; }

 private:
  int next_ = kShortestMs;
};

}  // namespace pulldown::console
