/*
 * Turns PC screen cells into console cells, finds the rows that need writing, and places the size
 * notice. Changed records each row it returns as shown, so the caller must write them all or call
 * Invalidate.
 */
#include "console_rows.h"

#include "pulldown/console/cp437.h"
#include "pulldown/console/size_notice.h"

namespace pulldown::console {

ConsoleCell CellOf(std::uint8_t glyph, std::uint8_t attribute, ConsoleColours colours) {
  // Every code page 437 glyph lies in the Basic Multilingual Plane: one UTF-16 unit.
  const auto character = static_cast<char16_t>(Cp437ToUnicode(glyph));
  if (colours == ConsoleColours::Colour) return {character, attribute};
  // Any background colour becomes reverse video and wins over brightness: 0x1F gives 0x70, while
  // 0x0E gives 0x0F.
  if ((attribute & 0x70) != 0) return {character, 0x70};
  return {character, static_cast<std::uint16_t>((attribute & 0x08) != 0 ? 0x0F : 0x07)};
}

std::vector<int> ConsoleRows::Changed(const Screen& screen, int visibleRows) {
  std::vector<int> changed;
  for (int row = 1; row <= visibleRows && row <= kRows; ++row) {
    ConsoleRow cells;
    for (int column = 1; column <= kColumns; ++column) {
      cells[static_cast<std::size_t>(column - 1)] =
          CellOf(screen.Glyph(column, row), screen.Attribute(column, row), colours_);
    }
    const auto index = static_cast<std::size_t>(row - 1);
    // The cells alone are not enough: after Invalidate an unchanged row still matches its old
    // copy, yet has to be written again.
    if (known_[index] && rows_[index] == cells) continue;
    rows_[index] = cells;
    known_[index] = true;
    changed.push_back(row);
  }
  return changed;
}

std::vector<NoticeLine> NoticeLines(int columns, int rows) {
  const std::vector<std::string> lines = SizeNotice(columns, rows);
  std::vector<NoticeLine> placed;
  const int first = (rows - static_cast<int>(lines.size())) / 2;
  for (const std::string& line : lines) {
    NoticeLine out;
    // The odd cell goes to the right: 21 characters in 60 columns start at column 19.
    out.column = (columns - static_cast<int>(line.size())) / 2;
    out.row = first + static_cast<int>(placed.size());
    out.text.assign(line.begin(), line.end());  // the notice is ASCII
    placed.push_back(std::move(out));
  }
  return placed;
}

}  // namespace pulldown::console
