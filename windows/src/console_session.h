#pragma once

#include <string>

namespace pulldown::console::console_session {

// The program's hold on the console: a screen buffer of its own (the user's, with its text and
// scroll-back, stays as it was), the input mode it reads in, the PC's colours in the colour
// table where asked for. Take arms the giving back for every way out: GiveBack at a normal end,
// a Ctrl-C, Ctrl-Break, the window closed, the session ending, a crash or std::terminate.

struct Handles {
  void* input = nullptr;   // HANDLE of the console's input
  void* buffer = nullptr;  // HANDLE of the program's screen buffer
};

// Takes the console; on failure the reason, and nothing is changed.
bool Take(bool pcColours, Handles& handles, std::string& error);
// Mouse records from now on, and Quick Edit off meanwhile: with it on, a click selects text.
void TakeMouse();
// Gives the console back as it was, once; safe from any thread.
void GiveBack();
// After GiveBack at a normal end: the program's buffer is closed.
void Close();

}  // namespace pulldown::console::console_session
