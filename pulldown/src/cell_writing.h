#pragma once

// Cell-by-cell writes for boxes whose geometry the caller chose: nothing lands outside the
// console window, and nothing scrolls it.

#include <string_view>

#include "pulldown/variables.h"

namespace pulldown::detail {

// Whether the window-relative cell lies in the console window.
bool CellInWindow(int column, int row);
// Writes c at the window-relative cell, the cursor moving on as after any write. A cell outside
// the window is skipped; the window's bottom-right cell is written without scrolling.
void PutAt(int column, int row, Character c);
// Writes the text from the cell on: in one run when it fits on the row, else cell by cell.
void PutTextAt(int column, int row, std::string_view text);

}  // namespace pulldown::detail
