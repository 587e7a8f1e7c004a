/*
 * Runs a program body on a Windows console. Both standard handles are checked first, then
 * console_session takes the console and a WindowsBackend built on its handles goes to
 * RunWithBackend, together with the closing steps. The out-of-memory handler is installed before
 * the console is taken, so a failed allocation can still give it back.
 */
#include "pulldown/console/windows_console.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "console_session.h"
#include "program_name.h"
#include "pulldown/console/console.h"
#include "pulldown/console/storage.h"
#include "windows_backend.h"

namespace pulldown::console {
namespace {

// An unset variable reads as empty, so NO_COLOR set to nothing leaves colours on.
std::string_view Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

void OnFailedAllocation() {
  // A failure on the way out throws, instead of coming back here.
  std::set_new_handler(nullptr);
  // Precedes the report, so the message isn't written while the program's screen is still up.
  console_session::GiveBack();
  static constexpr char kReport[] = "Runtime error 203: out of memory\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), kReport, sizeof kReport - 1, &written, nullptr);
  // Exit doesn't unwind the stack: destructors of RunOnWindowsConsole's locals don't run.
  std::exit(kOutOfMemoryExitCode);
}

// GetConsoleMode fails on a file or pipe, which is how redirection is noticed.
bool IsConsole(DWORD which) {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(which), &mode) != 0;
}

}  // namespace

int RunOnWindowsConsole(const std::function<int()>& body) {
  if (!IsConsole(STD_INPUT_HANDLE) || !IsConsole(STD_OUTPUT_HANDLE)) {
    std::fprintf(stderr, "%s: needs a console: standard input and output must be a console\n",
                 ProgramName().c_str());
    return 1;
  }
  // Declared ahead of the backend, hence destroyed after it; every return restores the previous
  // handler.
  struct NewHandler {
    std::new_handler previous = std::set_new_handler(OnFailedAllocation);
    ~NewHandler() { std::set_new_handler(previous); }
  } newHandler;
  // As on terminals: NO_COLOR asks for no colours, PULLDOWN_PALETTE=terminal for the console's
  // own instead of the PC's.
  const bool noColour = !Environment("NO_COLOR").empty();
  const bool pcColours = !noColour && Environment("PULLDOWN_PALETTE") != "terminal";
  console_session::Handles handles;
  std::string error;
  if (!console_session::Take(pcColours, handles, error)) {
    std::fprintf(stderr, "%s: %s\n", ProgramName().c_str(), error.c_str());
    return 1;
  }
  WindowsBackend backend(handles.input, handles.buffer,
                         noColour ? ConsoleColours::Monochrome : ConsoleColours::Colour,
                         noColour ? 2 : 3);
  return RunWithBackend(
      backend,
      [&] {
        // Stop shows the last frame, so it needs the screen buffer before GiveBack.
        backend.Stop();
        console_session::GiveBack();
        console_session::Close();
      },
      body);
}

}  // namespace pulldown::console
