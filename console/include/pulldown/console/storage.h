#pragma once

#include <cstddef>

namespace pulldown::console {

inline constexpr int kOutOfMemoryExitCode = 203;

// A block of dynamic storage; a failed request ends the program with exit code 203.
void* Obtain(std::size_t size);
void Release(void* block, std::size_t size);

// Makes the request after the next `requestsThatSucceed` fail; a negative value never fails.
void SetStorageFailure(int requestsThatSucceed);

}  // namespace pulldown::console
