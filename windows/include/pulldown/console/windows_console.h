#pragma once

#include <functional>

namespace pulldown::console {

// Runs a program's body in the Windows console, as RunOnTerminal does on a terminal: starts
// the console backend, runs the body and gives the console back (its screen buffer, input mode
// and colour table), whichever way the program ends. Returns the body's exit code. When standard
// input or output is not a console it says so on standard error and returns 1.
int RunOnWindowsConsole(const std::function<int()>& body);

}  // namespace pulldown::console
