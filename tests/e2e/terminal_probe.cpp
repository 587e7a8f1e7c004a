// A program for the end-to-end tests of the ways a program can end: it shows "probe ready",
// waits for a key, then ends as its argument says (return, end, exit, throw, abort, segv), or
// with "flood" rewrites the whole screen without end, so that its output outruns any reader.
// With "keyloop" it polls the mouse once, then tests keys until one comes, shows it, and ends
// at the next key. With "overflow" the key starts a recursion without end; with "detached" the
// program returns and then tests a key with no backend. With "winch N" the key arms a hook that,
// at point N of the wake path, once the terminal is 100 columns wide, makes it 60 x 20 (so the
// kernel sends SIGWINCH there); then it idles. With "stopread" the key arms a hook that stops the
// program (SIGTSTP, once) in the middle of its next read of the terminal; then it shows each key
// it reads, and ends at q.
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/console/mouse_driver.h"
#include "pulldown/console/terminal.h"
#include "terminal_signals.h"

namespace console = pulldown::console;

namespace {

int hookPoint = -1;

void ShrinkAtHookPoint(int point) {
  struct winsize size {};
  if (point != hookPoint || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col != 100)
    return;
  size.ws_col = 60;
  size.ws_row = 20;
  ioctl(STDOUT_FILENO, TIOCSWINSZ, &size);
}

// The wake path's point inside a read of the terminal.
constexpr int kReadPoint = 4;

void StopAtReadPoint(int point) {
  static bool stopped = false;
  if (point != kReadPoint || stopped) return;
  stopped = true;
  ::kill(::getpid(), SIGTSTP);
}

volatile int depth = 0;

int Recurse() {
  volatile char frame[4096];
  depth = depth + 1;
  frame[0] = static_cast<char>(depth);
  if (depth < 0) return frame[0];
  return Recurse() + frame[0];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string how = argc > 1 ? argv[1] : "return";
  if (how == "detached") {
    console::RunOnTerminal([] {
      console::WriteText("probe ready");
      console::ReadKeyCode();
      return 0;
    });
    return console::KeyWaiting() ? 2 : 3;
  }
  return console::RunOnTerminal([&] {
    console::SetForeground(console::colours::kYellow);
    console::SetBackground(console::colours::kBlue);
    if (how == "keyloop") {
      // The mouse polled once, so the terminal reports it; then only key tests.
      console::MouseDriverRegisters regs;
      regs.ax = 3;
      console::CallMouseDriver(regs);
      console::WriteText("probe ready");
      while (!console::KeyWaiting()) {
      }
      console::WriteText(" key " + std::to_string(console::ReadKeyCode()));
      console::ReadKeyCode();
      return 0;
    }
    console::WriteText("probe ready");
    console::ReadKeyCode();
    if (how == "winch" && argc > 2) {
      hookPoint = std::stoi(argv[2]);
      console::terminal_signals::SetWakePathHook(ShrinkAtHookPoint);
      while (!console::KeyWaiting()) {
      }
      return 0;
    }
    if (how == "stopread") {
      console::terminal_signals::SetWakePathHook(StopAtReadPoint);
      for (;;) {
        const int key = console::ReadKeyCode();
        console::WriteText(" key " + std::to_string(key));
        if (key == 'q') return 0;
      }
    }
    if (how == "overflow") return Recurse();
    if (how == "end") console::EndProgram(203, "Runtime error 203: out of memory");
    if (how == "exit") std::exit(4);
    if (how == "throw") throw std::runtime_error("the probe failed");
    if (how == "abort") std::abort();
    if (how == "segv") ::raise(SIGSEGV);
    for (int round = 0; how == "flood"; ++round) {
      console::MoveCursor(1, 1);
      for (int cell = 0; cell < 80 * 24; ++cell)
        console::WriteChar(static_cast<std::uint8_t>('A' + (round + cell) % 26));
      console::KeyWaiting();
    }
    return 0;
  });
}
