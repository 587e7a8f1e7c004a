#pragma once

#include <string>

namespace pulldown::console {

// The program's name as messages begin with it: its file's name without folder and ".exe".
std::string ProgramName();

}  // namespace pulldown::console
