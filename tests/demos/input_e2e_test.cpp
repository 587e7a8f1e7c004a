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
#include "pty_terminal.h"
#include "pulldown_testing/screen_text.h"
#include "scoped_directory.h"
#include "terminal_goldens.h"

namespace pulldown::testing {
namespace {

using e2e::ExitStatus;
using e2e::Milliseconds;
using e2e::PtyTerminal;
using e2e::TerminalOptions;

TEST(TooSmallTerminal, KeysTypedUnderTheSizeNoticeAreNotActedOnAndCtrlCStillEnds) {
  TerminalOptions options;
  options.columns = 60;
  options.rows = 20;
  PtyTerminal terminal(MENUDEMO_PATH, options);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.ScreenContains("80"); }));
  terminal.Type("dq");
  terminal.MousePress(25, 2);
  terminal.MouseRelease(25, 2);
  terminal.Settle();
  EXPECT_TRUE(terminal.Running()) << "Quit was chosen unseen";
  terminal.Resize(80, 25);
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_start"), "") << "no box open, nothing chosen";

  terminal.Resize(60, 20);
  terminal.Settle();
  terminal.Interrupt();
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{false, -1, SIGINT, false}));
}

TEST(UnknownSequences, ChangeNothingInAPopupNorTypeAKey) {
  struct Case {
    const char* name;
    std::string bytes;
  };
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
  terminal.Type("e1");
  terminal.Settle();
  terminal.Down();
  terminal.Down();
  terminal.Settle();
  const std::string popup = terminal.Golden();
  ASSERT_NE(popup, ReadGolden("menudemo2_start"));
  for (const Case& c : cases) {
    terminal.Write(c.bytes);
    terminal.Settle();
    EXPECT_EQ(DescribeDifference(popup, terminal.Golden(), Cells::AsShown), "") << c.name;
  }
}

TEST(UnknownSequences, InTheirC1FormsOpenNoTitleByTheLettersInside) {
  struct Case {
    const char* name;
    std::string bytes;
  };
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
    terminal.Settle();
    EXPECT_EQ(DescribeDifference(ReadGolden("menudemo_start"), terminal.Golden(), Cells::AsShown),
              "")
        << c.name;
  }
}

TEST(TypedCharacters, ReachTheMaskPromptWholeAfterAPauseAndInASingleByteLocale) {
  const Latin1Locale latin1;
  struct Case {
    const char* name;
    bool latin1;
    std::vector<std::string> pieces;  // written 100 ms apart
    std::string shown;
  };
  const Case cases[] = {
      {"UTF-8 split by a pause", false, {"ab\xc3", "\xa9z"}, "ab\xc3\xa9z"},
      {"UTF-8 split twice", false, {"ab\xe2\x96", "\x92", "z"}, "ab\xe2\x96\x92z"},
      // Code page 437's e acute is drawn as its ASCII stand-in outside UTF-8.
      {"ISO-8859-1", true, {"ab\xe9z"}, "abez"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions options;
    if (c.latin1) {
      if (!latin1.Made()) {
        GTEST_LOG_(INFO) << "skipped: localedef cannot make " << latin1.kName << " here";
        continue;
      }
      options.environment = {{"LOCPATH", latin1.Directory()}, {"LANG", latin1.kName}};
    }
    PtyTerminal terminal(MENUDEMO_PATH, options);
    ASSERT_TRUE(terminal.WaitForText("Portfolio"));
    terminal.Type("dd");
    ASSERT_TRUE(terminal.WaitForText("Enter Mask"));
    for (const std::string& piece : c.pieces) {
      terminal.Write(piece);
      std::this_thread::sleep_for(Milliseconds(100));
    }
    EXPECT_TRUE(terminal.WaitForText(c.shown)) << terminal.Golden();
  }
}

TEST(UnknownSequences, HomeAsTheLinuxConsoleSendsItListsTheDirectoryAgain) {
  // With . and .., 42 names: 39 on the first page, 3 on the second with the end prompt.
  ScopedDirectory directory("input_e2e_listing", {});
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
  ASSERT_TRUE(terminal.WaitUntil([&] { return namesShown() == 3; })) << "the end prompt's page";
  terminal.Write("\x1b[1~");
  EXPECT_TRUE(terminal.WaitUntil([&] { return namesShown() == 37; })) << "the first page again";
}

std::string SgrWheel(bool up, int column, int row) {
  return "\x1b[<" + std::string(up ? "64;" : "65;") + std::to_string(column) + ";" +
         std::to_string(row) + "M";
}
std::string ClassicWheel(bool up, int column, int row) {
  return std::string("\x1b[M") + static_cast<char>(up ? 96 : 97) + static_cast<char>(32 + column) +
         static_cast<char>(32 + row);
}

// Wheel down, down, up leaves the screen as Down, Down, Up does, with the pointer on an entry
// all the while: on Quit in the Disk box, which a press there would choose.
TEST(Wheel, MovesAsTheArrowKeysDoAndChoosesNothing) {
  struct Form {
    const char* name;
    const char* term;
    std::string (*report)(bool up, int column, int row);
  };
  const Form forms[] = {{"SGR", "xterm-256color", SgrWheel},
                        {"classic", "tmux-256color", ClassicWheel}};
  struct Place {
    const char* what;
    std::function<bool(PtyTerminal&)> open;
    int column, row;  // where the pointer is
  };
  const Place places[] = {
      {"the Disk box", [](PtyTerminal& t) { return t.Type("d"), t.WaitForText("Quit"); }, 26, 6},
      {"a pop-up", [](PtyTerminal& t) { return t.Type("e1"), t.WaitForText("1 Menu Item 1"); }, 34,
       13},
      {"the directory viewer's last page",
       [](PtyTerminal& t) {
         t.Type("dd");
         if (!t.WaitForText("Enter Mask  {Default = *.*}")) return false;
         t.Enter();
         if (!t.WaitForText("Hit Return to continue")) return false;
         t.Enter();
         return t.WaitUntil([&] { return !t.ScreenContains("N100"); });
       },
       30, 10},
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
      PtyTerminal arrows(MENUDEMO_PATH, options), wheel(MENUDEMO_PATH, options);
      for (PtyTerminal* terminal : {&arrows, &wheel}) {
        ASSERT_TRUE(terminal->WaitForText("Portfolio"));
        ASSERT_TRUE(place.open(*terminal));
        terminal->Settle();
      }
      const std::string opened = arrows.Golden();
      arrows.Down();
      arrows.Down();
      arrows.Up();
      wheel.Write(form.report(false, place.column, place.row));
      wheel.Write(form.report(false, place.column, place.row));
      wheel.Write(form.report(true, place.column, place.row));
      arrows.Settle();
      wheel.Settle();
      EXPECT_NE(arrows.Golden(), opened) << "the arrows moved nothing";
      EXPECT_EQ(DescribeDifference(arrows.Golden(), wheel.Golden(), Cells::AsShown), "");
      EXPECT_EQ(wheel.Cursor().column, arrows.Cursor().column);
      EXPECT_EQ(wheel.Cursor().row, arrows.Cursor().row);
      EXPECT_TRUE(wheel.Running());
    }
  }
}

TEST(KeyBurst, EndsInOneFrame) {
  PtyTerminal terminal(MENUDEMO_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.Type("d");
  terminal.Settle();
  terminal.Down();
  terminal.Settle();
  const std::size_t oneMove = terminal.StepBytes();
  const std::string afterOneDown = terminal.Golden();
  terminal.Up();
  terminal.Settle();
  const bool application = terminal.Modes().applicationCursorKeys;
  std::string burst;
  for (int i = 0; i < 2001; ++i)
    burst += application ? (i % 2 == 0 ? "\x1bOB" : "\x1bOA") : (i % 2 == 0 ? "\x1b[B" : "\x1b[A");
  terminal.Write(burst);
  terminal.Settle();
  EXPECT_EQ(DescribeDifference(afterOneDown, terminal.Golden(), Cells::AsShown), "");
  EXPECT_LE(terminal.StepBytes(), 3 * oneMove);
}

}  // namespace
}  // namespace pulldown::testing
