#pragma once

#include "common/program_about.h"

namespace menuskel {

// What the program tells about itself in --help and in its manual page.
const demos::ProgramAbout& About();

}  // namespace menuskel
