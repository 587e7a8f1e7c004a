#include "cursor_move.h"

#include "control_sequences.h"

namespace pulldown::console {
namespace {

std::size_t AddressBytes(int column, int row) {
  std::size_t bytes = 3;  // ESC [ H: the top-left cell
  if (row != 1 || column != 1) bytes += Digits(row);
  if (column != 1) bytes += 1 + Digits(column);
  return bytes;
}

void AddVertical(CursorMove& move, int fromRow, int row, bool lineFeedDown) {
  if (row == fromRow) return;
  move.vertical = row < fromRow ? 'A' : 'B';
  move.verticalCount = row < fromRow ? fromRow - row : row - fromRow;
  std::size_t bytes = CsiBytes(move.verticalCount);
  const auto feeds = static_cast<std::size_t>(move.verticalCount);
  if (row > fromRow && lineFeedDown && feeds < bytes) {
    move.vertical = '\n';
    bytes = feeds;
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
  std::size_t bytes = CsiBytes(from - to);
  if (static_cast<std::size_t>(from - to) < bytes) {
    move.horizontal = '\b';
    bytes = static_cast<std::size_t>(from - to);
  }
  const std::size_t viaReturn = 1 + (to > 1 ? CsiBytes(to - 1) : 0);
  if (viaReturn < bytes) {
    move.carriageReturn = CursorMove::Return::AfterVertical;
    AddFromReturn(move, to);
    return;
  }
  move.bytes += bytes;
}

}  // namespace

CursorMove ShortestMove(int fromColumn, int fromRow, int column, int row, bool lineFeedDown) {
  if (fromColumn == column && fromRow == row) return {};
  CursorMove address;
  address.address = true;
  address.column = column;
  address.row = row;
  address.bytes = AddressBytes(column, row);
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
  if (move.address) {
    out += "\x1b[";
    if (move.row != 1 || move.column != 1) AppendNumber(out, move.row);
    if (move.column != 1) {
      out += ';';
      AppendNumber(out, move.column);
    }
    out += 'H';
    return;
  }
  if (move.carriageReturn == CursorMove::Return::First) out += '\r';
  if (move.vertical == '\n')
    out.append(static_cast<std::size_t>(move.verticalCount), '\n');
  else if (move.vertical != 0)
    AppendCsi(out, move.verticalCount, move.vertical);
  if (move.carriageReturn == CursorMove::Return::AfterVertical) out += '\r';
  if (move.horizontal == '\b')
    out.append(static_cast<std::size_t>(move.horizontalCount), '\b');
  else if (move.horizontal != 0)
    AppendCsi(out, move.horizontalCount, move.horizontal);
}

}  // namespace pulldown::console
