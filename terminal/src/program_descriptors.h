#pragma once

#include <vector>

namespace pulldown::console {

// The descriptors the program named with WakeOnInput, in the order named.
const std::vector<int>& ProgramDescriptors();

}  // namespace pulldown::console
