/*
 * Plays scripted keys and mouse events into menudemo2::Run and checks the text screen that
 * results, by glyph and by colour, together with the menu's globals such as CurMenu and SubChoice.
 * A test queues its input on Script(), calls RunToWait, or Run where the program is to end, and
 * then reads the screen. NewRun separates two runs within one test, and the next script begins at
 * the start screen again. The last test replaces the fixed scripts with a long random walk that
 * must reach the result windows.
 */
#include "menudemo2/menudemo2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "program_test.h"
#include "pulldown/console/keys.h"
#include "random_walk.h"
#include "script_keys.h"

namespace pulldown::testing {
namespace {

// Attr takes the foreground first. The background keeps only its low three bits, so 13 (8 + 5)
// shows as 5, magenta, and 11 (8 + 3) as 3, cyan.
constexpr std::uint8_t kGreyOnBlack =
    Attr(kLightGrey, kBlack);                             // the desk, and what a pop-up leaves
constexpr std::uint8_t kFrame = Attr(kLightGrey, kBlue);  // BarFore on MenuBack
constexpr std::uint8_t kHighlighted =
    Attr(kYellow, kMagenta);  // TextFore on SelectBack 13 (low bits 5)
constexpr std::uint8_t kHotLetter = Attr(kLightCyan, kBlue);  // HotColor on MenuBack
constexpr std::uint8_t kText = Attr(kYellow, kBlue);          // TextFore on MenuBack
constexpr std::uint8_t kEntryHighlighted =
    Attr(kBlack, kCyan);  // black on HotColor 11 (low bits 3)

class Menudemo2Test : public ProgramTest {
 protected:
  Menudemo2Test() : ProgramTest(menudemo2::Run) {}

  // Titles count from 1: Edit, Disk, Graph, Portfolio. The base's name is qualified because this
  // overload hides it.
  void ExpectBar(int highlighted) {
    ProgramTest::ExpectBar(highlighted, kHighlighted, kHotLetter, kText);
  }

  void ExpectResult(int title, int entry, int popup, int winFore, int winBack, int frameFore,
                    int titleFore) {
    ExpectResultWindow(title, entry, popup, winFore, winBack, frameFore, titleFore);
    // No shadow.
    EXPECT_TRUE(AreaHas(67, 9, 68, 22, kGreyOnBlack));
    // The strip on the right is two columns wide and the one below a single row; both must keep
    // the desk's colour, the corner included.
    EXPECT_TRUE(AreaHas(15, 22, 68, 22, kGreyOnBlack));
  }
};

TEST_F(Menudemo2Test, StartScreen) {
  RunToWait();
  ExpectGolden("menudemo2_start");

  // A frame over rows 1 to 3 with the program's title in its top line.
  EXPECT_EQ(GlyphAt(1, 1), 218);
  EXPECT_EQ(GlyphAt(80, 1), 191);
  EXPECT_EQ(GlyphAt(1, 3), 192);
  EXPECT_EQ(GlyphAt(80, 3), 217);
  EXPECT_EQ(GlyphAt(1, 2), 179);
  EXPECT_EQ(GlyphAt(80, 2), 179);
  // The title is 20 characters with its blanks, centred in 80 columns: 30 cells stay free on each
  // side, so it fills 31 to 50 and the line goes on at 51.
  EXPECT_EQ(GlyphAt(30, 1), 196);
  EXPECT_EQ(Row(1, 31, 50), " Pulldown Menu Demo ");
  EXPECT_TRUE(AreaHas(31, 1, 50, 1, Attr(kYellow, kBlue)));
  EXPECT_EQ(GlyphAt(51, 1), 196);
  EXPECT_EQ(AttributeAt(1, 1), kFrame);
  EXPECT_EQ(AttributeAt(2, 2), kFrame);
  ExpectBar(1);
  EXPECT_TRUE(AreaBlank(1, 4, 80, 25));
  EXPECT_TRUE(AreaHas(1, 4, 80, 25, kGreyOnBlack));
  EXPECT_EQ(CurMenu, 1);
  EXPECT_FALSE(Screen().CursorVisible());
}

TEST_F(Menudemo2Test, DiskBoxJoinsTheBarAndHasNoShadow) {
  Type(Script(), "d");
  RunToWait();
  ExpectGolden("menudemo2_disk_open");
  ExpectBar(2);
  // The box has no top line of its own: its sides hang from the bar's bottom line, where 194
  // replaces 196 at columns 24 and 33.
  EXPECT_EQ(GlyphAt(24, 3), 194);
  EXPECT_EQ(GlyphAt(33, 3), 194);
  EXPECT_EQ(GlyphAt(25, 3), 196);
  EXPECT_EQ(GlyphAt(24, 7), 192);
  EXPECT_EQ(GlyphAt(33, 7), 217);
  EXPECT_EQ(Row(4, 25, 32), "A Item 1");
  EXPECT_TRUE(AreaHas(25, 4, 32, 4, kEntryHighlighted));
  EXPECT_EQ(Row(5, 25, 32), "B Item 2");
  // An entry that is not highlighted shows its first letter in the hot colour and the rest as
  // plain text; the highlight above covers the full inner width in one colour.
  EXPECT_EQ(AttributeAt(25, 5), kHotLetter);
  EXPECT_EQ(AttributeAt(26, 5), kText);
  EXPECT_EQ(Row(6, 25, 32), "Quit    ");
  EXPECT_TRUE(AreaHas(34, 4, 36, 8, kGreyOnBlack));
  EXPECT_TRUE(AreaHas(24, 8, 36, 8, kGreyOnBlack));
}

TEST_F(Menudemo2Test, FirstDiskEntryShowsListFourThenAResultOnGreen) {
  Type(Script(), "da");
  RunToWait();
  ExpectGolden("menudemo2_popup_disk_1");
  EXPECT_EQ(GlyphAt(32, 11), 218);
  EXPECT_EQ(GlyphAt(46, 17), 217);
  EXPECT_EQ(AttributeAt(32, 11), kFrame);
  EXPECT_EQ(Row(12, 33, 45), "1 Menu Item 1");
  EXPECT_TRUE(AreaHas(33, 12, 45, 12, kEntryHighlighted));
  EXPECT_EQ(Row(16, 33, 45), "5 Menu Item 5");
  EXPECT_EQ(AttributeAt(33, 16), kHotLetter);
  EXPECT_EQ(AttributeAt(34, 16), kText);
  EXPECT_TRUE(AreaHas(47, 12, 49, 18, kGreyOnBlack)) << "no shadow";
  EXPECT_TRUE(AreaHas(32, 18, 49, 18, kGreyOnBlack)) << "no shadow";
  // The Disk box is gone and the bar's bottom line is whole again.
  EXPECT_EQ(Row(3, 24, 33), std::string(10, '\xc4'));
  EXPECT_TRUE(AreaBlank(24, 4, 33, 7));

  // Every run begins at the start screen, so each longer script repeats the keys of the one before
  // and adds the next step.
  NewRun();
  Type(Script(), "da3");
  RunToWait();
  ExpectGolden("menudemo2_result_disk_1");
  // Title 2, entry 1 and pop-up choice 3, then the colours: text 0 on 2, with frame and title in
  // 15.
  ExpectResult(2, 1, 3, 0, 2, 15, 15);

  NewRun();
  Type(Script(), "da3\r");
  RunToWait();
  ExpectGolden("menudemo2_after_disk_1");
  EXPECT_EQ(PopupListsHeld(), 0);
  ExpectBar(2);
  EXPECT_TRUE(AreaBlank(1, 4, 80, 25));
  EXPECT_TRUE(AreaHas(1, 4, 80, 25, kGreyOnBlack));
  EXPECT_EQ(Screen().CurrentAttribute(), kFrame);
}

// One path through the menu: keys leads from the start screen to the pop-up, popupKeys chooses in
// it, and the numbers are what the result window must report, in the order ExpectResult takes
// them.
struct DispatchRow {
  const char* keys;
  const char* popupKeys;
  int title, entry, popChoice;
  int winFore, winBack, frameFore, titleFore;
};
// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of DispatchRow.
void PrintTo(const DispatchRow& row, std::ostream* out) {
  *out << KeyNames(row.keys) << ", then in the pop-up " << KeyNames(row.popupKeys);
}

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class Menudemo2Dispatch : public Menudemo2Test,
                          public ::testing::WithParamInterface<DispatchRow> {};

TEST_P(Menudemo2Dispatch, PopupThenResultThenBackToTheMenu) {
  const DispatchRow& row = GetParam();
  Type(Script(), row.keys);
  RunToWait();
  EXPECT_EQ(CurMenu, row.title);
  EXPECT_EQ(SubChoice, row.entry);
  EXPECT_EQ(GlyphAt(32, 11), 218);
  EXPECT_EQ(GlyphAt(46, 17), 217);
  EXPECT_EQ(AttributeAt(32, 11), kFrame);
  // One list is held while the pop-up is open; the count must be back at 0 after the result window
  // closes.
  EXPECT_EQ(PopupListsHeld(), 1);

  NewRun();
  Type(Script(), std::string(row.keys) + row.popupKeys);
  RunToWait();
  ExpectResult(row.title, row.entry, row.popChoice, row.winFore, row.winBack, row.frameFore,
               row.titleFore);

  NewRun();
  Type(Script(), std::string(row.keys) + row.popupKeys + "\r");
  RunToWait();
  EXPECT_EQ(PopupListsHeld(), 0);
  ExpectBar(row.title);
  EXPECT_TRUE(AreaBlank(1, 4, 80, 25));
  EXPECT_TRUE(AreaHas(1, 4, 80, 25, kGreyOnBlack));
}

// Here # moves down and @ up, and both wrap: "e@" goes from entry 1 of three to 3, and "@@" in a
// pop-up of five goes 1, 5, 4. < wraps from title 1 to 4. The 6 and 7 in the second row choose
// nothing, so @ still starts at entry 1.
INSTANTIATE_TEST_SUITE_P(EveryEntry, Menudemo2Dispatch,
                         ::testing::Values(DispatchRow{"e1", "\r", 1, 1, 1, 0, 2, 15, 15},
                                           DispatchRow{"e@\r", "67@\r", 1, 3, 5, 0, 4, 15, 15},
                                           DispatchRow{"dA", "#\r", 2, 1, 2, 0, 2, 15, 15},
                                           DispatchRow{"d#\r", "e", 2, 2, 5, 0, 3, 15, 15},
                                           DispatchRow{"gP", "3", 3, 1, 3, 15, 4, 0, 15},
                                           DispatchRow{"gg", "@@\r", 3, 2, 4, 1, 7, 4, 4},
                                           DispatchRow{"g##\r", "1", 3, 3, 1, 0, 2, 15, 0},
                                           DispatchRow{"<\r\r", "2", 4, 1, 2, 15, 3, 1, 0},
                                           DispatchRow{"pp", "b", 4, 2, 2, 4, 7, 1, 1}),
                         NamedByChoice());

TEST_F(Menudemo2Test, TheRepeatingPopupStandsAtColumn33AndReportsInWhiteOnCyan) {
  // Shared by all runs of this test. It must end at 1: each return of the pop-up has to release
  // the old list before taking a new one.
  int mostHeld = 0;
  auto watch = [&] { Script().onLook = [&] { mostHeld = std::max(mostHeld, PopupListsHeld()); }; };
  watch();
  Type(Script(), "e2");
  RunToWait();
  EXPECT_EQ(GlyphAt(32, 11), 218);
  EXPECT_EQ(GlyphAt(58, 15), 217);
  EXPECT_EQ(Row(14, 33, 57), "3 Return To Pulldown Menu");

  // In the third script the pop-up opens a third time with entry 1 highlighted, so # moves to 2
  // and Enter reports 2.
  const std::pair<const char*, int> results[] = {{"e21", 1}, {"e21\r2", 2}, {"e21\r2\r#\r", 2}};
  for (const auto& [keys, popChoice] : results) {
    NewRun();
    watch();
    Type(Script(), keys);
    RunToWait();
    ExpectResult(1, 2, popChoice, 15, 3, 0, 0);
  }

  NewRun();
  watch();
  Type(Script(), "e21\r2\r");
  RunToWait();
  EXPECT_EQ(Row(14, 33, 57), "3 Return To Pulldown Menu") << "the same pop-up again";
  EXPECT_EQ(PopupListsHeld(), 1);

  NewRun();
  watch();
  Type(Script(), "e21\r2\r3");
  RunToWait();
  EXPECT_EQ(PopupListsHeld(), 0);
  EXPECT_TRUE(AreaBlank(1, 4, 80, 25));
  EXPECT_EQ(mostHeld, 1);
}

TEST_F(Menudemo2Test, QuitClearsTheScreenToLightGreyAndEndsWithZero) {
  for (const char* keys : {"dq", "d@\r"}) {
    NewRun();
    Type(Script(), keys);
    // Run, not RunToWait, as the program has to return by itself. In "d@" the highlight wraps from
    // entry 1 to 3, Quit.
    const RunOutcome outcome = Run();
    ASSERT_EQ(outcome.kind, RunOutcome::Kind::Returned) << keys;
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_TRUE(AreaBlank(1, 1, 80, 25));
    EXPECT_TRUE(AreaHas(1, 1, 80, 25, Attr(kLightGrey, kBlack)));
    EXPECT_TRUE(Screen().CursorVisible());
  }
}

class Menudemo2Mouse : public Menudemo2Test {
 protected:
  Menudemo2Mouse() { UseMouse(); }
};

TEST_F(Menudemo2Mouse, PressAndDragChoosesAnEntryAndAPopupEntry) {
  // Along the bar from Edit to Portfolio, down onto Portfolio Report.
  Script().MouseAt(11, 2, 1).MouseAt(60, 2, 1);
  RunToWait();
  EXPECT_EQ(CurMenu, 4);
  EXPECT_TRUE(PulldownOpen);
  EXPECT_TRUE(AreaBlank(10, 4, 17, 6)) << "the Edit box is gone";

  NewRun();
  // Any value that is not negative would do: if the result window never appears, the check below
  // zero fails instead of passing unnoticed.
  int pointerDuringResult = 99;
  Script().onLook = [&] {
    if (Row(8, 37, 42) == "Result") pointerDuringResult = console::MousePointerLevel();
  };
  Script().MouseAt(11, 2, 1).MouseAt(60, 2, 1).MouseAt(70, 5, 1).MouseAt(45, 16, 1);
  RunToWait();
  ExpectResult(4, 2, 5, 4, 7, 1, 1);
  EXPECT_LT(pointerDuringResult, 0);

  NewRun();
  Script().MouseAt(11, 2, 1).MouseAt(60, 2, 1).MouseAt(70, 5, 1).MouseAt(45, 16, 1).Key(
      console::keys::kEnter);
  // The button is released where it was last held, so the run ends with it up.
  Script().MouseAt(45, 16, 0);
  RunToWait();
  EXPECT_EQ(console::MousePointerLevel(), 0);
  EXPECT_EQ(PopupListsHeld(), 0);
  ExpectBar(4);
}

TEST_F(Menudemo2Mouse, FrameAndDeskAreNeverHits) {
  // The first press opens the Disk box. The others fall on its left side, right side and bottom
  // line, and then on the open desk.
  Script().MouseAt(25, 2, 1).MouseAt(24, 5, 1).MouseAt(33, 4, 1).MouseAt(29, 7, 1).MouseAt(50, 20,
                                                                                           1);
  RunToWait();
  EXPECT_TRUE(PulldownOpen) << "the Disk box stays open";
  EXPECT_EQ(CurMenu, 2);
  EXPECT_EQ(PopupListsHeld(), 0);
}

// Names the state by the digits the result window shows, for example "result 3,2" for title 3,
// entry 2; with no such window the name is empty.
std::string Menudemo2Moment(const console::Screen& screen) {
  if (RowBytes(screen, 8, 37, 42) == "Result") {
    return "result " + RowBytes(screen, 10, 46, 46) + "," + RowBytes(screen, 12, 41, 41);
  }
  return "";
}

TEST(Menudemo2Robustness, ALongRandomWalkKeepsTheMenuStateSound) {
  WalkSettings settings;
  settings.seed = 622;
  settings.mouse = true;
  settings.hotKeys = "EDGP123ABQPGCE";
  const WalkReport report = RandomWalk(menudemo2::Run, settings, Menudemo2Moment);
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.badLooks, 0) << report.firstBad;
  EXPECT_GT(report.quits, 10);
  // There is no "result 2,3", because the third Disk entry quits without a result window.
  for (const char* moment :
       {"result 1,1", "result 1,2", "result 1,3", "result 2,1", "result 2,2", "result 3,1",
        "result 3,2", "result 3,3", "result 4,1", "result 4,2"}) {
    EXPECT_GT(report.moments.count(moment), 0u) << moment;
  }
  std::printf("menudemo2 walk: %d events, %d runs, %d quits, %ld looks\n", settings.events,
              report.runs, report.quits, report.looks);
}

}  // namespace
}  // namespace pulldown::testing
