#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "pulldown/console/keys.h"
#include "pulldown/program_loop.h"

namespace pulldown::testing {
namespace {

constexpr int kAny = -99;
constexpr int kNoBox = 0, kB1 = 1 << 1, kB2 = 1 << 2, kB3 = 1 << 3, kB4 = 1 << 4;

// One pass of a program's loop with the mouse in this state, or the program taking a choice.
struct Poll {
  bool take;
  console::MouseState mouse;
};
Poll At(int column, int row, std::uint16_t buttons = 1) {
  return {false, console::MouseAtCell(column, row, buttons)};
}
Poll Raw(std::int16_t x, std::int16_t y, std::uint16_t buttons = 1) {
  return {false, {x, y, buttons}};
}
const Poll kTake{true, {}};

struct Step {
  Poll poll;
  Integer cur, sub;
  bool open, made;
  int row = kAny;  // PulldownRow
  int boxes = kNoBox;
  bool unchanged = false;  // the screen is as before this step
};

enum class Menu {
  Program,
  GraphWithoutEntries,
  EditAtColumnOneWithoutEntries,
  DiskOverlappingEdit
};

struct Case {
  const char* name;
  Menu menu;
  std::vector<Step> steps;
};

class MouseSelectionTest : public MenuTest {
 protected:
  void Prepare(Menu menu) {
    StoreProgramMenu();
    switch (menu) {
      case Menu::Program:
        break;
      case Menu::GraphWithoutEntries:
        SubMenus[3]->Count = 0;
        break;
      case Menu::EditAtColumnOneWithoutEntries:
        TitleColumns[1] = 1;
        SubMenus[1]->Count = 0;
        break;
      case Menu::DiskOverlappingEdit:
        TitleColumns[2] = 12;  // Disk in 12..15 over Edit's 10..13
        break;
    }
    console::SetForeground(kLightGrey);  // as a program leaves them after taking a choice
    console::SetBackground(kBlack);
    DrawMenuBar();
    InstallMouse();
    SubChoice = 99;
  }

  // The polling contract of the programs' loops.
  void Perform(const Poll& poll) {
    if (poll.take) {
      TakeChoice();
      return;
    }
    Script().Mouse(poll.mouse);
    HandleMenuInput();
  }

  void Check(const Step& step) {
    EXPECT_EQ(CurMenu, step.cur);
    EXPECT_EQ(SubChoice, step.sub);
    EXPECT_EQ(PulldownOpen, step.open);
    EXPECT_EQ(SelectionMade, step.made);
    if (step.row != kAny) {
      EXPECT_EQ(PulldownRow, step.row);
    }
    for (int t = 1; t <= MenuCount; ++t) {
      EXPECT_EQ(BoxShown(t), (step.boxes & (1 << t)) != 0) << "box of title " << t;
    }
    EXPECT_TRUE(TitleHighlighted(CurMenu));
    if ((step.boxes & (1 << CurMenu)) != 0) {
      EXPECT_EQ(AttributeAt(TitleColumns[CurMenu], PulldownRow), HighlightedEntry());
    }
    EXPECT_EQ(console::MousePointerLevel(), 0);
  }

  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    Prepare(c.menu);
    int number = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(++number));
      const std::string before = ToGolden(Screen());
      Perform(step.poll);
      Check(step);
      if (step.unchanged) {
        EXPECT_EQ(DescribeDifference(before, ToGolden(Screen())), "");
      }
    }
  }
};

// Titles: Edit 10..13, Disk 25..28, Graph 42..46, Portfolio 58..66 on row 2. Graph's box: frame
// in columns 41 and 62, rows 3 and 7; entries in 42..61, rows 4 to 6; the full edition's shadow
// in 63..64 (rows 4 to 7) and on row 8 (43..64).
// clang-format off
const Case kCases[] = {
    {"press on a title, drag down into its box: the entry under the pointer is chosen",
     Menu::Program,
     {{At(26, 2), 2, 99, true, false, 4, kB2},
      {At(26, 3), 2, 99, true, false, 4, kB2, true},
      {At(27, 5), 2, 2, true, true, 5, kNoBox},
      {kTake, 2, 2, false, false, 5, kNoBox}}},
    {"no button down does nothing anywhere", Menu::Program,
     {{At(11, 2, 0), 1, 99, false, false, kAny, kNoBox, true},
      {At(11, 2), 1, 99, true, false, 4, kB1},
      {At(11, 5, 0), 1, 99, true, false, 4, kB1, true},
      {At(26, 2, 0), 1, 99, true, false, 4, kB1, true},
      {At(11, 5, 2), 1, 2, true, true, 5, kNoBox}}},
    {"dragging along the bar switches boxes", Menu::Program,
     {{At(10, 2), 1, 99, true, false, 4, kB1},
      {At(13, 2), 1, 99, true, false, 4, kB1, true},
      {At(20, 2), 1, 99, true, false, 4, kB1, true},
      {At(25, 2), 2, 99, true, false, 4, kB2},
      {At(46, 2), 3, 99, true, false, 4, kB3},
      {At(66, 2), 4, 99, true, false, 4, kB4},
      {At(67, 2), 4, 99, true, false, 4, kB4, true},
      {At(58, 2), 4, 99, true, false, 4, kB4, true},
      {At(9, 2), 4, 99, true, false, 4, kB4, true},
      {At(13, 2), 1, 99, true, false, 4, kB1}}},
    {"frame, shadow, desk and banner are never hits", Menu::Program,
     {{At(42, 2), 3, 99, true, false, 4, kB3},
      {At(41, 5), 3, 99, true, false, 4, kB3, true},
      {At(62, 5), 3, 99, true, false, 4, kB3, true},
      {At(42, 3), 3, 99, true, false, 4, kB3, true},
      {At(50, 7), 3, 99, true, false, 4, kB3, true},
      {At(63, 5), 3, 99, true, false, 4, kB3, true},
      {At(64, 7), 3, 99, true, false, 4, kB3, true},
      {At(50, 8), 3, 99, true, false, 4, kB3, true},
      {At(70, 15), 3, 99, true, false, 4, kB3, true},
      {At(30, 1), 3, 99, true, false, 4, kB3, true},
      {At(61, 6), 3, 3, true, true, 6, kNoBox}}},
    {"the entry area is Width cells wide", Menu::Program,
     {{At(12, 2), 1, 99, true, false, 4, kB1},
      {At(18, 6), 1, 99, true, false, 4, kB1, true},
      {At(17, 6), 1, 3, true, true, 6, kNoBox}}},
    {"on the bar, a press off every title does nothing", Menu::Program,
     {{At(20, 2), 1, 99, false, false, kAny, kNoBox, true},
      {At(11, 5), 1, 99, false, false, kAny, kNoBox, true},
      {At(30, 1), 1, 99, false, false, kAny, kNoBox, true},
      {At(80, 25), 1, 99, false, false, kAny, kNoBox, true}}},
    {"a title without entries is chosen on every poll", Menu::GraphWithoutEntries,
     {{At(43, 2), 3, 99, false, true, kAny, kNoBox},
      {kTake, 3, 99, false, false, kAny, kNoBox},
      {At(43, 2), 3, 99, false, true, kAny, kNoBox},
      {kTake, 3, 99, false, false, kAny, kNoBox},
      {At(26, 2), 2, 99, true, false, 4, kB2},
      {At(43, 2), 3, 99, false, true, kAny, kNoBox}}},
    {"driver units become cells", Menu::EditAtColumnOneWithoutEntries,
     {{Raw(0, 8), 1, 99, false, true, kAny, kNoBox},  // column 1, row 2
      {kTake, 1, 99, false, false, kAny, kNoBox},
      {Raw(7, 15), 1, 99, false, true, kAny, kNoBox},  // still column 1, row 2
      {kTake, 1, 99, false, false, kAny, kNoBox},
      {Raw(8, 16), 1, 99, false, false, kAny, kNoBox, true},  // column 2, row 3
      {Raw(31, 8), 1, 99, false, true, kAny, kNoBox},  // column 4: Edit's last cell
      {kTake, 1, 99, false, false, kAny, kNoBox},
      {Raw(32, 8), 1, 99, false, false, kAny, kNoBox, true}}},  // column 5
    {"overlapping titles: the higher number wins", Menu::DiskOverlappingEdit,
     {{At(12, 2), 2, 99, true, false, 4, kB2},
      {At(11, 2), 1, 99, true, false, 4, kB1}}},
};
// clang-format on

TEST_F(MouseSelectionTest, StateAfterEachPoll) {
  for (const Case& c : kCases) Run(c);
}

TEST_F(MouseSelectionTest, KeyboardAndMouseShareTheBox) {
  Run({"", Menu::Program, {{kTake, 1, 99, false, false, kAny, kNoBox}}});
  MenuKey('g');
  MenuExtendedKey(console::keys::kDown);  // Graph's entry 2 highlighted
  Perform(At(43, 2));                     // the title whose box is open: the box stays as it is
  EXPECT_EQ(PulldownRow, 5);
  EXPECT_EQ(AttributeAt(42, 5), HighlightedEntry());
  Perform(At(45, 6));  // the mouse chooses entry 3; entry 2 was drawn normally first
  EXPECT_EQ(SubChoice, 3);
  EXPECT_EQ(PulldownRow, 6);
  EXPECT_TRUE(SelectionMade);
  EXPECT_FALSE(BoxShown(3));
  EXPECT_EQ(console::MousePointerLevel(), 0);
}

}  // namespace
}  // namespace pulldown::testing
