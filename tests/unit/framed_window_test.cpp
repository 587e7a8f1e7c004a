/*
 * Opens framed text windows over a painted desk and reads the emulated screen back cell by cell:
 * frame, title, shadow, colours, window rectangle, cursor, focus and save level. Tests reach
 * OpenWindow through a fixture wrapper that hides the differing signatures of the two editions,
 * then compare cells with shared helpers and, in some tests, a golden screen named after the
 * edition. Coordinates passed in describe the interior, so the frame lies one cell outside them.
 * Each opening is paired with CloseWindow, because opened windows stack up and closing brings back
 * what lay beneath.
 */
#include <gtest/gtest.h>

#include <string>

#include "desk_fixture.h"

namespace pulldown::testing {
namespace {

class FramedWindowTest : public DeskTest {
 protected:
  FramedWindowTest() {
    // These two colours come back as the current attribute after CloseWindow. No test opens a
    // window on magenta, so a window colour left behind cannot pass for them.
    BarFore = kYellow;
    MenuBack = kMagenta;
    PaintDesk();
  }

  // The edition's OpenWindow; the standard edition has no shadow argument.
  static void Open(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                   Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title,
                   std::uint8_t Shadow = 1) {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    // Shadow defaults to 1, so a test that omits it gets a shadow in this edition and none in the
    // other; that is why such tests pass kFull as the drawn flag of ExpectShadow.
    OpenWindow(X1, Y1, X2, Y2, WinFore, WinBack, FrameFore, TitleFore, Align, Title, Shadow);
#else
    (void)Shadow;
    OpenWindow(X1, Y1, X2, Y2, WinFore, WinBack, FrameFore, TitleFore, Align, Title);
#endif
  }
  static std::string Edition() {
    return kFull ? "full" : "standard";
  }

  // Every cell of the top frame line between the corners is a line.
  bool TopLineBare(int X1, int X2, int row) {
    // A drawn title would put blanks and letters here, so an unbroken run of glyph 196 shows that
    // no title was written.
    for (int column = X1; column <= X2; ++column)
      if (GlyphAt(column, row) != 196) return false;
    return true;
  }
  // Takes the interior's corners and looks one cell outside them for the single-line box glyphs of
  // code page 437. The top line is left to the caller, since a title may interrupt it. The
  // attribute is background * 16 + foreground, so black on red is 0x40.
  void ExpectFrame(int X1, int Y1, int X2, int Y2, std::uint8_t attr) {
    EXPECT_EQ(GlyphAt(X1 - 1, Y1 - 1), 218);
    EXPECT_EQ(GlyphAt(X2 + 1, Y1 - 1), 191);
    EXPECT_EQ(GlyphAt(X1 - 1, Y2 + 1), 192);
    EXPECT_EQ(GlyphAt(X2 + 1, Y2 + 1), 217);
    for (int row = Y1; row <= Y2; ++row) {
      EXPECT_EQ(GlyphAt(X1 - 1, row), 179) << row;
      EXPECT_EQ(GlyphAt(X2 + 1, row), 179) << row;
      EXPECT_EQ(AttributeAt(X1 - 1, row), attr) << row;
    }
    for (int column = X1; column <= X2; ++column) EXPECT_EQ(GlyphAt(column, Y2 + 1), 196);
    EXPECT_EQ(AttributeAt(X2 + 1, Y2 + 1), attr);
  }
  // The shadow's cells are blanks on black in the given text colour, or, without a shadow, the
  // desk; the cells just beyond it are the desk either way.
  void ExpectShadow(int X1, int Y1, int X2, int Y2, bool drawn, std::uint8_t fore) {
    auto check = [&](int column, int row) {
      if (drawn) {
        EXPECT_EQ(GlyphAt(column, row), ' ') << column << "," << row;
        // Black background contributes 0, so the text colour alone is the whole attribute.
        EXPECT_EQ(AttributeAt(column, row), fore) << column << "," << row;
      } else {
        EXPECT_TRUE(ShowsDesk(column, row)) << column << "," << row;
      }
    };
    // The shadow is the frame's outline moved two columns right and one row down. For 15,9..65,20
    // the frame covers columns 14..66 and rows 8..21, so the shadow shows in columns 67 and 68 on
    // rows 9..21, and on row 22 from column 16 to 68.
    for (int row = Y1; row <= Y2 + 1; ++row) {
      check(X2 + 2, row);
      check(X2 + 3, row);
      EXPECT_TRUE(ShowsDesk(X2 + 4, row)) << row;
    }
    for (int column = X1 + 1; column <= X2 + 3; ++column) check(column, Y2 + 2);
    EXPECT_TRUE(ShowsDesk(X1, Y2 + 2));
    EXPECT_TRUE(ShowsDesk(X2 + 2, Y1 - 1));
    EXPECT_TRUE(ShowsDesk(X2 + 3, Y1 - 1));
  }
};

TEST_F(FramedWindowTest, ResultWindowAsTheProgramsOpenIt) {
  Open(15, 9, 65, 20, kWhite, kRed, kBlack, kWhite, 'C', "Result");
  // Cursor positions count from the window's own corner: 5,3 lands on screen column 15 + 5 - 1 =
  // 19, row 9 + 3 - 1 = 11, where the text is looked for below.
  console::MoveCursor(5, 3);
  console::WriteText("Title 2, entry 3, pop-up entry 4");
  ExpectGolden("window_result_" + Edition());

  ExpectFrame(15, 9, 65, 20, 0x40);
  EXPECT_EQ(Row(8, 36, 43), " Result ");
  EXPECT_EQ(AttributeAt(36, 8), 0x4F);
  EXPECT_EQ(AttributeAt(43, 8), 0x4F);
  EXPECT_EQ(GlyphAt(35, 8), 196);
  EXPECT_EQ(GlyphAt(44, 8), 196);
  EXPECT_EQ(AttributeAt(15, 9), 0x40);  // cleared in the frame's colour
  EXPECT_EQ(Row(11, 19, 26), "Title 2,");
  ExpectShadow(15, 9, 65, 20, kFull, 0x0F);  // the title's colour was the last text colour
  EXPECT_TRUE(ShowsDesk(13, 8));
  EXPECT_TRUE(ShowsDesk(14, 7));
  CloseWindow();
}

TEST_F(FramedWindowTest, MaskPromptAndListingWindows) {
  Open(25, 10, 60, 12, kBlack, kCyan, kWhite, kBlack, 'c', "Enter Mask  {Default = *.*}");
  ExpectGolden("window_mask_prompt_" + Edition());
  ExpectFrame(25, 10, 60, 12, 0x3F);
  EXPECT_EQ(Row(9, 28, 56), " Enter Mask  {Default = *.*} ");
  EXPECT_EQ(AttributeAt(29, 9), 0x30);
  EXPECT_EQ(GlyphAt(27, 9), 196);
  EXPECT_EQ(GlyphAt(57, 9), 196);
  ExpectShadow(25, 10, 60, 12, kFull, 0x00);
  CloseWindow();

  Open(10, 6, 70, 21, kBlue, kWhite, kBlack, kRed, 'c', "Directory of *.*");
  ExpectGolden("window_listing_" + Edition());
  ExpectFrame(10, 6, 70, 21, 0x70);  // background 15 is shown as 7
  EXPECT_EQ(Row(5, 31, 48), " Directory of *.* ");
  EXPECT_EQ(AttributeAt(32, 5), 0x74);
  ExpectShadow(10, 6, 70, 21, kFull, 0x04);
  CloseWindow();
}

TEST_F(FramedWindowTest, TitleOneCharacterTooLongIsLeftOut) {
  const std::string fits(47, 'T');  // X2 - X1 - 3
  Open(15, 9, 65, 20, kWhite, kRed, kBlack, kWhite, 'R', fits);
  EXPECT_EQ(Row(8, 16, 64), " " + fits + " ");
  EXPECT_EQ(GlyphAt(65, 8), 196);  // the trailing blank is in X2 - 1
  CloseWindow();

  // With 48 characters the title is dropped whole, not cut to fit.
  Open(15, 9, 65, 20, kWhite, kRed, kBlack, kWhite, 'R', fits + "T");
  ExpectGolden("window_title_too_long_" + Edition());
  EXPECT_TRUE(TopLineBare(15, 65, 8));
  ExpectShadow(15, 9, 65, 20, kFull, 0x00);  // no title, so the frame's colour stayed
  CloseWindow();
}

TEST_F(FramedWindowTest, TitlePlacement) {
  struct Case {
    int X1, X2;
    Character align;
    std::string title;
    // Column of the blank before the title, not of its first letter.
    int start;  // 0: no title
  };
  // Left starts at X1 + 1, and right ends its trailing blank at X2 - 1. The centred rows fit X1 +
  // (X2 - X1 - L) / 2 - 1 in integer division: "Result" in 15..65 gives 15 + 22 - 1 = 36. Titles
  // under two characters, over X2 - X1 - 3, or with another alignment letter are not drawn.
  const Case cases[] = {
      {10, 40, 'L', "ABC", 11},
      {10, 40, 'l', "ABC", 11},
      {10, 40, 'R', "ABC", 35},
      {10, 40, 'r', "ABC", 35},
      {15, 65, 'C', "Result", 36},
      {15, 65, 'c', "Result", 36},
      {10, 21, 'C', "abc", 13},  // X2 - X1 odd
      {10, 20, 'C', "abc", 12},  // X2 - X1 even
      {10, 20, 'C', "abcd", 12},
      {10, 40, 'R', std::string(27, 'x'), 11},  // the longest that fits
      {10, 40, 'L', std::string(27, 'x'), 11},
      {10, 40, 'C', std::string(27, 'x'), 10},
      {10, 40, 'C', std::string(28, 'x'), 0},  // one over
      {10, 40, 'L', std::string(28, 'x'), 0},
      {10, 40, 'L', "AB", 11},
      {10, 40, 'L', "A", 0},
      {10, 40, 'C', "", 0},
      {10, 40, 'X', "ABC", 0},
      {10, 40, ' ', "ABC", 0},
      {2, 78, 'L', std::string(90, 'y'), 0},  // cut to 80, still too long
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, static_cast<char>(c.align)) + " '" + c.title + "' in " +
                 std::to_string(c.X1) + ".." + std::to_string(c.X2));
    PaintDesk();
    Open(static_cast<Integer>(c.X1), 5, static_cast<Integer>(c.X2), 10, kLightGrey, kBlue,
         kLightCyan, kYellow, c.align, c.title);
    if (c.start == 0) {
      EXPECT_TRUE(TopLineBare(c.X1, c.X2, 4));
    } else {
      const int L = static_cast<int>(c.title.size());
      EXPECT_EQ(Row(4, c.start, c.start + L + 1), " " + c.title + " ");
      EXPECT_EQ(AttributeAt(c.start, 4), 0x1E);
      // A centred title of the greatest length starts at X1 itself, so the cell before it is the
      // corner instead of a line.
      EXPECT_EQ(GlyphAt(c.start - 1, 4), c.start - 1 == c.X1 - 1 ? 218 : 196);
      EXPECT_EQ(GlyphAt(c.start + L + 2, 4), 196);
    }
    CloseWindow();
  }
}

TEST_F(FramedWindowTest, ConsoleStateOnOpenAndOnClose) {
  const std::string desk = Snapshot();
  const console::Screen& screen = Screen();
  Open(15, 9, 65, 20, kWhite, kRed, kBlack, kWhite, 'C', "Result");
  EXPECT_EQ(screen.Window(), (console::Rect{15, 9, 65, 20}));
  EXPECT_EQ(screen.CurrentAttribute(), 0x4F);
  // The cursor is reported in screen coordinates, so the window's home position reads 15,9 and not
  // 1,1.
  EXPECT_EQ(screen.CursorColumn(), 15);
  EXPECT_EQ(screen.CursorRow(), 9);
  EXPECT_TRUE(screen.CursorVisible());  // a colour display keeps the cursor
  EXPECT_EQ(SaveLevel, 1);
  console::ClearWindow();
  console::WriteText("inside");
  EXPECT_EQ(Row(9, 15, 20), "inside");

  CloseWindow();
  EXPECT_TRUE(Shows(desk));
  EXPECT_EQ(screen.Window(), (console::Rect{1, 1, 80, 25}));
  EXPECT_EQ(screen.CurrentAttribute(), Attr(kYellow, kMagenta));
  EXPECT_TRUE(screen.CursorVisible());
  EXPECT_EQ(SaveLevel, 0);
}

TEST_F(FramedWindowTest, ShadowOnlyForShadowOneInTheFullEdition) {
  // Values 2 and 255 are there to show that only exactly 1 asks for a shadow, not any nonzero
  // value.
  for (int shadow : {0, 1, 2, 255}) {
    SCOPED_TRACE(static_cast<int>(shadow));
    Open(15, 9, 65, 20, kWhite, kRed, kBlack, kWhite, 'C', "Result",
         static_cast<std::uint8_t>(shadow));
    ExpectShadow(15, 9, 65, 20, kFull && shadow == 1, 0x0F);
    CloseWindow();
  }
}

TEST_F(FramedWindowTest, NestedWindowsCloseInTurn) {
  const std::string desk = Snapshot();
  Open(5, 4, 50, 15, kWhite, kBlue, kYellow, kWhite, 'L', "Outer");
  console::WriteText("outer text");
  const std::string outer = Snapshot();
  Open(30, 10, 70, 20, kBlack, kLightGrey, kBlack, kRed, 'r', "Inner");
  console::WriteText("inner text");
  EXPECT_EQ(SaveLevel, 2);
  EXPECT_EQ(Row(10, 30, 39), "inner text");

  CloseWindow();
  ExpectGolden("window_nested_outer_" + Edition());
  EXPECT_TRUE(Shows(outer));
  EXPECT_EQ(Row(4, 5, 14), "outer text");
  EXPECT_EQ(Row(3, 6, 12), " Outer ");
  // Closing the inner window restores the outer one's picture but not its rectangle or colours:
  // output is again addressed to the full screen although one window is still open.
  EXPECT_EQ(Screen().Window(), (console::Rect{1, 1, 80, 25}));
  EXPECT_EQ(Screen().CurrentAttribute(), Attr(kYellow, kMagenta));
  EXPECT_EQ(SaveLevel, 1);

  CloseWindow();
  EXPECT_TRUE(Shows(desk));
  EXPECT_EQ(SaveLevel, 0);
}

TEST_F(FramedWindowTest, AWindowTakesTheFocusAwayAndClosingHandsItBack) {
  console::SetFocus(25, 2);  // a highlighted title
  Open(5, 4, 50, 15, 15, 1, 14, 15, 'L', "Outer");
  EXPECT_EQ(Screen().FocusColumn(), 0);
  // Column 5 + 2 - 1 = 6 and row 4 + 3 - 1 = 6. The focus is kept in screen coordinates, so it can
  // be restored after the window rectangle has changed.
  console::SetFocus(2, 3);  // an entry inside the window: screen column 6, row 6
  Open(30, 10, 70, 20, 0, 7, 0, 4, 'r', "Inner");
  EXPECT_EQ(Screen().FocusColumn(), 0);
  CloseWindow();
  EXPECT_EQ(Screen().FocusColumn(), 6);
  EXPECT_EQ(Screen().FocusRow(), 6);
  CloseWindow();
  EXPECT_EQ(Screen().FocusColumn(), 25);
  EXPECT_EQ(Screen().FocusRow(), 2);
}

TEST_F(FramedWindowTest, MonochromeWindowsAreWhiteOnBlackWithTheCursorHidden) {
  for (int mode : {7, 2}) {
    SCOPED_TRACE(mode);
    Script().SetTextMode(mode);
    // The previous pass ends with the cursor hidden, since CloseWindow does not show it again
    // here; without this call the second mode would prove nothing.
    CursorOn();
    PaintDesk();
    Open(15, 9, 65, 20, kBlue, kRed, kGreen, kCyan, 'C', "Result");
    // The ranges take in the frame as well as the interior, so the four colours passed to Open
    // must all be ignored.
    for (int column = 14; column <= 66; ++column) {
      for (int row = 8; row <= 21; ++row) EXPECT_EQ(AttributeAt(column, row), 0x0F);
    }
    EXPECT_EQ(Row(8, 36, 43), " Result ");
    ExpectShadow(15, 9, 65, 20, kFull, 0x0F);
    EXPECT_EQ(Screen().CurrentAttribute(), 0x0F);
    EXPECT_FALSE(Screen().CursorVisible());
    CloseWindow();
    EXPECT_FALSE(Screen().CursorVisible());
    EXPECT_EQ(Screen().CurrentAttribute(), Attr(kYellow, kMagenta));
  }
}

// The programs keep their windows on the screen; one that is not still writes only on it.
TEST_F(FramedWindowTest, AWindowReachingOffTheScreenDrawsOnlyItsVisiblePart) {
  Open(70, 20, 80, 25, kWhite, kRed, kBlack, kWhite, 'L', "Edge");
  EXPECT_EQ(GlyphAt(69, 19), 218);
  EXPECT_EQ(GlyphAt(69, 25), 179);
  // Column 70 keeps its line glyph, the title with its blanks fills 71..76, and the line runs on
  // to the screen's edge; the right corner would be in column 81.
  EXPECT_EQ(Row(19, 70, 80), "\xC4 Edge \xC4\xC4\xC4\xC4");
  EXPECT_TRUE(ShowsDesk(68, 19));
  EXPECT_TRUE(ShowsDesk(80, 18));
  EXPECT_EQ(Row(20, 70, 80), std::string(11, ' '));  // nothing scrolled
  EXPECT_EQ(Screen().Window(), (console::Rect{70, 20, 80, 25}));
  CloseWindow();

  Open(0, 0, 12, 3, kWhite, kRed, kBlack, kWhite, 'L', "Corner");
  EXPECT_EQ(GlyphAt(1, 1), ' ');  // inside: the frame's top-left is off the screen
  EXPECT_EQ(GlyphAt(13, 4), 217);
  // The rectangle is clipped to the screen, so 0,0 becomes 1,1 while the far corner stays at 12,3.
  EXPECT_EQ(Screen().Window(), (console::Rect{1, 1, 12, 3}));
  CloseWindow();
}

}  // namespace
}  // namespace pulldown::testing
