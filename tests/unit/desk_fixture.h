#pragma once

// A screen full of a recognisable desk, so that every cell a box draws, blanks or gives back
// can be told from the cells it leaves alone.

#include <cstring>
#include <string>

#include "library_fixture.h"

namespace pulldown::testing {

class DeskTest : public LibraryTest {
 protected:
  static constexpr std::uint8_t kDeskAttr = 0x1E;  // yellow on blue

  // A letter per cell that changes with column and row, all in kDeskAttr.
  static std::uint8_t DeskGlyph(int column, int row) {
    return static_cast<std::uint8_t>('a' + (column + 3 * row) % 26);
  }
  void PaintDesk() {
    std::uint8_t* cells = console::CellBuffer();
    for (int row = 1; row <= console::kRows; ++row) {
      for (int column = 1; column <= console::kColumns; ++column) {
        cells[console::Screen::Offset(column, row)] = DeskGlyph(column, row);
        cells[console::Screen::Offset(column, row) + 1] = kDeskAttr;
      }
    }
  }
  bool ShowsDesk(int column, int row) {
    return GlyphAt(column, row) == DeskGlyph(column, row) && AttributeAt(column, row) == kDeskAttr;
  }
  std::string Snapshot() {
    return std::string(reinterpret_cast<const char*>(console::CellBuffer()), console::kCellBytes);
  }
  // The cells of the screen, glyph and attribute, equal those of an earlier snapshot.
  bool Shows(const std::string& snapshot) {
    return std::memcmp(snapshot.data(), console::CellBuffer(), console::kCellBytes) == 0;
  }
};

}  // namespace pulldown::testing
