#include "failed_allocation.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "pulldown/console/storage.h"
#include "terminal_signals.h"

namespace pulldown::console {
namespace {

void OnFailedAllocation() {
  // A failure on the way out throws, instead of coming back here.
  std::set_new_handler(nullptr);
  terminal_signals::Restore();
  static constexpr char kReport[] = "Runtime error 203: out of memory\n";
  [[maybe_unused]] const ssize_t n = ::write(STDERR_FILENO, kReport, std::strlen(kReport));
  std::exit(kOutOfMemoryExitCode);
}

}  // namespace

std::new_handler EndOnFailedAllocation() {
  return std::set_new_handler(OnFailedAllocation);
}

}  // namespace pulldown::console
