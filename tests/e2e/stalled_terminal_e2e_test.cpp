// Stops and ending signals while the terminal reads nothing, and Ctrl-Z where no signal can stop
// the program, run through an interactive bash in a pseudo-terminal as a user would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <initializer_list>
#include <string>
#include <thread>

#include "pulldown_harness/pty_terminal.h"

namespace {

using pulldown::e2e::CurrentCall;
using pulldown::e2e::ExitStatus;
using pulldown::e2e::PtyTerminal;
using pulldown::e2e::TerminalOptions;
using Milliseconds = std::chrono::milliseconds;

constexpr const char* kProbe = TERMINAL_PROBE;

// An interactive bash with a prompt of "$ ", ready for a command.
struct Shell {
  Shell() : terminal("/bin/bash", Options()) { ready = terminal.WaitForText("$"); }
  static TerminalOptions Options() {
    TerminalOptions options;
    options.arguments = {"--norc", "--noprofile", "-i"};
    options.environment = {{"PS1", "$ "}, {"HISTFILE", "/dev/null"}};
    return options;
  }
  // The first child of the shell: the job it runs.
  pid_t Job() const {
    const std::string self = std::to_string(terminal.Pid());
    std::ifstream children("/proc/" + self + "/task/" + self + "/children");
    pid_t pid = -1;
    children >> pid;
    return pid;
  }
  PtyTerminal terminal;
  bool ready = false;
};

// Whether `pid` sits in one of `calls` for five looks 20 ms apart, within 10 s.
bool SitsIn(pid_t pid, std::initializer_list<long> calls) {
  int seen = 0;
  for (int i = 0; i < 500 && seen < 5; ++i) {
    const long call = CurrentCall(pid).first;
    seen = std::find(calls.begin(), calls.end(), call) != calls.end() ? seen + 1 : 0;
    std::this_thread::sleep_for(Milliseconds(20));
  }
  return seen == 5;
}

TEST(StalledTerminalTest, CtrlZInAStalledFrameThenFgWritesNothingOnTheShellsScreen) {
  Shell shell;
  ASSERT_TRUE(shell.ready);
  PtyTerminal& terminal = shell.terminal;
  terminal.Type(std::string(kProbe) + " flood\r");
  ASSERT_TRUE(terminal.WaitForText("probe ready"));
  const pid_t probe = shell.Job();
  ASSERT_GT(probe, 0);
  terminal.Type("x");
  // Read nothing more until the probe has sat waiting to write a frame for a while.
  ASSERT_TRUE(SitsIn(probe, {SYS_write, SYS_poll, SYS_ppoll}))
      << "the probe was never seen waiting to write";
  terminal.Ctrl('z');
  ASSERT_TRUE(terminal.WaitForText("Stopped"));
  terminal.Settle();
  const std::size_t stopped = terminal.Output().size();
  terminal.Type("fg\r");
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.Modes().alternateScreen; }));
  const std::string& output = terminal.Output();
  const std::size_t back = output.find("\x1b[?1049h", stopped);
  ASSERT_NE(back, std::string::npos);
  const std::string between = output.substr(stopped, back - stopped);
  for (const char* frame : {"\x1b[H", "\x1b[2J", "\x1b[4", "ABCDE"})
    EXPECT_EQ(between.find(frame), std::string::npos) << "on the shell's screen: " << between;
  ::kill(probe, SIGTERM);
  ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.Modes().alternateScreen; }));
}

TEST(StalledTerminalTest, SigtermDuringAStalledRetakeEndsItWithTheLineSettingsBack) {
  TerminalOptions options;
  PtyTerminal terminal(kProbe, options);
  ASSERT_TRUE(terminal.WaitForText("probe ready"));
  terminal.Settle();
  terminal.Signal(SIGSTOP);
  ASSERT_TRUE(terminal.WaitUntilStopped());
  // What the shell writes meanwhile fills the terminal's output, which nothing reads now.
  const int output = ::open(("/proc/" + std::to_string(terminal.Pid()) + "/fd/1").c_str(),
                            O_WRONLY | O_NONBLOCK | O_NOCTTY);
  ASSERT_GE(output, 0);
  // The kernel moves what fits on into the terminal's side a little later: full once a while
  // after the last write, nothing more goes in.
  const std::string line(1024, 'x');
  for (int idle = 0; idle < 3;) {
    bool wrote = false;
    while (::write(output, line.data(), line.size()) > 0) wrote = true;
    idle = wrote ? 0 : idle + 1;
    std::this_thread::sleep_for(Milliseconds(20));
  }
  ::close(output);
  terminal.Signal(SIGCONT);
  ASSERT_TRUE(SitsIn(terminal.Pid(), {SYS_write})) << "the retake never waited for the terminal";
  const auto start = std::chrono::steady_clock::now();
  terminal.Signal(SIGTERM);
  const auto status = terminal.WaitForExitUnread(Milliseconds(2000));
  ASSERT_TRUE(status.has_value()) << "still running 2 s after SIGTERM";
  EXPECT_LE(std::chrono::steady_clock::now() - start, Milliseconds(500));
  EXPECT_EQ(*status, (ExitStatus{false, -1, SIGTERM, false}));
  terminal.Settle();
  EXPECT_TRUE(
      pulldown::e2e::SameLineSettings(terminal.LineSettings(), terminal.InitialLineSettings()));
  EXPECT_FALSE(terminal.Modes().alternateScreen);
}

// As container tools start programs: the program is its PID namespace's first process, which
// no signal stops, while its parent (unshare) stops and the shell takes the terminal.
TEST(StalledTerminalTest, CtrlZAsANamespacesFirstProcessStopsInEffectAndFgBringsItBack) {
  if (::geteuid() != 0 || ::access("/usr/bin/unshare", X_OK) != 0)
    GTEST_SKIP() << "needs root and unshare for a PID namespace";
  Shell shell;
  ASSERT_TRUE(shell.ready);
  PtyTerminal& terminal = shell.terminal;
  terminal.Type(std::string("unshare -fp --mount-proc ") + kProbe + "\r");
  if (!terminal.WaitForText("probe ready", Milliseconds(5000)))
    GTEST_SKIP() << "no PID namespace here: " << terminal.RowText(2);
  terminal.Settle();
  terminal.Ctrl('z');
  ASSERT_TRUE(terminal.WaitForText("Stopped"));
  terminal.Settle(Milliseconds(300));
  EXPECT_FALSE(terminal.Modes().alternateScreen) << "the program took the terminal back";
  terminal.Type("fg\r");
  ASSERT_TRUE(terminal.WaitUntil([&] {
    return terminal.Modes().alternateScreen && terminal.ScreenContains("probe ready");
  })) << "the program's screen is not back";
  terminal.Type("x");
  ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.Modes().alternateScreen; }));
  terminal.Type("echo status=$?\r");
  EXPECT_TRUE(terminal.WaitForText("status=0")) << terminal.RowText(terminal.Cursor().row);
}

}  // namespace
