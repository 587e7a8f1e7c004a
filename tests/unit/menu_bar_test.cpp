/*
 * Checks what DrawMenuBar paints and which variables it resets, in colour and in monochrome. Whole
 * screens are compared with a golden file for each edition, and single cells are then checked by
 * name so that a failure points at the part that is wrong. The banner tests describe row 1 as runs
 * of cells and compare it cell by cell for many title lengths and alignments. Expectations differ
 * by edition: if constexpr picks between them where the code compiles everywhere, and #if encloses
 * what names settings used for the full edition alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"

namespace pulldown::testing {
namespace {

// Becomes part of a golden file's name, as in menu_bar_full_colour, so each edition is compared
// with its own screens.
std::string EditionName() {
  if constexpr (kFull) return "full";
  if constexpr (kStandard) return "standard";
  return "basic";
}

class MenuBarTest : public MenuTest {};

// The golden file covers every cell; the checks after it spell out which setting colours which
// part of the screen.
TEST_F(MenuBarTest, ProgramScreenInColour) {
  // These values are the opposite of what is expected below, so the checks prove that DrawMenuBar
  // resets them and did not just find them right.
  CurMenu = 3;
  PulldownOpen = SelectionMade = QuitRequested = true;
  DrawMenuBar();
  ExpectGolden("menu_bar_" + EditionName() + "_colour");

  EXPECT_EQ(CurMenu, 1);
  EXPECT_FALSE(PulldownOpen);
  EXPECT_FALSE(SelectionMade);
  EXPECT_FALSE(QuitRequested);
  EXPECT_EQ(Screen().Window(), console::Rect{});
  EXPECT_TRUE(Screen().CursorVisible());  // a colour display keeps the cursor as it was
  EXPECT_EQ(Screen().DirectOutput(), !kBasic);

  EXPECT_EQ(Row(2, 10, 13), "Edit");
  EXPECT_EQ(Row(2, 25, 28), "Disk");
  EXPECT_EQ(Row(2, 42, 46), "Graph");
  EXPECT_EQ(Row(2, 58, 66), "Portfolio");
  if constexpr (kFull) {
    // The 18 characters of the title and a blank on either side take 20 cells, columns 31 to 50,
    // which leaves 30 shaded cells to the left and 30 to the right.
    EXPECT_EQ(Row(1, 31, 50), " Pulldown Menu Demo ");
    EXPECT_EQ(AttributeAt(31, 1), Attr(kRed, kLightGrey));  // TitleColor on TitleBack
    EXPECT_EQ(AttributeAt(49, 1), Attr(kRed, kLightGrey));
    EXPECT_EQ(GlyphAt(30, 1), 177);
    EXPECT_EQ(AttributeAt(30, 1), Attr(kBlack, kLightGrey));  // BannerFore on BannerBack
    EXPECT_EQ(GlyphAt(51, 1), 177);
    EXPECT_EQ(GlyphAt(80, 1), 177);
    EXPECT_EQ(AttributeAt(1, 2), Attr(kLightGrey, kCyan));  // the bar: BarFore on MenuBack
    EXPECT_EQ(AttributeAt(10, 2), Attr(kBlue, kRed));       // Edit highlighted, hot letter included
    EXPECT_EQ(AttributeAt(13, 2), Attr(kBlue, kRed));
    EXPECT_EQ(AttributeAt(14, 2), Attr(kLightGrey, kCyan));
    EXPECT_EQ(AttributeAt(25, 2), Attr(kWhite, kCyan));  // hot letter
    EXPECT_EQ(AttributeAt(26, 2), Attr(kBlue, kCyan));   // title text
    EXPECT_EQ(AttributeAt(1, 3), Attr(kBlack, kBlue));   // desk: FrameColor on DeskBack
    EXPECT_EQ(AttributeAt(80, 25), Attr(kBlack, kBlue));
    EXPECT_EQ(Screen().CurrentAttribute(), Attr(kBlack, kCyan));  // FrameColor on MenuBack
    EXPECT_EQ(Screen().CursorColumn(), 1);
    EXPECT_EQ(Screen().CursorRow(), 1);
  } else {
    // The other two editions draw a frame over rows 1 to 3 in place of the shaded banner and the
    // coloured desk, so the corners and edges are checked here.
    const std::uint8_t frame = Attr(kLightGrey, kBlue);
    const std::uint8_t title = Attr(kBasic ? 15 : 14, 1);
    EXPECT_EQ(GlyphAt(1, 1), 218);
    EXPECT_EQ(GlyphAt(2, 1), 196);
    EXPECT_EQ(GlyphAt(80, 1), 191);
    EXPECT_EQ(GlyphAt(1, 2), 179);
    EXPECT_EQ(GlyphAt(80, 2), 179);
    EXPECT_EQ(GlyphAt(1, 3), 192);
    EXPECT_EQ(GlyphAt(79, 3), 196);
    EXPECT_EQ(GlyphAt(80, 3), 217);
    EXPECT_EQ(AttributeAt(1, 1), frame);
    EXPECT_EQ(AttributeAt(40, 2), frame);
    EXPECT_EQ(AttributeAt(80, 3), frame);
    if constexpr (kStandard) {
      // The blanks belong to the title and take its colour; the line of the frame goes on at
      // columns 30 and 51.
      EXPECT_EQ(Row(1, 30, 51), "\xC4 Pulldown Menu Demo \xC4");
      EXPECT_EQ(AttributeAt(31, 1), title);
      EXPECT_EQ(AttributeAt(10, 2), Attr(kYellow, kMagenta));  // TextFore on SelectBack
      EXPECT_EQ(AttributeAt(25, 2), Attr(kLightCyan, kBlue));
      EXPECT_EQ(AttributeAt(26, 2), Attr(kYellow, kBlue));
    } else {
      // Built-in colours: white title, light magenta highlight, light cyan hot letters,
      // yellow texts, light grey frame on blue.
      EXPECT_EQ(Row(1, 32, 48), "\xC4 Program Title \xC4");
      EXPECT_EQ(AttributeAt(33, 1), title);
      EXPECT_EQ(AttributeAt(10, 2), Attr(kYellow, kMagenta));
      EXPECT_EQ(AttributeAt(25, 2), Attr(kLightCyan, kBlue));
      EXPECT_EQ(AttributeAt(26, 2), Attr(kYellow, kBlue));
    }
    EXPECT_EQ(AttributeAt(1, 4), Attr(kLightGrey, kBlack));  // rows 4 to 25 as cleared
    EXPECT_EQ(AttributeAt(80, 25), Attr(kLightGrey, kBlack));
  }
}

// The same menu on a monochrome display, where the colours come from a fixed set and the cursor is
// hidden.
TEST_F(MenuBarTest, ProgramScreenInMonochrome) {
  // The mode has to be set before drawing, since DrawMenuBar chooses its colours by the mode it
  // finds.
  Script().SetTextMode(7);
  DrawMenuBar();
  ExpectGolden("menu_bar_" + EditionName() + "_mono");

  EXPECT_FALSE(Screen().CursorVisible());
  EXPECT_EQ(AttributeAt(10, 2),
            Attr(kBlack, kLightGrey));                  // highlighted title: black on light grey
  EXPECT_EQ(AttributeAt(25, 2), Attr(kWhite, kBlack));  // hot letters white
  EXPECT_EQ(AttributeAt(26, 2), Attr(kLightGrey, kBlack));  // texts light grey
  if constexpr (kFull) {
    EXPECT_EQ(GlyphAt(1, 1), 177);
    EXPECT_EQ(AttributeAt(1, 1), Attr(kWhite, kBlack));  // fill white on black
    EXPECT_EQ(AttributeAt(32, 1), Attr(kWhite, kBlack));
    EXPECT_EQ(AttributeAt(1, 3), Attr(kWhite, kBlack));
  } else {
    EXPECT_EQ(AttributeAt(1, 1), Attr(kWhite, kBlack));
    // Below the frame the cleared rows come out white on black here, while on a colour display
    // they are light grey on black.
    EXPECT_EQ(AttributeAt(1, 4), Attr(kWhite, kBlack));
  }
}

// Looks at the setting variables themselves after drawing, not at the screen: a replacement is
// written back into them and so outlasts the call.
TEST_F(MenuBarTest, ColourSettingsAreReplacedOnMonochromeAndAlwaysInTheBasicEdition) {
  struct Expected {
    int mode;
    Integer title, select, hot, text, bar, menu;
  };
  // Each row holds a text mode and the six settings expected after drawing in it. In mode 3 the
  // basic edition puts in its built-in colours while the others keep the 9 stored below. Modes 7
  // and 2 both lead to the monochrome set in every edition.
  const std::vector<Expected> cases =
      kBasic ? std::vector<Expected>{{3, 15, 13, 11, 14, 7, 1},
                                     {7, 15, 7, 15, 7, 15, 0},
                                     {2, 15, 7, 15, 7, 15, 0}}
             : std::vector<Expected>{
                   {3, 9, 9, 9, 9, 9, 9}, {7, 15, 7, 15, 7, 15, 0}, {2, 15, 7, 15, 7, 15, 0}};
  for (const Expected& expected : cases) {
    SCOPED_TRACE(expected.mode);
    Script().SetTextMode(expected.mode);
    // Stored anew on each pass because the drawing before may have replaced the values. Light
    // blue, 9, occurs in none of the replacement sets, so a setting that was left alone cannot be
    // confused with a replaced one.
    TitleColor = SelectBack = HotColor = TextFore = BarFore = MenuBack = kLightBlue;
#if PULLDOWN_EDITION == PULLDOWN_FULL
    DeskBack = FrameColor = BannerFore = BannerBack = TitleBack = kLightBlue;
#endif
    DrawMenuBar();
    EXPECT_EQ(TitleColor, expected.title);
    EXPECT_EQ(SelectBack, expected.select);
    EXPECT_EQ(HotColor, expected.hot);
    EXPECT_EQ(TextFore, expected.text);
    EXPECT_EQ(BarFore, expected.bar);
    EXPECT_EQ(MenuBack, expected.menu);
#if PULLDOWN_EDITION == PULLDOWN_FULL
    // On a monochrome display the backgrounds turn to 0 and the foregrounds to 15; in mode 3 both
    // keep the stored 9.
    const Integer other = expected.mode == 3 ? 9 : 0;
    const Integer white = expected.mode == 3 ? 9 : 15;
    EXPECT_EQ(TitleBack, other);
    EXPECT_EQ(BannerFore, white);
    EXPECT_EQ(BannerBack, other);
    EXPECT_EQ(DeskBack, other);
    EXPECT_EQ(FrameColor, white);
#endif
  }
}

// An open box and stray text lie on the screen before the second drawing. Both must vanish without
// a trace, and the current title must go from Disk back to the first.
TEST_F(MenuBarTest, DrawingAgainRepaintsTheSameScreenAndState) {
  DrawMenuBar();
  const std::string first = ToGolden(Screen());
  MenuKey('d');
  console::MoveCursor(5, 12);
  console::WriteText("left over");
  console::SetForeground(
      kLightGrey);  // rows the standard and basic editions clear take this colour
  console::SetBackground(kBlack);
  DrawMenuBar();
  EXPECT_EQ(DescribeDifference(first, ToGolden(Screen())), "");
  EXPECT_EQ(CurMenu, 1);
  EXPECT_FALSE(PulldownOpen);
}

// MenuCount alone is lowered while the data of the other titles stays stored, so the drawing has
// to stop at the count.
TEST_F(MenuBarTest, OneTitleDrawsOnlyTheFirstHighlighted) {
  MenuCount = 1;
  DrawMenuBar();
  EXPECT_EQ(Row(2, 10, 13), "Edit");
  EXPECT_EQ(AttributeAt(10, 2), HighlightedTitle());
  EXPECT_EQ(Row(2, 25, 28), "    ");
}

// Row 1 as runs of cells: how many, which glyph ('s' shade, 't' the next title characters,
// '-' horizontal line, '<' and '>' the corners, anything else itself) and in which colours.
enum Colours { kCleared, kBanner, kTitle };
struct Cells {
  int count;
  char glyph;
  Colours colours;
};
// The runs of a row must add up to 80 cells, which Check verifies at its end.
struct BannerCase {
  char align;
  int length;
  std::vector<Cells> row;
};

// The letters run from A to Z and start over, so neighbouring cells differ and a title that is
// shifted or cut short shows up at once. Length 28 ends in "AB".
std::string TitleOfLength(int length) {
  std::string title;
  for (int i = 0; i < length; ++i) title += static_cast<char>('A' + i % 26);
  return title;
}

// Draws titles of a given length and alignment and compares row 1 with a description in runs, so
// that the table can be read as a picture of the row.
class BannerTest : public MenuTest {
 protected:
  // Gives the attribute expected for a run. It is called after the drawing, so it reads the
  // settings as DrawMenuBar left them, including any it replaced.
  std::uint8_t ColoursOf(Colours colours, char align) {
    if (colours == kCleared) return Attr(kLightGrey, kBlack);
#if PULLDOWN_EDITION == PULLDOWN_FULL
    if (colours == kBanner) return Attr(BannerFore, BannerBack);
    // In the full edition a centred title has a background of its own, while one aligned left or
    // right stands on the colour of the bar.
    return (align == 'C' || align == 'c') ? Attr(TitleColor, TitleBack)
                                          : Attr(TitleColor, MenuBack);
#else
    (void)align;
    return colours == kBanner ? Attr(BarFore, MenuBack) : Attr(TitleColor, MenuBack);
#endif
  }

  void Check(const BannerCase& banner) {
    SCOPED_TRACE(std::string(1, banner.align) + " " + std::to_string(banner.length));
    const std::string title = TitleOfLength(banner.length);
    ProgramTitle = title;
    BannerAlign = static_cast<Character>(banner.align);
    // Row 1 keeps the cleared colours when the full edition draws no banner. Setting them here
    // makes that result the same for each case, whatever colours the case before left current.
    console::SetForeground(kLightGrey);
    console::SetBackground(kBlack);
    DrawMenuBar();
    int column = 1;
    std::size_t next = 0;
    // The column and the position in the title run on across the runs, so a 't' run takes up the
    // title where the last one stopped.
    for (const Cells& run : banner.row) {
      for (int i = 0; i < run.count; ++i, ++column) {
        std::uint8_t glyph = static_cast<std::uint8_t>(run.glyph);
        if (run.glyph == 's') glyph = 177;
        if (run.glyph == '-') glyph = 196;
        if (run.glyph == '<') glyph = 218;
        if (run.glyph == '>') glyph = 191;
        if (run.glyph == 't') glyph = static_cast<std::uint8_t>(title[next++]);
        EXPECT_EQ(GlyphAt(column, 1), glyph) << "column " << column;
        EXPECT_EQ(AttributeAt(column, 1), ColoursOf(run.colours, banner.align))
            << "column " << column;
      }
    }
    // Fails when a row of the table does not describe exactly 80 cells, which would leave part of
    // the line unchecked or run past its end.
    EXPECT_EQ(column, 81);
    EXPECT_EQ(AttributeAt(1, 2), Attr(BarFore, MenuBack));
    EXPECT_EQ(GlyphAt(10, 2), 'E');  // nothing ran over into the bar
  }
};

#if PULLDOWN_EDITION == PULLDOWN_FULL
// A centred title of length n needs n + 2 cells and shares the rest evenly, with an odd cell going
// to the right: for n = 3, 75 cells are left over, 37 before and 38 after. Left and right
// alignment keep two shaded cells at their own edge, so 76 is the longest title that fits: 2 + 1 +
// 76 + 1 = 80.
TEST_F(BannerTest, RowOneByAlignmentAndLength) {
  // clang-format off
  const std::vector<Cells> nothing = {{80, ' ', kCleared}};
  // The lengths lie on both sides of each limit: 77 is drawn centred and 78 is not, 76 is drawn at
  // an edge and 77 is not. Titles of 0 or 1 characters and unknown alignment letters leave the row
  // without a banner, shading included. With 'L' and 'R' the shading to the right of the title
  // takes the title's colours.
  const BannerCase cases[] = {
      {'C', 18, {{30, 's', kBanner}, {1, ' ', kTitle}, {18, 't', kTitle}, {1, ' ', kTitle},
                 {30, 's', kBanner}}},
      {'c', 18, {{30, 's', kBanner}, {1, ' ', kTitle}, {18, 't', kTitle}, {1, ' ', kTitle},
                 {30, 's', kBanner}}},
      {'C', 3, {{37, 's', kBanner}, {1, ' ', kTitle}, {3, 't', kTitle}, {1, ' ', kTitle},
                {38, 's', kBanner}}},
      {'C', 2, {{38, 's', kBanner}, {1, ' ', kTitle}, {2, 't', kTitle}, {1, ' ', kTitle},
                {38, 's', kBanner}}},
      {'C', 77, {{1, ' ', kTitle}, {77, 't', kTitle}, {1, ' ', kTitle}, {1, 's', kBanner}}},
      {'C', 78, nothing},
      {'C', 80, nothing},
      {'L', 18, {{2, 's', kBanner}, {1, ' ', kTitle}, {18, 't', kTitle}, {1, ' ', kTitle},
                 {58, 's', kTitle}}},
      {'l', 3, {{2, 's', kBanner}, {1, ' ', kTitle}, {3, 't', kTitle}, {1, ' ', kTitle},
                {73, 's', kTitle}}},
      {'L', 76, {{2, 's', kBanner}, {1, ' ', kTitle}, {76, 't', kTitle}, {1, ' ', kTitle}}},
      {'L', 77, nothing},
      {'L', 80, nothing},
      {'R', 18, {{58, 's', kBanner}, {1, ' ', kTitle}, {18, 't', kTitle}, {1, ' ', kTitle},
                 {2, 's', kTitle}}},
      {'r', 3, {{73, 's', kBanner}, {1, ' ', kTitle}, {3, 't', kTitle}, {1, ' ', kTitle},
                {2, 's', kTitle}}},
      {'R', 76, {{1, ' ', kTitle}, {76, 't', kTitle}, {1, ' ', kTitle}, {2, 's', kTitle}}},
      {'R', 77, nothing},
      {'R', 78, nothing},
      {'C', 1, nothing},
      {'C', 0, nothing},
      {'X', 18, nothing},
      {'x', 18, nothing},
  };
  // clang-format on

  for (const BannerCase& banner : cases) Check(banner);
}
#else
// The title lands in the same columns as in the full edition, but lies over the frame's top line:
// for length 18 the corner and 29 line cells make up the 30 cells before it.
TEST_F(BannerTest, TitleInTheTopFrameLineByAlignmentAndLength) {
  // clang-format off
  const std::vector<Cells> plain = {{1, '<', kBanner}, {78, '-', kBanner}, {1, '>', kBanner}};
  // The longest titles cover a corner: the left one for 'C' with 77 and 'r' with 76, the right one
  // for 'l' with 76. A title that is refused leaves the plain line whole, with both corners.
  const BannerCase cases[] = {
      {'C', 18, {{1, '<', kBanner}, {29, '-', kBanner}, {1, ' ', kTitle}, {18, 't', kTitle},
                 {1, ' ', kTitle}, {29, '-', kBanner}, {1, '>', kBanner}}},
      {'c', 3, {{1, '<', kBanner}, {36, '-', kBanner}, {1, ' ', kTitle}, {3, 't', kTitle},
                {1, ' ', kTitle}, {37, '-', kBanner}, {1, '>', kBanner}}},
      {'C', 77, {{1, ' ', kTitle}, {77, 't', kTitle}, {1, ' ', kTitle}, {1, '>', kBanner}}},
      {'C', 78, plain},
      {'L', 18, {{1, '<', kBanner}, {1, '-', kBanner}, {1, ' ', kTitle}, {18, 't', kTitle},
                 {1, ' ', kTitle}, {57, '-', kBanner}, {1, '>', kBanner}}},
      {'l', 76, {{1, '<', kBanner}, {1, '-', kBanner}, {1, ' ', kTitle}, {76, 't', kTitle},
                 {1, ' ', kTitle}}},
      {'L', 77, plain},
      {'R', 18, {{1, '<', kBanner}, {57, '-', kBanner}, {1, ' ', kTitle}, {18, 't', kTitle},
                 {1, ' ', kTitle}, {1, '-', kBanner}, {1, '>', kBanner}}},
      {'r', 76, {{1, ' ', kTitle}, {76, 't', kTitle}, {1, ' ', kTitle}, {1, '-', kBanner},
                 {1, '>', kBanner}}},
      {'R', 77, plain},
      {'R', 78, plain},
      {'C', 1, plain},
      {'C', 0, plain},
      {'Q', 18, plain},
  };
  // clang-format on

  for (const BannerCase& banner : cases) Check(banner);
}
#endif

}  // namespace
}  // namespace pulldown::testing
