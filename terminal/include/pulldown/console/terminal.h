#pragma once

#include <functional>

namespace pulldown::console {

// Runs a program's body on the real terminal: starts the terminal backend, runs the body and
// gives the terminal back, whichever way the program ends. Returns the body's exit code. When
// standard input or output is not a terminal it says so on standard error and returns 1.
int RunOnTerminal(const std::function<int()>& body);

// What the terminal backend has done so far in this process, for measurements.
struct TerminalStatistics {
  long frames = 0;     // frames written (each a non-empty write of changes)
  long bytes = 0;      // bytes written by frames
  long idleWaits = 0;  // waits for input that found nothing at first (wake-ups)
};
TerminalStatistics CurrentTerminalStatistics();

}  // namespace pulldown::console
