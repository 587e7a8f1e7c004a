/*
 * Runs menuskel without a terminal on scripted keys and checks the 80 by 25 screen it leaves when
 * the script runs out: text, colours, cursor, and the pop-up lists still allocated. A run cannot
 * be resumed, so a test that looks at a later moment calls NewRun and replays the same keys with
 * more added. The parameterised suites cover the choices that share a page layout, and single
 * tests cover the Edit entries with pages of their own, the Disk box and Quit. The closing random
 * walk recognises those same pages through MenuskelMoment.
 */
#include "menuskel/menuskel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "program_test.h"
#include "random_walk.h"
#include "script_keys.h"

namespace pulldown::testing {
namespace {

constexpr std::uint8_t kGreyOnBlack = Attr(kLightGrey, kBlack);
constexpr std::uint8_t kFrame = Attr(kLightGrey, kBlue);
constexpr std::uint8_t kHighlighted = Attr(kYellow, kMagenta);
constexpr std::uint8_t kHotLetter = Attr(kLightCyan, kBlue);
constexpr std::uint8_t kText = Attr(kYellow, kBlue);
constexpr std::uint8_t kEntryHighlighted = Attr(kBlack, kCyan);
// Exactly 76 characters, so from column 5 it ends in column 80, the last one.
const std::string kCaseStatement =
    "With this information and a CASE statement you can now run your application.";

class MenuskelTest : public ProgramTest {
 protected:
  MenuskelTest() : ProgramTest(menuskel::Run) {}

  // This hides the four-argument ExpectBar of the base class, hence the qualified call below.
  void ExpectBar(int highlighted) {
    ProgramTest::ExpectBar(highlighted, kHighlighted, kHotLetter, kText);
  }
  // The menu screen with nothing on the desk.
  void ExpectMenuScreen(int highlighted) {
    ExpectBar(highlighted);
    EXPECT_FALSE(PulldownOpen);
    // An open box puts a tee into this edge (glyph 194 at column 24 for Disk), so 78 unbroken line
    // glyphs also show that no box is left hanging from the bar.
    EXPECT_EQ(Row(3, 2, 79), std::string(78, '\xc4'));
    EXPECT_TRUE(AreaBlank(1, 4, 80, 25));
    EXPECT_TRUE(AreaHas(1, 4, 80, 25, kGreyOnBlack));
  }
  // A row holding text from column 5 and blanks elsewhere, light grey on black.
  void ExpectLine(int row, const std::string& text) {
    // The last column is 4 plus the length: the 30 characters of "Hit the Return to continue ..."
    // take columns 5 to 34, and 35 to 80 must be blank.
    EXPECT_EQ(Row(row, 5, 4 + static_cast<int>(text.size())), text) << "row " << row;
    EXPECT_TRUE(AreaBlank(1, row, 4, row)) << "row " << row;
    // A text of 76 characters leaves no cells to its right.
    if (text.size() < 76) {
      EXPECT_TRUE(AreaBlank(5 + static_cast<int>(text.size()), row, 80, row)) << "row " << row;
    }
    EXPECT_TRUE(AreaHas(1, row, 80, row, kGreyOnBlack)) << "row " << row;
  }
};

TEST_F(MenuskelTest, StartScreen) {
  RunToWait();
  ExpectGolden("menuskel_start");
  EXPECT_EQ(GlyphAt(1, 1), 218);
  EXPECT_EQ(GlyphAt(80, 3), 217);
  // The 15 characters fill columns 33 to 47, and the frame line must run right up to both sides.
  EXPECT_EQ(Row(1, 33, 47), " Program Title ");
  EXPECT_TRUE(AreaHas(33, 1, 47, 1, Attr(kWhite, kBlue)));
  EXPECT_EQ(GlyphAt(32, 1), 196);
  EXPECT_EQ(GlyphAt(48, 1), 196);
  EXPECT_EQ(AttributeAt(1, 2), kFrame);
  ExpectMenuScreen(1);
  EXPECT_FALSE(Screen().CursorVisible());
}

// UseMouse is not called, so the backend reports no mouse. Column 26 of row 2 lies on the Disk
// title, which must stay closed.
TEST_F(MenuskelTest, MouseReportsAndNoKeyChangeNothing) {
  RunToWait();
  const std::string start = Golden();
  NewRun();
  Script().MouseAt(26, 2, 1).MouseAt(26, 5, 1).MouseAt(26, 5, 0);
  RunToWait();
  EXPECT_EQ(DescribeDifference(start, Golden()), "");
  EXPECT_EQ(CurMenu, 1);
}

TEST_F(MenuskelTest, DiskBoxReadsAItem1BItem2Quit) {
  Type(Script(), "d");
  RunToWait();
  ExpectGolden("menuskel_disk_open");
  EXPECT_EQ(Row(4, 25, 32), "A Item 1");
  EXPECT_TRUE(AreaHas(25, 4, 32, 4, kEntryHighlighted));
  EXPECT_EQ(Row(5, 25, 32), "B Item 2");
  // Padded to eight characters, the width of the box between its frame columns 24 and 33.
  EXPECT_EQ(Row(6, 25, 32), "Quit    ");
  EXPECT_EQ(GlyphAt(24, 3), 194);
  EXPECT_EQ(GlyphAt(33, 7), 217);
}

struct LayoutARow {
  const char* keys;
  int title, entry;
};
// GoogleTest finds this by argument type, so it must stay in the namespace of LayoutARow; without
// it a failure would show the raw bytes of the row.
void PrintTo(const LayoutARow& row, std::ostream* out) {
  *out << KeyNames(row.keys);
}

class MenuskelLayoutA : public MenuskelTest, public ::testing::WithParamInterface<LayoutARow> {};

TEST_P(MenuskelLayoutA, TellsTheChoiceWaitsForEnterAndClearsItsRows) {
  const LayoutARow& row = GetParam();
  Type(Script(), row.keys);
  RunToWait();
  const std::string choice = "You selected Pulldown Menu Number " + std::to_string(row.title) +
                             ", Sub Menu Number " + std::to_string(row.entry);
  ExpectLine(7, choice);
  ExpectLine(10, kCaseStatement);
  EXPECT_TRUE(AreaBlank(1, 11, 80, 13)) << "the sentence fills row 10 and nothing scrolls";
  ExpectLine(14, "Hit the Return to continue ...");
  EXPECT_EQ(Screen().CursorRow(), 15);
  EXPECT_EQ(Screen().CursorColumn(), 1);

  NewRun();
  // Only the last key may end the wait. If one of the four before it did, the rest would act on
  // the menu and the bare menu screen would not be reached.
  Type(Script(), std::string(row.keys) + "x @\x1b\r");
  RunToWait();
  ExpectMenuScreen(row.title);
}

// Tests are named by title and entry, and GoogleTest needs unique names, so no pair may appear
// twice. In "<\r#\r" the first key wraps from title 1 to 4, Enter opens the box, # steps to entry
// 2 and Enter picks it.
INSTANTIATE_TEST_SUITE_P(EveryLayoutAEntry, MenuskelLayoutA,
                         ::testing::Values(LayoutARow{"e3", 1, 3}, LayoutARow{"gp", 3, 1},
                                           LayoutARow{"g#\r", 3, 2}, LayoutARow{"GC", 3, 3},
                                           LayoutARow{"pe", 4, 1}, LayoutARow{"<\r#\r", 4, 2}),
                         NamedByChoice());

// firstEntry has to be 13 characters long, since it is compared with the whole inside width of the
// pop-up, columns 33 to 45.
struct LayoutBRow {
  const char* keys;
  const char* popupKeys;
  int title, entry, popChoice;
  const char* firstEntry;
};
void PrintTo(const LayoutBRow& row, std::ostream* out) {
  *out << KeyNames(row.keys) << ", then in the pop-up " << KeyNames(row.popupKeys);
}

class MenuskelLayoutB : public MenuskelTest, public ::testing::WithParamInterface<LayoutBRow> {};

TEST_P(MenuskelLayoutB, PopupThenTheChoiceAndThePopupEntry) {
  const LayoutBRow& row = GetParam();
  Type(Script(), row.keys);
  RunToWait();
  EXPECT_EQ(GlyphAt(32, 11), 218);
  EXPECT_EQ(GlyphAt(46, 17), 217);
  EXPECT_EQ(AttributeAt(32, 11), kFrame);
  EXPECT_EQ(Row(12, 33, 45), row.firstEntry);
  EXPECT_TRUE(AreaHas(33, 12, 45, 12, kEntryHighlighted));
  EXPECT_EQ(PopupListsHeld(), 1);

  NewRun();
  Type(Script(), std::string(row.keys) + row.popupKeys);
  RunToWait();
  // Unlike layout A, there is no "Number" after "Pulldown Menu"; MenuskelMoment tells the two
  // layouts apart by that word.
  ExpectLine(7, "You selected Pulldown Menu " + std::to_string(row.title) + ", Sub Menu Number " +
                    std::to_string(row.entry));
  ExpectLine(10, "You selected PopUp Menu Number " + std::to_string(row.popChoice));
  ExpectLine(13, kCaseStatement);
  ExpectLine(15, "Hit the Return to continue ...");
  EXPECT_TRUE(AreaBlank(1, 11, 80, 12));
  EXPECT_TRUE(AreaHas(32, 11, 46, 17, kGreyOnBlack)) << "the pop-up is blanked on black";

  NewRun();
  Type(Script(), std::string(row.keys) + row.popupKeys + "\r");
  RunToWait();
  ExpectMenuScreen(row.title);
  // The list counted while the pop-up was open must be released by the time the menu is back.
  EXPECT_EQ(PopupListsHeld(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLayoutBEntries, MenuskelLayoutB,
                         ::testing::Values(LayoutBRow{"da", "4", 2, 1, 4, "1 Menu Item 1"},
                                           LayoutBRow{"d#\r", "@\r", 2, 2, 5, "A Menu Item 1"}),
                         NamedByChoice());

TEST_F(MenuskelTest, SaveAndRestoreTakesThreeEnters) {
  // Keys other than Enter are read and ignored at every wait.
  Type(Script(), "e12");
  RunToWait();
  ExpectGolden("menuskel_first_screen");
  // ExpectLine starts at column 5, so the ten leading blanks put the sentence at column 15.
  ExpectLine(15, "          Here's your first screen.");
  EXPECT_EQ(Row(16, 15, 65), "This will now be saved in memory to demonstrate the");
  EXPECT_EQ(Row(17, 15, 47), "Save & Restore Screen Procedures.");
  EXPECT_EQ(Row(20, 30, 60), "Hit the Return key to continue.");
  EXPECT_TRUE(AreaHas(32, 11, 46, 17, kGreyOnBlack)) << "the pop-up is blanked";
  EXPECT_EQ(PopupListsHeld(), 1);

  NewRun();
  Type(Script(), "e12x#\r");
  RunToWait();
  ExpectGolden("menuskel_second_screen");
  ExpectLine(5, "You selected Pulldown Menu Number 1, Sub Menu Number 1");
  ExpectLine(7, "You selected PopUp Menu Entry 2");
  ExpectLine(10, kCaseStatement);
  ExpectLine(14, "Hit the Return key to go back to the Pulldown menu & restore the");
  ExpectLine(15, "previous screen.");
  EXPECT_TRUE(AreaBlank(1, 1, 80, 3)) << "the menu bar is cleared too";
  EXPECT_TRUE(AreaHas(1, 1, 80, 25, kGreyOnBlack));

  NewRun();
  Type(Script(), "e12x#\r\x1b\r");
  RunToWait();
  // The same golden as before the second screen, so the restore has to bring back every cell.
  ExpectGolden("menuskel_first_screen");

  NewRun();
  Type(Script(), "e12x#\r\x1b\ry\r");
  RunToWait();
  ExpectGolden("menuskel_start");
  ExpectMenuScreen(1);
  EXPECT_EQ(PopupListsHeld(), 0);
}

TEST_F(MenuskelTest, TheRepeatingPopupClearsTheScreenForItsThreeLines) {
  Type(Script(), "e2");
  RunToWait();
  ExpectGolden("menuskel_popup_edit_2");
  EXPECT_EQ(Row(14, 33, 57), "3 Return to Pulldown Menu");
  EXPECT_EQ(GlyphAt(58, 15), 217);

  NewRun();
  Type(Script(), "e21");
  RunToWait();
  EXPECT_TRUE(AreaBlank(1, 1, 80, 9));
  ExpectLine(10, "You selected Pulldown Menu 1, Sub Menu Number 2");
  ExpectLine(12, "You selected PopUp Menu Number 1");
  ExpectLine(15, "Hit the return key to continue");
  EXPECT_TRUE(AreaBlank(1, 16, 80, 25));

  NewRun();
  Type(Script(), "e21\r");
  RunToWait();
  ExpectGolden("menuskel_popup_edit_2");  // the same pop-up over the restored menu screen
  // Still one list after a full round: reopening the pop-up must not pile up lists.
  EXPECT_EQ(PopupListsHeld(), 1);

  NewRun();
  Type(Script(), "e21\r#\r");
  RunToWait();
  ExpectLine(12, "You selected PopUp Menu Number 2");

  NewRun();
  // Entry 1 and Enter, one step down to entry 2 and Enter, Enter again to leave its page, then 3
  // to return to the menu.
  Type(Script(), "e21\r#\r\r3");
  RunToWait();
  ExpectGolden("menuskel_start");
  EXPECT_EQ(PopupListsHeld(), 0);
}

TEST_F(MenuskelTest, QuitClearsTheScreenToLightGreyAndEndsWithZero) {
  Type(Script(), "dq");
  const RunOutcome outcome = Run();
  // Checked first because a run that stops for input also carries exit code 0.
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Returned);
  EXPECT_EQ(outcome.exitCode, 0);
  EXPECT_TRUE(AreaBlank(1, 1, 80, 25));
  EXPECT_TRUE(AreaHas(1, 1, 80, 25, Attr(kLightGrey, kBlack)));
  EXPECT_TRUE(Screen().CursorVisible());
}

// Names the page on the screen for the walk, or gives an empty string for any other screen. The
// digits are cut out at fixed offsets, which holds while titles and entries have one digit: in
// layout A the title follows 34 characters and the entry stands at 53.
std::string MenuskelMoment(const console::Screen& screen) {
  const std::string row7 = RowBytes(screen, 7, 5, 60);
  // The longer prefix has to be tried first, as layout B's is the beginning of it; the other way
  // round a layout A page would come out as "B N,N".
  if (row7.starts_with("You selected Pulldown Menu Number "))
    return "A " + row7.substr(34, 1) + "," + row7.substr(53, 1);
  if (row7.starts_with("You selected Pulldown Menu "))
    return "B " + row7.substr(27, 1) + "," + row7.substr(46, 1);
  if (RowBytes(screen, 15, 15, 39) == "Here's your first screen.") return "first screen";
  if (RowBytes(screen, 14, 5, 30) == "Hit the Return key to go b") return "second screen";
  // The lower-case "return" matters: layout B has "Hit the Return to continue ..." on this same
  // row.
  if (RowBytes(screen, 15, 5, 34) == "Hit the return key to continue") return "repeat screen";
  return "";
}

TEST(MenuskelRobustness, ALongRandomWalkKeepsTheMenuStateSound) {
  WalkSettings settings;
  settings.seed = 1984;
  settings.hotKeys = "EDGP123ABQPGCE";
  const WalkReport report = RandomWalk(menuskel::Run, settings, MenuskelMoment);
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.badLooks, 0) << report.firstBad;
  EXPECT_GT(report.quits, 10);
  // Without this a walk that hardly left the menu bar could pass. A new page needs a case in
  // MenuskelMoment as well as a name here.
  for (const char* moment : {"A 1,3", "A 3,1", "A 3,2", "A 3,3", "A 4,1", "A 4,2", "B 2,1", "B 2,2",
                             "first screen", "second screen", "repeat screen"}) {
    EXPECT_GT(report.moments.count(moment), 0u) << moment;
  }
  std::printf("menuskel walk: %d events, %d runs, %d quits, %ld looks\n", settings.events,
              report.runs, report.quits, report.looks);
}

}  // namespace
}  // namespace pulldown::testing
