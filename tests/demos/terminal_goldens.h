#pragma once

// Golden screens for the programs run in a pseudo-terminal.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/screen_text.h"

namespace pulldown::testing {

inline std::string ReadGolden(const std::string& name) {
  std::ifstream file(std::string(PULLDOWN_GOLDEN_DIR) + "/" + name + ".screen");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Waits until the terminal shows the screen; the difference when it never does.
inline std::string AwaitScreen(e2e::PtyTerminal& terminal, const std::string& expected) {
  const auto difference = [&] {
    return DescribeDifference(expected, terminal.Golden(), Cells::AsShown);
  };
  terminal.WaitUntil([&] { return difference().empty(); }, e2e::Milliseconds(5000));
  return difference();
}

// With PULLDOWN_RECORD_OUTPUT naming a folder, a golden screen the terminal showed is kept there
// with everything the program wrote to show it, for reading back through another terminal
// (web/tests/xterm_goldens.mjs): a line of the terminal's columns, rows and cursor (column, row,
// visible), then the bytes.
inline void RecordOutput(const e2e::PtyTerminal& terminal, const std::string& name) {
  const char* folder = std::getenv("PULLDOWN_RECORD_OUTPUT");
  if (folder == nullptr || *folder == '\0') return;
  static int count = 0;
  std::ofstream file(std::string(folder) + "/" + name + "-" + std::to_string(getpid()) + "-" +
                         std::to_string(++count) + ".out",
                     std::ios::binary);
  const auto [columns, rows] = terminal.EmulatedSize();
  const e2e::CursorState cursor = terminal.Cursor();
  file << columns << ' ' << rows << ' ' << cursor.column << ' ' << cursor.row << ' '
       << (cursor.visible ? 1 : 0) << '\n'
       << terminal.Output();
}

// Waits until the terminal shows the golden screen; the difference when it never does.
inline std::string AwaitGolden(e2e::PtyTerminal& terminal, const std::string& name) {
  const std::string expected = ReadGolden(name);
  if (expected.empty()) return "no golden screen " + name;
  std::string difference = AwaitScreen(terminal, expected);
  if (difference.empty()) RecordOutput(terminal, name);
  return difference;
}

// Input meant to change nothing has been read once a key sent after it has acted, input being
// read in order: `away` must change the screen, `back` undo it. The difference from `expected`
// afterwards, empty when the screen is as it was.
inline std::string AwaitUnchanged(e2e::PtyTerminal& terminal, const std::string& expected,
                                  void (e2e::PtyTerminal::*away)(),
                                  void (e2e::PtyTerminal::*back)()) {
  (terminal.*away)();
  const auto changed = [&] {
    return !DescribeDifference(expected, terminal.Golden(), Cells::AsShown).empty();
  };
  if (!terminal.WaitUntil(changed, e2e::Milliseconds(5000)))
    return "the key sent after it changed nothing";
  (terminal.*back)();
  return AwaitScreen(terminal, expected);
}

}  // namespace pulldown::testing
