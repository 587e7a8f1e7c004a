// The Windows programs under wine in a pseudo-terminal: without DISPLAY wine's console shows
// them in the terminal, and the screens must be the very screens the headless runs show, cell
// for cell. Run with PULLDOWN_WINE_TESTS=1 once the windows preset has built the programs
// (build/windows): CI runs them in a step of their own, never beside the other suites' load.

#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "golden_walks.h"
#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/screen_text.h"
#include "scoped_directory.h"
#include "terminal_goldens.h"

namespace pulldown::testing {
namespace {

using e2e::ExitStatus;
using e2e::Milliseconds;
using e2e::PtyTerminal;
using e2e::TerminalOptions;

const std::string kBuild = PULLDOWN_WINDOWS_BUILD;
const std::string kMenudemo = kBuild + "/demos/menudemo/menudemo.exe";
const std::string kMenudemo2 = kBuild + "/demos/menudemo2/menudemo2.exe";
const std::string kMenuskel = kBuild + "/demos/menuskel/menuskel.exe";
const std::string kProbe = kBuild + "/tests/windows/console_state_probe.exe";

// Wine's first start in a prefix, and a start under load, take seconds.
constexpr Milliseconds kWineWait(60000);

// wine as the search path finds it; empty when it is not installed.
std::string Wine() {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::filesystem::path wine = std::filesystem::path(folder) / "wine";
    if (!folder.empty() && access(wine.c_str(), X_OK) == 0) return wine.string();
  }
  return "";
}
const std::string kWine = Wine();

// A Windows program in a terminal, as wine runs it there.
TerminalOptions WineOptions(const std::string& program, std::vector<std::string> arguments,
                            const std::string& directory = "") {
  TerminalOptions options;
  options.arguments = {program};
  options.arguments.insert(options.arguments.end(), arguments.begin(), arguments.end());
  options.environment = {{"WINEPREFIX", PULLDOWN_WINEPREFIX},
                         {"WINEDEBUG", "-all"},
                         {"DISPLAY", std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt}};
  options.workingDirectory = directory;
  return options;
}

class UnderWine : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* wanted = std::getenv("PULLDOWN_WINE_TESTS");
    if (wanted == nullptr || std::string_view(wanted) != "1")
      GTEST_SKIP() << "PULLDOWN_WINE_TESTS=1 runs the programs under wine";
    if (kWine.empty()) GTEST_SKIP() << "wine is not installed (tools/install-deps windows)";
    for (const std::string& program : {kMenudemo, kMenudemo2, kMenuskel, kProbe}) {
      if (!std::filesystem::exists(program))
        GTEST_SKIP() << program << " is not built (cmake --workflow --preset windows)";
    }
  }
};

// The golden screen as wine 8's console draws it in a terminal. Its writer resets the whole
// rendition (SGR 0) for light grey text and sets the background again only where it changes;
// and from light grey on a colour to light grey on black it writes nothing. So a background can
// be lost to the terminal's default (black) until the next change of background, and a black one
// can keep the colour before it. Where the pane shows a cell's glyph and text colour with black
// on one side and the golden's background on the other, that is taken as wine's; every glyph,
// every text colour and every other background must be as the golden has it.
std::string AsWineShows(const std::string& golden, const std::string& shown) {
  std::array<std::uint8_t, console::kCellBytes> expected{}, actual{};
  if (!FromGolden(golden, expected.data()) || !FromGolden(shown, actual.data())) return golden;
  for (std::size_t i = 1; i < expected.size(); i += 2) {
    const bool sameText = (expected[i] & 0x0F) == (actual[i] & 0x0F);
    const bool blackOnOneSide = (expected[i] & 0xF0) == 0 || (actual[i] & 0xF0) == 0;
    if (sameText && blackOnOneSide) expected[i] = actual[i];
  }
  return ToGolden(expected.data());
}

// Wine's console takes the terminal's line settings (echo off) only some time after the program
// has drawn: a key typed before then is echoed by the terminal over the screen.
bool AwaitRawTerminal(PtyTerminal& terminal) {
  return terminal.WaitUntil([&] { return (terminal.LineSettings().c_lflag & ECHO) == 0; },
                            kWineWait);
}

std::string AwaitGoldenUnderWine(PtyTerminal& terminal, const char* name) {
  const std::string expected = ReadGolden(name);
  if (expected.empty()) return std::string("no golden screen ") + name;
  const auto difference = [&] {
    const std::string shown = terminal.Golden();
    return DescribeDifference(AsWineShows(expected, shown), shown, Cells::AsShown);
  };
  terminal.WaitUntil([&] { return difference().empty(); }, kWineWait);
  return difference();
}

TEST_F(UnderWine, EveryGoldenScreenIsShownCellForCell) {
  ScopedDirectory directory("wine_programs_e2e", kListedEntries);
  for (const GoldenWalk& walk :
       GoldenWalks(kMenudemo.c_str(), kMenudemo2.c_str(), kMenuskel.c_str())) {
    PtyTerminal terminal(kWine, WineOptions(walk.path, {}, directory.Path().string()));
    EXPECT_TRUE(AwaitRawTerminal(terminal));
    for (const GoldenStep& step : walk.steps) {
      terminal.Type(step.keys);
      if (step.golden == nullptr) {
        terminal.Settle();
        continue;
      }
      EXPECT_EQ(AwaitGoldenUnderWine(terminal, step.golden), "") << step.golden;
    }
  }
}

// A walk by keys through boxes, a pop-up, the result window and the directory viewer, to Quit.
TEST_F(UnderWine, AKeyboardWalkThroughMenudemoEndsWithQuitAndStatusZero) {
  ScopedDirectory directory("wine_menudemo_walk", kListedEntries);
  PtyTerminal terminal(kWine, WineOptions(kMenudemo, {}, directory.Path().string()));
  ASSERT_EQ(AwaitGoldenUnderWine(terminal, "menudemo_start"), "");
  ASSERT_TRUE(AwaitRawTerminal(terminal));
  terminal.Type("d");
  EXPECT_EQ(AwaitGoldenUnderWine(terminal, "menudemo_disk_open"), "");
  terminal.Right();  // the Graph box
  EXPECT_TRUE(terminal.WaitForText("Plot", kWineWait));
  // Wine's console holds a lone Esc until the next key, and reads the two as Alt with the key:
  // the walk moves between the boxes instead.
  terminal.Left();
  terminal.Left();
  EXPECT_TRUE(terminal.WaitUntil([&] { return !terminal.ScreenContains("Plot"); }, kWineWait));
  terminal.Enter();  // Edit's first entry: pop-up list 1
  EXPECT_EQ(AwaitGoldenUnderWine(terminal, "menudemo_popup_edit_1"), "");
  terminal.Type("1");
  EXPECT_EQ(AwaitGoldenUnderWine(terminal, "menudemo_result_edit_1"), "");
  terminal.Enter();
  EXPECT_EQ(AwaitGoldenUnderWine(terminal, "menudemo_after_edit_1"), "");
  terminal.Type("dd");
  EXPECT_TRUE(terminal.WaitForText("Enter Mask", kWineWait));
  terminal.Enter();
  EXPECT_EQ(AwaitGoldenUnderWine(terminal, "menudemo_directory"), "");
  terminal.Enter();
  EXPECT_TRUE(terminal.WaitUntil([&] { return !terminal.ScreenContains("Directory"); }, kWineWait));
  terminal.Type("dq");
  EXPECT_EQ(terminal.WaitForExit(kWineWait), (ExitStatus{true, 0, 0, false}));
}

// The probe runs a program as its child, ends it one way and reads back what it may have
// changed in the console.
std::string ProbeResult(const std::string& how, bool interruptByKey) {
  const std::filesystem::path result =
      std::filesystem::temp_directory_path() /
      ("wine_console_probe_" + how + "_" + std::to_string(getpid()) + ".txt");
  std::filesystem::remove(result);
  PtyTerminal terminal(kWine, WineOptions(kProbe, {how, "Z:" + result.string()}));
  if (interruptByKey) {
    EXPECT_TRUE(terminal.WaitForText("the program's own screen", kWineWait));
    EXPECT_TRUE(AwaitRawTerminal(terminal));
    terminal.Write("\x03");  // Ctrl-C as the terminal sends it: wine's console makes it the event
  }
  const ExitStatus status = terminal.WaitForExit(kWineWait);
  std::ifstream file(result);
  std::stringstream text;
  text << file.rdbuf();
  std::filesystem::remove(result);
  return text.str() + "probe status: " + std::to_string(status.code) + "\n";
}

TEST_F(UnderWine, TheConsoleIsGivenBackAfterANormalEndCtrlCA203AndAnException) {
  const std::string same =
      "probe text shown: same\ninput mode: same\ncolour table: same\ncursor: same\n"
      "code pages: same\n";
  struct Case {
    const char* how;
    bool byKey;
    const char* exitCode;
  };
  for (const Case& c : {Case{"normal", false, "0"}, Case{"interrupt", true, "3221225786"},
                        Case{"allocation", false, "203"}, Case{"exception", false, "3"}}) {
    EXPECT_EQ(ProbeResult(c.how, c.byKey),
              same + "exit code: " + c.exitCode + "\nprobe status: 0\n")
        << c.how;
  }
}

}  // namespace
}  // namespace pulldown::testing
