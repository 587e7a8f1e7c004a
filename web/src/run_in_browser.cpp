#include <unistd.h>

#include "browser_terminal.h"
#include "pulldown/console/console.h"
#include "pulldown/console/terminal.h"
#include "web_backend.h"

namespace pulldown::console {

namespace {

// The small file system built into the page, made when the page is built: the directory the
// program starts in.
constexpr const char* kStartDirectory = "/pc";

}  // namespace

// In the browser a program runs on the page's terminal.
int RunOnTerminal(const std::function<int()>& body) {
  chdir(kStartDirectory);
  WebBackend backend;
  const int exitCode = RunWithBackend(
      backend, [&] { backend.Stop(); }, body);
  browser_terminal::Ended(exitCode);
  return exitCode;
}

// A page has no descriptors of its own to wait on: only the terminal's input ends a sleep.
void WakeOnInput(int) {}
void StopWakingOnInput(int) {}

TerminalStatistics CurrentTerminalStatistics() {
  return {};
}

}  // namespace pulldown::console
