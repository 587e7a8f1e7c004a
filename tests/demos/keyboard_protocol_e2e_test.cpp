// The keyboard protocol end to end: menudemo in a terminal that answers its query as kitty and
// foot do, in one that answers only the device attributes, and in one that answers nothing.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/screen_text.h"
#include "terminal_goldens.h"

namespace pulldown::testing {
namespace {

using e2e::ExitStatus;
using e2e::PtyTerminal;
using e2e::TerminalModes;
using e2e::TerminalOptions;
using Answers = TerminalOptions::Answers;

constexpr std::string_view kPush = "\x1b[>1u", kPop = "\x1b[<u";
constexpr std::string_view kEnterScreen = "\x1b[?1049h", kLeaveScreen = "\x1b[?1049l";

TerminalOptions Answering(Answers answers) {
  TerminalOptions options;
  options.answers = answers;
  return options;
}

// Esc closes the Disk box: true once the box is gone and the bar shows again as at the start.
bool EscClosesTheDiskBox(PtyTerminal& terminal) {
  terminal.Type("d");
  if (!AwaitGolden(terminal, "menudemo_disk_open").empty()) return false;
  terminal.Esc();
  return terminal.WaitUntil([&] { return !terminal.ScreenContains("Directory"); });
}

TEST(KeyboardProtocol, PushedOnTheProgramsScreenAndPoppedBeforeItIsLeftOnTheNormalEnd) {
  PtyTerminal terminal(MENUDEMO_PATH, Answering(Answers::WithKeyboardProtocol));
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  EXPECT_EQ(terminal.Modes().keyboardPushes, 1);
  ASSERT_NE(terminal.Output().find(kPush), std::string::npos);
  EXPECT_GT(terminal.Output().find(kPush), terminal.Output().find(kEnterScreen));
  // Esc comes as CSI 27 u, the other keys of a choice as before.
  ASSERT_TRUE(EscClosesTheDiskBox(terminal));
  terminal.Type("e1");
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_popup_edit_1"), "");
  terminal.Down();
  terminal.Up();
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_result_edit_1"), "");
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_after_edit_1"), "");
  terminal.Type("dq");
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 0, 0, false}));
  EXPECT_EQ(terminal.Modes(), TerminalModes{});
  EXPECT_LT(terminal.Output().rfind(kPop), terminal.Output().rfind(kLeaveScreen));
}

// Ctrl-C and Ctrl+\ come as sequences too, and still end the program as the line settings
// would have.
TEST(KeyboardProtocol, PoppedOnEveryOtherWayOut) {
  struct Case {
    const char* how;
    const char* program;
    void (*end)(PtyTerminal&);
    ExitStatus status;
  };
  const Case cases[] = {
      {"SIGTERM",
       MENUDEMO_PATH,
       [](PtyTerminal& t) { t.Signal(SIGTERM); },
       {false, -1, SIGTERM, false}},
      {"Ctrl-C as CSI 99;5 u",
       MENUDEMO_PATH,
       [](PtyTerminal& t) { t.Interrupt(); },
       {false, -1, SIGINT, false}},
      {"Ctrl+\\ as CSI 92;5 u",
       MENUDEMO_PATH,
       [](PtyTerminal& t) { t.Write("\x1b[92;5u"); },
       {false, -1, SIGQUIT, false}},
      {"storage running out",
       MENUDEMO_FAILING_ALLOCATION_PATH,
       [](PtyTerminal& t) {
         t.Type("dd");
         if (t.WaitForText("Enter Mask  {Default = *.*}")) t.Enter();
       },
       {true, 203, 0, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    TerminalOptions options = Answering(Answers::WithKeyboardProtocol);
    options.environment = {{"FAIL_ALLOCATION_AFTER", "opendir"}};
    PtyTerminal terminal(c.program, options);
    ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
    ASSERT_EQ(terminal.Modes().keyboardPushes, 1);
    c.end(terminal);
    EXPECT_EQ(terminal.WaitForExit(), c.status);
    EXPECT_EQ(terminal.Modes(), TerminalModes{});
  }
}

TEST(KeyboardProtocol, CtrlZPopsItAndFgPushesItAgain) {
  TerminalOptions options = Answering(Answers::WithKeyboardProtocol);
  options.arguments = {"--norc", "--noprofile", "-i"};
  options.environment = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}};
  PtyTerminal terminal("/bin/bash", options);
  ASSERT_TRUE(terminal.WaitForText("$ "));
  terminal.Type(std::string(MENUDEMO_PATH) + "\r");
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  ASSERT_EQ(terminal.Modes().keyboardPushes, 1);
  terminal.Ctrl('z');  // CSI 122;5 u: the program stops itself, as the line discipline would
  ASSERT_TRUE(terminal.WaitForText("Stopped"));
  EXPECT_EQ(terminal.Modes().keyboardPushes, 0);
  EXPECT_FALSE(terminal.Modes().alternateScreen);
  terminal.Type("fg\r");
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  EXPECT_EQ(terminal.Modes().keyboardPushes, 1);
  EXPECT_TRUE(EscClosesTheDiskBox(terminal));
  terminal.Type("dq");
  ASSERT_TRUE(terminal.WaitForText("$ "));
  terminal.Settle();
  EXPECT_EQ(terminal.Modes().keyboardPushes, 0);
}

// Without an answer to the flags query, or with the query turned off, the keys stay as they
// were: nothing is pushed and Esc is the lone Esc byte.
TEST(KeyboardProtocol, WithoutTheProtocolOrWithItTurnedOffTheKeysStayLegacy) {
  struct Case {
    const char* terminal;
    Answers answers;
    const char* keyboard;  // PULLDOWN_KEYBOARD, or none
    bool asks;
  };
  const Case cases[] = {
      {"answers only the device attributes", Answers::AsLibvterm, nullptr, true},
      {"answers nothing", Answers::Nothing, nullptr, true},
      {"has the protocol, turned off", Answers::WithKeyboardProtocol, "legacy", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.terminal);
    TerminalOptions options = Answering(c.answers);
    if (c.keyboard != nullptr) options.environment = {{"PULLDOWN_KEYBOARD", c.keyboard}};
    PtyTerminal terminal(MENUDEMO_PATH, options);
    ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
    EXPECT_EQ(terminal.Output().find("\x1b[?u") != std::string::npos, c.asks);
    EXPECT_EQ(terminal.Output().find(kPush), std::string::npos);
    EXPECT_TRUE(EscClosesTheDiskBox(terminal));
    terminal.Type("dq");
    EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 0, 0, false}));
    EXPECT_EQ(terminal.Modes(), TerminalModes{});
  }
}

// As kitty answers when it starts the program as its own command: only once its window is up.
TEST(KeyboardProtocol, AnAnswerAfterTheWaitActsAsNoKeyAndStillTurnsTheProtocolOn) {
  PtyTerminal terminal(MENUDEMO_PATH, Answering(Answers::Nothing));
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.Type("d");
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_disk_open"), "");
  ASSERT_EQ(terminal.Output().find(kPush), std::string::npos);
  terminal.Write("\x1b[?0u\x1b[?62;22c");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Modes().keyboardPushes == 1; }));
  terminal.Settle();
  EXPECT_EQ(DescribeDifference(ReadGolden("menudemo_disk_open"), terminal.Golden(), Cells::AsShown),
            "");
  terminal.Write("\x1b[27u");
  EXPECT_TRUE(terminal.WaitUntil([&] { return !terminal.ScreenContains("Directory"); }));
  terminal.Type("dq");
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 0, 0, false}));
  EXPECT_EQ(terminal.Modes(), TerminalModes{});
}

}  // namespace
}  // namespace pulldown::testing
