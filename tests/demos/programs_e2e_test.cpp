// The real programs in a pseudo-terminal: the screens they show must be the very screens the
// headless runs show, cell for cell.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "golden_walks.h"
#include "pulldown_harness/pty_terminal.h"
#include "pulldown_testing/screen_text.h"
#include "scoped_directory.h"
#include "terminal_goldens.h"

namespace pulldown::testing {
namespace {

using e2e::CursorState;
using e2e::ExitStatus;
using e2e::Milliseconds;
using e2e::PtyTerminal;
using e2e::TerminalModes;
using e2e::TerminalOptions;

// Quit through the Disk menu: status 0 and the terminal as it was before the program.
void ExpectQuitGivesTheTerminalBack(PtyTerminal& terminal) {
  terminal.Type("dq");
  EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 0, 0, false}));
  EXPECT_EQ(terminal.Modes(), TerminalModes{});
  EXPECT_TRUE(e2e::SameLineSettings(terminal.LineSettings(), terminal.InitialLineSettings()));
}

struct Program {
  const char* name;
  const char* path;
};
void PrintTo(const Program& program, std::ostream* out) {
  *out << program.name;
}

class ProgramsInATerminal : public ::testing::TestWithParam<Program> {};

TEST_P(ProgramsInATerminal, StartScreenEqualsTheHeadlessGoldenAndQuitEndsWithZero) {
  PtyTerminal terminal(GetParam().path);
  EXPECT_EQ(AwaitGolden(terminal, std::string(GetParam().name) + "_start"), "");
  // The frame may reach the terminal in more than one read: its last bytes hide the cursor.
  EXPECT_TRUE(terminal.WaitUntil([&] { return !terminal.Cursor().visible; }));
  ExpectQuitGivesTheTerminalBack(terminal);
}

INSTANTIATE_TEST_SUITE_P(All, ProgramsInATerminal,
                         ::testing::Values(Program{"menudemo", MENUDEMO_PATH},
                                           Program{"menudemo2", MENUDEMO2_PATH},
                                           Program{"menuskel", MENUSKEL_PATH}),
                         [](const auto& param) { return std::string(param.param.name); });

class EveryGoldenOnATerminalType : public ::testing::TestWithParam<const char*> {};

// The entries differ in colours, erasing (bce, ech), repeating (rep) and line feeds: the frames
// differ, the screens must not.
TEST_P(EveryGoldenOnATerminalType, ShowsEachGoldenScreenCellForCell) {
  const std::vector<GoldenWalk> walks = GoldenWalks(MENUDEMO_PATH, MENUDEMO2_PATH, MENUSKEL_PATH);
  ScopedDirectory directory("programs_e2e_terminal_types", kListedEntries);
  for (const GoldenWalk& walk : walks) {
    TerminalOptions options;
    options.workingDirectory = directory.Path().string();
    options.environment = {{"TERM", GetParam()}};
    PtyTerminal terminal(walk.path, options);
    for (const GoldenStep& step : walk.steps) {
      terminal.Type(step.keys);
      if (step.golden == nullptr) {
        terminal.Settle();
        continue;
      }
      EXPECT_EQ(AwaitGolden(terminal, step.golden), "") << step.golden;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Entries, EveryGoldenOnATerminalType,
                         ::testing::Values("xterm-256color", "xterm-16color", "xterm",
                                           "tmux-256color", "screen-256color"),
                         [](const auto& test) {
                           std::string name = test.param;
                           std::replace(name.begin(), name.end(), '-', '_');
                           return name;
                         });

// The synchronized-update strings come from the entry: kitty's (in kitty-terminfo) has them,
// xterm's none.
TEST(MenudemoInATerminal, TheFirstFrameGoesInsideTheEntrysSyncStrings) {
  const struct {
    const char* term;
    const char* begin;
    const char* end;
  } cases[] = {{"xterm-kitty", "\x1bP=1s\x1b\\", "\x1bP=2s\x1b\\"},
               {"xterm-256color", nullptr, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.term);
    TerminalOptions options;
    options.environment = {{"TERM", c.term}};
    PtyTerminal terminal(MENUDEMO_PATH, options);
    ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
    const std::string& output = terminal.Output();
    if (c.begin == nullptr) {
      EXPECT_EQ(output.find("\x1bP="), std::string::npos);
      EXPECT_EQ(output.find("\x1b[?2026"), std::string::npos);
      continue;
    }
    const std::size_t begin = output.find(c.begin), end = output.find(c.end);
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // The whole frame lies between: its clear and its last title (after its coloured first letter).
    EXPECT_LT(output.find("\x1b[2J", begin), end);
    EXPECT_LT(begin, output.find("ortfolio"));
    EXPECT_GT(end, output.find("ortfolio"));
    EXPECT_EQ(output.find(c.begin, begin + 1), std::string::npos);
  }
}

// The final bytes of the CSI sequences in the output, each once.
std::string CsiFinals(const std::string& output) {
  std::string finals;
  for (std::size_t i = 0; i + 1 < output.size(); ++i) {
    if (output[i] != '\x1b' || output[i + 1] != '[') continue;
    i += 2;
    while (i < output.size() && !(output[i] >= 0x40 && output[i] <= 0x7E)) ++i;
    if (i < output.size() && finals.find(output[i]) == std::string::npos) finals += output[i];
  }
  return finals;
}

// What the program asks at start-up whether the terminal repeats: four columns from the second
// row's end, a frame glyph, two repeats of it, a blank, and where the cursor went.
constexpr std::string_view kRepeatProbe = "\x1b[2;77H\u2500\x1b[2b \x1b[6n";

// The output without the repeat probe, and whether it held one.
std::pair<std::string, bool> WithoutTheProbe(std::string output) {
  const std::size_t at = output.find(kRepeatProbe);
  if (at == std::string::npos) return {std::move(output), false};
  return {output.erase(at, kRepeatProbe.size()), true};
}

// A terminal's options: the environment, what it answers, whether it ignores REP.
TerminalOptions Terminal(
    std::vector<std::pair<std::string, std::optional<std::string>>> environment,
    TerminalOptions::Answers answers = TerminalOptions::Answers::AsLibvterm,
    bool ignoresRepeat = false) {
  TerminalOptions options;
  options.environment = std::move(environment);
  options.answers = answers;
  options.ignoresRepeat = ignoresRepeat;
  return options;
}

// Erasing and repeating only where the entry has them and the terminal at the other end is
// known to do them: tmux-256color's entry has no bce, ech or rep, so the start screen and an
// opened box are written out cell by cell; a multiplexer draws whatever TERM says (tmux 3.3a
// ignores REP, GNU screen erases in the current background only with its bce on, when it names
// itself by its -bce entries); and a repeat is used only once the terminal has shown at
// start-up that it does it.
TEST(MenudemoInATerminal, ErasesAndRepeatsOnlyWhereTheTerminalAtTheOtherEndDoesIt) {
  using Answers = TerminalOptions::Answers;
  const struct {
    const char* name;
    TerminalOptions options;
    const char* finals;   // of REP, EL and ECH, those written
    bool probed = false;  // asked whether it repeats
  } cases[] = {
      {"xterm-256color", Terminal({{"TERM", "xterm-256color"}}), "bKX", true},
      {"tmux-256color", Terminal({{"TERM", "tmux-256color"}}), ""},
      {"xterm-256color inside tmux",
       Terminal({{"TERM", "xterm-256color"}, {"TMUX", "/tmp/tmux-0/default,4242,0"}}), "KX"},
      {"xterm-256color inside GNU screen",
       Terminal({{"TERM", "xterm-256color"}, {"STY", "4242.pts-1.host"}}), ""},
      {"screen's entry with bce inside GNU screen",
       Terminal({{"TERM", "screen-256color-bce"}, {"STY", "4242.pts-1.host"}}), "K"},
      {"xterm-256color that ignores REP",
       Terminal({{"TERM", "xterm-256color"}}, Answers::AsLibvterm, true), "KX", true},
      {"xterm-256color that answers nothing",
       Terminal({{"TERM", "xterm-256color"}}, Answers::Nothing), "KX", true},
      {"xterm-256color, queries turned off",
       Terminal({{"TERM", "xterm-256color"}, {"PULLDOWN_KEYBOARD", "legacy"}}), "KX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal(MENUDEMO_PATH, c.options);
    ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
    terminal.Type("d");
    ASSERT_EQ(AwaitGolden(terminal, "menudemo_disk_open"), "");
    const auto [frames, probed] = WithoutTheProbe(terminal.Output());
    EXPECT_EQ(probed, c.probed);
    const std::string finals = CsiFinals(frames);
    for (const char final : std::string("bKX"))
      EXPECT_EQ(finals.find(final) != std::string::npos,
                std::string_view(c.finals).find(final) != std::string_view::npos)
          << final << " in " << finals;
  }
}

// As a terminal answers that starts the program as its own command: only once its window is up.
TEST(MenudemoInATerminal, ARepeatConfirmedAfterTheWaitActsAsNoKeyAndIsUsedFromThen) {
  PtyTerminal terminal(MENUDEMO_PATH, Terminal({}, TerminalOptions::Answers::Nothing));
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.Type("d");
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_disk_open"), "");
  ASSERT_EQ(CsiFinals(WithoutTheProbe(terminal.Output()).first).find('b'), std::string::npos);
  const std::size_t answered = terminal.Output().size();
  terminal.Write("\x1b[3;2R\x1b[?62;22c");  // as libvterm answers, its repeat wrapping early
  terminal.Settle();
  EXPECT_EQ(DescribeDifference(ReadGolden("menudemo_disk_open"), terminal.Golden(), Cells::AsShown),
            "");
  terminal.Esc();
  ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.ScreenContains("Directory"); }));
  terminal.Type("d");
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_disk_open"), "");
  EXPECT_NE(CsiFinals(terminal.Output().substr(answered)).find('b'), std::string::npos);
}

TEST(MenudemoInATerminal, AKeyboardChoiceShowsThePopupAndTheResultWindow) {
  PtyTerminal terminal(MENUDEMO_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.Type("e");
  terminal.Type("1");
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_popup_edit_1"), "");
  terminal.Type("1");
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_result_edit_1"), "");
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_after_edit_1"), "");
  ExpectQuitGivesTheTerminalBack(terminal);
}

// Press on the Graph title and drag down across the frame onto its first entry, as a hand
// does; then press on the third entry of the pop-up.
void ChoosePlotASingleFileThenEntry3(PtyTerminal& terminal) {
  terminal.MousePress(43, 2);
  ASSERT_TRUE(terminal.WaitForText("Graph multiple files"));
  terminal.MouseDrag(43, 3);
  terminal.MouseDrag(43, 4);
  ASSERT_TRUE(terminal.WaitForText("5 Menu Item 5"));
  terminal.MouseRelease(43, 4);
  terminal.MousePress(40, 14);
  ASSERT_TRUE(terminal.WaitForText("You then selected PopUp Menu Entry Number 3"));
  terminal.MouseRelease(40, 14);
}

void ExpectResultLines(PtyTerminal& terminal, int title, int entry, int popup) {
  const std::string lines[] = {
      "You selected Pulldown Menu " + std::to_string(title),
      "Sub Menu Entry Number " + std::to_string(entry),
      "You then selected PopUp Menu Entry Number " + std::to_string(popup)};
  for (int i = 0; i < 3; ++i) {
    std::string shown;
    for (std::size_t k = 0; k < lines[i].size(); ++k) {
      shown += static_cast<char>(terminal.Glyph(19 + static_cast<int>(k), 10 + 2 * i));
    }
    EXPECT_EQ(shown, lines[i]);
  }
}

TEST(MenudemoInATerminal, AMouseChoiceByPressAndDragAndAPressOnTheDeskDoesNothing) {
  PtyTerminal terminal(MENUDEMO_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.MousePress(40, 20);
  terminal.MouseRelease(40, 20);
  terminal.MousePress(20, 2);
  terminal.MouseRelease(20, 2);
  EXPECT_EQ(AwaitUnchanged(terminal, ReadGolden("menudemo_start"), &PtyTerminal::Right,
                           &PtyTerminal::Left),
            "");

  ChoosePlotASingleFileThenEntry3(terminal);
  ExpectResultLines(terminal, 3, 1, 3);
  terminal.Enter();
  ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.ScreenContains("Result"); }));
  ExpectQuitGivesTheTerminalBack(terminal);
}

// Screen readers follow the terminal's cursor: while the program's cursor is off, it rests on
// the first cell of what has the focus, also on a terminal that cannot hide it.
TEST(MenudemoInATerminal, TheCursorFollowsTheFocusThroughAKeyboardWalk) {
  struct Step {
    const char* what;
    std::function<void(PtyTerminal&)> keys;
    int column, row;
    bool visible = false;  // the program's own cursor, for line input
  };
  const std::vector<Step> steps = {
      {.what = "start: the first title", .keys = [](PtyTerminal&) {}, .column = 10, .row = 2},
      {.what = "Disk opens", .keys = [](PtyTerminal& t) { t.Type("d"); }, .column = 25, .row = 4},
      {.what = "Down", .keys = [](PtyTerminal& t) { t.Down(); }, .column = 25, .row = 5},
      {.what = "Down", .keys = [](PtyTerminal& t) { t.Down(); }, .column = 25, .row = 6},
      {.what = "Right to the Graph box",
       .keys = [](PtyTerminal& t) { t.Right(); },
       .column = 42,
       .row = 4},
      {.what = "Esc: back on the Graph title",
       .keys = [](PtyTerminal& t) { t.Esc(); },
       .column = 42,
       .row = 2},
      {.what = "Edit opens", .keys = [](PtyTerminal& t) { t.Type("e"); }, .column = 10, .row = 4},
      {.what = "pop-up list 1", .keys = [](PtyTerminal& t) { t.Enter(); }, .column = 33, .row = 12},
      {.what = "a move in the pop-up",
       .keys = [](PtyTerminal& t) { t.Down(); },
       .column = 33,
       .row = 13},
      // The window takes the focus away; the cursor rests on its prompt.
      {.what = "the result window",
       .keys = [](PtyTerminal& t) { t.Enter(); },
       .column = 29,
       .row = 19},
      {.what = "back on the bar",
       .keys = [](PtyTerminal& t) { t.Enter(); },
       .column = 10,
       .row = 2},
      {.what = "the mask prompt",
       .keys = [](PtyTerminal& t) { t.Type("d"), t.Enter(); },
       .column = 27,
       .row = 11,
       .visible = true},
      {.what = "typing the mask",
       .keys = [](PtyTerminal& t) { t.Type("*.cpp"); },
       .column = 32,
       .row = 11,
       .visible = true},
  };
  for (const char* term : {"xterm-256color", "xterm-color"}) {
    SCOPED_TRACE(term);
    TerminalOptions options;
    options.environment = {{"TERM", term}};
    PtyTerminal terminal(MENUDEMO_PATH, options);
    ASSERT_TRUE(terminal.WaitForText("Portfolio"));
    const bool canHide = std::string_view(term) != "xterm-color";
    for (const Step& step : steps) {
      SCOPED_TRACE(step.what);
      step.keys(terminal);
      const CursorState expected{step.column, step.row, step.visible || !canHide};
      terminal.WaitUntil([&] { return terminal.Cursor() == expected; });
      EXPECT_EQ(terminal.Cursor(), expected);
    }
  }
}

// The screen with every frame and shade glyph a blank, colours unchanged.
std::string ForScreenReaders(const std::string& golden) {
  std::array<std::uint8_t, console::kCellBytes> cells{};
  if (!FromGolden(golden, cells.data())) return "not a screen: " + golden;
  for (std::size_t i = 0; i < cells.size(); i += 2)
    if (cells[i] >= 176 && cells[i] <= 218) cells[i] = ' ';
  return ToGolden(cells.data());
}

// The same walk in a normal terminal and in one with PULLDOWN_READER=1: at every step the reader
// terminal shows the normal screen with frames and shades blank, the cursor in the same place.
TEST(MenudemoInATerminal, ForScreenReadersFramesAndShadesAreBlankAndTheCursorIsOnTheFocus) {
  struct Step {
    const char* what;
    std::function<void(PtyTerminal&)> keys;
    // What the normal terminal shows: a golden screen, or where no golden has it, the cursor.
    const char* golden = nullptr;
    CursorState cursor{};
  };
  const std::vector<Step> steps = {
      {.what = "start", .keys = [](PtyTerminal&) {}, .golden = "menudemo_start"},
      {.what = "Disk open",
       .keys = [](PtyTerminal& t) { t.Type("d"); },
       .golden = "menudemo_disk_open"},
      {.what = "Disk closed",
       .keys = [](PtyTerminal& t) { t.Esc(); },
       .cursor = {.column = 25, .row = 2, .visible = false}},
      {.what = "a pop-up",
       .keys = [](PtyTerminal& t) { t.Type("e1"); },
       .golden = "menudemo_popup_edit_1"},
      {.what = "a result window",
       .keys = [](PtyTerminal& t) { t.Type("1"); },
       .golden = "menudemo_result_edit_1"},
      {.what = "back on the bar",
       .keys = [](PtyTerminal& t) { t.Enter(); },
       .golden = "menudemo_after_edit_1"},
      {.what = "the mask prompt",
       .keys = [](PtyTerminal& t) { t.Type("dd"); },
       .cursor = {.column = 27, .row = 11, .visible = true}},
      {.what = "the directory viewer",
       .keys = [](PtyTerminal& t) { t.Enter(); },
       .golden = "menudemo_directory"},
  };
  ScopedDirectory directory("menudemo_e2e_reader", kListedEntries);
  TerminalOptions options;
  options.workingDirectory = directory.Path().string();
  PtyTerminal normal(MENUDEMO_PATH, options);
  options.environment = {{"PULLDOWN_READER", "1"}};
  PtyTerminal reader(MENUDEMO_PATH, options);
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.keys(normal);
    step.keys(reader);
    if (step.golden != nullptr) {
      ASSERT_EQ(AwaitGolden(normal, step.golden), "");
    } else {
      ASSERT_TRUE(normal.WaitUntil([&] { return normal.Cursor() == step.cursor; }))
          << normal.Cursor();
    }
    // Both read on while the reader terminal catches up: the normal one may still be placing
    // its cursor.
    const auto alike = [&] {
      normal.ReadPending();
      return DescribeDifference(ForScreenReaders(normal.Golden()), reader.Golden(), Cells::AsShown)
                 .empty() &&
             reader.Cursor() == normal.Cursor();
    };
    reader.WaitUntil(alike);
    EXPECT_EQ(
        DescribeDifference(ForScreenReaders(normal.Golden()), reader.Golden(), Cells::AsShown), "");
    EXPECT_EQ(reader.Cursor(), normal.Cursor());
  }
}

// Where nothing is highlighted, a program waiting for Enter has the cursor on its prompt, so a
// Braille display shows it, not a blank cell.
TEST(ProgramsWaitingForEnter, WithNothingHighlightedTheCursorRestsOnThePrompt) {
  struct Case {
    const char* name;
    const char* path;
    std::function<void(PtyTerminal&)> keys;
    std::string prompt;
  };
  const Case cases[] = {
      {"menudemo's result window", MENUDEMO_PATH, [](PtyTerminal& t) { t.Type("e1"), t.Enter(); },
       "Hit Enter to continue ..."},
      {"menuskel's cleared page", MENUSKEL_PATH,
       [](PtyTerminal& t) { t.Type("e"), t.Down(), t.Enter(), t.Type("1"); },
       "Hit the return key to continue"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PtyTerminal terminal(c.path);
    ASSERT_TRUE(terminal.WaitForText("Disk"));
    c.keys(terminal);
    ASSERT_TRUE(terminal.WaitForText(c.prompt));
    const auto underCursor = [&] {
      const auto [column, row, visible] = terminal.Cursor();
      std::string glyphs;
      for (int at = column; at < column + static_cast<int>(c.prompt.size()) && at <= 80; ++at)
        glyphs += static_cast<char>(terminal.Glyph(at, row));
      return glyphs;
    };
    terminal.WaitUntil([&] { return !terminal.Cursor().visible && underCursor() == c.prompt; });
    const auto [column, row, visible] = terminal.Cursor();
    EXPECT_FALSE(visible);
    EXPECT_EQ(underCursor(), c.prompt) << "cursor at " << column << "," << row;
  }
}

TEST(MenudemoInATerminal, TheDirectoryEntryListsAsTheHeadlessRunDoes) {
  ScopedDirectory directory("menudemo_e2e_listing", kListedEntries);
  TerminalOptions options;
  options.workingDirectory = directory.Path().string();
  PtyTerminal terminal(MENUDEMO_PATH, options);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  terminal.Type("dd");
  ASSERT_TRUE(terminal.WaitForText("Enter Mask  {Default = *.*}"));
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_directory"), "");
  terminal.Enter();
  ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.ScreenContains("Directory of"); }));
  ExpectQuitGivesTheTerminalBack(terminal);
}

TEST(MenudemoInATerminal, AFailedAllocationEndsWithTheReportAndExitCode203) {
  struct Case {
    const char* after;  // the allocation that fails is the first after this call
    bool inTheListing;
  };
  const Case cases[] = {{"setupterm", false}, {"opendir", true}};
  ScopedDirectory directory("menudemo_e2e_failing", kListedEntries);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.after);
    TerminalOptions options;
    options.workingDirectory = directory.Path().string();
    options.environment = {{"FAIL_ALLOCATION_AFTER", c.after}};
    PtyTerminal terminal(MENUDEMO_FAILING_ALLOCATION_PATH, options);
    if (c.inTheListing) {
      ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
      terminal.Type("dd");
      ASSERT_TRUE(terminal.WaitForText("Enter Mask  {Default = *.*}"));
      terminal.Enter();
    }
    EXPECT_EQ(terminal.WaitForExit(), (ExitStatus{true, 203, 0, false}));
    EXPECT_EQ(terminal.Modes(), TerminalModes{});
    EXPECT_TRUE(e2e::SameLineSettings(terminal.LineSettings(), terminal.InitialLineSettings()));
    const std::string& output = terminal.Output();
    const std::size_t report = output.find("Runtime error 203: out of memory");
    ASSERT_NE(report, std::string::npos);
    // On the normal screen, after the terminal is given back.
    if (c.inTheListing) {
      EXPECT_GT(report, output.rfind("\x1b[?1049l"));
    }
    EXPECT_TRUE(terminal.ScreenContains("Runtime error 203: out of memory"));
  }
}

TEST(MenudemoInATerminal, AHugeTerminalShowsTheScreenAtItsTopLeft) {
  for (const int side : {10000, 65535}) {
    SCOPED_TRACE(side);
    TerminalOptions options;
    options.columns = options.rows = side;
    PtyTerminal terminal(MENUDEMO_PATH, options);
    EXPECT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
    terminal.Resize(80, 25);
    terminal.Resize(side, side);
    terminal.Type("d");
    EXPECT_EQ(AwaitGolden(terminal, "menudemo_disk_open"), "");
    terminal.Esc();
    ExpectQuitGivesTheTerminalBack(terminal);
  }
}

TEST(Menudemo2InATerminal, AKeyboardChoiceAndAMouseChoice) {
  PtyTerminal terminal(MENUDEMO2_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo2_start"), "");
  terminal.Type("da");
  EXPECT_EQ(AwaitGolden(terminal, "menudemo2_popup_disk_1"), "");
  terminal.Type("3");
  EXPECT_EQ(AwaitGolden(terminal, "menudemo2_result_disk_1"), "");
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menudemo2_after_disk_1"), "");

  terminal.MousePress(40, 20);
  terminal.MouseRelease(40, 20);
  EXPECT_EQ(AwaitUnchanged(terminal, ReadGolden("menudemo2_after_disk_1"), &PtyTerminal::Right,
                           &PtyTerminal::Left),
            "");

  ChoosePlotASingleFileThenEntry3(terminal);
  ExpectResultLines(terminal, 3, 1, 3);
  terminal.Enter();
  ASSERT_TRUE(terminal.WaitUntil([&] { return !terminal.ScreenContains("Result"); }));
  ExpectQuitGivesTheTerminalBack(terminal);
}

TEST(MenuskelInATerminal, TheSaveAndRestoreDemonstrationByKeyboard) {
  PtyTerminal terminal(MENUSKEL_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menuskel_start"), "");
  terminal.Type("e12");
  EXPECT_EQ(AwaitGolden(terminal, "menuskel_first_screen"), "");
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menuskel_second_screen"), "");
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menuskel_first_screen"), "");
  terminal.Enter();
  EXPECT_EQ(AwaitGolden(terminal, "menuskel_start"), "");
  // A mouse press reaches a program without a mouse as nothing at all.
  terminal.MousePress(26, 2);
  terminal.MouseRelease(26, 2);
  EXPECT_EQ(AwaitUnchanged(terminal, ReadGolden("menuskel_start"), &PtyTerminal::Right,
                           &PtyTerminal::Left),
            "");
  ExpectQuitGivesTheTerminalBack(terminal);
}

TEST(MenudemoInATerminal, AfterSigstopAndSigcontItTakesTheTerminalBackAndRepaints) {
  PtyTerminal terminal(MENUDEMO_PATH);
  ASSERT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  const struct termios programSettings = terminal.LineSettings();
  terminal.Signal(SIGSTOP);
  ASSERT_TRUE(terminal.WaitUntilStopped());
  // What a shell does meanwhile: its own line settings, a prompt, the job's name.
  terminal.SetLineSettings(terminal.InitialLineSettings());
  terminal.ShellWrites("\r\n[1]+  Stopped  menudemo\r\n$ fg\r\nmenudemo\r\n");
  // Only a screen the shell has written over shows that the program repainted it.
  ASSERT_TRUE(terminal.WaitForText("Stopped  menudemo"));
  terminal.Signal(SIGCONT);
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_start"), "");
  EXPECT_TRUE(e2e::SameLineSettings(terminal.LineSettings(), programSettings));
  EXPECT_TRUE(terminal.Modes().alternateScreen);
  terminal.Type("d");
  EXPECT_EQ(AwaitGolden(terminal, "menudemo_disk_open"), "");
  terminal.Esc();
  ExpectQuitGivesTheTerminalBack(terminal);
}

}  // namespace
}  // namespace pulldown::testing
