#pragma once

#include <cstddef>
#include <string>

namespace pulldown::console {

// A cursor move, held as its parts so that its length is known without building it: a cursor
// address, or a vertical step and a horizontal one with a carriage return before either.
struct CursorMove {
  enum class Return { None, First, AfterVertical };
  bool address = false;
  int column = 0, row = 0;  // of the address
  Return carriageReturn = Return::None;
  char vertical = 0;  // 'A' or 'B' (ESC [ n A or B), '\n' (n line feeds); 0: none
  int verticalCount = 0;
  char horizontal = 0;  // 'C' or 'D' (ESC [ n C or D), '\b' (n backspaces); 0: none
  int horizontalCount = 0;
  std::size_t bytes = 0;
};

// The shortest move between two cells; on a tie the address. A from-row of 0 is not known, nor
// is a from-column of 0 (the cursor is past the row's last column). With lineFeedDown a line
// feed moves the cursor down and keeps its column.
CursorMove ShortestMove(int fromColumn, int fromRow, int column, int row, bool lineFeedDown);

void AppendMove(std::string& out, const CursorMove& move);

}  // namespace pulldown::console
