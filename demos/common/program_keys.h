#pragma once

// What the three programs share: the keys of the library's menus, pop-ups and waits, and the
// way out.

#include <span>
#include <string_view>

#include "common/program_about.h"

namespace demos {

std::span<const Described> MenuKeys(bool withMouse);

// How each of them ends.
std::string_view QuitThroughTheDiskMenu();

}  // namespace demos
