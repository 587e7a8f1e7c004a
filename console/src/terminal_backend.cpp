#include <cstdio>

#include "console/terminal.h"

namespace console {

// Placeholder until the terminal backend lands.
int RunOnTerminal(const std::function<int()>& /*body*/) {
  std::fputs("the terminal backend is not built yet\n", stderr);
  return 1;
}

}  // namespace console
