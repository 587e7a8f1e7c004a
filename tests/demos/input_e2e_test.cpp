// What the programs do with input from a real terminal: keys typed while the terminal is too
// small, sequences no key of the program sends, malformed mouse reports.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>

#include "pty_terminal.h"
#include "pulldown_testing/screen_text.h"

namespace pulldown::testing {
namespace {

using e2e::ExitStatus;
using e2e::Milliseconds;
using e2e::PtyTerminal;
using e2e::TerminalOptions;

std::string ReadGolden(const std::string& name) {
  std::ifstream file(std::string(PULLDOWN_GOLDEN_DIR) + "/" + name + ".screen");
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

bool ShowsGolden(PtyTerminal& terminal, const std::string& name) {
  const std::string expected = ReadGolden(name);
  return terminal.WaitUntil([&] { return terminal.Golden() == expected; }, Milliseconds(5000));
}

TEST(TooSmallTerminal, KeysTypedUnderTheSizeNoticeAreNotActedOnAndCtrlCStillEnds) {
  TerminalOptions options;
  options.columns = 60;
  options.rows = 20;
  PtyTerminal terminal(MENUDEMO_PATH, options);
  ASSERT_TRUE(terminal.WaitUntil([&] { return terminal.ScreenContains("80"); }));
  terminal.Type("dq");
  terminal.MousePress(25, 2);
  terminal.MouseRelease(25, 2);
  terminal.Settle();
  EXPECT_TRUE(terminal.Running()) << "Quit was chosen unseen";
  terminal.Resize(80, 25);
  EXPECT_TRUE(ShowsGolden(terminal, "menudemo_start")) << "no box open, nothing chosen";

  terminal.Resize(60, 20);
  terminal.Settle();
  terminal.Interrupt();
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{false, -1, SIGINT, false}));
}

}  // namespace
}  // namespace pulldown::testing
