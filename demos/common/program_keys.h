#pragma once

// The keys the three programs share: the library's menus, pop-ups and waits.

#include <span>

#include "common/program_about.h"

namespace demos {

std::span<const Described> MenuKeys(bool withMouse);

}  // namespace demos
