// What the programs do with input from a real terminal: keys typed while the terminal is too
// small, sequences no key of the program sends, malformed mouse reports, the wheel.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "latin1_locale.h"
#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/screen_text.h"
#include "scoped_directory.h"
#include "terminal_goldens.h"

namespace pulldown::testing {
namespace {

using e2e::CursorState;
using e2e::ExitStatus;
using e2e::Milliseconds;
using e2e::PtyTerminal;
using e2e::TerminalOptions;

TEST(TooSmallTerminal, KeysTypedUnderTheSizeNoticeAreNotActedOnAndCtrlCStillEnds) {
  TerminalOptions options;
  options.columns = 60;
  options.rows = 20;
  PtyTerminal terminal(MENUDEMO_PATH, options);
  // The 80 is part of the size notice, so its appearance shows that the program is up and has
  // found the terminal too small.
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.ScreenContains("80"); }));
  // At full size these two keys open the Disk box and choose Quit, so acting on them would end the
  // program.
  terminal.Type("dq");
  terminal.MousePress(25, 2);
  terminal.MouseRelease(25, 2);
  // Nothing on the screen tells that the keys under the notice have been read: the output
  // falling quiet is the only sign.
  ASSERT_TRUE(terminal.Settle());
  EXPECT_TRUE(terminal.Running()) << "Quit was chosen unseen";
  // Given room, the program must draw its start screen: a key kept back and acted on now would
  // open a box and spoil the match.
  terminal.Resize(80, 25);
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_start"), "") << "no box open, nothing chosen";

  terminal.Resize(60, 20);
  // Both conditions are needed, so that Ctrl-C is sent once the notice has replaced the menu and
  // not while the old screen is still up.
  ASSERT_TRUE(terminal.WaitUntil(
      [&] { return terminal.ScreenContains("80") && !terminal.ScreenContains("Portfolio"); }));
  terminal.Interrupt();
  // The program must die by SIGINT itself, not exit with a code.
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{false, -1, SIGINT, false}));
}

TEST(UnknownSequences, ChangeNothingInAPopupNorTypeAKey) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Each entry is a complete sequence with its final byte. Digits choose entries in a pop-up, so
  // the tail of a sequence given up halfway would show as a choice.
  const Case cases[] = {
      {"Home as tmux, screen and the Linux console send it", "\x1b[1~"},
      {"End likewise", "\x1b[4~"},
      {"the start of a bracketed paste", "\x1b[200~"},
      {"a device attributes answer", "\x1b[?1;2c"},
      {"an OSC colour answer", "\x1b]11;rgb:0000/0000/0000\x1b\\"},
      {"a mouse report with a negative column", "\x1b[<0;-1;5M"},
      {"a mouse report with a letter inside", "\x1b[<0;1a;5M"},
      {"a mouse report with too many digits", "\x1b[<0;" + std::string(30, '1') + ";5M"},
  };
  PtyTerminal terminal(MENUDEMO2_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo2_start"), "");
  terminal.Type("da");
  ASSERT_EQ(AwaitGolden(terminal, "menudemo2_popup_disk_1"), "");
  // Two Downs lead here. Away from the first entry, a sequence taken for a jump to the top would
  // move the cursor and be seen.
  const CursorState third{.column = 33, .row = 14, .visible = false};
  terminal.Down();
  terminal.Down();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cursor() == third; }));
  // Taken after the cursor has arrived, since this screen is what every case below is held
  // against.
  const std::string popup = terminal.Golden();
  // All cases share one terminal, so each starts from what the one before left. Down and Up are a
  // pair that cancels out, which leaves the expected screen the same.
  for (const Case& c : cases) {
    terminal.Write(c.bytes);
    EXPECT_EQ(AwaitUnchanged(terminal, popup, &PtyTerminal::Down, &PtyTerminal::Up), "") << c.name;
  }
}

TEST(UnknownSequences, InTheirC1FormsOpenNoTitleByTheLettersInside) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  // Some literals are cut in two because a hex escape takes in all the hex digits that follow:
  // "\x9b200~" would be one oversized escape, not the byte 9B and then "200~". The string payloads
  // carry a D, the initial of the Disk title, to give a leak something to open.
  const Case cases[] = {
      {"8-bit CSI",
       "\x9b"
       "200~"},
      {"CSI as UTF-8", "\xc2\x9b?1;2c"},
      {"8-bit DCS and ST", "\x90qDgx\x9c"},
      {"8-bit OSC ended by BEL",
       "\x9d"
       "0;D title\a"},
      {"OSC and ST as UTF-8",
       "\xc2\x9d"
       "0;D\xc2\x9c"},
      {"8-bit APC ended by Esc \\",
       "\x9f"
       "D\x1b\\"},
  };
  PtyTerminal terminal(MENUDEMO_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  for (const Case& c : cases) {
    terminal.Write(c.bytes);
    EXPECT_EQ(AwaitUnchanged(terminal, ReadGolden("menudemo_start"), &PtyTerminal::Right,
                             &PtyTerminal::Left),
              "")
        << c.name;
  }
}

TEST(TypedCharacters, ReachTheMaskPromptWholeAfterAPauseAndInASingleByteLocale) {
  // Kept for the whole test, as the program started in the ISO-8859-1 case looks its locale up in
  // this directory.
  const Latin1Locale latin1;
  struct Case {
    const char* name;
    bool latin1;
    std::vector<std::string> pieces;  // written 100 ms apart
    std::string shown;
  };
  // The ab before and the z after frame each input: the expected text appears only if the middle
  // arrives whole, or vanishes whole, and typing goes on right after it. The first case cuts the
  // two bytes C3 A9 apart, the second the three bytes E2 96 92 after the second byte.
  const Case cases[] = {
      {"UTF-8 split by a pause", false, {"ab\xc3", "\xa9z"}, "ab\xc3\xa9z"},
      {"UTF-8 split twice", false, {"ab\xe2\x96", "\x92", "z"}, "ab\xe2\x96\x92z"},
      // An answer a slow link pauses in: none of it becomes keys.
      {"OSC 52 split twice",
       false,
       {"ab\x1b]52;c;" + std::string(20000, 'Q'), std::string(300, 'Q'), "Q\az"},
       "abz"},
      {"DCS split", false, {"ab\x1bP>|foot(1.1", "3.1)\x1b\\z"}, "abz"},
      // Code page 437's e acute is drawn as its ASCII stand-in outside UTF-8.
      {"ISO-8859-1", true, {"ab\xe9z"}, "abez"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions options;
    if (c.latin1) {
      // Without the locale this one case is left out with a note in the log, and the others still
      // count.
      if (!latin1.Made()) {
        GTEST_LOG_(INFO) << "skipped: localedef cannot make " << latin1.kName << " here";
        continue;
      }
      options.environment = {{"LOCPATH", latin1.Directory()}, {"LANG", latin1.kName}};
    }
    PtyTerminal terminal(MENUDEMO_PATH, options);
    ASSERT_TRUE(terminal.WaitForText("Portfolio"));
    // The first d opens the Disk box, the second chooses the directory listing, which asks for a
    // mask.
    terminal.Type("dd");
    ASSERT_TRUE(terminal.WaitForText("Enter Mask"));
    for (const std::string& piece : c.pieces) {
      terminal.Write(piece);
      // The pause gives the program time to read a piece by itself, so that it has to hold an
      // unfinished character or answer until the next one comes.
      std::this_thread::sleep_for(Milliseconds(100));
    }
    EXPECT_TRUE(terminal.WaitForText(c.shown)) << terminal.Golden();
  }
}

TEST(UnknownSequences, HomeAsTheLinuxConsoleSendsItListsTheDirectoryAgain) {
  // With . and .., 42 names: 39 on the first page, 3 on the second with the end prompt.
  ScopedDirectory directory("input_e2e_listing", {});
  // The names run from N100 to N139, all of one length, so none is found inside another when the
  // screen is searched. With N1 and N10 a count would be wrong.
  for (int i = 0; i < 40; ++i) std::ofstream(directory.Path() / ("N" + std::to_string(100 + i)));
  TerminalOptions options;
  options.workingDirectory = directory.Path().string();
  PtyTerminal terminal(MENUDEMO_PATH, options);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.Type("dd");
  ASSERT_TRUE(terminal.WaitForText("Enter Mask  {Default = *.*}"));
  terminal.Enter();
  ASSERT_TRUE(terminal.WaitForText("Hit Return to continue"));
  terminal.Enter();
  const auto namesShown = [&] {
    int shown = 0;
    for (int i = 0; i < 40; ++i) shown += terminal.ScreenContains("N" + std::to_string(100 + i));
    return shown;
  };
  // The first page holds . and .. and 37 of the files, which leaves N137 to N139 for this one.
  ASSERT_TRUE(terminal.WaitUntil([&] { return namesShown() == 3; })) << "the end prompt's page";
  // The same bytes that change nothing in a pop-up start the listing over here; 37 files and the
  // two dot entries make the 39 names of that page.
  terminal.Write("\x1b[1~");
  EXPECT_TRUE(terminal.WaitUntil([&] { return namesShown() == 37; })) << "the first page again";
}

// Button 64 is the wheel up and 65 the wheel down, all numbers in decimal: up at column 26, row 6
// is Esc [ < 64;26;6M.
std::string SgrWheel(bool up, int column, int row) {
  return "\x1b[<" + std::string(up ? "64;" : "65;") + std::to_string(column) + ";" +
         std::to_string(row) + "M";
}
// Here each number is a single byte with 32 added: 96 is 32 + 64 for up, 97 is 32 + 65 for down,
// and column 26, row 6 become 58 and 38, the characters ':' and '&'. One byte cannot hold a column
// above 223; the places below stay far under that.
std::string ClassicWheel(bool up, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(up ? 96 : 97) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

// The wheel turned leaves the screen as the arrow keys do, with the pointer on an entry all the
// while: on Quit in the Disk box, which a press there would choose.
TEST(Wheel, MovesAsTheArrowKeysDoAndChoosesNothing) {
  struct Form {
    const char* name;
    const char* term;
    std::string (*report)(bool up, int column, int row);
  };
  // Each form of report is sent to a program started with the TERM beside it.
  const Form forms[] = {{"SGR", "xterm-256color", SgrWheel},
                        {"classic", "tmux-256color", ClassicWheel}};
  struct Place {
    const char* what;
    std::function<bool(PtyTerminal&)> open;
    int column, row;          // where the pointer is
    std::vector<bool> turns;  // up or down, one a notch
    // What the last turn shows and no earlier one does.
    std::function<bool(PtyTerminal&)> turned;
  };
  // Column and row are captured by value, because the returned function is called long after this
  // one has ended.
  const auto cursorAt = [](int column, int row) {
    return [=](PtyTerminal& t) { return t.Cursor() == CursorState{column, row, false}; };
  };
  // In the Disk box the cursor goes from row 4 to 5, back to 4, then round to 6. Row 6 is thus
  // reached by the last turn alone, which lets it serve as the sign that all turns were handled.
  const Place places[] = {
      {.what = "the Disk box",
       .open = [](PtyTerminal& t) { return t.Type("d"), t.WaitForText("Quit"); },
       .column = 26,
       .row = 6,
       .turns = {false, true, true},  // to the second entry, back, round to the last
       .turned = cursorAt(25, 6)},
      {.what = "a pop-up",
       .open = [](PtyTerminal& t) { return t.Type("e1"), t.WaitForText("1 Menu Item 1"); },
       .column = 34,
       .row = 13,
       .turns = {false, true, true},
       .turned = cursorAt(33, 16)},
      {.what = "the directory viewer's last page",
       .open =
           [](PtyTerminal& t) {
             t.Type("dd");
             if (!t.WaitForText("Enter Mask  {Default = *.*}")) return false;
             t.Enter();
             if (!t.WaitForText("Hit Return to continue")) return false;
             t.Enter();
             // The first page's N100 must be gone before any turn is made, else the turns could
             // still meet the first page.
             return t.WaitUntil([&] { return !t.ScreenContains("N100"); });
           },
       .column = 30,
       .row = 10,
       .turns = {false, false, true},  // Down does nothing there; Up lists from the start
       .turned =
           [](PtyTerminal& t) {
             // The prompt is asked for along with the name, so that a page still being listed does
             // not pass for a finished one.
             return t.ScreenContains("N100") && t.ScreenContains("Hit Return to continue");
           }},
  };
  // With . and .., 42 names: 39 on the first page, 3 on the second with the end prompt.
  ScopedDirectory directory("input_e2e_wheel", {});
  for (int i = 0; i < 40; ++i) std::ofstream(directory.Path() / ("N" + std::to_string(100 + i)));
  for (const Form& form : forms) {
    for (const Place& place : places) {
      SCOPED_TRACE(std::string(form.name) + " in " + place.what);
      TerminalOptions options;
      options.workingDirectory = directory.Path().string();
      options.environment = {{"TERM", form.term}};
      // Two programs run side by side from the same state: the one moved by arrow keys gives the
      // expected screen for the one moved by the wheel.
      PtyTerminal arrows(MENUDEMO_PATH, options), wheel(MENUDEMO_PATH, options);
      for (PtyTerminal* terminal : {&arrows, &wheel}) {
        ASSERT_TRUE(terminal->WaitForText("Portfolio"));
        ASSERT_TRUE(place.open(*terminal));
      }
      for (const bool up : place.turns) {
        up ? arrows.Up() : arrows.Down();
        wheel.Write(form.report(up, place.column, place.row));
      }
      // The arrow keys' program must have finished first, or the wheel could be matched against a
      // screen halfway through the turns.
      ASSERT_TRUE(arrows.WaitUntil([&] { return place.turned(arrows); })) << arrows.Golden();
      EXPECT_TRUE(wheel.WaitUntil([&] {
        return DescribeDifference(arrows.Golden(), wheel.Golden(), Cells::AsShown).empty() &&
               wheel.Cursor() == arrows.Cursor();
      }));
      // The same comparison once more, because a wait that ran out says only that it failed, while
      // this prints the cells that differ.
      EXPECT_EQ(DescribeDifference(arrows.Golden(), wheel.Golden(), Cells::AsShown), "");
      EXPECT_EQ(wheel.Cursor(), arrows.Cursor());
      // The pointer stood on Quit in the Disk box, so a notch taken for a press would have ended
      // the program there.
      EXPECT_TRUE(wheel.Running());
    }
  }
}

TEST(KeyBurst, EndsInOneFrame) {
  PtyTerminal terminal(MENUDEMO_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.Type("d");
  const CursorState first{.column = 25, .row = 4, .visible = false};
  const CursorState second{.column = 25, .row = 5, .visible = false};
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cursor() == first; }));
  terminal.Down();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cursor() == second; }));
  // The output one Down costs, read before the next key is sent, is the measure for the burst at
  // the end.
  const std::size_t oneMove = terminal.StepBytes();
  const std::string afterOneDown = terminal.Golden();
  // Back to the first entry, so that the burst starts from where the measured Down did.
  terminal.Up();
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Cursor() == first; }));
  const bool application = terminal.Modes().applicationCursorKeys;
  std::string burst;
  // An odd number, beginning with Down: 1001 Downs and 1000 Ups leave the bar on the second entry,
  // the screen kept in afterOneDown. The arrows are spelled as the terminal's current cursor key
  // mode sends them, Esc O or Esc [.
  for (int i = 0; i < 2001; ++i)
    burst += application ? (i % 2 == 0 ? "\x1bOB" : "\x1bOA") : (i % 2 == 0 ? "\x1b[B" : "\x1b[A");
  terminal.Write(burst);
  // Every byte the burst brings is counted, so the wait is for the output to fall quiet.
  ASSERT_TRUE(terminal.Settle());
  EXPECT_EQ(DescribeDifference(afterOneDown, terminal.Golden(), Cells::AsShown), "");
  // Drawing a frame for each of the 2001 keys would cost far more than three moves, so staying
  // under this shows that the keys were taken together.
  EXPECT_LE(terminal.StepBytes(), 3 * oneMove);
}

}  // namespace
}  // namespace pulldown::testing
