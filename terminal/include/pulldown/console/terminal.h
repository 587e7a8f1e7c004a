#pragma once

#include <functional>

namespace pulldown::console {

// Runs a program's body on the real terminal: starts the terminal backend, runs the body and
// gives the terminal back, whichever way the program ends. Returns the body's exit code. When
// standard input or output is not a terminal it says so on standard error and returns 1.
int RunOnTerminal(const std::function<int()>& body);

// A descriptor of the program's own (a socket, a serial line, a pipe) whose input ends a key
// test's idle sleep at once, as a key would; KeyWaiting then answers as usual and the program
// reads the descriptor itself. It stays named, readable or not, until StopWakingOnInput.
void WakeOnInput(int descriptor);
void StopWakingOnInput(int descriptor);

// What the terminal backend has done so far in this process, for measurements.
struct TerminalStatistics {
  long frames = 0;     // frames written (each a non-empty write of changes)
  long bytes = 0;      // bytes written by frames
  long idleWaits = 0;  // waits for input that found nothing at first (wake-ups)
};
TerminalStatistics CurrentTerminalStatistics();

}  // namespace pulldown::console
