/*
 * Carries bytes and control between the C++ program and the page's terminal, with each namespace
 * function forwarding to a JavaScript one. Module.terminal must be set before the first call.
 * Bytes are copied to and from the module's memory, and a wait suspends the program through
 * Asyncify until the page calls `wakeUp`.
 */
#include "browser_terminal.h"

#include <emscripten.h>

// The page (pulldown-page.js) sets Module.terminal: write(bytes), read(count) giving a
// Uint8Array, pending(), wait(wakeUp, milliseconds) and ended(code).

// clang-format off
EM_JS(void, pulldown_write, (const char* bytes, int size), {
  Module.terminal.write(HEAPU8.slice(bytes, bytes + size));
});

// The page must return at most `size` bytes, since the whole array is copied to `buffer`.
EM_JS(int, pulldown_read, (char* buffer, int size), {
  const bytes = Module.terminal.read(size);
  HEAPU8.set(bytes, buffer);
  return bytes.length;
});

EM_JS(int, pulldown_pending, (), {
  return Module.terminal.pending() ? 1 : 0;
});

EM_JS(void, pulldown_wait, (int milliseconds), {
  Asyncify.handleSleep(function(wakeUp) { Module.terminal.wait(wakeUp, milliseconds); });
});

EM_JS(void, pulldown_ended, (int code), {
  Module.terminal.ended(code);
});
// clang-format on

namespace pulldown::console::browser_terminal {

void Write(std::string_view bytes) {
  if (!bytes.empty()) pulldown_write(bytes.data(), static_cast<int>(bytes.size()));
}

std::size_t Read(char* buffer, std::size_t size) {
  return static_cast<std::size_t>(pulldown_read(buffer, static_cast<int>(size)));
}

bool HasInput() {
  return pulldown_pending() != 0;
}

void Wait(int milliseconds) {
  pulldown_wait(milliseconds);
}

void Ended(int exitCode) {
  pulldown_ended(exitCode);
}

}  // namespace pulldown::console::browser_terminal
