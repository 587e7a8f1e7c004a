#pragma once

#include <string>

#include "pulldown/console/decoded_input.h"
#include "pulldown/console/frame_writer.h"

namespace pulldown::console::repeat_probe {

// Whether the terminal at the other end really repeats (REP, CSI n b): terminfo's rep tells what
// the entry's terminal does, and many that call themselves xterm-256color do not (tmux 3.3a
// repeats no glyph beyond ASCII, mosh 1.4 and urxvt 9.30 none). Asked with the start-up
// queries, before the device attributes, on the second row of the screen just cleared, which
// the first frame clears again: four columns from the row's end, a frame glyph as the frame
// writer sends it, two repeats of it that end one column before the last, a blank, and the
// cursor's place. Asked in the plain form, which every terminal answers (foot, Alacritty
// and Konsole answer no DEC form); below the first row its answer (CSI row ; column R) is no
// key's, as Shift+F3 and its kin are CSI 1 ; modifiers R.
std::string Query(const TerminalProfile& profile, int columns);

// What the answers say: no repeat (the cursor short of the last column); a repeat (it waits on
// the last column of the row); or a repeat that wraps one column early, as if it had filled
// the last (libvterm 0.1: the last glyph went to the next row).
enum class Answer { NoRepeat, Repeats, RepeatsWrappingOneEarly };
Answer Repeated(const DecodedInput::QueryAnswers& answers, int columns);

}  // namespace pulldown::console::repeat_probe
