/*
 * Checks the text form in which screens are kept as goldens: writing it, reading it back into
 * cells, refusing damaged text and describing how two screens differ. ToGolden turns cells into
 * text and FromGolden turns the text back, reporting failure by its result. DescribeDifference
 * compares two such texts and returns an empty string when they match. FewAttributesGolden
 * supplies the small screen that the layout, hex and damage tests share.
 */
#include "pulldown_testing/screen_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/console/cp437.h"
#include "pulldown_testing/headless_session.h"

namespace console = pulldown::console;

namespace {

using namespace pulldown::testing;
using namespace pulldown::console::colours;

TEST(GoldenFormat, RoundTripsEveryGlyphAndAttribute) {
  HeadlessSession session;
  // Each code serves as both glyph and attribute: its low four bits are the text colour and its
  // high four the background, so code 0x1F is written in white on blue.
  for (int code = 1; code < 256; ++code) {
    console::SetForeground(static_cast<std::uint8_t>(code & 0x0F));
    console::SetBackground(static_cast<std::uint8_t>(code >> 4));
    console::WriteGlyphs(std::string(1, static_cast<char>(code)));
  }
  const std::string golden = ToGolden(session.Screen());
  std::uint8_t cells[console::kCellBytes];
  ASSERT_TRUE(FromGolden(golden, cells));
  // The 255 cells written take two bytes each, glyph then attribute.
  for (int i = 0; i < 255 * 2; ++i) EXPECT_EQ(cells[i], session.Screen().Cells()[i]) << i;
  // RowText returns UTF-8, in which each of these three glyphs takes three bytes, hence nine.
  EXPECT_EQ(RowText(session.Screen(), 1).substr(0, 9), "☺☻♥");
}

// A screen of a few attributes: blanks, a blinking cell in the corner and a '|' glyph.
std::string FewAttributesGolden() {
  std::uint8_t cells[console::kCellBytes];
  for (int at = 0; at < console::kCellBytes; at += 2) {
    cells[at] = ' ';
    cells[at + 1] = 0x07;
  }
  auto put = [&](int column, int row, char glyph, std::uint8_t attribute) {
    cells[console::Screen::Offset(column, row)] = static_cast<std::uint8_t>(glyph);
    cells[console::Screen::Offset(column, row) + 1] = attribute;
  };
  put(3, 2, 'a', 0x1F);
  put(4, 2, '|', 0x1F);
  // The bar between a and b is the same character that closes a row, so a reader that stopped at
  // the first bar would lose the b.
  put(5, 2, 'b', 0x1F);
  put(80, 25, 'X', 0xCE);
  return ToGolden(cells);
}

std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(GoldenFormat, EachCellsAttributeIsALetterUnderItsGlyphNamedInTheLegend) {
  const std::string golden = FewAttributesGolden();
  const std::vector<std::string> lines = LinesOf(golden);
  // There are three lines ahead of the rows, two lines for each of the 25 rows, one line between,
  // and three legend entries, 57 in all.
  ASSERT_EQ(lines.size(), 3u + 50u + 1u + 3u) << golden;
  // Row r has its glyphs at index 3 + 2 * (r - 1) and its letters one further: row 2 is at 5 and
  // 6, and the letters of row 25 are at 52.
  EXPECT_EQ(lines[5], " 2 |  a|b" + std::string(75, ' ') + "|");
  EXPECT_EQ(lines[6], "   |AABBBA" + std::string(74, 'A') + "|");
  EXPECT_EQ(lines[52], "   |" + std::string(79, 'A') + "C|");
  EXPECT_EQ(lines[54], "A 07 light grey on black");
  EXPECT_EQ(lines[55], "B 1F white on blue");
  // In CE the top bit is blinking, the next three bits give red, 4, and the low four give yellow,
  // E.
  EXPECT_EQ(lines[56], "C CE yellow on red, blinking");

  std::uint8_t cells[console::kCellBytes];
  ASSERT_TRUE(FromGolden(golden, cells));
  EXPECT_EQ(ToGolden(cells), golden);
}

// Goldens written before the letters: 25 rows of glyphs, then 25 rows of hex.
TEST(GoldenFormat, AGoldenInHexRowsStillMatches) {
  // The hex form is built from the decoded cells of the lettered golden, so both texts describe
  // the same screen and only the layout differs.
  const std::string golden = FewAttributesGolden();
  std::uint8_t cells[console::kCellBytes];
  ASSERT_TRUE(FromGolden(golden, cells));
  std::string hexRows;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column)
      hexRows += Utf8(console::Cp437ToUnicode(cells[console::Screen::Offset(column, row)]));
    hexRows += '\n';
  }
  for (int row = 1; row <= console::kRows; ++row) {
    for (int column = 1; column <= console::kColumns; ++column) {
      // Two hex digits and the closing null.
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02x", cells[console::Screen::Offset(column, row) + 1]);
      hexRows += hex;
    }
    hexRows += '\n';
  }
  EXPECT_EQ(DescribeDifference(hexRows, golden), "");
}

TEST(GoldenFormat, ABrokenGoldenIsNotReadAsAScreen) {
  const std::string golden = FewAttributesGolden();
  // Makes one change to a fresh copy of the golden, so each case is damaged in a single place. The
  // check on the position reports a pattern that no longer occurs in the golden, for which replace
  // would throw.
  auto replaced = [&](std::string_view from, std::string_view to) {
    std::string text = golden;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a letter the legend lacks", replaced("   |AABBBA", "   |AAZBBA")},
      {"a row a glyph short", replaced(" 2 |  a|b ", " 2 |  a|b")},
      {"a row of letters a cell short", replaced("   |AABBBAA", "   |AABBBA")},
      {"a letter named twice", replaced("B 1F white on blue", "A 1F white on blue")},
      {"a legend without its hex", replaced("C CE yellow", "C yellow")},
      {"a row missing", replaced(" 3 |", "#3 |")},
  };
  for (const auto& c : cases) {
    std::uint8_t cells[console::kCellBytes];
    EXPECT_FALSE(FromGolden(c.text, cells)) << c.what;
  }
}

TEST(GoldenFormat, ADifferenceNamesTheRowAndCells) {
  HeadlessSession session;
  const std::string before = ToGolden(session.Screen());
  console::MoveCursor(7, 3);
  console::SetForeground(kYellow);
  console::WriteText("X");
  const std::string difference = DescribeDifference(before, ToGolden(session.Screen()));
  EXPECT_NE(difference.find("row 3"), std::string::npos) << difference;
  // The message gives column and row, then the glyph, hex attribute and colour names on both
  // sides, so a failure can be read without the golden at hand.
  EXPECT_NE(
      difference.find("(7,3) expected ' ' 07 light grey on black, got 'X' 0E yellow on black"),
      std::string::npos)
      << difference;
  EXPECT_EQ(DescribeDifference(before, before), "");
}

TEST(GoldenFormat, AsATerminalShowsThemABlanksTextColourDoesNotCount) {
  HeadlessSession session;
  // Every write goes to the same cell, (7,3), so two results differ only in what was written there
  // last.
  const auto write = [&](std::uint8_t foreground, std::uint8_t background, const char* text) {
    console::SetForeground(foreground);
    console::SetBackground(background);
    console::MoveCursor(7, 3);
    console::WriteText(text);
    return ToGolden(session.Screen());
  };
  const std::string greyBlank = write(kLightGrey, kBlack, " ");
  const std::string yellowBlank = write(kYellow, kBlack, " ");
  // By default the bytes themselves are compared, so 07 and 0E differ even on a blank. With
  // Cells::AsShown a blank's text colour is ignored, but its background and the text colour of a
  // visible glyph still count.
  EXPECT_NE(DescribeDifference(greyBlank, yellowBlank), "");
  EXPECT_EQ(DescribeDifference(greyBlank, yellowBlank, Cells::AsShown), "");
  EXPECT_NE(DescribeDifference(greyBlank, write(kYellow, kBlue, " "), Cells::AsShown), "");
  const std::string greyX = write(kLightGrey, kBlack, "X");
  EXPECT_NE(DescribeDifference(greyX, write(kYellow, kBlack, "X"), Cells::AsShown), "");
}

}  // namespace
