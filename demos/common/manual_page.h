#pragma once

// A program's manual page (man(7) macros), from what it tells about itself.

#include <string>

#include "common/program_about.h"

namespace demos {

std::string ManualPage(const ProgramAbout& about);

}  // namespace demos
