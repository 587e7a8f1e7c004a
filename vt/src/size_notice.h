#pragma once

#include <string>
#include <vector>

namespace pulldown::console {

// The lines of the notice shown while the terminal is smaller than the least size, worded to
// fit `columns` x `rows` without cutting a word: the whole request where it fits, else its
// essence, else nothing.
std::vector<std::string> SizeNotice(int columns, int rows);

}  // namespace pulldown::console
