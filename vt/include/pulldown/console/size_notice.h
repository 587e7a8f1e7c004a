#pragma once

#include <string>
#include <vector>

#include "pulldown/console/screen.h"

namespace pulldown::console {

// Whether a terminal or console window of `columns` x `rows` shows the screen: 80 columns and
// at least 24 rows (the 25th, where programs keep a status line, may be cut off). A smaller one
// shows the size notice.
inline bool ShowsTheScreen(int columns, int rows) {
  return columns >= kColumns && rows >= kRows - 1;
}

// The lines of the notice shown while the terminal is smaller than the least size, worded to
// fit `columns` x `rows` without cutting a word: the whole request where it fits, else its
// essence, else nothing.
std::vector<std::string> SizeNotice(int columns, int rows);

}  // namespace pulldown::console
