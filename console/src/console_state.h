#pragma once

// Everything the console keeps between calls, in one record, so that attaching a backend starts
// every part of it afresh.

#include <array>
#include <cstdint>

#include "pulldown/console/backend.h"
#include "pulldown/console/screen.h"

namespace pulldown::console::detail {

inline constexpr int kNoMoreFiles = 18;  // the directory search's error when no entry is left

// The codes of the key taken and not yet all read: an extended key's are 0, then its own.
class PendingCodes {
 public:
  bool Empty() const { return next_ == end_; }
  // Only once the codes before are all read.
  void Set(const KeyEvent& key) {
    codes_ = {key.extended ? std::uint8_t{0} : key.code, key.code};
    next_ = 0;
    end_ = key.extended ? 2 : 1;
  }
  std::uint8_t Take() { return codes_[next_++]; }

 private:
  std::array<std::uint8_t, 2> codes_{};
  std::uint8_t next_ = 0, end_ = 0;
};

struct ConsoleState {
  Screen screen;
  Backend* backend = nullptr;
  PendingCodes pendingCodes;
  // The mouse driver's pointer counter: a reset hides the pointer (-1), each show raises it up
  // to 0 (visible) and each hide lowers it, so hides nest.
  int mousePointerLevel = -1;
  int storageSuccessesLeft = -1;  // below 0: storage requests never fail
  int searchError = kNoMoreFiles;
};

// Constant-initialized, so that the calls on every character written test no guard.
inline constinit ConsoleState consoleState;

inline ConsoleState& State() {
  return consoleState;
}

}  // namespace pulldown::console::detail
