/*
 * Runs short /bin/sh scripts inside a PtyTerminal and checks both directions: what the terminal
 * makes of the output, and what reaches the child as keys, signals, environment and window size.
 * The child runs concurrently, so tests wait for a glyph, a text, a mode or the exit before they
 * read the state that depends on it. ScanModes is also checked directly on literal strings,
 * without a child.
 */
#include "pulldown_harness/pty_terminal.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>

#include "pulldown_harness/terminal_modes.h"

namespace {

using pulldown::e2e::PtyTerminal;
using pulldown::e2e::ScanModes;
using pulldown::e2e::TerminalModes;
using pulldown::e2e::TerminalOptions;

TerminalOptions Shell(const std::string& script) {
  TerminalOptions options;
  options.arguments = {"-c", script};
  return options;
}

TEST(PtyTerminalTest, ReadsGlyphsAndColoursBackAsTheConsoleHasThem) {
  // Red (terminal 1) on blue (terminal 4) is PC 4 on 1; bright cyan is 11; bold green is 10.
  PtyTerminal terminal("/bin/sh", Shell("printf '\\033[31;44mA\\033[0;96;40m\\342\\224\\214"
                                        "\\033[0;1;32mB\\033[0;5;7mC'; sleep 5"));
  // C is printed last, so once it shows, the cells before it are complete; the sleep keeps the
  // shell alive meanwhile.
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Glyph(4, 1) == 'C'; }));
  EXPECT_EQ(terminal.Glyph(1, 1), 'A');
  EXPECT_EQ(terminal.Attribute(1, 1), 0x14);
  // The three octal bytes are UTF-8 for U+250C, which code page 437 holds at 218.
  EXPECT_EQ(terminal.Glyph(2, 1), 218);
  EXPECT_EQ(terminal.Attribute(2, 1), 0x0B);
  EXPECT_EQ(terminal.Attribute(3, 1), 0x0A);
  // The default 0x07 reversed is 0x70, and blinking adds 0x80.
  EXPECT_EQ(terminal.Attribute(4, 1), 0xF0);  // reverse video of the defaults, blinking
  EXPECT_EQ(terminal.Attribute(5, 1), 0x07);
  EXPECT_EQ(terminal.RowText(1).substr(0, 6), "A\u250CBC");
}

TEST(PtyTerminalTest, ReportsExitStatusAndDeathBySignal) {
  PtyTerminal exits("/bin/sh", Shell("exit 7"));
  EXPECT_EQ(exits.WaitForExit(), (pulldown::e2e::ExitStatus{true, 7, 0, false}));
  PtyTerminal killed("/bin/sh", Shell("kill -TERM $$"));
  EXPECT_EQ(killed.WaitForExit().signal, SIGTERM);
  PtyTerminal interrupted("/bin/sh", Shell("echo ready; exec sleep 10"));
  ASSERT_TRUE(interrupted.WaitForText("ready"));
  // Until sleep runs, the shell holds the interrupt back; so press Ctrl-C until it ends.
  ASSERT_TRUE(interrupted.WaitUntil([&] {
    interrupted.Interrupt();
    return !interrupted.Running();
  }));
  EXPECT_EQ(interrupted.WaitForExit().signal, SIGINT);
}

// More than a pseudo-terminal holds, to a program that ends without reading it: the write gives
// up as soon as it finds the program gone, well before its timeout.
TEST(PtyTerminalTest, AWriteToAProgramThatEndsGivesUpAtOnce) {
  // exec makes sleep the program itself, so its end after 0.3 s is the child's end.
  PtyTerminal ending("/bin/sh", Shell("stty raw -echo; exec sleep 0.3"));
  const auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(ending.TryWrite(std::string(1 << 20, 'x'), std::chrono::seconds(60)));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30));
}

TEST(PtyTerminalTest, PassesEnvironmentSizeAndDirectory) {
  // stty prints rows before columns, hence 30 90 for a terminal 90 wide.
  TerminalOptions options = Shell("echo \"$TERM $LANG ${NO_COLOR-unset} $(pwd) $(stty size)\"");
  options.environment = {{"TERM", "vt100"}, {"NO_COLOR", "1"}};
  options.workingDirectory = "/tmp";
  options.columns = 90;
  options.rows = 30;
  PtyTerminal terminal("/bin/sh", options);
  terminal.WaitForExit();
  EXPECT_TRUE(terminal.ScreenContains("vt100 C.UTF-8 1 /tmp 30 90")) << terminal.RowText(1);
}

TEST(PtyTerminalTest, TracksModesFromTheOutputStream) {
  TerminalModes on;
  on.alternateScreen = on.mouseReporting = on.sgrMouse = on.applicationCursorKeys = true;
  on.applicationKeypad = true;
  on.cursorVisible = false;
  EXPECT_EQ(ScanModes("\x1b[?1049h\x1b[?1h\x1b=\x1b[?1002;1006h\x1b[?25l"), on);
  // Modes 1000 and 1002 count separately: resetting 1002 leaves 1000 still reporting.
  EXPECT_EQ(ScanModes("\x1b[?1000h\x1b[?1002h\x1b[?1002l").mouseReporting, true);
  EXPECT_EQ(ScanModes("\x1b[?1000;1002h\x1b[?1002;1000l"), TerminalModes{});
  // The literal is split because c is a hex digit and would otherwise join the \x1b escape.
  EXPECT_EQ(ScanModes("\x1b[?1049h\x1b[?25l\x1b"
                      "c"),
            TerminalModes{});
}

TEST(PtyTerminalTest, WritesCursorKeysInTheModeTheProgramSet) {
  // Without -icanon the read would wait for a newline, which a cursor key never sends; od stops
  // after the three bytes ESC O A.
  PtyTerminal terminal("/bin/sh", Shell("printf '\\033[?1h'; stty -echo -icanon; "
                                        "od -An -c -N3; sleep 5"));
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Modes().applicationCursorKeys; }));
  terminal.Up();
  EXPECT_TRUE(terminal.WaitForText("033   O   A")) << terminal.RowText(1);
}

}  // namespace
