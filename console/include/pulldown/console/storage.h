#pragma once

#include <cstddef>

namespace pulldown::console {

inline constexpr int kOutOfMemoryExitCode = 203;

// Obtain: a block of at least `size` bytes (a size of 0 gets a block too), uninitialised, until
// Release. A failed request ends the program with exit code 203 and a one-line report.
void* Obtain(std::size_t size);
// Release: gives back a block from Obtain, with the size it was obtained with; null does nothing.
void Release(void* block, std::size_t size);

// SetStorageFailure, for tests: the requests after the next `requestsThatSucceed` fail; a
// negative value (the start, and after every UseBackend) never fails.
void SetStorageFailure(int requestsThatSucceed);

}  // namespace pulldown::console
