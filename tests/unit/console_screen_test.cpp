/*
 * These tests drive the console's free functions (windows, cursor, colours, text, clearing, focus)
 * and read the outcome from the session's Screen: its cells, attributes, window and cursor. Window
 * and cursor-move calls count from 1, and a cursor move is relative to the window's top left cell,
 * whereas the Screen getters and Row answer in whole-screen positions. Most expected numbers below
 * are that conversion. The fixture gives each test its own session, but cases looped over inside
 * one test share a screen and must set up what they depend on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown_testing/headless_session.h"
#include "pulldown_testing/screen_text.h"
#include "screen_probe.h"

namespace console = pulldown::console;

namespace {

using console::Screen;
using namespace pulldown::console::colours;

class ConsoleScreenTest : public ::testing::Test {
 protected:
  // Must stay declared before screen, whose initialiser calls into it; members are initialised in
  // declaration order.
  pulldown::testing::HeadlessSession session;
  Screen& screen = session.Screen();
  std::string Row(int row, int first, int last) {
    // Both columns are inclusive, so 79 to 80 gives two characters.
    return pulldown::testing::RowBytes(screen, row, first, last);
  }
};

struct ColourCase {
  std::uint8_t before;
  bool foreground;
  std::uint8_t colour;
  std::uint8_t after;
};

// The low four bits hold the foreground, the next three the background and the top bit blink.
// Foreground 20 is 0x14: above 15, so blink is set and the low four bits give 4, turning 0x17 into
// 0x94. Background 9 keeps only its low three bits, 1, turning 0x07 into 0x17.
TEST_F(ConsoleScreenTest, ColoursSetTheirBitsOfTheAttribute) {
  const ColourCase cases[] = {
      {0x07, true, 14, 0x0E}, {0x9F, true, 3, 0x13},    // foreground clears blink
      {0x17, true, 20, 0x94}, {0x17, true, 255, 0x9F},  // above 15: blink and the low 4 bits
      {0x07, false, 9, 0x17}, {0x8E, false, 3, 0xBE},   // background: low 3 bits, blink stays
  };
  for (const auto& c : cases) {
    console::ScreenProbe::SetAttribute(screen, c.before);
    if (c.foreground) {
      console::SetForeground(c.colour);
    } else {
      console::SetBackground(c.colour);
    }
    EXPECT_EQ(screen.CurrentAttribute(), c.after)
        << "before " << int(c.before) << (c.foreground ? " fore " : " back ") << int(c.colour);
  }
}

TEST_F(ConsoleScreenTest, InvalidWindowsAreIgnored) {
  // A window unlike the full screen, so that a rejected call which reset or clamped it would show.
  console::SetWindow(10, 5, 20, 8);
  // In order: column 0, row 0, right edge past 80, bottom edge past 25, left beyond right, top
  // beyond bottom.
  const int invalid[][4] = {{0, 1, 80, 25}, {1, 0, 80, 25},  {1, 1, 81, 25},
                            {1, 1, 80, 26}, {30, 1, 29, 25}, {1, 9, 80, 8}};
  for (const auto& w : invalid) {
    console::SetWindow(w[0], w[1], w[2], w[3]);
    EXPECT_EQ(screen.Window(), (console::Rect{10, 5, 20, 8}));
  }
  // Edges are inclusive, so equal corners make a valid window of one cell, and setting it brings
  // the cursor there.
  console::SetWindow(5, 6, 5, 6);
  EXPECT_EQ(screen.Window(), (console::Rect{5, 6, 5, 6}));
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 6);
}

TEST_F(ConsoleScreenTest, CursorMovesOnlyInsideTheWindow) {
  console::SetWindow(10, 5, 20, 8);
  // The window is 11 columns by 4 rows, so this is its last cell: 10 + 11 - 1 = 20 and 5 + 4 - 1 =
  // 8.
  console::MoveCursor(11, 4);
  EXPECT_EQ(screen.CursorColumn(), 20);
  EXPECT_EQ(screen.CursorRow(), 8);
  // One column too far, one row too far, then zero for each; a refused move leaves the cursor
  // where it was instead of clamping it.
  for (auto [column, row] : {std::pair{12, 1}, {1, 5}, {0, 1}, {1, 0}}) {
    console::MoveCursor(column, row);
    EXPECT_EQ(screen.CursorColumn(), 20);
    EXPECT_EQ(screen.CursorRow(), 8);
  }
}

TEST_F(ConsoleScreenTest, WritingIntoColumn80ContinuesOnTheNextRowWithoutABlankRow) {
  // The b fills column 80 and the c must land on row 2, not row 3: the wrap happens once.
  console::MoveCursor(79, 1);
  console::WriteText("abc");
  EXPECT_EQ(Row(1, 79, 80), "ab");
  EXPECT_EQ(Row(2, 1, 2), "c ");
  EXPECT_EQ(screen.CursorColumn(), 2);
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST_F(ConsoleScreenTest, WritingTheLastCellScrollsOnlyTheWindow) {
  for (int row = 1; row <= 25; ++row) {
    console::MoveCursor(1, row);
    // Gives each row its own attribute as well as its own letter; row 8 gets 8, which is checked
    // next to the window after the scroll.
    console::SetForeground(static_cast<std::uint8_t>(row % 16));
    // Stops at 79 because filling column 80 of row 25 would itself scroll the screen and shift the
    // letters.
    console::WriteText(std::string(79, static_cast<char>('A' + row)));
  }
  console::SetWindow(10, 5, 20, 8);
  console::SetForeground(kWhite);
  console::SetBackground(kRed);
  console::MoveCursor(11, 4);
  // Goes into column 20 of row 8, the window's last cell, so the scroll follows at once and
  // carries the z up to row 7.
  console::WriteChar('z');

  EXPECT_EQ(Row(4, 1, 79), std::string(79, 'A' + 4));  // above the window: as before
  EXPECT_EQ(Row(9, 1, 79), std::string(79, 'A' + 9));  // below it too
  EXPECT_EQ(Row(5, 1, 9), std::string(9, 'A' + 5));    // outside its columns too
  EXPECT_EQ(Row(5, 21, 79), std::string(59, 'A' + 5));
  EXPECT_EQ(Row(5, 10, 20), std::string(11, 'A' + 6));        // rows moved up by one
  EXPECT_EQ(Row(7, 10, 20), std::string(10, 'A' + 8) + "z");  // the written row, now 7
  EXPECT_EQ(Row(8, 10, 20), std::string(11, ' '));            // a new blank row
  // The new row takes the current colours, white (15) on red (4), hence 0x4F.
  for (int column = 10; column <= 20; ++column) EXPECT_EQ(screen.Attribute(column, 8), 0x4F);
  EXPECT_EQ(screen.Attribute(9, 8), 8);
  EXPECT_EQ(screen.CursorColumn(), 10);
  EXPECT_EQ(screen.CursorRow(), 8);
}

TEST_F(ConsoleScreenTest, ControlCodesActAsBellBackspaceLineFeedAndReturn) {
  console::SetWindow(11, 3, 30, 10);
  // Screen column 15, row 4; the two letters then bring the cursor to 17, and the bell does not
  // move it.
  console::MoveCursor(5, 2);
  console::WriteText("ab\x07");
  EXPECT_EQ(session.Script().Bells(), 1);
  EXPECT_EQ(screen.CursorColumn(), 17);
  console::WriteText("\x08X");  // backspace moves back without erasing; X overwrites b
  EXPECT_EQ(Row(4, 15, 17), "aX ");
  // A line feed alone keeps the column; NewLine below both returns to the left column and goes
  // down.
  console::WriteText("\n");
  EXPECT_EQ(screen.CursorColumn(), 17);
  EXPECT_EQ(screen.CursorRow(), 5);
  console::WriteText("\r");
  EXPECT_EQ(screen.CursorColumn(), 11);
  console::WriteText("\x08");  // at the window's left column a backspace stays put
  EXPECT_EQ(screen.CursorColumn(), 11);
  console::NewLine();
  EXPECT_EQ(screen.CursorColumn(), 11);
  EXPECT_EQ(screen.CursorRow(), 6);
}

TEST_F(ConsoleScreenTest, NewLineOnTheBottomRowScrolls) {
  console::SetWindow(1, 1, 80, 3);
  console::MoveCursor(1, 3);
  console::WriteText("bottom");
  console::NewLine();
  EXPECT_EQ(Row(2, 1, 6), "bottom");
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST_F(ConsoleScreenTest, NumbersAreWrittenAsPlainDecimals) {
  const std::pair<std::int16_t, std::string> cases[] = {
      {-32768, "-32768"}, {-1, "-1"}, {0, "0"}, {7, "7"}, {32767, "32767"}};
  for (const auto& [number, text] : cases) {
    console::MoveCursor(1, 1);
    // Without this, a shorter number would leave digits of the one before: -1 comes after -32768.
    console::ClearToLineEnd();
    console::WriteNumber(number);
    EXPECT_EQ(Row(1, 1, 7), text + std::string(7 - text.size(), ' '));
  }
}

TEST_F(ConsoleScreenTest, ClearingFillsWithBlanksInTheCurrentAttribute) {
  console::WriteText("keep");
  console::SetWindow(3, 2, 6, 3);
  console::SetBackground(kGreen);
  // The window is four columns wide, so abcd fills row 2 and efg takes columns 3 to 5 of row 3.
  console::WriteText("abcdefg");
  console::MoveCursor(2, 2);
  console::ClearToLineEnd();
  EXPECT_EQ(Row(3, 3, 7), "e    ");  // "efg" wrapped onto row 3, cleared from column 4
  EXPECT_EQ(screen.Attribute(5, 3), 0x27);
  EXPECT_EQ(screen.CursorColumn(), 4);
  console::ClearWindow();
  EXPECT_EQ(Row(2, 1, 8), "        ");
  EXPECT_EQ(Row(1, 1, 4), "keep");
  // Column 7 lies just outside the window and keeps the starting colours, while the cell inside
  // has green (2) behind foreground 7.
  EXPECT_EQ(screen.Attribute(7, 2), 0x07);
  EXPECT_EQ(screen.Attribute(6, 3), 0x27);
  EXPECT_EQ(screen.CursorColumn(), 3);
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST_F(ConsoleScreenTest, GlyphWritesShowControlCodesAsGlyphs) {
  console::WriteGlyphs(std::string("\x1b\n\r\x07", 4));
  EXPECT_EQ(Row(1, 1, 4), std::string("\x1b\n\r\x07", 4));
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(session.Script().Bells(), 0);
}

// With the cursor off, the terminal's cursor rests on what has the focus, else on the first
// letter of the last words written while they are still shown, else on the cursor.
TEST_F(ConsoleScreenTest, TheCursorRestsOnTheFocusElseOnTheLastWordsWritten) {
  struct Case {
    const char* name;
    std::function<void()> steps;
    Screen::Cell resting;
  };
  // Leaves the cursor at column 1 of row 4, so a resting cell of {5, 3} can only come from the
  // words.
  const auto prompt = [] {
    console::MoveCursor(5, 3);
    console::WriteText("Hit Enter");
    console::NewLine();
  };
  const Case cases[] = {
      {"the prompt, not the blank row under it", prompt, {5, 3}},
      {"blanks and frames are not words",
       [] {
         // The frame takes column 2 and the blanks 3 and 4, so the first letter is at 5.
         console::MoveCursor(2, 4);
         console::WriteText("\xb3  Hit Enter \xb3");
       },
       {5, 4}},
      {"words wrapped onto the next row begin where they began",
       [] {
         console::SetWindow(1, 1, 10, 25);
         console::MoveCursor(7, 2);
         console::WriteText("Hit Enter");
       },
       {7, 2}},
      {"the focus comes first",
       [&] {
         console::SetFocus(10, 2);
         prompt();
       },
       {10, 2}},
      {"the cursor's own while it is on",
       [&] {
         prompt();
         console::SetCursorShape(6, 7);
       },
       {1, 4}},
      {"words cleared off the row leave the cursor",
       [&] {
         prompt();
         console::MoveCursor(1, 3);
         console::ClearToLineEnd();
       },
       {1, 3}},
      {"a cleared window takes focus and words away",
       [&] {
         console::SetFocus(10, 2);
         prompt();
         console::ClearWindow();
       },
       {1, 1}},
      {"a scroll takes the words up a row",
       [&] {
         prompt();
         console::MoveCursor(1, 25);
         console::NewLine();
       },
       {5, 2}},
      {"a screen handed back brings its words back",
       [&] {
         prompt();
         // No focus is set here, yet restoring this value must bring the resting cell back from
         // the other words to the prompt.
         const console::FocusCell before = console::CurrentFocus();
         console::MoveCursor(20, 10);
         console::WriteText("Other words");
         console::RestoreFocus(before);
       },
       {5, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes what the previous case left. The full window comes first because ClearWindow clears
    // only the current window, and one case narrows it to 10 columns; the last call turns the
    // cursor off again after the case that turns it on.
    console::SetWindow(1, 1, 80, 25);
    console::ClearWindow();
    console::ClearFocus();
    console::SetCursorShape(0x20, 0);
    c.steps();
    EXPECT_EQ(screen.RestingCell(), c.resting);
  }
}

}  // namespace
