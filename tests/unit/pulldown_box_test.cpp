/*
 * Checks, cell by cell, what opening and closing a pulldown box does to the screen, and that the
 * mouse pointer count stays level. The fixture draws the menu bar, a test may then alter shared
 * state such as SubMenus, TitleColumns or PulldownShadow, and Open selects a title and draws its
 * box. With title column C, width W and N entries, the frame stands in columns C - 1 and C + W and
 * in rows 3 and N + 4, around entries in rows 4 to N + 3. Top corners and shadow depend on the
 * edition, so some tests are compiled only with or only without the full edition.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

namespace pulldown::testing {
namespace {

class PulldownBoxTest : public MenuTest {
 protected:
  PulldownBoxTest() { DrawMenuBar(); }

  void Open(int title) {
    CurMenu = static_cast<Integer>(title);
    OpenPulldown();
  }
  std::string Edition() {
    if constexpr (kFull) return "full";
    if constexpr (kStandard) return "standard";
    return "basic";
  }
  // The area a box covers, shadow included where the edition draws one.
  bool InBoxArea(int title, int column, int row) {
    const int c = TitleColumns[title];
    const int w = SubMenus[title]->Width;
    const int n = SubMenus[title]->Count;
    // For Graph, with C 42, W 20 and N 3, this is columns 41 to 62 in rows 3 to 7.
    if (column >= c - 1 && column <= c + w && row >= 3 && row <= n + 4) return true;
#if PULLDOWN_EDITION == PULLDOWN_FULL
    if (PulldownShadow) {
      // For Graph the shadow is columns 63 and 64 in rows 4 to 7, then columns 43 to 64 in row 8,
      // so (63,3) and (42,8) must stay untouched.
      if (column >= c + w + 1 && column <= c + w + 2 && row >= 4 && row <= n + 4) return true;
      if (column >= c + 1 && column <= c + w + 2 && row == n + 5) return true;
    }
#endif
    return false;
  }
};

TEST_F(PulldownBoxTest, GraphBoxOpensUnderItsTitle) {
  Open(3);  // C 42, W 20, N 3
  ExpectGolden("pulldown_graph_" + Edition());
  EXPECT_EQ(PulldownRow, 4);
  // Code 218 is a plain corner, while 194 is a tee that joins the box to the horizontal line in
  // row 3.
  EXPECT_EQ(GlyphAt(41, 3), kFull ? 218 : 194);
  EXPECT_EQ(Row(3, 42, 61), std::string(20, '\xC4'));
  EXPECT_EQ(GlyphAt(62, 3), kFull ? 191 : 194);
  EXPECT_EQ(GlyphAt(41, 4), 179);
  EXPECT_EQ(GlyphAt(62, 6), 179);
  EXPECT_EQ(GlyphAt(41, 7), 192);
  EXPECT_EQ(GlyphAt(62, 7), 217);
  EXPECT_EQ(AttributeAt(41, 3), BoxFrame());
  EXPECT_EQ(AttributeAt(62, 7), BoxFrame());
  // Entry 1 highlighted and filled to W - 1 after its hot letter; the others drawn normally.
  EXPECT_EQ(Row(4, 42, 61), "Plot a single file  ");
  for (int column = 42; column <= 61; ++column) {
    EXPECT_EQ(AttributeAt(column, 4), HighlightedEntry()) << column;
  }
  EXPECT_EQ(Row(5, 42, 61), "Graph multiple files");
  EXPECT_EQ(AttributeAt(42, 5), HotLetter());
  EXPECT_EQ(AttributeAt(43, 5), PlainText());
  EXPECT_EQ(AttributeAt(61, 6), PlainText());
#if PULLDOWN_EDITION == PULLDOWN_FULL
  // The shadow: blanks on black two columns wide on the right and one row high below.
  const std::uint8_t shadow = Attr(TextFore, 0);
  for (int row = 4; row <= 7; ++row) {
    EXPECT_EQ(AttributeAt(63, row), shadow) << row;
    EXPECT_EQ(AttributeAt(64, row), shadow) << row;
  }
  for (int column = 43; column <= 64; ++column) EXPECT_EQ(AttributeAt(column, 8), shadow);
  EXPECT_EQ(AttributeAt(42, 8), Desk());
  EXPECT_EQ(AttributeAt(63, 3), Desk());
  EXPECT_EQ(AttributeAt(65, 4), Desk());
#else
  EXPECT_EQ(AttributeAt(63, 4), Desk());
  EXPECT_EQ(AttributeAt(42, 8), Desk());
#endif
}

TEST_F(PulldownBoxTest, ClosingGivesBackTheStartingScreen) {
  const std::string start = ToGolden(Screen());
  // The bytes are copied because the screen's own cells are read again below, after a box has been
  // drawn over them.
  std::vector<std::uint8_t> startCells(Screen().Cells(), Screen().Cells() + console::kCellBytes);
  for (int shadow = 0; shadow <= (kFull ? 1 : 0); ++shadow) {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    PulldownShadow = shadow == 1;
#endif
    for (int title = 1; title <= 4; ++title) {
      SCOPED_TRACE("title " + std::to_string(title) + " shadow " + std::to_string(shadow));
      Open(title);
      for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
          if (InBoxArea(title, column, row)) continue;
          const int offset = console::Screen::Offset(column, row);
          // Stopping at the first wrong cell keeps one misplaced box from reporting up to 2000
          // failures.
          ASSERT_EQ(Screen().Cells()[offset], startCells[offset]) << column << "," << row;
          ASSERT_EQ(Screen().Cells()[offset + 1], startCells[offset + 1]) << column << "," << row;
        }
      }
      ClosePulldown();
      EXPECT_EQ(DescribeDifference(start, ToGolden(Screen())), "");
    }
  }
}

#if PULLDOWN_EDITION == PULLDOWN_FULL
TEST_F(PulldownBoxTest, WithoutShadowNothingBesideOrBelowTheFrameIsTouched) {
  PulldownShadow = false;
  const auto mark = [](int column, int row) {
    console::MoveCursor(column, row);
    console::WriteChar('x');
  };
  // The marks go on the screen before the box opens, so a shadow drawn by mistake would overwrite
  // them.
  mark(63, 4);  // where Graph's shadow would be
  mark(64, 7);
  mark(43, 8);
  Open(3);
  ClosePulldown();
  EXPECT_EQ(GlyphAt(63, 4), 'x');
  EXPECT_EQ(GlyphAt(64, 7), 'x');
  EXPECT_EQ(GlyphAt(43, 8), 'x');
  EXPECT_EQ(GlyphAt(62, 7), ' ');
}

// The frame takes rows 3 to 24 and the shadow row 25, so drawing reaches the last cell of the
// screen, (80,25). A scroll there would move the banner and the titles up a row, which the checks
// on rows 1 and 2 would show.
TEST_F(PulldownBoxTest, TwentyEntriesWithShadowReachRowTwentyFiveWithoutScrolling) {
  SubMenu& menu = *SubMenus[4];
  menu.Count = 20;
  menu.Width = 20;  // C + W = 78: the shadow ends in column 80
  for (int i = 1; i <= 20; ++i) {
    // The hot keys run from A to T, and entry 20 stands in row 4 + 19 = 23, where its T is looked
    // for below.
    menu.HotKeys[i] = static_cast<Character>('A' + i - 1);
    menu.Items[i] = "ntry";
  }
  const std::string start = ToGolden(Screen());
  Open(4);
  EXPECT_EQ(GlyphAt(57, 24), 192);
  EXPECT_EQ(GlyphAt(78, 24), 217);
  EXPECT_EQ(GlyphAt(58, 23), 'T');
  EXPECT_EQ(AttributeAt(80, 25), Attr(TextFore, 0));
  EXPECT_EQ(AttributeAt(59, 25), Attr(TextFore, 0));
  EXPECT_EQ(AttributeAt(58, 25), Desk());
  EXPECT_EQ(GlyphAt(1, 1), 177);  // the banner is still on row 1
  EXPECT_EQ(Row(2, 10, 13), "Edit");
  ClosePulldown();
  EXPECT_EQ(DescribeDifference(start, ToGolden(Screen())), "");
}
#else
TEST_F(PulldownBoxTest, ClosingAtTheScreenEdgesLeavesPlainLineForTheCorners) {
  TitleColumns[1] = 2;  // C - 1 = 1
  TitleColumns[4] = 58;
  SubMenus[4]->Width = 22;  // C + W = 80
  // The fixture drew the bar with the old title columns, so it is drawn again before a box opens
  // under the new ones.
  DrawMenuBar();
  Open(1);
  EXPECT_EQ(GlyphAt(1, 3), 194);
  ClosePulldown();
  // Closing must turn the tee back into the plain line of row 3, in the line's own colours, even
  // where the corner is in the first or last column.
  EXPECT_EQ(GlyphAt(1, 3), 196);
  EXPECT_EQ(AttributeAt(1, 3), Attr(BarFore, MenuBack));
  Open(4);
  EXPECT_EQ(GlyphAt(80, 3), 194);
  EXPECT_EQ(GlyphAt(80, 4), 179);
  ClosePulldown();
  EXPECT_EQ(GlyphAt(80, 3), 196);
  EXPECT_EQ(GlyphAt(80, 4), ' ');
  EXPECT_EQ(AttributeAt(80, 4), Attr(BarFore, 0));
  EXPECT_EQ(Row(3, 2, 79), std::string(78, '\xC4'));
}
#endif

TEST_F(PulldownBoxTest, OneEntryBox) {
  // With N 1 the bottom frame is in row 5 and the shadow in row 6, which runs from column 59 to 58
  // + 16 + 2 = 76.
  SubMenus[4]->Count = 1;  // C 58, W 16
  Open(4);
  EXPECT_EQ(GlyphAt(57, 3), kFull ? 218 : 194);
  EXPECT_EQ(GlyphAt(57, 4), 179);
  EXPECT_EQ(GlyphAt(57, 5), 192);
  EXPECT_EQ(AttributeAt(58, 4), HighlightedEntry());
  EXPECT_EQ(PulldownRow, 4);
  if constexpr (kFull) {
    EXPECT_EQ(AttributeAt(76, 6), Attr(TextFore, 0));  // shadow row 6
    EXPECT_EQ(AttributeAt(59, 6), Attr(TextFore, 0));
    EXPECT_EQ(AttributeAt(58, 6), Desk());
  }
}

// Texts are not cut to the box width. The hot letter is in column 10 and the text starts in column
// 11, so the 16 characters of entry 1 end in column 26 and the 8 of entry 3 end in column 18, on
// the frame.
TEST_F(PulldownBoxTest, EntryTextsFillTheBoxOrRunOverTheFrame) {
  SubMenu& edit = *SubMenus[1];  // C 10, W 8: the frame is in columns 9 and 18
  edit.Items[1] = " Item 1 and more";
  edit.Items[3] = " Item 33";  // W characters; entry 2's " Item 2" has W - 1
  Open(1);
  EXPECT_EQ(Row(4, 10, 18), "1 Item 1 ");
  EXPECT_EQ(Row(4, 21, 26), "d more");  // written over the frame and beyond
  EXPECT_EQ(AttributeAt(26, 4), HighlightedEntry());
  if constexpr (kFull) {
    EXPECT_EQ(Row(4, 19, 20), "  ");  // the shadow is drawn after the entries
  } else {
    EXPECT_EQ(Row(4, 19, 20), "an");
  }
  // The literal is split because a hex escape takes in every hex digit that follows, so the 2
  // would become part of it.
  EXPECT_EQ(Row(5, 9, 18),
            "\xB3"
            "2 Item 2\xB3");
  EXPECT_EQ(Row(6, 10, 18), "3 Item 33");
  EXPECT_EQ(AttributeAt(18, 6), PlainText());
}

#if PULLDOWN_HAS_MOUSE
TEST_F(PulldownBoxTest, PointerCountIsBalanced) {
  InstallMouse();
  ASSERT_EQ(console::MousePointerLevel(), 0);
  Open(2);
  // The level is checked after opening as well as after closing, so that an excess in one cannot
  // be hidden by a shortfall in the other.
  EXPECT_EQ(console::MousePointerLevel(), 0);
  ClosePulldown();
  EXPECT_EQ(console::MousePointerLevel(), 0);
}
#endif

}  // namespace
}  // namespace pulldown::testing
