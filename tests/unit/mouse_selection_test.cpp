/*
 * Drives the menu with scripted mouse states and compares the state and the screen after each
 * poll. A case names a menu variant and a list of steps; Run prepares the variant, then for each
 * step performs the poll and checks the outcome. State carries over from step to step, so the
 * order of steps within a case matters. A chosen entry stays pending until a step in which the
 * program takes it, which is why many cases alternate polls with kTake.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "pulldown/console/keys.h"
#include "pulldown/program_loop.h"

namespace pulldown::testing {
namespace {

// Marks a step that leaves PulldownRow unchecked, mostly because no box is open.
constexpr int kAny = -99;
constexpr Integer kNotChosen = 99;  // SubChoice before any entry is chosen
// Bit t stands for the box of title t and bit 0 is unused, so a step can name the boxes that must
// be visible and Check can test each title with 1 << t.
constexpr int kNoBox = 0, kB1 = 1 << 1, kB2 = 1 << 2, kB3 = 1 << 3, kB4 = 1 << 4;

// One pass of a program's loop with the mouse in this state, or the program taking a choice.
struct Poll {
  bool take;
  console::MouseState mouse;
};
// Takes screen cells counted from 1; button 1 is down unless the step says otherwise.
Poll At(int column, int row, std::uint16_t buttons = 1) {
  return {false, console::MouseAtCell(column, row, buttons)};
}
// Takes the driver's own units, eight to a cell, for the steps that probe cell borders: x 31 is
// still column 4 and x 32 is column 5.
Poll Raw(std::int16_t x, std::int16_t y, std::uint16_t buttons = 1) {
  return {false, {x, y, buttons}};
}
// The mouse state is ignored here, since Perform returns before it polls.
const Poll kTake{true, {}};

// The poll and the state expected after it. The defaults describe a closed menu with nothing
// chosen, so a step spells out only what differs. A choice made in a box has open and made both
// true but no box: the box is already erased while PulldownOpen waits for the program to take the
// choice. Entry n lies in row n + 3, so a press in row 5 gives sub 2.
struct Step {
  Poll poll;
  Integer cur;
  Integer sub = kNotChosen;
  bool open = false, made = false;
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

// Works through the step tables. The helpers build on one another: Run calls Prepare once, then
// Perform and Check for each step.
class MouseSelectionTest : public MenuTest {
 protected:
  // Order matters. StoreProgramMenu resets columns and boxes, so the variant's changes come after
  // it, and they must be in place before DrawMenuBar paints them. InstallMouse comes after that
  // because MouseInit measures the titles.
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
        // Without entries the title opens no box, which at column 1 would have its left frame in
        // column 0. Edit then covers columns 1 to 4.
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
    // No entry has number 99, so a step that leaves SubChoice alone can be told from one that
    // stores a choice.
    SubChoice = kNotChosen;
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
    // Looks at every title, not only the current one, so a box left behind while dragging along
    // the bar is noticed.
    for (int t = 1; t <= MenuCount; ++t) {
      EXPECT_EQ(BoxShown(t), (step.boxes & (1 << t)) != 0) << "box of title " << t;
    }
    EXPECT_TRUE(TitleHighlighted(CurMenu));
    // With its box shown, the current title must also have the highlight on the entry in
    // PulldownRow.
    if ((step.boxes & (1 << CurMenu)) != 0) {
      EXPECT_EQ(AttributeAt(TitleColumns[CurMenu], PulldownRow), HighlightedEntry());
    }
    // Level 0 means visible: whatever hiding a poll does around its drawing must be balanced by as
    // many shows.
    EXPECT_EQ(console::MousePointerLevel(), 0);
  }

  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    Prepare(c.menu);
    int number = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(++number));
      // Taken before the poll, so that a step marked unchanged can prove that nothing was redrawn
      // differently.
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
const Case kCases[] = {
    {"press on a title, drag down into its box: the entry under the pointer is chosen",
     Menu::Program,
     {{.poll = At(26, 2), .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.poll = At(26, 3), .cur = 2, .open = true, .row = 4, .boxes = kB2, .unchanged = true},
      {.poll = At(27, 5), .cur = 2, .sub = 2, .open = true, .made = true, .row = 5},
      {.poll = kTake, .cur = 2, .sub = 2, .row = 5}}},
    {"no button down does nothing anywhere",
     Menu::Program,
     {{.poll = At(11, 2, 0), .cur = 1, .unchanged = true},
      {.poll = At(11, 2), .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.poll = At(11, 5, 0), .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.poll = At(26, 2, 0), .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.poll = At(11, 5, 2), .cur = 1, .sub = 2, .open = true, .made = true, .row = 5}}},
    {"dragging along the bar switches boxes",
     Menu::Program,
     {{.poll = At(10, 2), .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.poll = At(13, 2), .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.poll = At(20, 2), .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.poll = At(25, 2), .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.poll = At(46, 2), .cur = 3, .open = true, .row = 4, .boxes = kB3},
      {.poll = At(66, 2), .cur = 4, .open = true, .row = 4, .boxes = kB4},
      {.poll = At(67, 2), .cur = 4, .open = true, .row = 4, .boxes = kB4, .unchanged = true},
      {.poll = At(58, 2), .cur = 4, .open = true, .row = 4, .boxes = kB4, .unchanged = true},
      {.poll = At(9, 2), .cur = 4, .open = true, .row = 4, .boxes = kB4, .unchanged = true},
      {.poll = At(13, 2), .cur = 1, .open = true, .row = 4, .boxes = kB1}}},
    {"frame, shadow, desk and banner are never hits",
     Menu::Program,
     {{.poll = At(42, 2), .cur = 3, .open = true, .row = 4, .boxes = kB3},
      {.poll = At(41, 5), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(62, 5), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(42, 3), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(50, 7), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(63, 5), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(64, 7), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(50, 8), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(70, 15), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(30, 1), .cur = 3, .open = true, .row = 4, .boxes = kB3, .unchanged = true},
      {.poll = At(61, 6), .cur = 3, .sub = 3, .open = true, .made = true, .row = 6}}},
    {"the entry area is Width cells wide",
     Menu::Program,
     {{.poll = At(12, 2), .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.poll = At(18, 6), .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.poll = At(17, 6), .cur = 1, .sub = 3, .open = true, .made = true, .row = 6}}},
    {"on the bar, a press off every title does nothing",
     Menu::Program,
     {{.poll = At(20, 2), .cur = 1, .unchanged = true},
      {.poll = At(11, 5), .cur = 1, .unchanged = true},
      {.poll = At(30, 1), .cur = 1, .unchanged = true},
      {.poll = At(80, 25), .cur = 1, .unchanged = true}}},
    {"a title without entries is chosen on every poll",
     Menu::GraphWithoutEntries,
     {{.poll = At(43, 2), .cur = 3, .made = true},
      {.poll = kTake, .cur = 3},
      {.poll = At(43, 2), .cur = 3, .made = true},
      {.poll = kTake, .cur = 3},
      {.poll = At(26, 2), .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.poll = At(43, 2), .cur = 3, .made = true}}},
    {"driver units become cells",
     Menu::EditAtColumnOneWithoutEntries,
     {{.poll = Raw(0, 8), .cur = 1, .made = true},  // column 1, row 2
      {.poll = kTake, .cur = 1},
      {.poll = Raw(7, 15), .cur = 1, .made = true},  // still column 1, row 2
      {.poll = kTake, .cur = 1},
      {.poll = Raw(8, 16), .cur = 1, .unchanged = true},  // column 2, row 3
      {.poll = Raw(31, 8), .cur = 1, .made = true},       // column 4: Edit's last cell
      {.poll = kTake, .cur = 1},
      {.poll = Raw(32, 8), .cur = 1, .unchanged = true}}},  // column 5
    {"overlapping titles: the higher number wins",
     Menu::DiskOverlappingEdit,
     {{.poll = At(12, 2), .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.poll = At(11, 2), .cur = 1, .open = true, .row = 4, .boxes = kB1}}},
};

TEST_F(MouseSelectionTest, StateAfterEachPoll) {
  // All cases share one fixture object. The first ends on title 2 with a choice pending and the
  // second expects title 1 and no box, so Prepare has to bring back the starting state.
  for (const Case& c : kCases) Run(c);
}

TEST_F(MouseSelectionTest, KeyboardAndMouseShareTheBox) {
  // A single step that polls nothing, used to prepare the program's menu and check it before the
  // keyboard takes over.
  Run({"", Menu::Program, {{.poll = kTake, .cur = 1}}});
  // The lower-case letter finds title 3, whose hot key is stored as G. Its box opens on entry 1 in
  // row 4, so one Down leads to row 5.
  MenuKey('g');
  MenuExtendedKey(console::keys::kDown);  // Graph's entry 2 highlighted
  Perform(At(43, 2));                     // the title whose box is open: the box stays as it is
  // A press on a closed title would start at row 4; row 5 shows that the box was not opened
  // afresh.
  EXPECT_EQ(PulldownRow, 5);
  EXPECT_EQ(AttributeAt(42, 5), HighlightedEntry());
  Perform(At(45, 6));  // the mouse chooses entry 3; entry 2 was drawn normally first
  EXPECT_EQ(SubChoice, 3);
  EXPECT_EQ(PulldownRow, 6);
  EXPECT_TRUE(SelectionMade);
  // Choosing erases the box at once, before the program takes the choice.
  EXPECT_FALSE(BoxShown(3));
  EXPECT_EQ(console::MousePointerLevel(), 0);
}

}  // namespace
}  // namespace pulldown::testing
