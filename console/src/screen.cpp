#include "pulldown/console/screen.h"

#include <algorithm>
#include <cstring>

namespace pulldown::console {

Screen::Screen() {
  for (int i = 0; i < kCellBytes; i += 2) {
    cells_[i] = ' ';
    cells_[i + 1] = attribute_;
  }
}

void Screen::SetForeground(std::uint8_t colour) {
  if (colour > 15) {
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | 0x80 | (colour & 0x0F));
  } else {
    attribute_ = static_cast<std::uint8_t>((attribute_ & 0x70) | colour);
  }
}

void Screen::SetBackground(std::uint8_t colour) {
  attribute_ = static_cast<std::uint8_t>((attribute_ & 0x8F) | ((colour & 0x07) << 4));
}

void Screen::SetWindow(int left, int top, int right, int bottom) {
  if (left < 1 || left > right || right > kColumns || top < 1 || top > bottom || bottom > kRows)
    return;
  window_ = {left, top, right, bottom};
  cursorColumn_ = left;
  cursorRow_ = top;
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
}

void Screen::ClearToLineEnd() {
  for (int column = cursorColumn_; column <= window_.right; ++column) {
    cells_[Offset(column, cursorRow_)] = ' ';
    cells_[Offset(column, cursorRow_) + 1] = attribute_;
  }
}

void Screen::MoveCursor(int column, int row) {
  const int screenColumn = window_.left + column - 1;
  const int screenRow = window_.top + row - 1;
  if (column < 1 || row < 1 || screenColumn > window_.right || screenRow > window_.bottom) return;
  cursorColumn_ = screenColumn;
  cursorRow_ = screenRow;
}

void Screen::SetFocus(int column, int row) {
  const int screenColumn = window_.left + column - 1;
  const int screenRow = window_.top + row - 1;
  if (column < 1 || row < 1 || screenColumn > window_.right || screenRow > window_.bottom) return;
  focusColumn_ = screenColumn;
  focusRow_ = screenRow;
}

void Screen::WriteChar(std::uint8_t c) {
  switch (c) {
    case 7:
      ++bells_;
      return;
    case 8:
      if (cursorColumn_ > window_.left) --cursorColumn_;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      cursorColumn_ = window_.left;
      return;
    default:
      PutGlyph(c);
  }
}

void Screen::PutGlyph(std::uint8_t c) {
  cells_[Offset(cursorColumn_, cursorRow_)] = c;
  cells_[Offset(cursorColumn_, cursorRow_) + 1] = attribute_;
  if (++cursorColumn_ > window_.right) {
    cursorColumn_ = window_.left;
    LineFeed();
  }
}

void Screen::NewLine() {
  cursorColumn_ = window_.left;
  LineFeed();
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
  for (int row = window_.top; row < window_.bottom; ++row) {
    std::memmove(&cells_[Offset(window_.left, row)], &cells_[Offset(window_.left, row + 1)],
                 static_cast<std::size_t>(width));
  }
  for (int column = window_.left; column <= window_.right; ++column) {
    cells_[Offset(column, window_.bottom)] = ' ';
    cells_[Offset(column, window_.bottom) + 1] = attribute_;
  }
}

void Screen::SetCursorShape(std::uint8_t start, std::uint8_t end) {
  cursorStart_ = start;
  cursorEnd_ = end;
}

}  // namespace pulldown::console
