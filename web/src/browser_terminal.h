#pragma once

#include <cstddef>
#include <string_view>

namespace pulldown::console::browser_terminal {

// The page's terminal (xterm.js) as the program sees it. The program runs on the browser's one
// thread: a wait hands the thread back to the browser, which draws and takes the user's input
// meanwhile, and the program goes on once input comes or the time is up.

// Sends bytes to the terminal, as a terminal program writes them.
void Write(std::string_view bytes);
// Takes up to `size` bytes of what the terminal has sent (keys, mouse reports); how many.
std::size_t Read(char* buffer, std::size_t size);
// Whether the terminal has sent anything not yet read.
bool HasInput();
// Gives the browser its turn until input comes, or for at most `milliseconds` (0: a turn and
// back at once; -1: until input comes).
void Wait(int milliseconds);
// Tells the page that the program has ended, with its exit code.
void Ended(int exitCode);

}  // namespace pulldown::console::browser_terminal
