/*
 * Finds the cheapest way to bring the cursor from one cell to another and writes it out.
 * ShortestMove weighs an absolute address against a relative move made of a vertical and a
 * horizontal part, counting bytes only; AppendMove later turns the chosen parts into bytes. The
 * counts must stay in step with what PutAddress and PutStep emit, or the comparison can settle on
 * the longer move.
 */
#include "cursor_move.h"

#include "control_sequences.h"

namespace pulldown::console {
namespace {

CursorMove Address(int column, int row) {
  CursorMove move{'H', 0, CursorMove::Return::None, row, column, 3};  // ESC [ H: the top-left
  // Row 1 can be left out only together with column 1: row 5, column 1 takes 4 bytes (ESC [ 5 H),
  // but row 1, column 5 takes 6 (ESC [ 1 ; 5 H).
  if (row != 1 || column != 1) move.bytes += Digits(row);
  if (column != 1) move.bytes += 1 + Digits(column);
  return move;
}

void AddVertical(CursorMove& move, int fromRow, int row, bool lineFeedDown) {
  if (row == fromRow) return;
  move.vertical = row < fromRow ? 'A' : 'B';
  move.verticalCount = row < fromRow ? fromRow - row : row - fromRow;
  int bytes = CsiBytes(move.verticalCount);
  // Line feeds win for one to three rows down (3 bytes against 4 for ESC [ 3 B); at four rows the
  // lengths tie and the sequence stays.
  if (row > fromRow && lineFeedDown && move.verticalCount < bytes) {
    move.vertical = '\n';
    bytes = move.verticalCount;
  }
  move.bytes += bytes;
}

// From a carriage return, to the column.
void AddFromReturn(CursorMove& move, int column) {
  move.horizontal = column > 1 ? 'C' : 0;
  move.horizontalCount = column - 1;
  move.bytes += 1 + (column > 1 ? CsiBytes(column - 1) : 0);
}

// The shortest move along one line.
void AddHorizontal(CursorMove& move, int from, int to) {
  if (to == from) return;
  if (to > from) {
    move.horizontal = 'C';
    move.horizontalCount = to - from;
    move.bytes += CsiBytes(to - from);
    return;
  }
  move.horizontal = 'D';
  move.horizontalCount = from - to;
  int bytes = CsiBytes(from - to);
  if (from - to < bytes) {
    move.horizontal = '\b';
    bytes = from - to;
  }
  // A carriage return pays off near the left edge: from column 80 to column 2 it takes 4 bytes
  // with ESC [ C, against 5 for ESC [ 78 D.
  const int viaReturn = 1 + (to > 1 ? CsiBytes(to - 1) : 0);
  if (viaReturn < bytes) {
    move.carriageReturn = CursorMove::Return::AfterVertical;
    AddFromReturn(move, to);
    return;
  }
  move.bytes += bytes;
}

void PutAddress(Sequence& sequence, int column, int row) {
  sequence.Put('\x1b');
  sequence.Put('[');
  if (row != 1 || column != 1) sequence.PutNumber(row);
  if (column != 1) {
    sequence.Put(';');
    sequence.PutNumber(column);
  }
  sequence.Put('H');
}

// A step of n: n control characters, or the sequence with n as its count.
void PutStep(Sequence& sequence, char step, int count) {
  if (step == '\n' || step == '\b')
    sequence.Put(step, count);
  else if (step != 0)
    sequence.PutCsi(count, step);
}

}  // namespace

CursorMove ShortestMove(int fromColumn, int fromRow, int column, int row, bool lineFeedDown) {
  if (fromColumn == column && fromRow == row) return {};
  const CursorMove address = Address(column, row);
  // With the row unknown no vertical step can be counted, so only the address is sure to arrive.
  if (fromRow == 0) return address;
  CursorMove relative;
  AddVertical(relative, fromRow, row, lineFeedDown);
  // Past the last column, a carriage return first: the column is not known.
  if (fromColumn != 0) {
    AddHorizontal(relative, fromColumn, column);
  } else {
    relative.carriageReturn = CursorMove::Return::First;
    AddFromReturn(relative, column);
  }
  return relative.bytes < address.bytes ? relative : address;
}

void AppendMove(std::string& out, const CursorMove& move) {
  Sequence sequence;
  if (move.vertical == 'H') {
    PutAddress(sequence, move.horizontalCount, move.verticalCount);
  } else {
    if (move.carriageReturn == CursorMove::Return::First) sequence.Put('\r');
    PutStep(sequence, move.vertical, move.verticalCount);
    if (move.carriageReturn == CursorMove::Return::AfterVertical) sequence.Put('\r');
    PutStep(sequence, move.horizontal, move.horizontalCount);
  }
  sequence.AppendTo(out);
}

}  // namespace pulldown::console
