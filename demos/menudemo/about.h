#pragma once

#include "common/program_about.h"

namespace menudemo {

// What the program tells about itself in --help and in its manual page.
const demos::ProgramAbout& About();

}  // namespace menudemo
