/*
 * Drives menudemo::Run with scripted keys and mouse events and checks what it draws: banner, bar,
 * pull-down boxes with shadows, pop-ups, result window and directory viewer. Most tests follow one
 * path in stages, running a longer script each time and comparing the screen, the menu's globals
 * and the number of pop-up lists held. The erased areas matter as much as the drawn ones, since a
 * closed box must leave the right colours behind. Random walks at the end repeat this with mouse
 * or keyboard and in two text modes, and must reach each listed window.
 */
#include "menudemo/menudemo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "program_test.h"
#include "pulldown/console/keys.h"
#include "random_walk.h"
#include "scoped_directory.h"
#include "script_keys.h"

namespace pulldown::testing {
namespace {

// Both this and kErased are blue blanks that look alike on the screen. Only the foreground half of
// the attribute differs, and that lets a test tell where a pop-up has been from desk that was
// never covered.
constexpr std::uint8_t kDesk = Attr(kBlack, kBlue);   // FrameColor on DeskBack
constexpr std::uint8_t kErased = Attr(kBlue, kBlue);  // TextFore on DeskBack, as a pop-up leaves it
// As a background 12 is 8 + 4, and the low three bits leave 4, red.
constexpr std::uint8_t kHighlighted = Attr(kBlue, kRed);  // TextFore on SelectBack 12 (low bits 4)
constexpr std::uint8_t kHotLetter = Attr(kWhite, kCyan);  // HotColor on MenuBack
constexpr std::uint8_t kTitleText = Attr(kBlue, kCyan);   // TextFore on MenuBack

class MenudemoTest : public ProgramTest {
 protected:
  MenudemoTest() : ProgramTest(menudemo::Run) {}

  void ExpectBar(int highlighted) {
    ProgramTest::ExpectBar(highlighted, kHighlighted, kHotLetter, kTitleText);
  }

  // The result window's three lines and prompt, and its colours.
  void ExpectResult(int title, int entry, int popup, int winFore, int winBack, int frameFore,
                    int titleFore) {
    ExpectResultWindow(title, entry, popup, winFore, winBack, frameFore, titleFore);
    // The upper four bits are the background. A desk cell gives 1 for blue and a shadowed cell 0
    // for black, whatever its foreground is, so only the darkening is tested.
    EXPECT_EQ(AttributeAt(67, 9) >> 4, 0) << "shadow";
    EXPECT_EQ(AttributeAt(16, 22) >> 4, 0) << "shadow";
  }
};

// No input is queued, so the run stops at the first wait, with title 1 highlighted and no box
// open.
TEST_F(MenudemoTest, StartScreen) {
  RunToWait();
  ExpectGolden("menudemo_start");

  // Banner: shade in BannerFore on BannerBack, the title centred in TitleColor on TitleBack.
  EXPECT_EQ(GlyphAt(1, 1), 177);
  EXPECT_EQ(AttributeAt(1, 1), Attr(kBlack, kLightGrey));
  EXPECT_EQ(Row(1, 31, 50), " Pulldown Menu Demo ");
  EXPECT_TRUE(AreaHas(31, 1, 50, 1, Attr(kRed, kLightGrey)));
  EXPECT_EQ(GlyphAt(30, 1), 177);
  EXPECT_EQ(GlyphAt(51, 1), 177);
  EXPECT_EQ(AttributeAt(80, 1), Attr(kBlack, kLightGrey));
  // Bar: light grey blanks on cyan, Edit highlighted, the other hot letters white.
  EXPECT_EQ(AttributeAt(1, 2), Attr(kLightGrey, kCyan));
  EXPECT_EQ(AttributeAt(80, 2), Attr(kLightGrey, kCyan));
  ExpectBar(1);
  // Desk: blanks on blue.
  EXPECT_TRUE(AreaBlank(1, 3, 80, 25));
  // Banner and bar take one row each, so the desk begins at row 3. Blankness and colour are
  // checked apart, as a blank cell still carries an attribute.
  EXPECT_TRUE(AreaHas(1, 3, 80, 25, kDesk));

  EXPECT_EQ(CurMenu, 1);
  EXPECT_FALSE(PulldownOpen);
  EXPECT_FALSE(Screen().CursorVisible());
}

TEST_F(MenudemoTest, DiskBoxOpensUnderItsTitleWithAShadow) {
  Type(Script(), "d");
  RunToWait();
  ExpectGolden("menudemo_disk_open");

  EXPECT_EQ(CurMenu, 2);
  EXPECT_TRUE(PulldownOpen);
  ExpectBar(2);
  // Frame in columns 24 to 34, rows 3 to 7, black on cyan.
  EXPECT_EQ(GlyphAt(24, 3), 218);
  EXPECT_EQ(GlyphAt(34, 3), 191);
  EXPECT_EQ(GlyphAt(24, 7), 192);
  EXPECT_EQ(GlyphAt(34, 7), 217);
  EXPECT_EQ(AttributeAt(24, 3), Attr(kBlack, kCyan));
  EXPECT_EQ(Row(4, 25, 33), "Directory");
  EXPECT_TRUE(
      AreaHas(25, 4, 33, 4, Attr(kBlack, kLightGrey)));  // black on HotColor 15 (low bits 7)
  // Entries are padded to the inner width, here the nine columns of "Directory", so the highlight
  // makes an even bar.
  EXPECT_EQ(Row(5, 25, 33), "B Item 2 ");
  EXPECT_EQ(AttributeAt(25, 5), kHotLetter);
  EXPECT_EQ(AttributeAt(26, 5), kTitleText);
  EXPECT_EQ(Row(6, 25, 33), "Quit     ");
  // Shadow: two columns right, one row below.
  EXPECT_EQ(AttributeAt(35, 4) >> 4, 0);
  EXPECT_EQ(AttributeAt(36, 7) >> 4, 0);
  EXPECT_EQ(AttributeAt(26, 8) >> 4, 0);
  // These two cells mark the shadow's limits. Below the box it starts two columns in from the
  // frame, at 26 and not 25; on the right it covers 35 and 36 but not 37.
  EXPECT_EQ(AttributeAt(25, 8), kDesk);
  EXPECT_EQ(AttributeAt(37, 4), kDesk);
}

// Follows one path in three runs: the pop-up, the result window after a choice, and the menu after
// Enter.
TEST_F(MenudemoTest, FirstEditEntryShowsListOneThenTheResultWindow) {
  Type(Script(), "e1");
  RunToWait();
  ExpectGolden("menudemo_popup_edit_1");
  EXPECT_EQ(PopupListsHeld(), 1);
  // Frame in columns 32 to 46, rows 11 to 17, black on red; entry 1 highlighted.
  EXPECT_EQ(GlyphAt(32, 11), 218);
  EXPECT_EQ(GlyphAt(46, 17), 217);
  EXPECT_EQ(AttributeAt(32, 11), Attr(kBlack, kRed));
  EXPECT_EQ(Row(12, 33, 45), "1 Menu Item 1");
  EXPECT_TRUE(AreaHas(33, 12, 45, 12, Attr(kBlack, kLightGrey)));
  EXPECT_EQ(Row(16, 33, 45), "5 Menu Item 5");
  EXPECT_EQ(AttributeAt(33, 16), Attr(kWhite, kRed));
  EXPECT_EQ(AttributeAt(34, 16), Attr(kBlack, kRed));
  EXPECT_EQ(AttributeAt(47, 12) >> 4, 0);
  EXPECT_EQ(AttributeAt(34, 18) >> 4, 0);
  // The pop-up's shadow, too, starts two columns in: the frame begins at 32, so 34 is dark and 33
  // is still desk.
  EXPECT_EQ(AttributeAt(33, 18), kDesk);
  // The Edit box is gone.
  EXPECT_TRUE(AreaHas(9, 3, 20, 8, kDesk));

  NewRun();
  // e opens the Edit box, the first 1 chooses its entry 1 and the second 1 chooses entry 1 of the
  // pop-up.
  Type(Script(), "e11");
  RunToWait();
  ExpectGolden("menudemo_result_edit_1");
  ExpectResult(1, 1, 1, 0, 2, 15, 15);
  EXPECT_EQ(Screen().CurrentAttribute(), Attr(kBlack, kGreen));
  // The writing window lies inside the frame: the word "Result" stands in row 8, one row above it,
  // so text written here can't overwrite the frame.
  EXPECT_EQ(Screen().Window(), (console::Rect{15, 9, 65, 20}));

  NewRun();
  Type(Script(), "e11\r");
  RunToWait();
  ExpectGolden("menudemo_after_edit_1");
  EXPECT_EQ(PopupListsHeld(), 0);
  ExpectBar(1);
  EXPECT_FALSE(PulldownOpen);
  // The pop-up's area is blanked in the desk colours, from column 32 to 50.
  EXPECT_TRUE(AreaBlank(1, 3, 80, 25));
  // The frame ended at column 46, yet the erased area reaches column 50 and takes in row 18, where
  // the shadow lay. Column 51 is the first that keeps the desk's own attribute.
  EXPECT_EQ(AttributeAt(32, 11), kErased);
  EXPECT_EQ(AttributeAt(50, 17), kErased);
  EXPECT_EQ(AttributeAt(33, 18), kErased);
  EXPECT_EQ(AttributeAt(51, 12), kDesk);
  // CloseWindow leaves BarFore on MenuBack and the whole screen as the window.
  EXPECT_EQ(Screen().CurrentAttribute(), Attr(kLightGrey, kCyan));
  EXPECT_EQ(Screen().Window(), (console::Rect{}));
}

struct DispatchRow {
  const char* keys;       // from the start screen to the pop-up
  const char* popupKeys;  // in the pop-up
  // The title, the entry in its box and the entry in the pop-up, all counted from 1, as the result
  // window reports them.
  int title, entry, popChoice;
  // x is the first column inside the frame, width the inner width, and shown the number of entry
  // rows.
  int x, width, shown;                          // the pop-up, at row 12
  int itemFore, boxBack, frameFore;             // its colours
  int winFore, winBack, frameFore2, titleFore;  // the result window's
};
void PrintTo(const DispatchRow& row, std::ostream* out) {
  *out << KeyNames(row.keys) << ", then in the pop-up " << KeyNames(row.popupKeys);
}

// Keeps MenudemoTest's checks and adds only the parameter, since that fixture already has
// GoogleTest's Test as its base.
class MenudemoDispatch : public MenudemoTest, public ::testing::WithParamInterface<DispatchRow> {};

// Three runs for each row: to the pop-up, to the result window, and back to the menu. In ">>>>"
// the highlight passes titles 2, 3 and 4 and wraps to 1, so Enter opens Edit; in "G@" it wraps
// from entry 1 to 3.
TEST_P(MenudemoDispatch, PopupThenResultThenBackToTheMenu) {
  const DispatchRow& row = GetParam();
  Type(Script(), row.keys);
  RunToWait();
  EXPECT_EQ(CurMenu, row.title);
  EXPECT_EQ(SubChoice, row.entry);
  EXPECT_FALSE(PulldownOpen);
  // The frame lies one cell outside the entries. With x 33 and width 13 it runs from column 32 to
  // 46, and with 5 entries from row 12 its bottom is row 17.
  const int left = row.x - 1, right = row.x + row.width;
  EXPECT_EQ(GlyphAt(left, 11), 218);
  EXPECT_EQ(GlyphAt(right, 11), 191);
  EXPECT_EQ(GlyphAt(left, 12 + row.shown), 192);
  EXPECT_EQ(AttributeAt(left, 11), Attr(row.frameFore, row.boxBack));
  // Row 13 holds the second entry. The first is highlighted and would hide these colours: 15 for
  // the hot letter, itemFore for the text after it.
  EXPECT_EQ(AttributeAt(row.x, 13), Attr(15, row.boxBack));
  EXPECT_EQ(AttributeAt(row.x + 1, 13), Attr(row.itemFore, row.boxBack));
  EXPECT_EQ(PopupListsHeld(), 1);

  NewRun();
  Type(Script(), std::string(row.keys) + row.popupKeys);
  RunToWait();
  EXPECT_EQ(PopChoice, row.popChoice);
  ExpectResult(row.title, row.entry, row.popChoice, row.winFore, row.winBack, row.frameFore2,
               row.titleFore);

  NewRun();
  Type(Script(), std::string(row.keys) + row.popupKeys + "\r");
  RunToWait();
  EXPECT_EQ(PopupListsHeld(), 0);
  ExpectBar(row.title);
  EXPECT_TRUE(AreaBlank(1, 3, 80, 25));
  // The two windows leave different traces: the pop-up's corner keeps the erased colour, while a
  // cell inside the result window has the desk's colour again.
  EXPECT_EQ(AttributeAt(left, 11), kErased);
  EXPECT_EQ(AttributeAt(15, 9), kDesk);
}

// Each row reaches its entry another way: hot letters in either case, Enter, arrows.
INSTANTIATE_TEST_SUITE_P(
    EveryEntry, MenudemoDispatch,
    ::testing::Values(DispatchRow{"e\r", "\r", 1, 1, 1, 33, 13, 5, 0, 4, 0, 0, 2, 15, 15},
                      DispatchRow{">>>>\r3", "3", 1, 3, 3, 33, 13, 5, 15, 5, 0, 15, 3, 0, 14},
                      DispatchRow{"dB", "c", 2, 2, 3, 33, 13, 5, 0, 2, 15, 15, 3, 0, 14},
                      DispatchRow{"gp", "#\r", 3, 1, 2, 33, 13, 5, 15, 5, 0, 15, 4, 0, 15},
                      DispatchRow{"g#\r", "@\r", 3, 2, 5, 33, 13, 5, 15, 4, 14, 0, 2, 15, 15},
                      DispatchRow{"G@\r", "4", 3, 3, 4, 33, 13, 5, 0, 5, 0, 0, 3, 15, 15},
                      DispatchRow{"pe", "2", 4, 1, 2, 33, 13, 5, 15, 2, 0, 1, 7, 1, 14},
                      DispatchRow{"<\r#\r", "E", 4, 2, 5, 33, 13, 5, 1, 7, 1, 15, 4, 0, 15}),
    NamedByChoice());

// 3 opens the pop-up of Edit's third entry; 6 and 7 then do nothing. The frame's bottom at row 17
// shows that five rows are visible, and the list still held shows that no choice was made.
TEST_F(MenudemoTest, ListsOfSevenShowFiveAndSixAndSevenChooseNothing) {
  Type(Script(), "e367");
  RunToWait();
  EXPECT_EQ(PopupListsHeld(), 1);
  EXPECT_EQ(Row(16, 33, 45), "5 Menu Item 5");
  EXPECT_EQ(GlyphAt(32, 17), 192);
  EXPECT_EQ(Row(10, 19, 30), std::string(12, ' ')) << "no result window yet";
}

TEST_F(MenudemoTest, OnlyEnterClosesTheResultWindow) {
  Type(Script(), "e11\x1b @#<> x");
  RunToWait();
  ExpectResult(1, 1, 1, 0, 2, 15, 15);

  NewRun();
  Type(Script(), "e11\x1b @#<> x\r");
  RunToWait();
  EXPECT_TRUE(AreaBlank(1, 3, 80, 25));
  EXPECT_EQ(AttributeAt(19, 10), kDesk);
}

TEST_F(MenudemoTest, TheRepeatingPopupComesBackUntilReturnIsChosen) {
  // Kept outside the runs so that it gathers the highest count over all of them; the hook is set
  // again after each NewRun.
  int mostHeld = 0;
  Script().onLook = [&] { mostHeld = std::max(mostHeld, PopupListsHeld()); };
  Type(Script(), "e2");
  RunToWait();
  ExpectGolden("menudemo_popup_edit_2");
  // Column 28, 25 wide, 3 entries: the frame spans columns 27 to 53 and rows 11 to 15.
  EXPECT_EQ(GlyphAt(27, 11), 218);
  EXPECT_EQ(GlyphAt(53, 15), 217);
  EXPECT_EQ(Row(14, 28, 52), "3 Return To Pulldown Menu");
  EXPECT_EQ(AttributeAt(27, 11), Attr(kWhite, kGreen));

  const std::pair<const char*, int> results[] = {{"e21", 1}, {"e21\r2", 2}, {"e21\r2\r#\r", 2}};
  for (const auto& [keys, popChoice] : results) {
    NewRun();
    Script().onLook = [&] { mostHeld = std::max(mostHeld, PopupListsHeld()); };
    Type(Script(), keys);
    RunToWait();
    ExpectResult(1, 2, popChoice, 15, 4, 0, 15);
  }

  NewRun();
  Script().onLook = [&] { mostHeld = std::max(mostHeld, PopupListsHeld()); };
  Type(Script(), "e21\r2\r");
  RunToWait();
  EXPECT_EQ(Row(14, 28, 52), "3 Return To Pulldown Menu") << "the same pop-up again";
  EXPECT_EQ(Row(12, 28, 52), "1 Menu Item 1            ");
  // The last choice was 2, yet the pop-up opens at entry 1: the highlight isn't carried over from
  // one round to the next.
  EXPECT_TRUE(AreaHas(28, 12, 52, 12, Attr(kBlack, kLightGrey))) << "entry 1 highlighted again";
  EXPECT_EQ(PopupListsHeld(), 1);

  NewRun();
  Script().onLook = [&] { mostHeld = std::max(mostHeld, PopupListsHeld()); };
  Type(Script(), "e21\r2\r3");
  RunToWait();
  EXPECT_EQ(PopupListsHeld(), 0);
  ExpectBar(1);
  EXPECT_TRUE(AreaBlank(1, 3, 80, 25)) << "entry 3 returns without a result window";
  EXPECT_EQ(mostHeld, 1);
}

TEST_F(MenudemoTest, QuitClearsTheScreenToLightGreyAndEndsWithZero) {
  // A hot letter, two steps down from entry 1 to 3, and capitals must all reach Quit.
  for (const char* keys : {"dq", "d##\r", "DQ"}) {
    NewRun();
    Type(Script(), keys);
    const RunOutcome outcome = Run();
    ASSERT_EQ(outcome.kind, RunOutcome::Kind::Returned) << keys;
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(QuitRequested);
    EXPECT_TRUE(AreaBlank(1, 1, 80, 25));
    EXPECT_TRUE(AreaHas(1, 1, 80, 25, Attr(kLightGrey, kBlack)));
    EXPECT_TRUE(Screen().CursorVisible());
    // The script must be used up exactly: a step left over would mean that the program ended
    // before Quit was chosen.
    EXPECT_EQ(Script().StepsLeft(), 0u);
  }
}

TEST_F(MenudemoTest, WithoutAMouseDriverTheMouseIsNeverPolled) {
  // The path passes through the bar, a box, a pop-up and the result window, so each of these waits
  // for input had the chance to poll.
  Type(Script(), "e11\rdq");
  ASSERT_EQ(Run().kind, RunOutcome::Kind::Returned);
  // A poll would have left function 3 in the first word.
  for (int word = 1; word <= 5; ++word) EXPECT_EQ(MouseRegs[word], 0) << "word " << word;
}

// The > stands for a key without a character of its own. LastKey is 0 for it, and the move to
// title 2 proves that the key was still acted on.
TEST_F(MenudemoTest, AnExtendedKeyLeavesCharacterZeroInLastKey) {
  Type(Script(), ">");
  RunToWait();
  EXPECT_EQ(LastKey, 0);
  EXPECT_EQ(CurMenu, 2);
}

// The directory viewer lists a directory the test prepares.
class MenudemoDirectory : public MenudemoTest {
 protected:
  // Built with the fixture, before the test body, so all runs of one test list the same entries.
  ScopedDirectory directory_{"menudemo_listing", kListedEntries};
};

TEST_F(MenudemoDirectory, TheDirectoryEntryListsTheNamesAndGivesTheScreenBack) {
  Type(Script(), "dd");
  RunToWait();
  EXPECT_EQ(Row(9, 28, 56), " Enter Mask  {Default = *.*} ");
  // The viewer holds no pop-up list, unlike the other entries of the Disk and Edit boxes, apart
  // from Quit.
  EXPECT_EQ(PopupListsHeld(), 0);

  NewRun();
  // Enter at the mask without typing anything takes the default, which the listing's title then
  // shows as *.*.
  Type(Script(), "dd\r");
  RunToWait();
  ExpectGolden("menudemo_directory");
  EXPECT_EQ(Row(5, 31, 48), " Directory of *.* ");
  EXPECT_EQ(Row(21, 13, 34), "Hit Return to continue");

  NewRun();
  // The second Enter answers the prompt under the listing. Disk stays the current title and the
  // whole desk is back in its own colour, with no erased patch.
  Type(Script(), "dd\r\r");
  RunToWait();
  ExpectBar(2);
  EXPECT_TRUE(AreaBlank(1, 3, 80, 25));
  EXPECT_TRUE(AreaHas(1, 3, 80, 25, kDesk));
  EXPECT_EQ(Screen().CurrentAttribute(), Attr(kLightGrey, kCyan));
}

// Mouse: a button held on a title opens its box; dragged onto an entry it chooses it.
class MenudemoMouse : public MenudemoTest {
 protected:
  MenudemoMouse() { UseMouse(); }
};

TEST_F(MenudemoMouse, PressAndDragChoosesAnEntryAndAPopupEntry) {
  Script().MouseAt(43, 2, 1);
  RunToWait();
  EXPECT_TRUE(PulldownOpen);
  EXPECT_EQ(CurMenu, 3);
  EXPECT_EQ(Row(5, 42, 61), "Graph multiple files");

  NewRun();
  Script().MouseAt(43, 2, 1).MouseAt(44, 5, 1);
  RunToWait();
  EXPECT_EQ(SubChoice, 2);
  EXPECT_EQ(PopupListsHeld(), 1);
  EXPECT_EQ(AttributeAt(32, 11), Attr(kYellow, kRed)) << "list 1 in the colours of Graph, entry 2";

  NewRun();
  // Starts above zero so that the check fails if the hook never sees the result window.
  int pointerDuringResult = 99;
  Script().onLook = [&] {
    if (Row(8, 37, 42) == "Result") pointerDuringResult = console::MousePointerLevel();
  };
  // The arguments are column, row and button. Row 2 is the bar and opens Graph; row 5 is the
  // second entry, as entries start at row 4; row 14 is the third of the pop-up, whose entries
  // start at row 12. Hence title 3, entry 2, choice 3.
  Script().MouseAt(43, 2, 1).MouseAt(44, 5, 1).MouseAt(40, 14, 1);
  RunToWait();
  ExpectResult(3, 2, 3, 0, 2, 15, 15);
  EXPECT_LT(pointerDuringResult, 0) << "the pointer is hidden while the window is open";

  NewRun();
  Script()
      .MouseAt(43, 2, 1)
      .MouseAt(44, 5, 1)
      .MouseAt(40, 14, 1)
      .Key(console::keys::kEnter)
      .MouseAt(40, 14, 0);
  RunToWait();
  // The level counts hides and shows, so 0 means that each hide around the result window was
  // matched by a show.
  EXPECT_EQ(console::MousePointerLevel(), 0);
  EXPECT_EQ(PopupListsHeld(), 0);
  ExpectBar(3);
  EXPECT_TRUE(AreaBlank(1, 3, 80, 25));
}

TEST_F(MenudemoMouse, APressOnTheDeskOrBetweenTitlesChangesNothing) {
  RunToWait();
  // The untouched start screen is kept as the reference, since the presses below must change
  // nothing in it.
  const std::string start = Golden();
  NewRun();
  Script().MouseAt(40, 20, 1).MouseAt(40, 20, 0).MouseAt(20, 2, 1).MouseAt(20, 2, 0).MouseAt(5, 1,
                                                                                             1);
  RunToWait();
  EXPECT_EQ(DescribeDifference(start, Golden()), "");
  EXPECT_FALSE(PulldownOpen);
  EXPECT_EQ(CurMenu, 1);
}

TEST_F(MenudemoMouse, QuitByMouseHidesThePointerAndEndsWithZero) {
  Script().MouseAt(26, 2, 1).MouseAt(26, 6, 1);
  const RunOutcome outcome = Run();
  ASSERT_EQ(outcome.kind, RunOutcome::Kind::Returned);
  EXPECT_EQ(outcome.exitCode, 0);
  // One hide is left without a show when the program ends, so the level is -1 and not 0.
  EXPECT_EQ(console::MousePointerLevel(), -1);
  EXPECT_TRUE(AreaHas(1, 1, 80, 25, Attr(kLightGrey, kBlack)));
}

// What the screen shows, for the robustness walk: the result window with its title and entry
// numbers, or one of the directory viewer's windows.
std::string MenudemoMoment(const console::Screen& screen) {
  if (RowBytes(screen, 8, 37, 42) == "Result") {
    return "result " + RowBytes(screen, 10, 46, 46) + "," + RowBytes(screen, 12, 41, 41);
  }
  if (RowBytes(screen, 9, 29, 55) == "Enter Mask  {Default = *.*}") return "mask";
  // Only the fixed words are compared, without the mask after them, so a listing counts whatever
  // mask the walk has typed.
  if (RowBytes(screen, 5, 32, 44) == "Directory of ") return "listing";
  return "";
}

struct Walk {
  bool mouse;
  int textMode;
  const char* name;
};
void PrintTo(const Walk& walk, std::ostream* out) {
  *out << walk.name;
}

class MenudemoRobustness : public ::testing::TestWithParam<Walk> {};

TEST_P(MenudemoRobustness, ALongRandomWalkKeepsTheMenuStateSound) {
  const Walk& walk = GetParam();
  // Must exist before the walk starts, so that the viewer has entries to list when the walk comes
  // to it.
  ScopedDirectory directory("menudemo_walk", kListedEntries);
  WalkSettings settings;
  // Gives each walk its own repeatable seed: mode 3 with the mouse adds 4, mode 3 without it adds
  // 3, and mode 7 with the mouse adds 8.
  settings.seed = 20261222u + static_cast<unsigned>(walk.textMode) + (walk.mouse ? 1u : 0u);
  settings.mouse = walk.mouse;
  settings.textMode = walk.textMode;
  settings.hotKeys = "EDGP123DBQPGCE";
  const WalkReport report = RandomWalk(menudemo::Run, settings, MenudemoMoment);
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.badLooks, 0) << report.firstBad;
  EXPECT_GT(report.quits, 10);
  // "result 2,1" is absent because the first Disk entry opens the viewer, seen here as "mask" and
  // "listing"; the third quits.
  for (const char* moment :
       {"result 1,1", "result 1,2", "result 1,3", "result 2,2", "result 3,1", "result 3,2",
        "result 3,3", "result 4,1", "result 4,2", "mask", "listing"}) {
    // A moment that was never reached fails here, so a walk that stays in a few windows can't
    // pass.
    EXPECT_GT(report.moments.count(moment), 0u) << moment;
  }
  std::printf("menudemo walk %s: %d events, %d runs, %d quits, %ld looks\n", walk.name,
              settings.events, report.runs, report.quits, report.looks);
}

// The last argument turns the name into the test's suffix. GoogleTest needs these names unique and
// made of letters, digits or underscores, so a new Walk must keep to that.
INSTANTIATE_TEST_SUITE_P(Walks, MenudemoRobustness,
                         ::testing::Values(Walk{true, 3, "mouse"}, Walk{false, 3, "keyboard"},
                                           Walk{true, 7, "monochrome"}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace pulldown::testing
