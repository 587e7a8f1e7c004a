/*
 * Puts characters and text at window-relative cells, dropping what falls outside the window.
 * PutTextAt writes a whole run when the row can hold it and otherwise hands each character to
 * PutAt, which tests its own cell. The window size is read from the screen on each call, so the
 * window current at that moment sets the limits.
 */
#include "cell_writing.h"

#include "pulldown/console/console.h"

namespace pulldown::detail {
namespace {

struct WindowSize {
  int width, height;
};

WindowSize CurrentWindowSize() {
  const console::Rect& window = console::TheScreen().Window();
  // Both corners belong to the window, hence the + 1: columns 1 to 80 give a width of 80.
  return {window.right - window.left + 1, window.bottom - window.top + 1};
}

}  // namespace

bool CellInWindow(int column, int row) {
  const WindowSize size = CurrentWindowSize();
  return column >= 1 && row >= 1 && column <= size.width && row <= size.height;
}

void PutAt(int column, int row, Character c) {
  if (!CellInWindow(column, row)) return;
  const WindowSize size = CurrentWindowSize();
  console::MoveCursor(column, row);
  // An ordinary write here would move the cursor past the last cell and scroll the window, so
  // glyph and attribute go straight into the screen's cells and the cursor stays put.
  if (column == size.width && row == size.height) {
    console::Screen& screen = console::TheScreen();
    const int offset = console::Screen::Offset(screen.CursorColumn(), screen.CursorRow());
    screen.Cells()[offset] = c;
    screen.Cells()[offset + 1] = screen.CurrentAttribute();
    return;
  }
  console::WriteChar(c);
}

void PutTextAt(int column, int row, std::string_view text) {
  const WindowSize size = CurrentWindowSize();
  const int last = column + static_cast<int>(text.size()) - 1;
  // A run may end in the last column except on the bottom row. In an 80 by 25 window, three
  // characters from column 78 end at 80: one run on row 24, cell by cell on row 25.
  const bool fitsOnRow = column >= 1 && row >= 1 && row <= size.height &&
                         (last < size.width || (last == size.width && row < size.height));
  if (fitsOnRow) {
    console::MoveCursor(column, row);
    console::WriteText(text);
    return;
  }
  for (char c : text) PutAt(column++, row, static_cast<Character>(c));
}

}  // namespace pulldown::detail
