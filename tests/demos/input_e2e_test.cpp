// What the programs do with input from a real terminal: keys typed while the terminal is too
// small, sequences no key of the program sends, malformed mouse reports.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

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
    EXPECT_EQ(DescribeDifference(popup, terminal.Golden()), "") << c.name;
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
  EXPECT_EQ(DescribeDifference(afterOneDown, terminal.Golden()), "");
  EXPECT_LE(terminal.StepBytes(), 3 * oneMove);
}

}  // namespace
}  // namespace pulldown::testing
