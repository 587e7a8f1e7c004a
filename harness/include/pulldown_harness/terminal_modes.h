#pragma once

#include <string_view>

#include "pulldown_harness/pty_terminal.h"

namespace pulldown::e2e {

// The modes a terminal is left in after receiving the output, starting from a fresh terminal.
TerminalModes ScanModes(std::string_view output);

}  // namespace pulldown::e2e
