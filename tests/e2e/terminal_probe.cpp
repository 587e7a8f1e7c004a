// A program for the end-to-end tests of the ways a program can end: it shows "probe ready",
// waits for a key, then ends as its argument says (return, end, exit, throw, abort, segv), or
// with "flood" rewrites the whole screen without end, so that its output outruns any reader.
// With "keyloop" it polls the mouse once, then tests keys until one comes, shows it, and ends
// at the next key.
#include <signal.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/console/mouse_driver.h"
#include "pulldown/console/terminal.h"

namespace console = pulldown::console;

int main(int argc, char** argv) {
  const std::string how = argc > 1 ? argv[1] : "return";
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
