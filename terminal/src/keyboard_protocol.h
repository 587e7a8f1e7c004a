#pragma once

#include <termios.h>

#include <chrono>
#include <string_view>
#include <vector>

#include "pulldown/console/decoded_input.h"
#include "terminal_startup.h"

namespace pulldown::console::keyboard_protocol {

// The keyboard protocol of kitty, foot, WezTerm, ghostty, recent alacritty and iTerm2: once a
// program pushes its disambiguation, Esc arrives as CSI 27 u and never as a lone Esc byte, so
// it is answered without the wait that tells a lone Esc from the start of a sequence.
//
// Asked once at start-up: a terminal that answers the flags query before the device attributes
// query, which every terminal answers, has the protocol. The start waits for the answers no
// longer than kAnswerWait; one that comes later is taken up when it comes.
inline constexpr std::string_view kQuery = "\x1b[?u\x1b[c";
inline constexpr std::string_view kPush = "\x1b[>1u";
inline constexpr std::chrono::milliseconds kAnswerWait{100};

// False when PULLDOWN_KEYBOARD=legacy keeps the terminal's legacy keys without asking.
bool Wanted();
// The sequences with the disambiguation pushed again on taking the terminal after a stop and
// popped first on giving it back, while still on the screen it was pushed on (each screen
// keeps its own stack).
TerminalSequences WithDisambiguation(TerminalSequences sequences);
// Ctrl-C, Ctrl+\ and Ctrl+Z as the line settings `modes` make them signals: with the protocol
// they come as sequences the line discipline does not see.
std::vector<DecodedInput::SignalKey> SignalKeys(const struct termios& modes);

}  // namespace pulldown::console::keyboard_protocol
