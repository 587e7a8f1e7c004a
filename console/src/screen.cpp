/*
 * Keeps a text screen in memory as pairs of glyph and attribute bytes and prints into it through a
 * window, with wrapping and scrolling confined to that window. MoveCursor and SetFocus take
 * positions counted from 1 within the window, while the stored cursor, focus and words cells are
 * screen positions. Printing also records where the latest run of text began, and RestingCell
 * chooses among these cells when the cursor is hidden.
 */
#include "pulldown/console/screen.h"

#include <algorithm>
#include <cstring>

namespace pulldown::console {

void Screen::SetForeground(std::uint8_t colour) {
  if (colour > 15) {
    // Colours above 15 keep their low four bits and set bit 0x80: over background bits 0x10,
    // colour 20 gives 0x94.
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | 0x80 | (colour & 0x0F));
  } else {
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | colour);
  }
}

void Screen::SetBackground(std::uint8_t colour) {
  // Only three bits of the colour fit, so 9 acts as 1; the foreground and bit 0x80 stay.
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

namespace {
// Letters, digits and signs; blanks, shades, frames and blocks are not words.
bool IsWordGlyph(std::uint8_t c) {
  return c != 0 && c != ' ' && c != 255 && (c < 176 || c > 223);
}
}  // namespace

bool Screen::InWindow(int column, int row) const {
  return column >= window_.left && column <= window_.right && row >= window_.top &&
         row <= window_.bottom;
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
  // A rectangle off the screen or inside out is ignored whole, leaving window and cursor as they
  // were.
  if (left < 1 || left > right || right > kColumns || top < 1 || top > bottom || bottom > kRows)
    return;
  window_ = {left, top, right, bottom};
  cursorColumn_ = left;
  cursorRow_ = top;
  wordsGoOn_ = false;
}

void Screen::ClearWindow() {
  for (int row = window_.top; row <= window_.bottom; ++row) {
    for (int column = window_.left; column <= window_.right; ++column) {
      cells_[Offset(column, row)] = ' ';
      cells_[Offset(column, row) + 1] = attribute_;
    }
  }
  cursorColumn_ = window_.left;
  cursorRow_ = window_.top;
  wordsGoOn_ = false;
  // What had the focus, and the words, are wiped off.
  if (InWindow(focusColumn_, focusRow_)) ClearFocus();
  if (InWindow(wordsColumn_, wordsRow_)) wordsColumn_ = wordsRow_ = 0;
}

void Screen::ClearToLineEnd() {
  for (int column = cursorColumn_; column <= window_.right; ++column) {
    cells_[Offset(column, cursorRow_)] = ' ';
    cells_[Offset(column, cursorRow_) + 1] = attribute_;
  }
}

bool Screen::WindowCell(int column, int row, Cell& cell) const {
  // Compared before adding: the window's corner plus a large int would overflow.
  if (column < 1 || row < 1 || column > window_.right - window_.left + 1 ||
      row > window_.bottom - window_.top + 1)
    return false;
  // With the window's left edge at 10, column 1 is screen column 10.
  cell = {window_.left + column - 1, window_.top + row - 1};
  return true;
}

void Screen::MoveCursor(int column, int row) {
  Cell cell;
  if (!WindowCell(column, row, cell)) return;
  cursorColumn_ = cell.column;
  cursorRow_ = cell.row;
  wordsGoOn_ = false;
}

void Screen::SetFocus(int column, int row) {
  Cell cell;
  if (!WindowCell(column, row, cell)) return;
  focusColumn_ = cell.column;
  focusRow_ = cell.row;
}

void Screen::SetWords(int column, int row) {
  const bool onScreen = column >= 1 && column <= kColumns && row >= 1 && row <= kRows;
  wordsColumn_ = onScreen ? column : 0;
  wordsRow_ = onScreen ? row : 0;
  wordsGoOn_ = false;
}

// A visible cursor wins. A hidden one yields to the focus, then to the words if their first cell
// still holds a word glyph, since it may have been overwritten.
Screen::Cell Screen::RestingCell() const {
  if (!CursorVisible()) {
    if (focusColumn_ != 0) return {focusColumn_, focusRow_};
    if (wordsColumn_ != 0 && IsWordGlyph(Glyph(wordsColumn_, wordsRow_)))
      return {wordsColumn_, wordsRow_};
  }
  return {cursorColumn_, cursorRow_};
}

void Screen::WriteChar(std::uint8_t c) {
  switch (c) {
    case 7:
      ++bells_;
      return;
    case 8:
      if (cursorColumn_ > window_.left) --cursorColumn_;
      wordsGoOn_ = false;
      return;
    case 10:
      LineFeed();
      wordsGoOn_ = false;
      return;
    case 13:
      cursorColumn_ = window_.left;
      wordsGoOn_ = false;
      return;
    default:
      PutGlyph(c);
  }
}

void Screen::PutGlyph(std::uint8_t c) {
  // Only the first word glyph of a run is recorded. Blanks and wrapping do not end the run; moving
  // the cursor or a line feed does.
  if (!wordsGoOn_ && IsWordGlyph(c)) {
    wordsColumn_ = cursorColumn_;
    wordsRow_ = cursorRow_;
    wordsGoOn_ = true;
  }
  cells_[Offset(cursorColumn_, cursorRow_)] = c;
  cells_[Offset(cursorColumn_, cursorRow_) + 1] = attribute_;
  // The wrap comes as soon as the last column is filled, so a glyph in the window's bottom right
  // cell scrolls at once.
  if (++cursorColumn_ > window_.right) {
    cursorColumn_ = window_.left;
    LineFeed();
  }
}

void Screen::NewLine() {
  cursorColumn_ = window_.left;
  LineFeed();
  wordsGoOn_ = false;
}

void Screen::LineFeed() {
  if (cursorRow_ < window_.bottom) {
    ++cursorRow_;
  } else {
    ScrollWindowUp();
  }
}

void Screen::ScrollWindowUp() {
  const int width = (window_.right - window_.left + 1) * 2;
  // Rows go top down, so each is copied up before the next copy overwrites it.
  for (int row = window_.top; row < window_.bottom; ++row) {
    std::memmove(&cells_[Offset(window_.left, row)], &cells_[Offset(window_.left, row + 1)],
                 static_cast<std::size_t>(width));
  }
  for (int column = window_.left; column <= window_.right; ++column) {
    cells_[Offset(column, window_.bottom)] = ' ';
    cells_[Offset(column, window_.bottom) + 1] = attribute_;
  }
  // The recorded words follow their text up, say from row 5 to 4, and are forgotten when it
  // scrolls off the top.
  if (InWindow(wordsColumn_, wordsRow_)) {
    if (wordsRow_ == window_.top)
      wordsColumn_ = wordsRow_ = 0;
    else
      --wordsRow_;
  }
}

void Screen::SetCursorShape(std::uint8_t start, std::uint8_t end) {
  cursorStart_ = start;
  cursorEnd_ = end;
}

}  // namespace pulldown::console
