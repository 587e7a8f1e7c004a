/*
 * Runs the program's body on the terminal, initialising the library first.
 */
#include "pulldown/console/terminal.h"
#include "pulldown/operations.h"

namespace pulldown {

int RunProgram(int (*body)()) {
  return console::RunOnTerminal([body] {
    InitialiseLibrary();
    return body();
  });
}

}  // namespace pulldown
