#pragma once

#include <functional>

namespace console {

// Runs a program's body on the real terminal: starts the terminal backend, runs the body and
// gives the terminal back, whichever way the program ends. Returns the body's exit code. When
// standard input or output is not a terminal it says so on standard error and returns 1.
int RunOnTerminal(const std::function<int()>& body);

}  // namespace console
