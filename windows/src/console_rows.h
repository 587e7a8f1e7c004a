#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "pulldown/console/screen.h"

namespace pulldown::console {

// A cell as the console's CHAR_INFO holds it: the glyph as UTF-16, the PC attribute.
struct ConsoleCell {
  char16_t character = u' ';
  std::uint16_t attributes = 0x07;
  friend bool operator==(const ConsoleCell&, const ConsoleCell&) = default;
};
using ConsoleRow = std::array<ConsoleCell, kColumns>;

// Colour: the PC attribute as it is (the console's attribute bits are the PC's). Monochrome:
// normal, bright and reverse video only, as a terminal without colours shows them.
enum class ConsoleColours { Colour, Monochrome };

ConsoleCell CellOf(std::uint8_t glyph, std::uint8_t attribute, ConsoleColours colours);

// The rows of the screen as the console is to show them, and which of them differ from what
// it shows already.
class ConsoleRows {
 public:
  explicit ConsoleRows(ConsoleColours colours) : colours_(colours) {}

  // Rows 1 to `visibleRows` of the screen that differ from the rows last given, in order; each is
  // taken as shown.
  std::vector<int> Changed(const Screen& screen, int visibleRows);
  const ConsoleRow& Row(int row) const { return rows_[static_cast<std::size_t>(row - 1)]; }
  // The console's contents are unknown: every row is changed.
  void Invalidate() { known_.fill(false); }

 private:
  ConsoleColours colours_;
  std::array<ConsoleRow, kRows> rows_{};
  std::array<bool, kRows> known_{};
};

// The size notice's lines in a buffer of `columns` x `rows`, each centred where it goes.
struct NoticeLine {
  int column = 0, row = 0;  // 0-based
  std::u16string text;
};
std::vector<NoticeLine> NoticeLines(int columns, int rows);

}  // namespace pulldown::console
