#include "change_limit.h"

#include <gtest/gtest.h>

#include <string>

namespace pulldown::bench {
namespace {

struct Cell {
  int column, row;
  std::string glyph;
  std::uint8_t attribute;
};

// A blank light grey on black screen with the cursor at a place not known.
ShownScreen Blank() {
  ShownScreen screen;
  for (ShownCell& cell : screen.cells) cell = {" ", 0x07};
  return screen;
}

ShownScreen With(ShownScreen screen, std::initializer_list<Cell> cells) {
  for (const Cell& c : cells)
    screen.cells[static_cast<std::size_t>((c.row - 1) * 80 + c.column - 1)] = {c.glyph,
                                                                               c.attribute};
  return screen;
}

struct Case {
  const char* what;
  std::initializer_list<Cell> after;
  std::size_t limit;
};

TEST(ChangeLimit, CountsMovesColoursAndGlyphs) {
  const Case cases[] = {
      {"nothing changes", {}, 0},
      // ESC[5;10H, ESC[93;44m, x
      {"one cell", {{10, 5, "x", 0x1E}}, 7 + 8 + 1},
      {"a run needs one move", {{10, 5, "x", 0x1E}, {11, 5, "y", 0x1E}}, 7 + 8 + 2},
      // the unchanged blank between is rewritten (1 byte) rather than skipped (ESC[C)
      {"a gap the pen can rewrite", {{10, 5, "x", 0x07}, {12, 5, "y", 0x07}}, 7 + 8 + 1 + 1 + 1},
      // ESC[C past the blank, which the pen for 0x1E would not show as it is
      {"a gap in other colours", {{10, 5, "x", 0x1E}, {12, 5, "y", 0x1E}}, 7 + 8 + 1 + 3 + 1},
      // only the text colour changes: ESC[31m
      {"one colour changes", {{10, 5, "x", 0x1E}, {11, 5, "y", 0x14}}, 7 + 8 + 1 + 5 + 1},
      {"a blank shows only its background", {{10, 5, " ", 0x0E}}, 0},
      {"glyphs cost their UTF-8 bytes", {{1, 1, "─", 0x07}}, 3 + 8 + 3},
      // ESC[3;5H then, to the next row, ESC[B and a backspace rather than ESC[4;5H
      {"relative moves", {{5, 3, "a", 0x07}, {5, 4, "b", 0x07}}, 6 + 8 + 1 + 3 + 1 + 1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ChangeLimit(Blank(), With(Blank(), c.after)), c.limit) << c.what;
}

// What the xterm-256color and tmux-256color entries offer.
constexpr Capabilities kXterm{true, true, true, true, true, true, true};
constexpr Capabilities kTmux{false, true, true, false, false, true, true};

ShownScreen Row(ShownScreen screen, int row, int first, int last, const char* glyph,
                std::uint8_t attribute) {
  for (int column = first; column <= last; ++column)
    screen = With(screen, {{column, row, glyph, attribute}});
  return screen;
}

TEST(ChangeLimit, ErasingBlanksWithBce) {
  const ShownScreen text = Row(Blank(), 3, 1, 80, "x", 0x07);
  const ShownScreen cleared = Row(Blank(), 3, 1, 80, " ", 0x10);
  // ESC[3H ESC[37;44m, then 80 blanks, or ESC[K (ESC[J: every row below is blank too)
  EXPECT_EQ(ChangeLimit(text, cleared), 4 + 8 + 80u);
  EXPECT_EQ(ChangeLimit(text, cleared, {true, true, false, true}), 4 + 8 + 3u);
  EXPECT_EQ(ChangeLimit(text, cleared, kXterm), 4 + 8 + 3u);
  // Without bce, blanks are written: one and a repeat count, where the terminal repeats.
  EXPECT_EQ(ChangeLimit(text, cleared, kTmux), 4 + 8 + 80u);
  EXPECT_EQ(ChangeLimit(text, cleared, {false, true, true, true, true}), 4 + 8 + 1 + 5u);
}

TEST(ChangeLimit, CountsWhatTheTerminalOffers) {
  struct Offered {
    const char* what;
    ShownScreen before, after;
    std::size_t xterm, tmux;
  };
  ShownScreen lowerRows = Blank();
  for (int row = 20; row <= 25; ++row) lowerRows = Row(lowerRows, row, 1, 80, "x", 0x07);
  ShownScreen midRow = Row(Blank(), 5, 10, 30, "x", 0x07);
  midRow = With(midRow, {{40, 5, "z", 0x07}});
  const Offered cases[] = {
      // ESC[5;10H ESC[37;40m, then a blank and ESC[20b, shorter than ESC[30X and a move past
      {"blanks inside a row", midRow, With(Blank(), {{40, 5, "z", 0x07}}), 7 + 8 + 1 + 5,
       7 + 8 + 21},
      // ESC[3H ESC[37;40m, then 40 glyphs or one and ESC[39b
      {"a run of one glyph", Blank(), Row(Blank(), 3, 1, 40, "─", 0x07), 4 + 8 + 3 + 5,
       4 + 8 + 40 * 3},
      // ESC[3;5H ESC[37;40m a, then a line feed (or ESC[B) and a backspace
      {"a move down", Blank(), With(Blank(), {{5, 3, "a", 0x07}, {5, 4, "b", 0x07}}),
       6 + 8 + 1 + 2 + 1, 6 + 8 + 1 + 2 + 1},
      // ESC[20H ESC[37;40m ESC[J; without bce each row is written, CR LF between
      {"the rest of the screen blank", lowerRows, Blank(), 5 + 8 + 3, 5 + 8 + 6 * 80 + 5 * 2},
  };
  for (const Offered& c : cases) {
    EXPECT_EQ(ChangeLimit(c.before, c.after, kXterm), c.xterm) << c.what;
    EXPECT_EQ(ChangeLimit(c.before, c.after, kTmux), c.tmux) << c.what;
  }
}

TEST(ChangeLimit, ReadsTheCapabilitiesFromTheEntry) {
  const Capabilities xterm = CapabilitiesOf("xterm-256color"),
                     tmux = CapabilitiesOf("tmux-256color");
  EXPECT_TRUE(xterm.backgroundColourErase && xterm.eraseLine && xterm.eraseBelow &&
              xterm.eraseCharacters && xterm.repeat && xterm.lineFeed && xterm.wrapPending);
  EXPECT_FALSE(tmux.backgroundColourErase || tmux.eraseCharacters || tmux.repeat);
  EXPECT_TRUE(tmux.eraseLine && tmux.lineFeed);
  EXPECT_FALSE(CapabilitiesOf("no-such-terminal").eraseLine);
}

TEST(ChangeLimit, StartsFromTheCursorAndPenShownBefore) {
  ShownScreen before = Blank();
  before.cursorColumn = 9;
  before.cursorRow = 5;
  ShownScreen after = With(before, {{10, 5, "x", 0x1E}});
  after.cursorColumn = 0;
  // ESC[C instead of ESC[5;10H
  EXPECT_EQ(ChangeLimit(before, after), 3 + 8 + 1u);
  // and no colours where the terminal's pen already has them
  before.pen = 0x1E;
  EXPECT_EQ(ChangeLimit(before, after), 3 + 1u);
}

TEST(ChangeLimit, CountsTheMoveToWhereTheCursorRests) {
  ShownScreen after = With(Blank(), {{10, 5, "x", 0x1E}, {11, 5, "y", 0x1E}});
  after.cursorColumn = 10;
  after.cursorRow = 5;
  // ESC[5;10H ESC[93;44m xy, then two backspaces back to the first cell
  EXPECT_EQ(ChangeLimit(Blank(), after), 7 + 8 + 2 + 2u);
}

TEST(ChangeLimit, ColoursCostTheirParametersInTheProgramsEncoding) {
  const ShownScreen after = With(Blank(), {{10, 5, "x", 0x1E}});
  // ESC[5;10H, then ESC[93;44m, ESC[38;5;227;48;5;19m, ESC[38;2;255;255;85;48;2;0;0;170m, x
  EXPECT_EQ(ChangeLimit(Blank(), after), 7 + 8 + 1u);
  EXPECT_EQ(ChangeLimit(Blank(), after, {}, ColourEncoding::Indexed256), 7 + 19 + 1u);
  EXPECT_EQ(ChangeLimit(Blank(), after, {}, ColourEncoding::Direct), 7 + 31 + 1u);
}

}  // namespace
}  // namespace pulldown::bench
