#pragma once

#include <string_view>
#include <vector>

#include "pulldown/console/frame_writer.h"
#include "pulldown/console/input_decoder.h"

namespace pulldown::console::browser_capabilities {

// What the page's terminal (xterm.js) can do, known when the program is built: a browser has no
// terminfo to ask.

// Direct colour (the PC palette exactly), UTF-8, erase, repeat and cursor styles as xterm's.
TerminalProfile Profile();
// The key strings xterm.js sends beyond the forms the decoder knows of every xterm.
std::vector<KeyString> KeyStrings();
// Button-event tracking in the SGR form: presses, drags, releases and the wheel.
inline constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";

}  // namespace pulldown::console::browser_capabilities
