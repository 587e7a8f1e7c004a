/*
 * Plays keys into the menu and checks the complete visible state after each one: the menu
 * variables, which boxes are on the screen, the highlights and the focus. A case is a menu variant
 * with a list of steps; Run prepares the variant, then performs and checks the steps in order,
 * each starting from the state the last one left. Cases that hold for every edition are in one
 * table. Behaviour that depends on the edition has tests of its own, with expectations chosen by
 * kBasic.
 */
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
// Extended codes overlap ordinary characters: 72 is both the Up key and the letter 'H'. The added
// 1000 keeps them apart in the single input field of a step, and Perform takes it off again.
constexpr int kUp = kExtended + keys::kUp, kDown = kExtended + keys::kDown,
              kLeft = kExtended + keys::kLeft, kRight = kExtended + keys::kRight,
              kHome = kExtended + keys::kHome;
// Negative, so it can be mistaken for neither a character nor an extended key.
constexpr int kTake = -1;

// Stands for a row that the case does not check.
constexpr int kAny = -99;
constexpr Integer kNotChosen = 99;  // SubChoice before any entry is chosen
// Which boxes are on the screen afterwards, one bit per title.
constexpr int kNoBox = 0, kB1 = 1 << 1, kB2 = 1 << 2, kB3 = 1 << 3, kB4 = 1 << 4;

// A field left out of a step is still an expectation: no entry chosen, no open pulldown, no
// selection made and no box on the screen. The row is the exception, as kAny skips its check.
struct Step {
  int input;
  Integer cur;
  Integer sub = kNotChosen;
  bool open = false, made = false;
  int row = kAny;  // PulldownRow
  int boxes = kNoBox;
  bool unchanged = false;  // the screen is as before this step
};

// Each value but Program names one small change that Prepare makes to the program's menu.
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

// Holds the machinery that turns a table row into calls and checks. StateAfterEachKey runs its
// whole table on one fixture object, so what a case changes in the menu is still there when the
// next one begins.
class KeyboardTest : public MenuTest {
 protected:
  // Stores the standard menu first, which undoes the changes of an earlier case, then applies the
  // variant, and draws last so that the screen shows the changed data.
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
        // Gives entry 1 of Disk the same letter as entry 2, so one key matches two entries of the
        // open box.
        SubMenus[2]->HotKeys[1] = 'B';
        break;
      case Menu::OneTitle:
        MenuCount = 1;
        break;
      case Menu::OneEntryInEdit:
        SubMenus[1]->Count = 1;
        break;
      case Menu::LowerCaseLetters:
        // Keys are matched in upper case, so a letter stored in lower case equals neither 'g' nor
        // 'G'.
        TitleHotKeys[3] = 'g';
        SubMenus[1]->HotKeys[3] = 'c';
        break;
    }
    console::SetForeground(kLightGrey);  // as a program leaves them after taking a choice
    console::SetBackground(kBlack);
    DrawMenuBar();
    InstallMouse();  // the pointer calls must come in pairs
    // Set to a number that no entry has, so a step can tell an untouched SubChoice from a choice
    // of any entry.
    SubChoice = kNotChosen;
  }

  // Sends the input down the path it would take in a program: TakeChoice for kTake,
  // MenuExtendedKey for codes from 1000 up, and MenuKey for the rest. An input of 1072 reaches the
  // menu as extended key 72.
  void Perform(int input) {
    if (input == kTake) {
      TakeChoice();
    } else if (input >= kExtended) {
      MenuExtendedKey(static_cast<Character>(input - kExtended));
    } else {
      MenuKey(static_cast<Character>(input));
    }
  }

  // Compares the variables with the step, then the screen with both. The title loop checks the
  // absence of boxes and highlights as well as their presence, so a box left behind by an earlier
  // key fails the step.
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
      // Bit t stands for title t: with kB2 | kB4, which is 4 + 16 = 20, the boxes of titles 2 and
      // 4 must be shown and the others must not.
      const bool wanted = (step.boxes & (1 << t)) != 0;
      EXPECT_EQ(BoxShown(t), wanted) << "box of title " << t;
      EXPECT_EQ(TitleHighlighted(t), t == step.cur) << "title " << t;
    }
    // PulldownOpen alone does not prove that a box is there. It is also true on a title without
    // entries and after a choice, when the box is already erased and PulldownRow holds the entry
    // number instead of a screen row. Reading the highlight at that row would then look at the
    // wrong cell.
    const bool boxShown = PulldownOpen && (step.boxes & (1 << CurMenu)) != 0;
    if (boxShown) {
      EXPECT_EQ(AttributeAt(TitleColumns[CurMenu], PulldownRow), HighlightedEntry())
          << "highlighted entry";
    }
    // The focus is on the highlighted entry of the open box, else on the highlighted title.
    EXPECT_EQ(Screen().FocusColumn(), TitleColumns[CurMenu]);
    // Row 2 is the menu bar, where the focus belongs when no box is shown.
    EXPECT_EQ(Screen().FocusRow(), boxShown ? PulldownRow : 2);
#if PULLDOWN_HAS_MOUSE
    EXPECT_EQ(console::MousePointerLevel(), 0);
#endif
  }

  // Plays one case from a fresh menu. The two traces put the name of the case and the step number,
  // counted from 1, into each failure message.
  void Run(const Case& c) {
    SCOPED_TRACE(c.name);
    Prepare(c.menu);
    int number = 0;
    for (const Step& step : c.steps) {
      SCOPED_TRACE("step " + std::to_string(++number));
      // Taken before the key is performed, so a step marked unchanged can compare the whole screen
      // and catch stray output in cells that Check does not look at.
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
const Case kCases[] = {
    {"hot letter of a title opens its box, either case",
     Menu::Program,
     {{.input = 'd', .cur = 2, .open = true, .row = 4, .boxes = kB2}}},
    {"upper-case hot letter",
     Menu::Program,
     {{.input = 'G', .cur = 3, .open = true, .row = 4, .boxes = kB3}}},
    {"Enter opens the current box; Up and Down wrap",
     Menu::Program,
     {{.input = kEnter, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kDown, .cur = 1, .open = true, .row = 5, .boxes = kB1},
      {.input = kDown, .cur = 1, .open = true, .row = 6, .boxes = kB1},
      {.input = kDown, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kUp, .cur = 1, .open = true, .row = 6, .boxes = kB1},
      {.input = kUp, .cur = 1, .open = true, .row = 5, .boxes = kB1},
      {.input = kEnter, .cur = 1, .sub = 2, .open = true, .made = true, .row = 2},
      {.input = kTake, .cur = 1, .sub = 2, .row = 2}}},
    {"Enter on the last entry reports its number",
     Menu::Program,
     {{.input = 'p', .cur = 4, .open = true, .row = 4, .boxes = kB4},
      {.input = kDown, .cur = 4, .open = true, .row = 5, .boxes = kB4},
      {.input = kEnter, .cur = 4, .sub = 2, .open = true, .made = true, .row = 2}}},
    {"Left and Right on the bar wrap",
     Menu::Program,
     {{.input = kLeft, .cur = 4},
      {.input = kRight, .cur = 1},
      {.input = kRight, .cur = 2},
      {.input = kLeft, .cur = 1}}},
    {"Left and Right carry the open box along, opening at entry 1",
     Menu::Program,
     {{.input = kEnter, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kDown, .cur = 1, .open = true, .row = 5, .boxes = kB1},
      {.input = kRight, .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.input = kRight, .cur = 3, .open = true, .row = 4, .boxes = kB3},
      {.input = kRight, .cur = 4, .open = true, .row = 4, .boxes = kB4},
      {.input = kRight, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kLeft, .cur = 4, .open = true, .row = 4, .boxes = kB4}}},
    {"keys that mean nothing on the bar",
     Menu::Program,
     {{.input = kEsc, .cur = 1, .unchanged = true},
      {.input = kUp, .cur = 1, .unchanged = true},
      {.input = kDown, .cur = 1, .unchanged = true},
      {.input = kHome, .cur = 1, .unchanged = true},
      {.input = 'z', .cur = 1, .unchanged = true},
      {.input = '3', .cur = 1, .unchanged = true}}},
    {"Esc in a box goes back to the bar on the same title",
     Menu::Program,
     {{.input = 'g', .cur = 3, .open = true, .row = 4, .boxes = kB3},
      {.input = kDown, .cur = 3, .open = true, .row = 5, .boxes = kB3},
      {.input = kEsc, .cur = 3},
      {.input = kEnter, .cur = 3, .open = true, .row = 4, .boxes = kB3}}},
    {"an entry's hot letter chooses it; a lower-case key matches",
     Menu::Program,
     {{.input = 'p', .cur = 4, .open = true, .row = 4, .boxes = kB4},
      {.input = 'p', .cur = 4, .sub = 2, .open = true, .made = true, .row = 2}}},
    {"in a box, title letters and other keys do nothing",
     Menu::Program,
     {{.input = 'e', .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = 'g', .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.input = 'x', .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.input = kHome, .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.input = '3', .cur = 1, .sub = 3, .open = true, .made = true, .row = 3}}},
    {"a title without entries is chosen at once",
     Menu::GraphWithoutEntries,
     {{.input = 'g', .cur = 3, .made = true},
      {.input = kTake, .cur = 3},
      {.input = kEnter, .cur = 3, .made = true},
      {.input = kTake, .cur = 3},
      {.input = kRight, .cur = 4}}},
    {"moving through a title without entries from an open box",
     Menu::GraphWithoutEntries,
     {{.input = 'd', .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.input = kRight, .cur = 3, .open = true, .row = 4},
      {.input = kDown, .cur = 3, .open = true, .row = 4, .unchanged = true},
      {.input = kUp, .cur = 3, .open = true, .row = 4, .unchanged = true},
      {.input = 'q', .cur = 3, .open = true, .row = 4, .unchanged = true},
      {.input = kRight, .cur = 4, .open = true, .row = 4, .boxes = kB4},
      {.input = kLeft, .cur = 3, .open = true, .row = 4},
      {.input = kLeft, .cur = 2, .open = true, .row = 4, .boxes = kB2}}},
    {"Enter without a box reports a number from the row",
     Menu::GraphWithoutEntries,
     {{.input = 'd', .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.input = kLeft, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kLeft, .cur = 4, .open = true, .row = 4, .boxes = kB4},
      {.input = kLeft, .cur = 3, .open = true, .row = 4},
      {.input = kEnter, .cur = 3, .sub = 1, .open = true, .made = true, .row = 1}}},
    {"Esc without a box goes back to the bar",
     Menu::GraphWithoutEntries,
     {{.input = 'd', .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.input = kRight, .cur = 3, .open = true, .row = 4},
      {.input = kEsc, .cur = 3}}},
    {"two entries with one hot letter: the later is reported",
     Menu::DiskLettersBB,
     {{.input = 'd', .cur = 2, .open = true, .row = 4, .boxes = kB2},
      {.input = 'b', .cur = 2, .sub = 2, .open = true, .made = true, .row = 2}}},
    {"one title: Left and Right stay on it and reopen its box",
     Menu::OneTitle,
     {{.input = kLeft, .cur = 1},
      {.input = kRight, .cur = 1},
      {.input = kEnter, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kDown, .cur = 1, .open = true, .row = 5, .boxes = kB1},
      {.input = kRight, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kDown, .cur = 1, .open = true, .row = 5, .boxes = kB1},
      {.input = kLeft, .cur = 1, .open = true, .row = 4, .boxes = kB1}}},
    {"a box of one entry: Up and Down keep it",
     Menu::OneEntryInEdit,
     {{.input = kEnter, .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = kDown, .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.input = kUp, .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.input = kEnter, .cur = 1, .sub = 1, .open = true, .made = true, .row = 1}}},
    {"hot letters stored in lower case answer to no key",
     Menu::LowerCaseLetters,
     {{.input = 'g', .cur = 1, .unchanged = true},
      {.input = 'G', .cur = 1, .unchanged = true},
      {.input = 'e', .cur = 1, .open = true, .row = 4, .boxes = kB1},
      {.input = 'c', .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true},
      {.input = 'C', .cur = 1, .open = true, .row = 4, .boxes = kB1, .unchanged = true}}},
};

// Entry 1 of a box is on row 4, so an entry's number is its row less 3: Enter on row 5 reports 2
// and leaves PulldownRow at 2. The same sum explains the title without entries, where the row
// stays at 4 and Enter reports 1 although there is nothing to choose.
TEST_F(KeyboardTest, StateAfterEachKey) {
  for (const Case& c : kCases) Run(c);
}

// Titles 2 and 4 both answer to 'd' and are opened one after the other, so the later one ends up
// current. The expected mask is 16 in the basic edition and 4 + 16 = 20 in the others.
TEST_F(KeyboardTest, TwoTitlesWithOneHotLetter) {
  // Full and standard editions leave the earlier title's box on the screen; basic erases it.
  Run({"",
       Menu::PortfolioLetterD,
       {{.input = 'd', .cur = 4, .open = true, .row = 4, .boxes = kBasic ? kB4 : kB2 | kB4}}});
}

// No kTake stands between the second Enter and Esc, so SelectionMade is still true when Esc
// arrives. It is expected to stay true in the basic edition and to be cleared in the others.
TEST_F(KeyboardTest, EscAfterAChoiceInABox) {
  // The basic edition's Esc leaves SelectionMade alone.
  Run({"",
       Menu::Program,
       {{.input = kEnter, .cur = 1, .open = true, .row = 4, .boxes = kB1},
        {.input = kEnter, .cur = 1, .sub = 1, .open = true, .made = true, .row = 1},
        {.input = kEsc, .cur = 1, .sub = 1, .made = kBasic}}});
}

// Uses a marker to reveal an erase that would otherwise not be seen. Graph has no box, so closing
// it changes nothing visible unless something stands where the box would be.
TEST_F(KeyboardTest, RightFromATitleWithoutEntriesErasesOnlyInTheBasicEdition) {
  Prepare(Menu::GraphWithoutEntries);
  MenuKey('d');
  MenuExtendedKey(keys::kRight);  // onto Graph: no box
  // Column 42 is where the title Graph begins and row 4 is the first entry row, so the 'x' lies
  // inside the area that closing Graph's box blanks.
  console::MoveCursor(42, 4);
  console::WriteChar('x');
  MenuExtendedKey(keys::kRight);  // the basic edition closes the box it believes open for Graph
  EXPECT_EQ(GlyphAt(42, 4), kBasic ? ' ' : 'x');
  EXPECT_TRUE(BoxShown(4));
  MenuExtendedKey(keys::kLeft);  // Left closes the open box in every edition
  EXPECT_FALSE(BoxShown(4));
  // The marker is written again because the basic edition has already erased the first one, and
  // the next key has to be judged by itself.
  console::MoveCursor(42, 4);
  console::WriteChar('x');
  MenuExtendedKey(keys::kLeft);  // Left from Graph: ClosePulldown for Graph in every edition
  EXPECT_EQ(GlyphAt(42, 4), ' ');
  EXPECT_TRUE(BoxShown(2));
}

}  // namespace
}  // namespace pulldown::testing
