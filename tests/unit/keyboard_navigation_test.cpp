#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menu_fixture.h"
#include "pulldown/console/keys.h"

namespace pulldown::testing {
namespace {

// A step of a case: an ordinary key, an extended key, or the program taking the choice.
constexpr int kExtended = 1000;
namespace keys = console::keys;
constexpr int kEnter = keys::kEnter, kEsc = keys::kEsc;
constexpr int kUp = kExtended + keys::kUp, kDown = kExtended + keys::kDown,
              kLeft = kExtended + keys::kLeft, kRight = kExtended + keys::kRight,
              kHome = kExtended + keys::kHome;
constexpr int kTake = -1;

constexpr int kAny = -99;
// Which boxes are on the screen afterwards, one bit per title.
constexpr int kNoBox = 0, kB1 = 1 << 1, kB2 = 1 << 2, kB3 = 1 << 3, kB4 = 1 << 4;

struct Step {
  int input;
  Integer cur, sub;
  bool open, made;
  int row = kAny;  // PulldownRow
  int boxes = kNoBox;
  bool unchanged = false;  // the screen is as before this step
};

enum class Menu {
  Program,
  GraphWithoutEntries,
  PortfolioLetterD,
  DiskLettersBB,
  OneTitle,
  OneEntryInEdit,
  LowerCaseLetters
};

struct Case {
  const char* name;
  Menu menu;
  std::vector<Step> steps;
};

class KeyboardTest : public MenuTest {
 protected:
  void Prepare(Menu menu) {
    StoreProgramMenu();
    switch (menu) {
      case Menu::Program:
        break;
      case Menu::GraphWithoutEntries:
        SubMenus[3]->Count = 0;
        break;
      case Menu::PortfolioLetterD:
        TitleHotKeys[4] = 'D';
        break;
      case Menu::DiskLettersBB:
        SubMenus[2]->HotKeys[1] = 'B';
        break;
      case Menu::OneTitle:
        MenuCount = 1;
        break;
      case Menu::OneEntryInEdit:
        SubMenus[1]->Count = 1;
        break;
      case Menu::LowerCaseLetters:
        TitleHotKeys[3] = 'g';
        SubMenus[1]->HotKeys[3] = 'c';
        break;
    }
    console::SetForeground(kLightGrey);  // as a program leaves them after taking a choice
    console::SetBackground(kBlack);
    DrawMenuBar();
    InstallMouse();  // the pointer calls must come in pairs
    SubChoice = 99;
  }

  void Perform(int input) {
    if (input == kTake) {
      TakeChoice();
    } else if (input >= kExtended) {
      MenuExtendedKey(static_cast<Character>(input - kExtended));
    } else {
      MenuKey(static_cast<Character>(input));
    }
  }

  void Check(const Step& step) {
    EXPECT_EQ(CurMenu, step.cur);
    EXPECT_EQ(SubChoice, step.sub);
    EXPECT_EQ(PulldownOpen, step.open);
    EXPECT_EQ(SelectionMade, step.made);
    if (step.row != kAny) {
      EXPECT_EQ(PulldownRow, step.row);
    }
    const int titles = MenuCount;
    for (int t = 1; t <= titles; ++t) {
      const bool wanted = (step.boxes & (1 << t)) != 0;
      EXPECT_EQ(BoxShown(t), wanted) << "box of title " << t;
      EXPECT_EQ(TitleHighlighted(t), t == step.cur) << "title " << t;
    }
    const bool boxShown = PulldownOpen && (step.boxes & (1 << CurMenu)) != 0;
    if (boxShown) {
      EXPECT_EQ(AttributeAt(TitleColumns[CurMenu], PulldownRow), HighlightedEntry())
          << "highlighted entry";
    }
    // The focus is on the highlighted entry of the open box, else on the highlighted title.
    EXPECT_EQ(Screen().FocusColumn(), TitleColumns[CurMenu]);
    EXPECT_EQ(Screen().FocusRow(), boxShown ? PulldownRow : 2);
#if PULLDOWN_HAS_MOUSE
    EXPECT_EQ(console::MousePointerLevel(), 0);
#endif
  }

  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    Prepare(c.menu);
    int number = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(++number));
      const std::string before = ToGolden(Screen());
      Perform(step.input);
      Check(step);
      if (step.unchanged) {
        EXPECT_EQ(DescribeDifference(before, ToGolden(Screen())), "");
      }
    }
  }
};

// Cases with the same result in every edition.
// clang-format off
const Case kCases[] = {
    {"hot letter of a title opens its box, either case", Menu::Program,
     {{'d', 2, 99, true, false, 4, kB2}}},
    {"upper-case hot letter", Menu::Program, {{'G', 3, 99, true, false, 4, kB3}}},
    {"Enter opens the current box; Up and Down wrap", Menu::Program,
     {{kEnter, 1, 99, true, false, 4, kB1},
      {kDown, 1, 99, true, false, 5, kB1},
      {kDown, 1, 99, true, false, 6, kB1},
      {kDown, 1, 99, true, false, 4, kB1},
      {kUp, 1, 99, true, false, 6, kB1},
      {kUp, 1, 99, true, false, 5, kB1},
      {kEnter, 1, 2, true, true, 2, kNoBox},
      {kTake, 1, 2, false, false, 2, kNoBox}}},
    {"Enter on the last entry reports its number", Menu::Program,
     {{'p', 4, 99, true, false, 4, kB4},
      {kDown, 4, 99, true, false, 5, kB4},
      {kEnter, 4, 2, true, true, 2, kNoBox}}},
    {"Left and Right on the bar wrap", Menu::Program,
     {{kLeft, 4, 99, false, false, kAny, kNoBox},
      {kRight, 1, 99, false, false, kAny, kNoBox},
      {kRight, 2, 99, false, false, kAny, kNoBox},
      {kLeft, 1, 99, false, false, kAny, kNoBox}}},
    {"Left and Right carry the open box along, opening at entry 1", Menu::Program,
     {{kEnter, 1, 99, true, false, 4, kB1},
      {kDown, 1, 99, true, false, 5, kB1},
      {kRight, 2, 99, true, false, 4, kB2},
      {kRight, 3, 99, true, false, 4, kB3},
      {kRight, 4, 99, true, false, 4, kB4},
      {kRight, 1, 99, true, false, 4, kB1},
      {kLeft, 4, 99, true, false, 4, kB4}}},
    {"keys that mean nothing on the bar", Menu::Program,
     {{kEsc, 1, 99, false, false, kAny, kNoBox, true},
      {kUp, 1, 99, false, false, kAny, kNoBox, true},
      {kDown, 1, 99, false, false, kAny, kNoBox, true},
      {kHome, 1, 99, false, false, kAny, kNoBox, true},
      {'z', 1, 99, false, false, kAny, kNoBox, true},
      {'3', 1, 99, false, false, kAny, kNoBox, true}}},
    {"Esc in a box goes back to the bar on the same title", Menu::Program,
     {{'g', 3, 99, true, false, 4, kB3},
      {kDown, 3, 99, true, false, 5, kB3},
      {kEsc, 3, 99, false, false, kAny, kNoBox},
      {kEnter, 3, 99, true, false, 4, kB3}}},
    {"an entry's hot letter chooses it; a lower-case key matches", Menu::Program,
     {{'p', 4, 99, true, false, 4, kB4},
      {'p', 4, 2, true, true, 2, kNoBox}}},
    {"in a box, title letters and other keys do nothing", Menu::Program,
     {{'e', 1, 99, true, false, 4, kB1},
      {'g', 1, 99, true, false, 4, kB1, true},
      {'x', 1, 99, true, false, 4, kB1, true},
      {kHome, 1, 99, true, false, 4, kB1, true},
      {'3', 1, 3, true, true, 3, kNoBox}}},
    {"a title without entries is chosen at once", Menu::GraphWithoutEntries,
     {{'g', 3, 99, false, true, kAny, kNoBox},
      {kTake, 3, 99, false, false, kAny, kNoBox},
      {kEnter, 3, 99, false, true, kAny, kNoBox},
      {kTake, 3, 99, false, false, kAny, kNoBox},
      {kRight, 4, 99, false, false, kAny, kNoBox}}},
    {"moving through a title without entries from an open box", Menu::GraphWithoutEntries,
     {{'d', 2, 99, true, false, 4, kB2},
      {kRight, 3, 99, true, false, 4, kNoBox},
      {kDown, 3, 99, true, false, 4, kNoBox, true},
      {kUp, 3, 99, true, false, 4, kNoBox, true},
      {'q', 3, 99, true, false, 4, kNoBox, true},
      {kRight, 4, 99, true, false, 4, kB4},
      {kLeft, 3, 99, true, false, 4, kNoBox},
      {kLeft, 2, 99, true, false, 4, kB2}}},
    {"Enter without a box reports a number from the row", Menu::GraphWithoutEntries,
     {{'d', 2, 99, true, false, 4, kB2},
      {kLeft, 1, 99, true, false, 4, kB1},
      {kLeft, 4, 99, true, false, 4, kB4},
      {kLeft, 3, 99, true, false, 4, kNoBox},
      {kEnter, 3, 1, true, true, 1, kNoBox}}},
    {"Esc without a box goes back to the bar", Menu::GraphWithoutEntries,
     {{'d', 2, 99, true, false, 4, kB2},
      {kRight, 3, 99, true, false, 4, kNoBox},
      {kEsc, 3, 99, false, false, kAny, kNoBox}}},
    {"two entries with one hot letter: the later is reported", Menu::DiskLettersBB,
     {{'d', 2, 99, true, false, 4, kB2},
      {'b', 2, 2, true, true, 2, kNoBox}}},
    {"one title: Left and Right stay on it and reopen its box", Menu::OneTitle,
     {{kLeft, 1, 99, false, false, kAny, kNoBox},
      {kRight, 1, 99, false, false, kAny, kNoBox},
      {kEnter, 1, 99, true, false, 4, kB1},
      {kDown, 1, 99, true, false, 5, kB1},
      {kRight, 1, 99, true, false, 4, kB1},
      {kDown, 1, 99, true, false, 5, kB1},
      {kLeft, 1, 99, true, false, 4, kB1}}},
    {"a box of one entry: Up and Down keep it", Menu::OneEntryInEdit,
     {{kEnter, 1, 99, true, false, 4, kB1},
      {kDown, 1, 99, true, false, 4, kB1, true},
      {kUp, 1, 99, true, false, 4, kB1, true},
      {kEnter, 1, 1, true, true, 1, kNoBox}}},
    {"hot letters stored in lower case answer to no key", Menu::LowerCaseLetters,
     {{'g', 1, 99, false, false, kAny, kNoBox, true},
      {'G', 1, 99, false, false, kAny, kNoBox, true},
      {'e', 1, 99, true, false, 4, kB1},
      {'c', 1, 99, true, false, 4, kB1, true},
      {'C', 1, 99, true, false, 4, kB1, true}}},
};
// clang-format on

TEST_F(KeyboardTest, StateAfterEachKey) {
  for (const Case& c : kCases) Run(c);
}

TEST_F(KeyboardTest, TwoTitlesWithOneHotLetter) {
  // Full and standard editions leave the earlier title's box on the screen; basic erases it.
  Run({"", Menu::PortfolioLetterD, {{'d', 4, 99, true, false, 4, kBasic ? kB4 : kB2 | kB4}}});
}

TEST_F(KeyboardTest, EscAfterAChoiceInABox) {
  // The basic edition's Esc leaves SelectionMade alone.
  Run({"",
       Menu::Program,
       {{kEnter, 1, 99, true, false, 4, kB1},
        {kEnter, 1, 1, true, true, 1, kNoBox},
        {kEsc, 1, 1, false, kBasic, kAny, kNoBox}}});
}

TEST_F(KeyboardTest, RightFromATitleWithoutEntriesErasesOnlyInTheBasicEdition) {
  Prepare(Menu::GraphWithoutEntries);
  MenuKey('d');
  MenuExtendedKey(keys::kRight);  // onto Graph: no box
  console::MoveCursor(42, 4);
  console::WriteChar('x');
  MenuExtendedKey(keys::kRight);  // the basic edition closes the box it believes open for Graph
  EXPECT_EQ(GlyphAt(42, 4), kBasic ? ' ' : 'x');
  EXPECT_TRUE(BoxShown(4));
  MenuExtendedKey(keys::kLeft);  // Left closes the open box in every edition
  EXPECT_FALSE(BoxShown(4));
  console::MoveCursor(42, 4);
  console::WriteChar('x');
  MenuExtendedKey(keys::kLeft);  // Left from Graph: ClosePulldown for Graph in every edition
  EXPECT_EQ(GlyphAt(42, 4), ' ');
  EXPECT_TRUE(BoxShown(2));
}

}  // namespace
}  // namespace pulldown::testing
