#pragma once

#include <termios.h>

#include <string>
#include <vector>

#include "pulldown/console/frame_writer.h"
#include "pulldown/console/input_decoder.h"
#include "terminfo.h"

namespace pulldown::console {

// What the terminal backend reads of the terminal when it starts, one part at a time.

// The text mode the program sees: 7 on a monochrome terminal, 2 when NO_COLOR asks for none,
// 3 otherwise.
int ReadTextMode(const Terminfo& terminfo);
// Whether cursor addressing is the ECMA-48 form, which the frame writer's moves assume.
bool TakesAnsiCursorAddressing(const Terminfo& terminfo);
// What the frame writer needs to know of the terminal.
TerminalProfile ReadProfile(const Terminfo& terminfo, int textMode, bool utf8);
// The sequences the terminal's keys send, by its entry.
std::vector<KeyString> ReadKeyStrings(const Terminfo& terminfo);

// Whether GNU screen stands between the program and the terminal: STY set, or a screen
// terminal type outside tmux.
bool BehindGnuScreen();

// Whether the terminal sends a line feed for the keypad's Enter: Alacritty (TERM alacritty, or
// its ALACRITTY_ variables set).
bool KeypadEnterIsLineFeed();

enum class MouseReports { None, Sgr, X10 };
// The mouse reports the terminal's entry offers; none behind GNU screen.
MouseReports ReadMouseReports(const Terminfo& terminfo);

// The line settings the program runs in: keys one at a time without echo, Enter as 13,
// Ctrl+S, Ctrl+Q, Ctrl+V and Ctrl+O as keys, Ctrl-C still the break key.
struct termios ProgramModes(const struct termios& saved);

struct TerminalSequences {
  std::string start;    // taking the terminal: alternate screen, keypad mode, cleared
  std::string reset;    // giving it back
  std::string reenter;  // taking it again after a stop
  std::string mouseOn;  // asking for mouse reports
};
TerminalSequences ReadSequences(const Terminfo& terminfo, MouseReports mouse);

}  // namespace pulldown::console
