#pragma once

// Everything the console keeps between calls, in one record, so that attaching a backend starts
// every part of it afresh.

#include <cstdint>
#include <deque>

#include "pulldown/console/backend.h"
#include "pulldown/console/screen.h"

namespace pulldown::console::detail {

inline constexpr int kNoMoreFiles = 18;  // the directory search's error when no entry is left

struct ConsoleState {
  Screen screen;
  Backend* backend = nullptr;
  std::deque<std::uint8_t> pendingCodes;  // the second half of an extended key
  // The mouse driver's pointer counter: a reset hides the pointer (-1), each show raises it up
  // to 0 (visible) and each hide lowers it, so hides nest.
  int mousePointerLevel = -1;
  int storageSuccessesLeft = -1;  // below 0: storage requests never fail
  int searchError = kNoMoreFiles;
};

// Inline, so the calls on every character written cost no more than the guard's test.
inline ConsoleState& State() {
  static ConsoleState state;
  return state;
}

}  // namespace pulldown::console::detail
