#pragma once

#include <string>

#include "pulldown/console/decoded_input.h"
#include "pulldown/console/frame_writer.h"

namespace pulldown::console::repeat_probe {

// Whether the terminal at the other end really repeats (REP, CSI n b): terminfo's rep tells what
// the entry's terminal does, and many that call themselves xterm-256color do not (tmux 3.3a
// repeats no glyph beyond ASCII, mosh 1.4 and urxvt 9.30 none). Asked with the start-up
// queries, before the device attributes: at the start of the second row of the screen just
// cleared, which the first frame clears again, a frame glyph as the frame writer sends it, two
// repeats of it, and the cursor's place. Asked in the plain form, which every terminal
// answers (foot, Alacritty and Konsole answer no DEC form); on the second row its answer
// (CSI 2 ; column R) is no key's, as Shift+F3 and its kin are CSI 1 ; modifiers R.
std::string Query(const TerminalProfile& profile);

// Whether the answers say the cursor moved on by the two repeats.
bool Repeated(const DecodedInput::QueryAnswers& answers);

}  // namespace pulldown::console::repeat_probe
