/*
 * Runs two real programs, a sampler and a probe, inside a pseudo-terminal and checks what reaches
 * the screen, the terminal's modes and line settings, and the exit status. Small fixtures start a
 * program, wait for its first text and leave the outcome in `ready`, which a test asserts before
 * it goes on. A test then types, clicks, resizes or signals through the PtyTerminal and waits for
 * the expected text or mode instead of sleeping a fixed time. Screens are compared with a headless
 * run of the same sampler code or with a copy taken earlier.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pulldown/console/headless_backend.h"
#include "pulldown/console/keys.h"
#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/headless_session.h"
#include "pulldown_testing/screen_text.h"
#include "sampler.h"

namespace {

using namespace pulldown::e2e;

// Both paths are macros that the build has to define. Tests also compare a table's program pointer
// with kSampler itself, so tables must hold this constant and not a copy of the text.
constexpr const char* kSampler = CONSOLE_SAMPLER;
constexpr const char* kProbe = TERMINAL_PROBE;

// Gives the keys the sampler has listed: the first 8 characters of the row are cut off, the next
// 62 kept and trailing blanks removed. For a row without keys find_last_not_of gives npos, npos +
// 1 wraps to 0, and the result is empty.
std::string KeyRow(const PtyTerminal& terminal) {
  std::string row = terminal.RowText(console_sampler::kKeyRow).substr(8, 62);
  return row.substr(0, row.find_last_not_of(' ') + 1);
}

using Environment = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A variable whose value is nullopt is to be absent from the program's environment, which differs
// from one set to the empty string; the tests on TERM and NO_COLOR rely on the difference.
TerminalOptions WithEnvironment(Environment environment) {
  TerminalOptions options;
  options.environment = std::move(environment);
  return options;
}

TerminalOptions WithEnvironment(const std::string& name, const std::string& value) {
  TerminalOptions options;
  options.environment = {{name, value}};
  return options;
}

// The terminal's modes and line settings are as they were before the program.
void ExpectGivenBack(const PtyTerminal& terminal) {
  // A default TerminalModes stands for a terminal nobody has touched. Call this only once the
  // program has ended and its last output has been read. The checks are EXPECTs, so a table test
  // goes on to its next case after a failure.
  EXPECT_EQ(terminal.Modes(), TerminalModes{});
  EXPECT_TRUE(SameLineSettings(terminal.LineSettings(), terminal.InitialLineSettings()));
}

// The probe started with its arguments, past its first key.
struct Probe {
  // A fatal gtest assertion cannot be used in a constructor, so the result goes into `ready` and
  // the test must assert it. The "x" is the key that lets the probe go on to what its argument
  // names; it is typed after the settling, so that the start of the program is over by then.
  explicit Probe(std::vector<std::string> arguments) : terminal(kProbe, Options(arguments)) {
    ready = terminal.WaitForText("probe ready");
    terminal.Settle();
    terminal.Type("x");
  }
  // Static because it runs while `terminal`, the first member, is still being built, when no other
  // member of the object may be used.
  static TerminalOptions Options(std::vector<std::string> arguments) {
    TerminalOptions options;
    options.arguments = std::move(arguments);
    return options;
  }
  PtyTerminal terminal;
  bool ready = false;
};

// The sampler started and drawn.
struct Sampler {
  explicit Sampler(TerminalOptions options = {}) : terminal(kSampler, std::move(options)) {
    // The second wait runs only when the first has failed, so a screen that shows "Keys:" without
    // "Mouse:" still counts as ready, but only after the whole first wait has passed.
    ready = terminal.WaitForText("Mouse:") || terminal.WaitForText("Keys:");
    terminal.Settle();
  }
  // Waits until the key row ends with the token, and is no longer the row it was before.
  bool Shows(const std::string& token, const std::string& before = {}) {
    // The match is on the end of the row: for "97 0+72" and the token "0+72" the comparison starts
    // at 7 - 4 = 3. Short tokens also fit the end of longer ones, as "9" fits "0+59", so a caller
    // that presses several keys passes the row from before the press, and an unchanged row is
    // refused.
    return terminal.WaitUntil([&] {
      const std::string row = KeyRow(terminal);
      return row != before && row.size() >= token.size() &&
             row.compare(row.size() - token.size(), token.size(), token) == 0;
    });
  }
  PtyTerminal terminal;
  bool ready = false;
};

TEST(TerminalBackendTest, TheSamplerLooksOnTheTerminalAsItDoesHeadless) {
  Sampler sampler;
  ASSERT_TRUE(sampler.ready);

  // The same Run function is called in this process on a scripted console. Text mode and mouse are
  // set to what the sampler finds in the pseudo-terminal, because it prints both on its screen.
  // With no input in the script, the run stops where the sampler first waits for a key, which is
  // the picture the terminal shows too.
  pulldown::testing::HeadlessSession session;
  session.Script().SetTextMode(3);
  session.Script().SetMouseInstalled(true);
  EXPECT_EQ(session.Run(console_sampler::Run).kind,
            pulldown::testing::RunOutcome::Kind::WaitingForInput);

  const std::string difference = pulldown::testing::DescribeDifference(
      pulldown::testing::ToGolden(session.Screen()), sampler.terminal.Golden(),
      pulldown::testing::Cells::AsShown);
  EXPECT_TRUE(difference.empty()) << difference;
  // The cells that matter most: a frame corner in the last cell, a bright colour, blinking.
  EXPECT_EQ(sampler.terminal.Glyph(80, 25), 217);
  // Attributes hold the background in the high half and the foreground in the low: 0x1E is
  // foreground 14 on background 1. In 0xF0 the top bit is the blinking one, leaving background 7
  // and foreground 0.
  EXPECT_EQ(sampler.terminal.Attribute(80, 25), 0x1E);
  EXPECT_EQ(sampler.terminal.Attribute(2, 1), 0x1F);
  EXPECT_EQ(sampler.terminal.Attribute(3, 21), 0xF0);
  const CursorState cursor = sampler.terminal.Cursor();
  EXPECT_TRUE(cursor.visible);
  EXPECT_EQ(cursor.column, session.Screen().CursorColumn());
  EXPECT_EQ(cursor.row, session.Screen().CursorRow());
}

TEST(TerminalBackendTest, AfterKeysAndAClickTheTerminalStillShowsTheHeadlessScreen) {
  Sampler sampler;
  ASSERT_TRUE(sampler.ready);
  PtyTerminal& terminal = sampler.terminal;
  terminal.Type("a");
  terminal.Up();
  // Waits for both keys before the mouse is used, so that the sampler takes the input in the same
  // order as the script below gives it.
  ASSERT_TRUE(sampler.Shows("97 0+72"));
  terminal.MousePress(10, 5);
  terminal.MouseRelease(10, 5);
  // "buttons 0" alone would also be true before the click. Together with "presses 1" it shows that
  // both the press and the release have been taken, so the screen is final and can be compared.
  ASSERT_TRUE(terminal.WaitUntil([&] {
    return terminal.RowText(console_sampler::kMouseRow).find("buttons 0 presses 1") !=
           std::string::npos;
  }));
  terminal.Settle();

  pulldown::testing::HeadlessSession session;
  session.Script().SetMouseInstalled(true);
  // The same input as above, step by step: the letter, the extended key, button down at column 10,
  // row 5, then button up at the same cell. A change to the input on one side has to be made on
  // the other as well.
  session.Script()
      .Key('a')
      .Extended(pulldown::console::keys::kUp)
      .MouseAt(10, 5, 1)
      .MouseAt(10, 5, 0);
  session.Run(console_sampler::Run);
  const std::string difference =
      pulldown::testing::DescribeDifference(pulldown::testing::ToGolden(session.Screen()),
                                            terminal.Golden(), pulldown::testing::Cells::AsShown);
  EXPECT_TRUE(difference.empty()) << difference;
}

TEST(TerminalBackendTest, AKeyLoopGetsTheKeyBehindMouseReports) {
  TerminalOptions options;
  options.arguments = {"keyloop"};
  PtyTerminal terminal(kProbe, options);
  ASSERT_TRUE(terminal.WaitForText("probe ready"));
  ASSERT_TRUE(terminal.Modes().mouseReporting);
  // In these reports the number after "<" is the button, with 32 added for motion, then come
  // column and row; a final M is a press or motion and m a release. All three and the "x" go out
  // in one write, so the key is already waiting behind the reports. The probe must answer with
  // 120, the code of "x".
  terminal.Write("\x1b[<0;10;5M\x1b[<32;12;5M\x1b[<0;12;5mx");
  EXPECT_TRUE(terminal.WaitForText("key 120"));
  terminal.Enter();
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 0, 0, false}));
}

struct KeyCase {
  const char* name;
  std::function<void(PtyTerminal&)> press;
  const char* token;
};

TEST(TerminalBackendTest, EachMappedKeyArrivesAsItsCodeOrZeroAndItsScanCode) {
  // The order matters, as all keys go to one sampler. "AfterEsc" expects "27 98" and so must come
  // right after "Esc", and no second Esc may follow the first, because two in a row end the
  // sampler. Extended keys show as 0 and a scan code, the others as one code; é arrives as 130,
  // its place in the PC's character set.
  const KeyCase cases[] = {
      {"Up", &PtyTerminal::Up, "0+72"},
      {"Down", &PtyTerminal::Down, "0+80"},
      {"Left", &PtyTerminal::Left, "0+75"},
      {"Right", &PtyTerminal::Right, "0+77"},
      {"Home", &PtyTerminal::Home, "0+71"},
      {"End", &PtyTerminal::End, "0+79"},
      {"PageUp", &PtyTerminal::PageUp, "0+73"},
      {"PageDown", &PtyTerminal::PageDown, "0+81"},
      {"Insert", &PtyTerminal::Insert, "0+82"},
      {"Delete", &PtyTerminal::Delete, "0+83"},
      {"F1", [](PtyTerminal& t) { t.Function(1); }, "0+59"},
      {"F5", [](PtyTerminal& t) { t.Function(5); }, "0+63"},
      {"F10", [](PtyTerminal& t) { t.Function(10); }, "0+68"},
      {"F11", [](PtyTerminal& t) { t.Function(11); }, "0+133"},
      {"F12", [](PtyTerminal& t) { t.Function(12); }, "0+134"},
      {"ShiftTab", &PtyTerminal::ShiftTab, "0+15"},
      {"AltX", [](PtyTerminal& t) { t.Alt('x'); }, "0+45"},
      {"AltM", [](PtyTerminal& t) { t.Alt('m'); }, "0+50"},
      {"Enter", &PtyTerminal::Enter, "13"},
      {"Backspace", &PtyTerminal::Backspace, "8"},
      {"Tab", &PtyTerminal::Tab, "9"},
      {"CtrlA", [](PtyTerminal& t) { t.Ctrl('a'); }, "1"},
      {"CtrlS", [](PtyTerminal& t) { t.Ctrl('s'); }, "19"},
      {"CtrlV", [](PtyTerminal& t) { t.Ctrl('v'); }, "22"},
      {"Letter", [](PtyTerminal& t) { t.Type("a"); }, "97"},
      {"Utf8", [](PtyTerminal& t) { t.Type("\u00E9"); }, "130"},
      {"Esc", &PtyTerminal::Esc, "27"},
      {"AfterEsc", [](PtyTerminal& t) { t.Type("b"); }, "27 98"},
  };
  // The same keys from a terminal with the keyboard protocol, which sends Esc, Alt and Ctrl
  // forms as CSI u sequences.
  for (const auto answers :
       {TerminalOptions::Answers::AsLibvterm, TerminalOptions::Answers::WithKeyboardProtocol}) {
    const bool protocol = answers == TerminalOptions::Answers::WithKeyboardProtocol;
    SCOPED_TRACE(protocol ? "keyboard protocol" : "legacy keys");
    TerminalOptions options;
    options.answers = answers;
    Sampler sampler(options);
    ASSERT_TRUE(sampler.ready);
    // Makes sure the program really switched the protocol on where the terminal offers it, and
    // left it alone where not. Without this both rounds could run on the legacy sequences and
    // still pass.
    ASSERT_EQ(sampler.terminal.Modes().keyboardPushes, protocol ? 1 : 0);
    for (const KeyCase& key : cases) {
      // Taken anew before every press, so that Shows waits for this key's effect and not for a row
      // that happened to end with the token already.
      const std::string before = KeyRow(sampler.terminal);
      key.press(sampler.terminal);
      EXPECT_TRUE(sampler.Shows(key.token, before)) << key.name << ": " << KeyRow(sampler.terminal);
    }
    EXPECT_TRUE(sampler.terminal.Running());
  }
}

// Keys a terminal sends its own way, read as its terminfo entry and its variables say.
TEST(TerminalBackendTest, KeysTheTerminalSendsItsOwnWayArriveAsThePcKeys) {
  struct Case {
    const char* name;
    Environment environment;
    const char* bytes;
    const char* token;
  };
  // An empty environment leaves the harness's default terminal. The shifted function keys count on
  // from 84: F1 is 84, F3 is 86 and F10 is 93. The last two cases send the same byte, and only
  // Alacritty's variable makes it an Enter (13) instead of a plain line feed (10).
  const Case cases[] = {
      {"urxvt's Shift+F3", {{"TERM", "rxvt-unicode-256color"}}, "\x1b[25~", "0+86"},
      {"urxvt's Shift+F10", {{"TERM", "rxvt-unicode-256color"}}, "\x1b[34~", "0+93"},
      {"xterm's Shift+F1", {}, "\x1b[1;2P", "0+84"},
      {"Alacritty's keypad Enter", {{"ALACRITTY_WINDOW_ID", "4194311"}}, "\n", "13"},
      {"a line feed elsewhere", {}, "\n", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sampler sampler(WithEnvironment(c.environment));
    ASSERT_TRUE(sampler.ready);
    sampler.terminal.Write(c.bytes);
    EXPECT_TRUE(sampler.Shows(c.token)) << KeyRow(sampler.terminal);
  }
}

TEST(TerminalBackendTest, EscAloneIsDeliveredOnceAndEscTwiceEndsTheSampler) {
  Sampler sampler;
  ASSERT_TRUE(sampler.ready);
  sampler.terminal.Esc();
  ASSERT_TRUE(sampler.Shows("27"));
  // Gives a second, late delivery of the same Esc time to show. The row is then compared whole,
  // since Shows would also accept "27 27".
  sampler.terminal.Settle(std::chrono::milliseconds(300));
  EXPECT_EQ(KeyRow(sampler.terminal), "27");
  sampler.terminal.Esc();
  EXPECT_EQ(sampler.terminal.WaitForExit(), (ExitStatus{true, 0, 0, false}));
}

TEST(TerminalBackendTest, MousePressDragAndReleaseReachTheDriverWithTheirCells) {
  Sampler sampler;
  ASSERT_TRUE(sampler.ready);
  PtyTerminal& terminal = sampler.terminal;
  ASSERT_TRUE(terminal.Modes().mouseReporting);
  // Looks for the text anywhere in the mouse row and keeps reading the terminal until it appears
  // or the wait runs out. The row shows the latest state only, so each step has to be waited for
  // before the next event is sent.
  const auto mouseShows = [&](const std::string& text) {
    return terminal.WaitUntil([&] {
      return terminal.RowText(console_sampler::kMouseRow).find(text) != std::string::npos;
    });
  };
  terminal.MousePress(10, 5);
  EXPECT_TRUE(mouseShows("column 10 row 5 buttons 1"))
      << terminal.RowText(console_sampler::kMouseRow);
  terminal.MouseDrag(20, 7);
  EXPECT_TRUE(mouseShows("column 20 row 7 buttons 1"))
      << terminal.RowText(console_sampler::kMouseRow);
  terminal.MouseDrag(80, 25);
  EXPECT_TRUE(mouseShows("column 80 row 25 buttons 1"))
      << terminal.RowText(console_sampler::kMouseRow);
  terminal.MouseRelease(80, 25);
  EXPECT_TRUE(mouseShows("column 80 row 25 buttons 0"))
      << terminal.RowText(console_sampler::kMouseRow);
  // Buttons show as a mask: 1 for the left, 2 for the right and 4 for the middle one. The right
  // button is let go before the middle one goes down; if that release were lost, the row would
  // show 6 instead of 4.
  terminal.MousePress(3, 4, MouseButton::Right);
  EXPECT_TRUE(mouseShows("column 3 row 4 buttons 2"))
      << terminal.RowText(console_sampler::kMouseRow);
  terminal.MouseRelease(3, 4, MouseButton::Right);
  terminal.MousePress(4, 4, MouseButton::Middle);
  EXPECT_TRUE(mouseShows("column 4 row 4 buttons 4"))
      << terminal.RowText(console_sampler::kMouseRow);
}

TEST(TerminalBackendTest, MousePositionsBeyondTheScreenClampToItsEdge) {
  TerminalOptions options;
  options.columns = 100;
  options.rows = 30;
  Sampler sampler(options);
  ASSERT_TRUE(sampler.ready);
  PtyTerminal& terminal = sampler.terminal;
  // The terminal is larger than the 80 by 25 screen, so both coordinates lie outside it and become
  // 80 and 25. The drag to column 90, row 3 leaves only the column outside: it shows as 80 while
  // the row stays 3, so each coordinate is limited by itself.
  terminal.MousePress(95, 28);
  EXPECT_TRUE(terminal.WaitUntil([&] {
    return terminal.RowText(console_sampler::kMouseRow).find("column 80 row 25 buttons 1") !=
           std::string::npos;
  })) << terminal.RowText(console_sampler::kMouseRow);
  terminal.MouseDrag(90, 3);
  EXPECT_TRUE(terminal.WaitUntil([&] {
    return terminal.RowText(console_sampler::kMouseRow).find("column 80 row 3 buttons 1") !=
           std::string::npos;
  })) << terminal.RowText(console_sampler::kMouseRow);
}

TEST(TerminalBackendTest, AQuickClickIsSeenPressedThenReleased) {
  Sampler sampler;
  ASSERT_TRUE(sampler.ready);
  PtyTerminal& terminal = sampler.terminal;
  // Press and release in one write: the program still sees the button go down.
  terminal.Write("\x1b[<0;30;9M\x1b[<0;30;9m");
  // By the time the row is read the button is up again, so the press count is the only trace that
  // the press was seen. Reports folded into their last state would leave "presses 0".
  EXPECT_TRUE(terminal.WaitUntil([&] {
    return terminal.RowText(console_sampler::kMouseRow)
               .find("column 30 row 9 buttons 0 presses 1") != std::string::npos;
  })) << terminal.RowText(console_sampler::kMouseRow);
}

// One way for a program to end. `argument` may be null for a program started without one, and
// `end` brings the end about. In `status` the first field tells a normal exit from death by a
// signal; the second is the exit code, or -1 after a signal, and the third is the signal, or 0
// after an exit.
struct EndCase {
  const char* name;
  const char* program;
  const char* argument;
  std::function<void(PtyTerminal&)> end;
  ExitStatus status;
};

TEST(TerminalBackendTest, TheTerminalIsGivenBackHoweverTheProgramEnds) {
  // The probe waits for a key before it does what its argument says. The terminal can therefore be
  // checked as taken over first, and the end comes only when the test asks for it.
  const auto key = [](PtyTerminal& t) { t.Type("x"); };
  const EndCase cases[] = {
      {"Quit", kSampler, nullptr, [](PtyTerminal& t) { t.Type("q"); }, {true, 0, 0, false}},
      {"CtrlC", kSampler, nullptr, &PtyTerminal::Interrupt, {false, -1, SIGINT, false}},
      {"SIGTERM",
       kSampler,
       nullptr,
       [](PtyTerminal& t) { t.Signal(SIGTERM); },
       {false, -1, SIGTERM, false}},
      {"SIGHUP",
       kSampler,
       nullptr,
       [](PtyTerminal& t) { t.Signal(SIGHUP); },
       {false, -1, SIGHUP, false}},
      {"SIGQUIT",
       kSampler,
       nullptr,
       [](PtyTerminal& t) { t.Signal(SIGQUIT); },
       {false, -1, SIGQUIT, false}},
      {"Return", kProbe, "return", key, {true, 0, 0, false}},
      {"EndProgram", kProbe, "end", key, {true, 203, 0, false}},
      {"Exit", kProbe, "exit", key, {true, 4, 0, false}},
      {"Exception", kProbe, "throw", key, {false, -1, SIGABRT, false}},
      {"Abort", kProbe, "abort", key, {false, -1, SIGABRT, false}},
      {"Crash", kProbe, "segv", key, {false, -1, SIGSEGV, false}},
      {"StackOverflow", kProbe, "overflow", key, {false, -1, SIGSEGV, false}},
  };
  std::string firstReset;
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions options;
    if (c.argument != nullptr) options.arguments = {c.argument};
    PtyTerminal terminal(c.program, options);
    // This compares pointers, not text. It works because the table holds kSampler itself.
    ASSERT_TRUE(terminal.WaitForText(c.program == kSampler ? "Keys:" : "probe ready"));
    terminal.Settle();
    // Without this check a program that never took the terminal over would pass every later check
    // that it was given back.
    ASSERT_TRUE(terminal.Modes().alternateScreen);
    c.end(terminal);
    EXPECT_EQ(terminal.WaitForExit(), c.status);
    ExpectGivenBack(terminal);
    const std::string& output = terminal.Output();
    // The last switch back to the main screen is the one that counts; the position is used again
    // below to show that the runtime error message comes after it.
    const std::size_t left = output.rfind("\x1b[?1049l");
    EXPECT_NE(left, std::string::npos);
    EXPECT_NE(output.find("\x1b[?1002l"), std::string::npos);
    // The reset starts with sgr0, which frames in a UTF-8 locale never send; it is the same
    // on every way out (only a message may follow it), and shows the cursor only on the main
    // screen.
    const std::string tail = output.substr(std::min(output.find("\x1b(B\x1b[m"), output.size()));
    // The first case, a plain quit, supplies the reference: everything from sgr0 to the end of its
    // output. Later cases must begin their tail with the same bytes and hold no further escape
    // after them, which leaves room for a plain message. When sgr0 is missing, the min above makes
    // the tail empty instead of letting substr throw.
    if (firstReset.empty()) firstReset = tail;
    const std::string reset = tail.substr(0, firstReset.size());
    EXPECT_EQ(reset, firstReset);
    EXPECT_EQ(tail.find('\x1b', reset.size()), std::string::npos) << tail;
    EXPECT_GT(reset.rfind("\x1b[?25h"), reset.rfind("\x1b[?1049l")) << reset;
    if (std::string_view(c.name) == "EndProgram") {
      // The message comes after the terminal is given back, on the normal screen.
      const std::size_t message = output.find("Runtime error 203: out of memory");
      EXPECT_NE(message, std::string::npos);
      EXPECT_GT(message, left);
      EXPECT_TRUE(terminal.ScreenContains("Runtime error 203: out of memory"));
    }
  }
}

TEST(TerminalBackendTest, AnEndingSignalEndsAProgramWhoseTerminalReadsNothing) {
  for (int sig : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(sig));
    Probe probe({"flood"});
    ASSERT_TRUE(probe.ready);
    PtyTerminal& terminal = probe.terminal;
    ASSERT_TRUE(terminal.StopReadingUntilBlocked())
        << "the program was never seen blocked writing (/proc/<pid>/syscall)";
    // Marks how much had been read while the program was stuck, so that the search for the reset
    // below looks only at what arrives after the signal.
    const std::size_t readBefore = terminal.Output().size();
    terminal.Signal(sig);
    // The wait must not read the terminal: reading would make room, the blocked write would
    // finish, and the test would no longer show that the signal ends the program while its output
    // is stuck.
    const auto status = terminal.WaitForExitUnread(Milliseconds(1000));
    ASSERT_TRUE(status.has_value()) << "still running a second after the signal";
    EXPECT_EQ(*status, (ExitStatus{false, -1, sig, false}));
    // Reading again: the reset arrives after what was left of the frames.
    terminal.Settle();
    EXPECT_NE(terminal.Output().find("\x1b[?1049l", readBefore), std::string::npos);
    ExpectGivenBack(terminal);
  }
}

TEST(TerminalBackendTest, TwoEndingSignalsBackToBackEndItByTheFirstWithTheSettingsBack) {
  // Where the second signal meets the program depends on timing, so the pair is sent to five fresh
  // samplers. The exit status must name SIGINT each time, and a second signal that cut the cleanup
  // short would show as modes or settings left behind.
  for (int round = 0; round < 5; ++round) {
    Sampler sampler;
    ASSERT_TRUE(sampler.ready);
    PtyTerminal& terminal = sampler.terminal;
    // SIGINT is the lower number: delivered first even when both are pending at once.
    terminal.Signal(SIGINT);
    terminal.Signal(SIGTERM);
    EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{false, -1, SIGINT, false}));
    ExpectGivenBack(terminal);
  }
}

TEST(TerminalBackendTest, AfterRunOnTerminalReturnsAConsoleCallFindsNoBackend) {
  Probe probe({"detached"});
  ASSERT_TRUE(probe.ready);
  PtyTerminal& terminal = probe.terminal;
  // The probe ends by abort after the console call it makes without a backend. The message has to
  // be on the main screen, as the modes compared below are those of an untouched terminal.
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{false, -1, SIGABRT, false}));
  EXPECT_TRUE(terminal.ScreenContains("console: no backend attached"));
  EXPECT_EQ(terminal.Modes(), TerminalModes{});
}

// The probe makes its own terminal 60 x 20 at one point of the path from a signal to the
// repaint; the notice must follow without another key.
TEST(TerminalBackendTest, AResizeAtAnyPointOfTheWakePathIsRepaintedWithoutAKey) {
  for (const char* point : {"0", "1", "2", "3"}) {
    SCOPED_TRACE(point);
    Probe probe({"winch", point});
    ASSERT_TRUE(probe.ready);
    PtyTerminal& terminal = probe.terminal;
    terminal.Settle();
    // This resize sends the signal that starts the path. 100 x 30 is large enough for the whole
    // screen, so the notice can only come from the 60 x 20 the probe sets itself; if that second
    // change were missed, the normal screen would stay and the wait would fail.
    terminal.Resize(100, 30);
    EXPECT_TRUE(terminal.WaitForText("80 x 24"));
  }
}

TEST(TerminalBackendTest, AFrameThatCannotBeWrittenEndsTheProgramAsAHangUpDoes) {
  // With the hang-up ignored, a program that never waits for input learns it from its writes.
  TerminalOptions options;
  // A signal ignored by the shell stays ignored in the program it executes. The exec also keeps
  // the process the same, so the exit status below is the probe's and not the shell's.
  options.arguments = {"-c", std::string("trap '' HUP; exec ") + kProbe + " flood"};
  PtyTerminal terminal("/bin/sh", options);
  ASSERT_TRUE(terminal.WaitForText("probe ready"));
  terminal.Settle();
  terminal.Type("x");
  terminal.Settle(Milliseconds(100), Milliseconds(300));
  terminal.HangUp();
  // A normal exit with status 1, not a death by SIGHUP: the signal is ignored, so the program has
  // to end by itself when its frames can no longer be written.
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 1, 0, false}));
}

// An interactive bash with job control, the sampler one of its jobs.
struct ShellJob {
  // PtyTerminal's own process is bash here and the program is bash's child, so these tests stop
  // and continue it with keys and shell commands. The typed command is echoed on the same screen,
  // hence `shown` must be text that the command line does not contain itself.
  explicit ShellJob(const std::string& command, const std::string& shown = "Keys:")
      : terminal("/bin/bash", Options()) {
    terminal.WaitForText("$ ");
    terminal.Type(command + "\r");
    ready = terminal.WaitForText(shown);
    terminal.Settle();
  }
  static TerminalOptions Options() {
    TerminalOptions options;
    // The start-up files are skipped so that nothing on the machine changes the prompt the tests
    // wait for, and -i gives the shell the job control that Ctrl-Z, bg and fg need. The history
    // goes to /dev/null to leave no trace of the typed commands.
    options.arguments = {"--norc", "--noprofile", "-i"};
    options.environment = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}};
    return options;
  }
  PtyTerminal terminal;
  bool ready = false;
};

TEST(TerminalBackendTest, CtrlZThenBgThenFgGivesTheScreenBackWithoutAKey) {
  // The program as the job itself, and behind a shell that runs it without exec.
  for (const std::string& command :
       {std::string(kSampler), "sh -c '" + std::string(kSampler) + "; true'"}) {
    // The "; true" leaves sh with something to do after the sampler, so it cannot simply replace
    // itself with it. The job then has sh as its leader and the sampler as a child in the same
    // process group.
    SCOPED_TRACE(command);
    ShellJob job(command);
    ASSERT_TRUE(job.ready);
    PtyTerminal& terminal = job.terminal;
    const std::string before = terminal.Golden();
    // These are the settings the program chose for itself, not those from before it. After fg they
    // must be back, although the shell has used its own in between.
    const struct termios programSettings = terminal.LineSettings();
    terminal.Ctrl('z');
    ASSERT_TRUE(terminal.WaitForText("Stopped"));
    EXPECT_FALSE(terminal.Modes().alternateScreen);
    terminal.Type("bg\r");
    ASSERT_TRUE(terminal.WaitForText("$ "));
    terminal.Settle();
    // Running in the background, it leaves the shell's screen and settings alone.
    EXPECT_FALSE(terminal.Modes().alternateScreen);
    EXPECT_FALSE(terminal.ScreenContains("Keys:"));
    terminal.Type("fg\r");
    EXPECT_TRUE(terminal.WaitUntil([&] {
      return pulldown::testing::DescribeDifference(before, terminal.Golden(),
                                                   pulldown::testing::Cells::AsShown)
          .empty();
    })) << pulldown::testing::DescribeDifference(before, terminal.Golden(),
                                                 pulldown::testing::Cells::AsShown);
    EXPECT_TRUE(SameLineSettings(terminal.LineSettings(), programSettings));
    // The row must be exactly "97". A Ctrl-Z, "bg" or "fg" that had reached the program as keys
    // would stand before it.
    terminal.Type("a");
    EXPECT_TRUE(terminal.WaitUntil([&] { return KeyRow(terminal) == "97"; })) << KeyRow(terminal);
  }
}

// A read in the background would stop the job again, by SIGTTIN, as soon as bg continued it.
TEST(TerminalBackendTest, AStopThatComesDuringAReadIsTakenAfterItAndTheJobRunsOnAfterBg) {
  ShellJob job(std::string(kProbe) + " stopread", "probe ready");
  ASSERT_TRUE(job.ready);
  PtyTerminal& terminal = job.terminal;
  // The first key takes the probe into its read, and the settling lets it get there. The stop
  // shows only after the next key, "x", has ended that read; the "key 120" after fg proves that
  // this key was kept across the stop.
  terminal.Type("s");
  terminal.Settle();
  terminal.Type("x");
  ASSERT_TRUE(terminal.WaitForText("Stopped"));
  terminal.Type("bg\r");
  terminal.Settle();
  // The shell's own list tells whether the job still runs. A job stopped again by a read from the
  // background would be listed as stopped.
  terminal.Type("jobs\r");
  EXPECT_TRUE(terminal.WaitForText("Running")) << terminal.StepOutput();
  terminal.Type("fg\r");
  EXPECT_TRUE(terminal.WaitForText("key 120"));
  terminal.Type("q");
  EXPECT_TRUE(terminal.WaitForText("$ "));
}

// A resize while the job is stopped signals the shell, the foreground then, and not the job: fg
// must find the size out by itself, both ways across the smallest size.
TEST(TerminalBackendTest, AResizeWhileStoppedIsSeenAtFg) {
  ShellJob job(kSampler);
  ASSERT_TRUE(job.ready);
  PtyTerminal& terminal = job.terminal;
  const struct {
    int columns, rows;
    const char* shown;
  } steps[] = {{70, 20, "80 x 24"}, {80, 25, "Keys:"}};
  // The steps build on each other in one session. 70 x 20 is below the smallest size, so the first
  // fg has to bring the notice; the second starts from that notice and has to bring the whole
  // screen back at 80 x 25.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.shown);
    const std::size_t before = terminal.Output().size();
    terminal.Ctrl('z');
    // The shell's line for this stop, not the last one's still on its screen.
    ASSERT_TRUE(terminal.WaitUntil(
        [&] { return terminal.Output().find("Stopped", before) != std::string::npos; }));
    terminal.Settle();
    terminal.Resize(step.columns, step.rows);
    terminal.Type("fg\r");
    EXPECT_TRUE(terminal.WaitForText(step.shown)) << terminal.RowText(10);
  }
}

TEST(TerminalBackendTest, CtrlZWhereNoShellCouldContinueItChangesNothing) {
  // Started as the terminal's own command, or by a script that is, its process group is
  // orphaned: the first is plain from its parent, the second shows only when the stop fails.
  struct Start {
    const char* name;
    const char* program;
    std::vector<std::string> arguments;
  };
  const Start starts[] = {{"OwnCommand", kSampler, {}},
                          {"Script", "/bin/sh", {"-c", std::string(kSampler) + "; true"}}};
  for (const Start& start : starts) {
    SCOPED_TRACE(start.name);
    TerminalOptions options;
    options.arguments = start.arguments;
    PtyTerminal terminal(start.program, options);
    ASSERT_TRUE(terminal.WaitForText("Keys:"));
    terminal.Settle();
    const std::string before = terminal.Golden();
    const TerminalModes modes = terminal.Modes();
    const struct termios settings = terminal.LineSettings();
    terminal.Ctrl('z');
    // Nothing is expected to happen, so there is no text to wait for. The settling gives a wrong
    // reaction time to show before the comparisons.
    terminal.Settle();
    // Running looks at the process PtyTerminal started, which is sh in the "Script" case, and it
    // would hold for a stopped sampler too. The key typed below is what proves that the sampler
    // still reads; a row of just "97" also shows that Ctrl-Z did not arrive as a key.
    EXPECT_TRUE(terminal.Running());
    EXPECT_EQ(pulldown::testing::DescribeDifference(before, terminal.Golden(),
                                                    pulldown::testing::Cells::AsShown),
              "");
    EXPECT_EQ(terminal.Modes(), modes);
    EXPECT_TRUE(SameLineSettings(terminal.LineSettings(), settings));
    terminal.Type("a");
    EXPECT_TRUE(terminal.WaitUntil([&] { return KeyRow(terminal) == "97"; })) << KeyRow(terminal);
  }
}

TEST(TerminalBackendTest, NoColourGivesTextModeTwoAndNoColours) {
  Sampler sampler(WithEnvironment("NO_COLOR", "1"));
  ASSERT_TRUE(sampler.ready);
  EXPECT_TRUE(sampler.terminal.ScreenContains("text mode 2"));
  // 97 is bright white and 44 a blue background, the colours of the title. With NO_COLOR set the
  // sequence must not be sent at all, and the title is shown in reverse instead.
  EXPECT_EQ(sampler.terminal.Output().find("\x1b[97;44m"), std::string::npos);
  EXPECT_EQ(sampler.terminal.Attribute(1, 1), 0x70);  // reverse video
}

TEST(TerminalBackendTest, AnEmptyNoColourIsIgnored) {
  // Set but empty counts as not set, so the colour mode 3 is kept.
  Sampler sampler(WithEnvironment("NO_COLOR", ""));
  ASSERT_TRUE(sampler.ready);
  EXPECT_TRUE(sampler.terminal.ScreenContains("text mode 3"));
}

TEST(TerminalBackendTest, ATerminalWithoutColoursGivesTextModeSeven) {
  Sampler sampler(WithEnvironment("TERM", "vt100"));
  ASSERT_TRUE(sampler.ready);
  // The vt100 description has no colours, so the sampler gets the PC's monochrome mode and
  // attributes can be shown only by renditions such as bold and reverse.
  EXPECT_TRUE(sampler.terminal.ScreenContains("text mode 7   mouse no"));
  // Bold (from the clear, which takes the title's rendition), then reverse.
  EXPECT_NE(sampler.terminal.Output().find("\x1b[0;1m\x1b[H\x1b[2J\x1b[7m Console"),
            std::string::npos);
  EXPECT_EQ(sampler.terminal.Attribute(1, 1), 0x70);
  EXPECT_EQ(sampler.terminal.Attribute(2, 13) & 0xF0, 0x00);  // black on black is shown normal
  sampler.terminal.Type("q");
  EXPECT_EQ(sampler.terminal.WaitForExit(), (ExitStatus{true, 0, 0, false}));
  EXPECT_EQ(sampler.terminal.Modes(), TerminalModes{});
}

TEST(TerminalBackendTest, AnEightColourTerminalShowsBrightTextAsBold) {
  Sampler sampler(WithEnvironment("TERM", "xterm"));
  ASSERT_TRUE(sampler.ready);
  // The title is white on blue, and white is bold grey: the clear before it takes its colour.
  EXPECT_NE(sampler.terminal.Output().find("\x1b[0;1;37;40m\x1b[H\x1b[2J\x1b[44m Console"),
            std::string::npos);
  // The foreground 15 comes from two parts: 37 gives grey, 7, and bold adds the 8 that makes it
  // bright.
  EXPECT_EQ(sampler.terminal.Attribute(2, 1), 0x1F);
}

// How far a shown colour lies from the PC's, in the channel that differs most.
int Distance(const Rgb& a, const Rgb& b) {
  // The channels are bytes that widen to int before the subtraction, so a negative difference
  // comes out right and abs can be taken. For (0, 175, 0) and (0, 170, 0) the result is 5.
  return std::max(
      {std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

// A 256-colour palette entry as xterm (and most terminals since) shows it.
Rgb XtermColour(int index) {
  // From 232 on the entries are a ramp of greys, from 8 at 232 to 238 at 255.
  if (index >= 232) {
    const auto grey = static_cast<std::uint8_t>(8 + 10 * (index - 232));
    return {grey, grey, grey};
  }
  // The six levels of the colour cube are 0, 95, 135, 175, 215 and 255: the first step is larger
  // than the others, so 0 needs its own case.
  const auto level = [](int step) {
    return static_cast<std::uint8_t>(step == 0 ? 0 : 55 + 40 * step);
  };
  // Holds for entries 16 to 231 only; the first 16 are the terminal's own colours and have no
  // fixed value. Entry 34 gives 18: 18 / 36 = 0, 18 / 6 % 6 = 3 and 18 % 6 = 0, so it is (0, 175,
  // 0).
  const int cube = index - 16;
  return {level(cube / 36), level(cube / 6 % 6), level(cube % 6)};
}

// A terminfo source compiled into a directory of the test's own, for TERMINFO.
std::string CompiledTerminfo(const std::string& source) {
  // The process number keeps test processes that run side by side apart. Within one process the
  // name is the same at each call, so a test has to remove the directory when it is done with it.
  const std::string directory =
      ::testing::TempDir() + "pulldown-terminfo-" + std::to_string(::getpid());
  // The stream is a temporary that is closed at the end of this statement, so the whole source is
  // on disk before tic reads it.
  std::ofstream(directory + ".src") << source;
  // With -x tic keeps capabilities outside the standard set, such as RGB and Ss; without it they
  // would be missing from the compiled entry.
  const std::string command = "tic -x -o " + directory + " " + directory + ".src 2>/dev/null";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::remove((directory + ".src").c_str());
  return directory;
}

// xterm-256color with terminfo's RGB flag.
std::string DirectColourTerminfo() {
  return CompiledTerminfo(
      "pulldown-direct|xterm-256color with RGB,\n"
      "\tRGB, use=xterm-256color,\n");
}

TEST(TerminalBackendTest, TheColourPairsShowThePcPalette) {
  // What a cell's colours are checked against: an entry of the 256-colour palette, the PC's exact
  // red, green and blue, or just one of the terminal's first 16 colours, whose look is left to the
  // terminal.
  enum class Shown { PaletteEntries, PcValues, TerminalsOwn };
  struct Case {
    const char* name;
    Environment environment;
    Shown shown;
  };
  const std::string terminfo = DirectColourTerminfo();
  const Case cases[] = {
      {"Indexed256", {}, Shown::PaletteEntries},
      {"Truecolor", {{"COLORTERM", "truecolor"}}, Shown::PcValues},
      // GNU screen 4 passes no 24-bit colour on; tmux does.
      {"TruecolorInsideGnuScreen",
       {{"TERM", "screen.xterm-256color"}, {"STY", "4242.pts-1.host"}, {"COLORTERM", "truecolor"}},
       Shown::PaletteEntries},
      {"TruecolorInsideTmux",
       {{"TERM", "tmux-256color"},
        {"TMUX", "/tmp/tmux-0/default,4242,0"},
        {"COLORTERM", "truecolor"}},
       Shown::PcValues},
      {"TerminfoRgbFlag", {{"TERMINFO", terminfo}, {"TERM", "pulldown-direct"}}, Shown::PcValues},
      {"TerminalPalette",
       {{"COLORTERM", "truecolor"}, {"PULLDOWN_PALETTE", "terminal"}},
       Shown::TerminalsOwn},
  };
  const auto& pc = pulldown::console::kPcPalette;
  const auto& entries = pulldown::console::kPcPalette256;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sampler sampler(WithEnvironment(c.environment));
    ASSERT_TRUE(sampler.ready);
    PtyTerminal& terminal = sampler.terminal;
    int wrong = 0;
    for (int background = 0; background < 8; ++background) {
      for (int foreground = 0; foreground < 16; ++foreground) {
        // The sampler's table has one column of cells for each foreground and one row for each
        // background. Attribute 0x1E, foreground 14 on background 1, stands at column 3 + 14 * 4 =
        // 59, row 13 + 1 = 14. There are only 8 backgrounds because the top bit means blinking.
        const int column = 3 + foreground * 4, row = 13 + background;
        const auto attribute = static_cast<std::uint8_t>(background << 4 | foreground);
        bool right = terminal.Attribute(column, row) == attribute;
        switch (c.shown) {
          case Shown::PaletteEntries:
            // Background 0 is left out of this check on the palette entry; the attribute compared
            // above still covers it. The same holds for the PC values below.
            right = right &&
                    terminal.ForegroundIndex(column, row) ==
                        entries[static_cast<std::size_t>(foreground)] &&
                    (background == 0 || terminal.BackgroundIndex(column, row) ==
                                            entries[static_cast<std::size_t>(background)]);
            break;
          case Shown::PcValues:
            right =
                right &&
                terminal.ForegroundRgb(column, row) == pc[static_cast<std::size_t>(foreground)] &&
                (background == 0 ||
                 terminal.BackgroundRgb(column, row) == pc[static_cast<std::size_t>(background)]);
            break;
          case Shown::TerminalsOwn:
            right = right && terminal.ForegroundIndex(column, row) <= 15 &&
                    terminal.BackgroundIndex(column, row) <= 15;
            break;
        }
        // The count goes up for wrong cells only, and just the first five of a case are reported,
        // so that one wrong palette does not print 128 failures.
        if (!right && ++wrong <= 5)
          ADD_FAILURE() << "attribute " << int(attribute) << " at " << column << "," << row;
      }
    }
  }
  // Only now, after the loop, because the case with the RGB flag reads its terminal description
  // from this directory.
  std::filesystem::remove_all(terminfo);
  // The entries lie within a few steps of the PC's colours.
  for (std::size_t colour = 0; colour < 16; ++colour)
    EXPECT_LE(Distance(XtermColour(entries[colour]), pc[colour]), 10) << colour;
}

TEST(TerminalBackendTest, WithoutUtf8FramesAreLineDrawingCharacters) {
  Sampler sampler(WithEnvironment("LANG", "C"));
  ASSERT_TRUE(sampler.ready);
  PtyTerminal& terminal = sampler.terminal;
  // The corners and edges of one box, as codes of the PC's character set: 218, 191, 192 and 217
  // are the corners, 196 the horizontal and 179 the vertical line.
  EXPECT_EQ(terminal.Glyph(71, 13), 218);
  EXPECT_EQ(terminal.Glyph(75, 13), 196);
  EXPECT_EQ(terminal.Glyph(80, 13), 191);
  EXPECT_EQ(terminal.Glyph(71, 20), 179);
  EXPECT_EQ(terminal.Glyph(71, 25), 192);
  EXPECT_EQ(terminal.Glyph(80, 25), 217);
  // This sequence selects the line-drawing character set, in which ordinary letters show as lines.
  // The loop below makes sure that no byte above 0x7F was sent, neither UTF-8 nor a raw PC code.
  EXPECT_NE(terminal.Output().find("\x1b(0"), std::string::npos);
  for (unsigned char c : terminal.Output()) ASSERT_LT(c, 0x80);
  // Every single and double line glyph of the glyph table is a line-drawing character too.
  for (int code = 179; code <= 218; ++code) {
    // The glyph table has 32 codes to a row and two columns to a code. Code 186, a double vertical
    // line, stands at column 7 + 2 * 26 = 59, row 3 + 5 = 8, and has to show as one of the
    // single-line glyphs listed below.
    const std::uint8_t shown = terminal.Glyph(7 + 2 * (code % 32), 3 + code / 32);
    EXPECT_TRUE(shown == 179 || shown == 196 || (shown >= 191 && shown <= 197) || shown == 217 ||
                shown == 218 || shown == 180)
        << code << " shows as " << int(shown);
  }
}

TEST(TerminalBackendTest, ASmallTerminalShowsANoticeUntilItIsLargeEnough) {
  TerminalOptions options;
  options.columns = 60;
  options.rows = 20;
  PtyTerminal terminal(kSampler, options);
  ASSERT_TRUE(terminal.WaitForText("80 x 24"));
  EXPECT_FALSE(terminal.ScreenContains("Console sampler"));
  // 24 rows are enough to leave the notice although the screen has 25; its last row is then simply
  // not visible. That is why the box's lower corner is looked for only after the next resize.
  terminal.Resize(80, 24);
  ASSERT_TRUE(terminal.WaitForText("Console sampler"));
  terminal.Settle();
  EXPECT_TRUE(terminal.ScreenContains("Keys:"));  // row 22
  EXPECT_EQ(terminal.Glyph(80, 24), 179);         // the box goes on below
  terminal.Resize(100, 30);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Glyph(80, 25) == 217; }));
  terminal.Settle();
  EXPECT_EQ(terminal.Attribute(90, 28) & 0xF0, 0x00);  // black beyond the screen
  terminal.MousePress(90, 28);                         // the mouse stays on the screen
  EXPECT_TRUE(terminal.WaitUntil([&] {
    return terminal.RowText(console_sampler::kMouseRow).find("column 80 row 25 buttons 1") !=
           std::string::npos;
  })) << terminal.RowText(console_sampler::kMouseRow);
}

TEST(TerminalBackendTest, AfterAStopAndAContinueTheScreenIsAsItWasCellForCell) {
  struct StopCase {
    const char* name;
    TerminalOptions options;
  };
  TerminalOptions lineDrawing;
  lineDrawing.environment = {{"LANG", "C"}, {"TERM", "xterm"}};
  TerminalOptions small;
  small.columns = 60;
  small.rows = 20;
  for (const StopCase& c : {StopCase{"LineDrawingSet", lineDrawing}, StopCase{"Small", small}}) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal(kSampler, c.options);
    ASSERT_TRUE(terminal.WaitUntil(
        [&] { return terminal.ScreenContains("Keys:") || terminal.ScreenContains("80 x 24"); }));
    terminal.Settle();
    const std::string before = terminal.Golden();
    // SIGSTOP cannot be caught, so the program gets no chance to give the terminal back first.
    // After SIGCONT it has to set everything up again from its own knowledge, whatever was done to
    // the terminal in between.
    terminal.Signal(SIGSTOP);
    ASSERT_TRUE(terminal.WaitUntilStopped());
    // What a shell does meanwhile: its own line settings, and a prompt that starts from the
    // normal character set and rendition.
    terminal.SetLineSettings(terminal.InitialLineSettings());
    terminal.ShellWrites("\x1b(B\x1b[m\r\n[1]+  Stopped  sampler\r\n$ fg\r\n");
    ASSERT_TRUE(terminal.WaitForText("Stopped  sampler"));
    terminal.Signal(SIGCONT);
    // The result is not used: the comparison that follows decides, and on a failure it prints
    // which cells differ.
    terminal.WaitUntil([&] {
      return pulldown::testing::DescribeDifference(before, terminal.Golden(),
                                                   pulldown::testing::Cells::AsShown)
          .empty();
    });
    EXPECT_EQ(pulldown::testing::DescribeDifference(before, terminal.Golden(),
                                                    pulldown::testing::Cells::AsShown),
              "");
  }
}

TEST(TerminalBackendTest, WithoutATerminalItSaysSoAndEndsWithStatusOne) {
  // Input comes from /dev/null and output goes to popen's pipe, so neither is a terminal. The
  // errors are sent into the same pipe to be read here. There is no terminal to turn line ends
  // into "\r\n", so the expected text ends in a plain "\n".
  const std::string command = std::string(kSampler) + " </dev/null 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  std::string output;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  const int status = ::pclose(pipe);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(output,
            "console_sampler: needs a terminal: standard input and output must be a terminal\n");
}

TEST(TerminalBackendTest, AStandardDescriptorClosedAtTheStartIsOpenedOnDevNull) {
  const auto started = [](const char* redirection) {
    TerminalOptions options;
    // The exec makes the sampler take over the shell's process, so Pid below names the sampler and
    // the exit status is its own.
    options.arguments = {"-c", std::string("exec ") + kSampler + " " + redirection};
    return std::make_unique<PtyTerminal>("/bin/sh", options);
  };
  const auto errorTerminal = started("2>&-");
  ASSERT_TRUE(errorTerminal->WaitForText("Keys:"));
  // Were number 2 left free, the next file the program opens would get it, and error messages
  // would be written into that file.
  EXPECT_EQ(
      std::filesystem::read_symlink("/proc/" + std::to_string(errorTerminal->Pid()) + "/fd/2"),
      "/dev/null");
  // With input or output on /dev/null the program has no terminal to run on, so it ends with
  // status 1. The message still reaches the screen through descriptor 2, which stays on the
  // terminal.
  for (const char* redirection : {"<&-", ">&-"}) {
    SCOPED_TRACE(redirection);
    const auto terminal = started(redirection);
    EXPECT_EQ(terminal->WaitForExit(), (ExitStatus{true, 1, 0, false}));
    EXPECT_EQ(terminal->Output(),
              "console_sampler: needs a terminal: standard input and output must be a "
              "terminal\r\n");
  }
}

TEST(TerminalBackendTest, AnUnusableTerminalTypeIsNamedInOneLineWithStatusOne) {
  struct Case {
    const char* name;
    std::optional<std::string> term;
    const char* message;
  };
  // A term of nullopt leaves TERM unset. Control characters and bytes beyond ASCII have to come
  // out escaped in the message, as \e or \x9b, so that the terminal does not act on them. The
  // literal with \x9b is split because a hex escape would otherwise take the digits "31" as part
  // of itself.
  const Case cases[] = {
      {"Unset", std::nullopt, "TERM is not set (set it to the name of your terminal, as in: "},
      {"Empty", "", "TERM is not set"},
      {"TooLong", std::string(4096, 'x'),
       "TERM is not the name of a terminal: it is 4096 characters long"},
      {"Escape", "xterm\n\x1b[31mRED",
       R"(TERM is not the name of a terminal: 'xterm\n\e[31mRED' holds control characters)"},
      {"Unknown", "no-such-terminal", "cannot use the terminal type 'no-such-terminal'"},
      {"BeyondAscii",
       "xterm\x9b"
       "31m",
       R"(cannot use the terminal type 'xterm\x9b31m')"},
      {"NoCursor", "dumb", "the terminal type 'dumb' cannot place the cursor"},
      {"NotAnsi", "vt52", "the terminal type 'vt52' does not take ANSI cursor addressing"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalOptions options;
    options.environment = {{"TERM", c.term}};
    PtyTerminal terminal(kSampler, options);
    EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 1, 0, false}));
    const std::string& output = terminal.Output();
    EXPECT_NE(output.find(std::string("console_sampler: ") + c.message), std::string::npos)
        << output;
    // One line and nothing after it (under the sanitizers no leak report either), and nothing
    // the terminal could take for a control.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_EQ(output.substr(output.size() - 2), "\r\n");
    EXPECT_TRUE(std::all_of(output.begin(), output.end() - 2, [](char byte) {
      return byte >= 0x20 && byte < 0x7f;
    })) << output;
    ExpectGivenBack(terminal);
  }
}

TEST(TerminalBackendTest, SequencesOfAnyLengthAreWrittenWhole) {
  // Each over 4 KB of harmless resets that switches its modes only at its end: a cut one
  // switches nothing.
  std::string padding;
  // In the terminfo source this is four characters, but it compiles to the three bytes of an empty
  // SGR sequence: 1400 of them make 4200 bytes, more than 4096.
  for (int i = 0; i < 1400; ++i) padding += "\\E[m";
  const auto capability = [&](const char* name, const char* end) {
    return std::string("\t") + name + "=" + padding + end + ",\n";
  };
  // Capabilities given before "use=" take precedence over those it brings in, so the long strings
  // replace the ones of xterm-256color and everything else stays as it is there.
  const std::string terminfo = CompiledTerminfo(
      "pulldown-long|xterm-256color with long strings,\n" + capability("sgr0", "\\E(B\\E[m") +
      capability("Ss", "\\E[%p1%d q") + capability("smkx", "\\E[?1h\\E=") +
      capability("rmkx", "\\E[?1l\\E>") + "\tuse=xterm-256color,\n");
  TerminalOptions options;
  options.environment = {{"TERMINFO", terminfo}, {"TERM", "pulldown-long"}};
  const EndCase cases[] = {
      {"Quit", kSampler, nullptr, [](PtyTerminal& t) { t.Type("q"); }, {true, 0, 0, false}},
      {"SIGTERM",
       kSampler,
       nullptr,
       [](PtyTerminal& t) { t.Signal(SIGTERM); },
       {false, -1, SIGTERM, false}},
  };
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal(c.program, options);
    ASSERT_TRUE(terminal.WaitForText("Keys:"));
    terminal.Settle();
    terminal.Signal(SIGSTOP);
    ASSERT_TRUE(terminal.WaitUntilStopped());
    // The shell meanwhile, on its own screen and modes.
    terminal.SetLineSettings(terminal.InitialLineSettings());
    terminal.ShellWrites("\x1b[?1049l\x1b[?1l\x1b>\x1b[?1002l\x1b[?1000l\r\n$ fg\r\n");
    // The shell's sequences must have taken effect before the program goes on. Otherwise the
    // checks below could see the modes from before the stop and pass without anything having been
    // set again.
    ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.Modes().alternateScreen; }));
    terminal.Signal(SIGCONT);
    // Only the mouse mode is waited for, and the two others are checked at once afterwards. The
    // test therefore counts on mouse reports being switched on after them.
    EXPECT_TRUE(terminal.WaitUntil([&] { return terminal.Modes().mouseReporting; }));
    EXPECT_TRUE(terminal.Modes().alternateScreen);
    EXPECT_TRUE(terminal.Modes().applicationCursorKeys);
    c.end(terminal);
    EXPECT_EQ(terminal.WaitForExit(), c.status);
    ExpectGivenBack(terminal);
  }
  std::filesystem::remove_all(terminfo);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
// A branch of its own, because a preprocessor without __has_feature could not parse the call if it
// stood in the same condition as the test for it.
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(TerminalBackendTest, AFailureAtTheStartNamesItsCauseWithoutBlamingTerm) {
  // The sanitizers' runtime opens /proc/self/maps for its own checks and reports a false fault
  // when no descriptor is left.
  if (kSanitized) GTEST_SKIP() << "needs descriptors the sanitizers take";
  struct Case {
    int openFiles;  // the descriptors the program may have: 0, 1, 2 and a few
    const char* message;
  };
  // A limit of n allows the descriptors 0 to n - 1. With 4 only number 3 is free, and a pipe needs
  // two. With 6 the pipe can be made, and the failure comes later, when the terminal's description
  // is to be read.
  const Case cases[] = {
      {4, "console_sampler: cannot make a pipe: Too many open files"},
      {6,
       "console_sampler: cannot read the description of the terminal type 'xterm-256color': Too "
       "many open files"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.openFiles);
    TerminalOptions options;
    // The limit is set in the shell and carried over by exec, so it already holds when the sampler
    // starts.
    options.arguments = {"-c", "ulimit -n " + std::to_string(c.openFiles) + "; exec " + kSampler};
    PtyTerminal terminal("/bin/sh", options);
    EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 1, 0, false}));
    EXPECT_EQ(terminal.Output(), std::string(c.message) + "\r\n");
    EXPECT_TRUE(SameLineSettings(terminal.LineSettings(), terminal.InitialLineSettings()));
  }
}

TEST(TerminalBackendTest, SignalsIgnoredAtTheStartStayIgnored) {
  // A shell starts a background job with Ctrl-C ignored; nohup ignores the hang-up.
  TerminalOptions options;
  options.arguments = {"-c", std::string("trap '' INT HUP; exec ") + kSampler};
  PtyTerminal terminal("/bin/sh", options);
  ASSERT_TRUE(terminal.WaitForText("Keys:"));
  terminal.Settle();
  terminal.Interrupt();
  terminal.Type("a");
  // A row of just "97" shows both that the program survived Ctrl-C and that Ctrl-C did not arrive
  // as a key of its own.
  ASSERT_TRUE(terminal.WaitUntil([&] { return KeyRow(terminal) == "97"; })) << KeyRow(terminal);
  EXPECT_TRUE(terminal.Running());
  // With the terminal gone it ends instead of waiting for a key that cannot come.
  terminal.HangUp();
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 1, 0, false}));
}

TEST(TerminalBackendTest, MouseReportsAreAskedForOnlyByAProgramThatPollsTheMouse) {
  PtyTerminal keyboardOnly(kProbe);
  ASSERT_TRUE(keyboardOnly.WaitForText("probe ready"));
  // Lets the program finish its start, so that a late request for mouse reports would be seen by
  // the check that follows.
  keyboardOnly.Settle();
  EXPECT_FALSE(keyboardOnly.Modes().mouseReporting);
  Sampler sampler;
  ASSERT_TRUE(sampler.ready);
  EXPECT_TRUE(sampler.terminal.Modes().mouseReporting);
  EXPECT_TRUE(sampler.terminal.Modes().sgrMouse);
}

// The cursor keys in the mode terminfo's smkx sets, the keypad numeric: in its application mode
// some terminals send the same sequences for a keypad key whatever NumLock says. Inside tmux,
// which hands a numeric pane a line feed for the keypad's Enter, the keypad's mode too, so
// that its Enter comes as Esc O M.
TEST(TerminalBackendTest, TheKeypadStaysNumericAndTheCursorKeysAsTerminfoSays) {
  struct Case {
    const char* name;
    Environment environment;
    bool cursorKeys, keypad;
  };
  const Case cases[] = {
      {"xterm", {{"TERM", "xterm-256color"}}, true, false},
      {"urxvt", {{"TERM", "rxvt-unicode-256color"}}, false, false},
      {"tmux", {{"TERM", "tmux-256color"}, {"TMUX", "/tmp/t,1,0"}}, true, true},
      {"GNU screen", {{"TERM", "screen"}, {"STY", "4242.pts-1.host"}}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sampler sampler(WithEnvironment(c.environment));
    ASSERT_TRUE(sampler.ready);
    EXPECT_EQ(sampler.terminal.Modes().applicationCursorKeys, c.cursorKeys);
    EXPECT_EQ(sampler.terminal.Modes().applicationKeypad, c.keypad);
    // Only the tmux case goes on: with the keypad in its application mode, Enter arrives as the
    // sequence written below and has to be read as 13.
    if (!c.keypad) continue;
    sampler.terminal.Write("\x1bOM");
    EXPECT_TRUE(sampler.Shows("13")) << KeyRow(sampler.terminal);
  }
}

// GNU screen 4 holds a lone Esc while any mouse mode is on; tmux does not.
TEST(TerminalBackendTest, BehindGnuScreenNoMouseReportsAreAskedFor) {
  struct Case {
    const char* name;
    Environment environment;
    bool reports;
  };
  // The cases separate what each variable says. STY means GNU screen, even when TMUX is set as
  // well. A TERM that begins with "screen" means it only when TMUX is not set, since tmux uses
  // such names too.
  const Case cases[] = {
      {"STY set", {{"TERM", "screen.xterm-256color"}, {"STY", "4242.pts-1.host"}}, false},
      {"screen's TERM outside tmux", {{"TERM", "screen"}}, false},
      {"screen inside tmux",
       {{"TERM", "screen.xterm-256color"}, {"STY", "4242.pts-1.host"}, {"TMUX", "/tmp/t,1,0"}},
       false},
      {"tmux with a screen TERM", {{"TERM", "screen-256color"}, {"TMUX", "/tmp/t,1,0"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Sampler sampler(WithEnvironment(c.environment));
    ASSERT_TRUE(sampler.ready);
    EXPECT_EQ(sampler.terminal.Modes().mouseReporting, c.reports);
  }
}

}  // namespace
