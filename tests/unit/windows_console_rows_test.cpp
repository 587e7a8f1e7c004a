// The screen as the console's CHAR_INFO rows: glyphs as UTF-16, attributes as the PC's or in
// monochrome, and only the rows that changed written again.
#include <gtest/gtest.h>

#include <vector>

#include "console_rows.h"
#include "pulldown/console/size_notice.h"

namespace {

using pulldown::console::CellOf;
using pulldown::console::ConsoleCell;
using pulldown::console::ConsoleColours;
using pulldown::console::ConsoleRows;
using pulldown::console::Screen;

// Glyphs are code page 437, including the pictures it has for control codes (0x01 is a face), and
// glyph 0 comes out as a space. In monochrome a coloured background decides first: 0x1E turns to
// reverse, 0x70, although its text is bright. On black, the bright bit picks 0x0F over 0x07, and
// the blink bit is lost: 0x8A gives 0x0F.
TEST(WindowsConsoleRowsTest, CellsAreUtf16GlyphsWithThePcAttributeOrItsMonochromeForm) {
  struct Case {
    std::uint8_t glyph, attribute;
    ConsoleColours colours;
    ConsoleCell cell;
  };
  const Case cases[] = {
      {'A', 0x1E, ConsoleColours::Colour, {u'A', 0x1E}},
      {0x00, 0x07, ConsoleColours::Colour, {u' ', 0x07}},
      {0x01, 0x70, ConsoleColours::Colour, {u'\u263A', 0x70}},
      {0x7F, 0x07, ConsoleColours::Colour, {u'\u2302', 0x07}},
      {0xB1, 0x17, ConsoleColours::Colour, {u'\u2592', 0x17}},
      {0xC9, 0x4F, ConsoleColours::Colour, {u'\u2554', 0x4F}},
      {0xE1, 0x8F, ConsoleColours::Colour, {u'\u00DF', 0x8F}},
      {0xFF, 0x07, ConsoleColours::Colour, {u'\u00A0', 0x07}},
      {'A', 0x1E, ConsoleColours::Monochrome, {u'A', 0x70}},
      {'A', 0x0E, ConsoleColours::Monochrome, {u'A', 0x0F}},
      {'A', 0x02, ConsoleColours::Monochrome, {u'A', 0x07}},
      {'A', 0x8A, ConsoleColours::Monochrome, {u'A', 0x0F}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CellOf(c.glyph, c.attribute, c.colours), c.cell)
        << int{c.glyph} << " " << int{c.attribute} << " " << static_cast<int>(c.colours);
  }
}

// Changed compares the screen with what it gave last and remembers the new state, so the first
// call gives all the rows asked for and an immediate second call none.
TEST(WindowsConsoleRowsTest, OnlyTheRowsThatChangedAreGivenAgain) {
  Screen screen;
  ConsoleRows rows(ConsoleColours::Colour);
  std::vector<int> all;
  for (int row = 1; row <= 24; ++row) all.push_back(row);
  EXPECT_EQ(rows.Changed(screen, 24), all) << "a console of 24 rows shows rows 1 to 24";
  EXPECT_EQ(rows.Changed(screen, 24), std::vector<int>{});
  screen.MoveCursor(5, 3);
  screen.WriteChar('x');
  // Row 25 was outside both earlier calls, which asked for 24 rows; now it must come along with
  // row 3.
  screen.MoveCursor(1, 25);
  screen.WriteChar('y');
  EXPECT_EQ(rows.Changed(screen, 25), (std::vector<int>{3, 25}));
  // Rows count from 1 but the cells within one from 0, so column 5 is index 4.
  EXPECT_EQ(rows.Row(3)[4], (ConsoleCell{u'x', screen.Attribute(5, 3)}));
  // Forgets what was given before, so all 25 rows come again though the screen is the same.
  rows.Invalidate();
  EXPECT_EQ(rows.Changed(screen, 25).size(), 25u);
}

TEST(WindowsConsoleRowsTest, TheSizeNoticeIsCentredWithinTheBuffer) {
  const std::pair<int, int> sizes[] = {{79, 25}, {80, 23}, {40, 10}, {12, 2}, {6, 1}};
  for (const auto& [columns, rows] : sizes) {
    const auto lines = pulldown::console::NoticeLines(columns, rows);
    const auto texts = pulldown::console::SizeNotice(columns, rows);
    ASSERT_EQ(lines.size(), texts.size()) << columns << "x" << rows;
    // Stops the test here on an empty notice, since front and back below need at least one line.
    ASSERT_FALSE(lines.empty()) << columns << "x" << rows;
    // Free rows above and below the notice, rows being 0-based. With 10 rows and lines on rows 4
    // and 5, both are 4. An odd number of free rows cannot be halved, hence the allowed difference
    // of 1.
    const int top = lines.front().row, bottom = rows - 1 - lines.back().row;
    EXPECT_LE(std::abs(top - bottom), 1) << columns << "x" << rows;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const int length = static_cast<int>(lines[i].text.size());
      EXPECT_EQ(lines[i].text, std::u16string(texts[i].begin(), texts[i].end()));
      // The same for the free columns left and right: a text of 7 in 12 columns leaves 5, split 2
      // and 3.
      EXPECT_LE(std::abs(lines[i].column - (columns - lines[i].column - length)), 1);
      EXPECT_EQ(lines[i].row, top + static_cast<int>(i));
    }
  }
}

}  // namespace
