/*
 * Runs a program's body on the platform's console, initialising the library inside that run, just
 * before the body starts.
 */
#ifdef _WIN32
#include "pulldown/console/windows_console.h"
#else
#include "pulldown/console/terminal.h"
#endif
#include "pulldown/operations.h"

namespace pulldown {

int RunProgram(int (*body)()) {
  const auto run = [body] {
    InitialiseLibrary();
    return body();
  };
#ifdef _WIN32
  return console::RunOnWindowsConsole(run);
#else
  return console::RunOnTerminal(run);
#endif
}

}  // namespace pulldown
