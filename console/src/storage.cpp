/*
 * Hands out malloc blocks and ends the program when a request fails, with a countdown that can
 * force such a failure.
 */
#include "pulldown/console/storage.h"

#include <cstdlib>
#include <string>

#include "console_state.h"
#include "pulldown/console/console.h"

namespace pulldown::console {

void SetStorageFailure(int requestsThatSucceed) {
  detail::State().storageSuccessesLeft = requestsThatSucceed;
}

void* Obtain(std::size_t size) {
  int& successesLeft = detail::State().storageSuccessesLeft;
  void* block = nullptr;
  // A countdown of 2 grants two requests and fails the third; a negative one never forces a
  // failure. Size 0 asks for one byte because malloc(0) may return null, which would count as
  // failure.
  if (successesLeft != 0) block = std::malloc(size == 0 ? 1 : size);
  if (successesLeft > 0) --successesLeft;
  if (block == nullptr) {
    EndProgram(kOutOfMemoryExitCode, "Runtime error 203: out of memory (a request for " +
                                         std::to_string(size) + " bytes failed)");
  }
  return block;
}

void Release(void* block, std::size_t /*size*/) {
  std::free(block);
}

}  // namespace pulldown::console
