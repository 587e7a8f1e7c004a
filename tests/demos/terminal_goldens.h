#pragma once

// Golden screens for the programs run in a pseudo-terminal.

#include <fstream>
#include <sstream>
#include <string>

#include "pty_terminal.h"
#include "pulldown_testing/screen_text.h"

namespace pulldown::testing {

inline std::string ReadGolden(const std::string& name) {
  std::ifstream file(std::string(PULLDOWN_GOLDEN_DIR) + "/" + name + ".screen");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Waits until the terminal shows the golden screen; the difference when it never does.
inline std::string AwaitGolden(e2e::PtyTerminal& terminal, const std::string& name) {
  const std::string expected = ReadGolden(name);
  if (expected.empty()) return "no golden screen " + name;
  terminal.WaitUntil(
      [&] { return DescribeDifference(expected, terminal.Golden(), Cells::AsShown).empty(); },
      e2e::Milliseconds(5000));
  return DescribeDifference(expected, terminal.Golden(), Cells::AsShown);
}

}  // namespace pulldown::testing
