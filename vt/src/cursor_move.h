#pragma once

#include <cstdint>
#include <string>

namespace pulldown::console {

// A cursor move, held as its parts so that its length is known without building it: a cursor
// address, or a vertical step and a horizontal one with a carriage return before either.
struct CursorMove {
  enum class Return : std::uint8_t { None, First, AfterVertical };
  // 'H': the address ESC [ row ; column H, the counts being the row and the column.
  // 'A' or 'B': ESC [ n A or B; '\n': n line feeds; 0: none.
  char vertical = 0;
  char horizontal = 0;  // 'C' or 'D': ESC [ n C or D; '\b': n backspaces; 0: none
  Return carriageReturn = Return::None;
  int verticalCount = 0, horizontalCount = 0;
  int bytes = 0;
};

// The shortest move between two cells; on a tie the address. A from-row of 0 is not known, nor
// is a from-column of 0 (the cursor is past the row's last column). With lineFeedDown a line
// feed moves the cursor down and keeps its column.
CursorMove ShortestMove(int fromColumn, int fromRow, int column, int row, bool lineFeedDown);

void AppendMove(std::string& out, const CursorMove& move);

}  // namespace pulldown::console
