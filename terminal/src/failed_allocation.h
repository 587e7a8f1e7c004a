#pragma once

#include <new>

namespace pulldown::console {

// Makes every failed allocation, wherever it happens, end the program as a failed storage
// request does: the terminal given back, the one-line run-time error report on standard error,
// exit code 203. Nothing on that way is allocated. Returns the handler it replaces.
std::new_handler EndOnFailedAllocation();

}  // namespace pulldown::console
