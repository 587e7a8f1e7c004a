// Every operation called over its arguments' declared ranges and just beyond them (counts,
// widths, positions). The checked arrays of debug builds and the sanitizers turn any access
// outside an array or the screen into a failure; the expectations are only the few results
// the operations promise for such values.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"

namespace pulldown::testing {
namespace {

using console::keys::kEnter;

// The first and last values are the ends of a 16-bit integer, so arithmetic on a count, such as
// adding one, is tried where it could overflow.
const std::vector<int> kCounts = {-32768, -1, 0, 1, 2, 9, 10, 11, 19, 20, 21, 100, 32767};
// Used for columns and rows alike, so the values sit on both sides of the screen's edges: 24, 25
// and 26 for the last row, 79, 80 and 81 for the last column.
const std::vector<int> kPositions = {-32768, -1, 0, 1, 2, 24, 25, 26, 40, 78, 79, 80, 81, 32767};
const std::vector<int> kWidths = {-32768, -1, 0, 1, 2, 13, 78, 79, 80, 81, 255, 32767};
// Fewer, for the operations whose every call draws a whole box.
const std::vector<int> kEdgeCounts = {-1, 0, 1, 10, 11, 32767};
// 79, 80 and 81 stand around the width of a whole screen row, and the values below 2 leave a box
// little or no room inside.
const std::vector<int> kEdgeWidths = {-1, 0, 1, 2, 79, 80, 81, 32767};

// The cast is unchecked: the lists above stay within 16 bits so that the value tested is the value
// written in them.
Integer I(int value) {
  return static_cast<Integer>(value);
}

// A menu with every title and entry slot in use and texts of 255 characters, far longer than a
// screen row. A count that reaches past the slots therefore meets full records on the way, and
// each drawing has to cut its text.
class OperationBoundsTest : public MenuTest {
 protected:
  OperationBoundsTest() {
    // The base fixture has already obtained records 1 to 4, and its destructor releases them all
    // up to kMaxTitles. Obtaining the first four again here would lose the earlier records.
    for (int i = 5; i <= kMaxTitles; ++i) SubMenus[i] = Obtain<SubMenu>();
    for (int i = 1; i <= kMaxTitles; ++i) {
      TitleHotKeys[i] = static_cast<Character>('A' + i);
      TitleTexts[i] = std::string(255, 'x');
      // Titles start seven columns apart, at 2, 9, 16 and so on, so each long text runs over the
      // places of the titles after it.
      TitleColumns[i] = I(2 + 7 * (i - 1));
      SubMenu& menu = *SubMenus[i];
      menu.Count = kMaxEntries;
      menu.Width = 8;
      for (int k = 1; k <= kMaxEntries; ++k) {
        menu.HotKeys[k] = static_cast<Character>('A' + k);
        menu.Items[k] = std::string(255, 'y');
      }
    }
    list_ = Obtain<PopupList>();
    for (int k = 1; k <= kMaxPopupEntries; ++k) {
      list_->HotKeys[k] = static_cast<Character>('A' + k);
      list_->Items[k] = std::string(255, 'z');
    }
  }
  // Only the list is released here; the submenus obtained above are left to the base destructor,
  // and releasing them here as well would free them twice.
  ~OperationBoundsTest() override { Release(list_); }

  // The Enter is queued before the call because the popup takes its key while PopupMenu runs. With
  // nothing queued it would have no input to end on.
  void Popup(int x, int y, int width, int count) {
    Script().Key(kEnter);
    PopupOf(list_, x, y, width, count);
  }
  // Queues no key, so a caller can pass a null list and look afterwards at what became of its own
  // key.
  static void PopupOf(const PopupList* list, int x, int y, int width, int count) {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    PopupMenu(I(x), I(y), I(width), I(count), kBlue, kCyan, kWhite, list);
#else
    PopupMenu(I(x), I(y), I(width), I(count), list);
#endif
  }

  PopupList* list_ = nullptr;
};

TEST_F(OperationBoundsTest, TheBarAndItsTitlesAtAnyCountAndColumn) {
  for (const int count : kCounts) {
    MenuCount = I(count);
    DrawMenuBar();
    // Repeated for each count, so that MouseInit also meets the counts out of range, after the bar
    // is drawn.
    InstallMouse();
    for (int key = 0; key < 256; ++key) {
      MenuKey(static_cast<Character>(key));
      MenuExtendedKey(static_cast<Character>(key));
      // Clears the open and chosen flags, so a key that opened a box or made a choice doesn't
      // change how the next code is taken.
      TakeChoice();
    }
  }
  for (const int column : kPositions) {
    HighlightTitle(std::string(255, 't'), I(column));
    DrawTitle('T', std::string(255, 't'), I(column));
  }
}

TEST_F(OperationBoundsTest, BoxesAndEntriesAtAnyCountWidthAndPlace) {
  DrawMenuBar();
  for (const int count : kCounts) {
    for (const int width : kEdgeWidths) {
      SubMenus[1]->Count = I(count);
      SubMenus[1]->Width = I(width);
      // Set on each pass, since the keys of the pass before may have left another title current,
      // and the box opened must be the one whose count and width were just changed.
      CurMenu = 1;
      OpenPulldown();
      DrawPulldownItems();
      // 'B' is the hot key of entry 1, from 'A' + 1 in the fixture.
      for (const Character key : {Character{'B'}, Character{'Z'}}) MenuKey(key);
      MenuExtendedKey(console::keys::kDown);
      MenuExtendedKey(console::keys::kUp);
      ClosePulldown();
      TakeChoice();
    }
  }
  for (const int column : kPositions) {
    for (const int row : kPositions) {
      // 14 columns, 14 rows and 8 widths give 1568 combinations for each drawing operation.
      for (const int width : {-1, 0, 1, 2, 79, 80, 81, 255}) {
        HighlightItem(I(column), I(row), I(width), 'H', std::string(255, 'i'));
#if PULLDOWN_EDITION == PULLDOWN_FULL
        DrawItem(I(column), I(row), I(width), 'H', std::string(255, 'i'), kCyan);
        HighlightPopupItem(I(column), I(row), I(width), 'H', std::string(255, 'i'));
        DrawPopupItem(I(column), I(row), I(width), 'H', std::string(255, 'i'), kBlue, kCyan);
#else
        DrawItem(I(column), I(row), I(width), 'H', std::string(255, 'i'));
#endif
      }
    }
  }
}

TEST_F(OperationBoundsTest, PopupsAtAnyCountWidthAndPlace) {
  for (const int count : kEdgeCounts) {
    for (const int width : kEdgeWidths) {
      // One value serves as column and row, which keeps the popups to 6 * 8 * 14 = 672.
      for (const int place : kPositions) {
        Popup(place, place, width, count);
        // Enter gives entry 1 even for a count of 0 or -1 and for a place off the screen.
        EXPECT_EQ(PopChoice, 1);
        ErasePopup();
        // Sent after the erase, so the key handlers also run with no popup on the screen.
        PopupKey('A');
        PopupExtendedKey(console::keys::kDown);
      }
    }
  }
  // No list: refused, the screen and the keys left as they were.
  const std::vector<std::uint8_t> before(Screen().Cells(), Screen().Cells() + console::kCellBytes);
  Script().Key(kEnter);
  // The place, width and count are ordinary ones, so only the missing list can be the reason for
  // the refusal.
  PopupOf(nullptr, 33, 12, 13, 5);
  EXPECT_EQ(PopChoice, 0);
  EXPECT_TRUE(console::KeyWaiting());
  EXPECT_EQ(std::vector<std::uint8_t>(Screen().Cells(), Screen().Cells() + console::kCellBytes),
            before);
}

#if PULLDOWN_HAS_WINDOWS
TEST_F(OperationBoundsTest, WindowsAtAnyCornersAndNestedPastTheSaveStack) {
  const auto open = [](int x1, int y1, int x2, int y2) {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    OpenWindow(I(x1), I(y1), I(x2), I(y2), kWhite, kBlue, kYellow, kRed, 'C', std::string(255, 'w'),
               1);
#else
    OpenWindow(I(x1), I(y1), I(x2), I(y2), kWhite, kBlue, kYellow, kRed, 'C',
               std::string(255, 'w'));
#endif
    // Closed at once, so the 14 * 14 * 3 = 588 windows below never nest. The corner pairs include
    // reversed ones, such as a left edge of 80 with a right edge of 1.
    CloseWindow();
  };
  for (const int a : kPositions) {
    for (const int b : kPositions) {
      open(a, 5, b, 20);
      open(5, a, 20, b);
      open(a, a, b, b);
    }
  }
  // Two more windows than the save stack has slots, followed by as many closes, so opening and
  // closing both go past its size.
  for (int i = 0; i < kSaveSlots + 2; ++i) {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    OpenWindow(2, 2, 20, 10, kWhite, kBlue, kYellow, kRed, 'L', "w", 1);
#else
    OpenWindow(2, 2, 20, 10, kWhite, kBlue, kYellow, kRed, 'L', "w");
#endif
  }
  for (int i = 0; i < kSaveSlots + 2; ++i) CloseWindow();
}
#endif

// The console's operations take ints: every one of them from INT_MIN to INT_MAX, in windows
// that do not start at the screen's corner.
TEST_F(OperationBoundsTest, TheConsolesPositionsAtAnyInt) {
  // The neighbours of both extremes are here because turning a window position into a screen
  // position adds and subtracts small offsets, which can overflow an int.
  const std::vector<int> ints = {INT_MIN, INT_MIN + 1, -1, 0,  1,  2,           24,
                                 25,      26,          79, 80, 81, INT_MAX - 1, INT_MAX};
  console::SetCursorShape(0x20, 0);  // off: the terminal's cursor rests on the focus or words
  for (const int a : ints) {
    for (const int b : ints) {
      console::SetWindow(a, b, 80, 25);
      console::SetWindow(2, 2, a, b);
      console::SetWindow(a, a, b, b);
      // Puts back a known window after the wild ones, so the cursor moves below are relative to an
      // origin of 2, 2.
      console::SetWindow(2, 2, 80, 25);
      console::MoveCursor(a, b);
      console::WriteText("x");
      console::SetFocus(a, b);
      console::RestoreFocus({a, b, a, b});
      const console::Screen::Cell resting = Screen().RestingCell();
      ASSERT_TRUE(resting.column >= 1 && resting.column <= 80 && resting.row >= 1 &&
                  resting.row <= 25)
          << a << ", " << b;
    }
  }
  console::SetWindow(2, 2, 80, 25);
  console::ClearFocus();
  // The focus was cleared first, so column 0 shows that this one was not taken, and no earlier
  // focus can be read instead.
  console::SetFocus(INT_MAX, INT_MAX);
  EXPECT_EQ(console::CurrentFocus().column, 0);
  for (const int length : ints) {
    // Enter ends each line whatever the limit, so the read has no need to wait; the five letters
    // of "typed" bound the result.
    Script().Text("typed").Key(kEnter);
    EXPECT_LE(console::ReadLine(length).size(), 5u) << length;
  }
  InstallMouse();
  for (const int a : ints) {
    for (const int b : ints) {
      Script().MouseAt(a, b, 1);
      console::MouseDriverRegisters regs;
      regs.ax = 3;
      console::CallMouseDriver(regs);
    }
  }
  // Values out of range stop at the 16-bit ends. Plain truncation would turn INT_MAX into -1 and
  // INT_MIN into 0, which look like real places.
  EXPECT_EQ(console::MouseAtCell(INT_MAX, INT_MIN, 1),
            (console::MouseState{INT16_MAX, INT16_MIN, 1}));
}

TEST_F(OperationBoundsTest, TheSaveStackPastItsSlots) {
  for (int i = 0; i < kSaveSlots + 2; ++i) SaveScreen();
  // Two more restores than saves, so the stack is also asked for screens after its last one is
  // gone.
  for (int i = 0; i < kSaveSlots + 4; ++i) RestoreScreen();
}

#if PULLDOWN_HAS_MOUSE
TEST_F(OperationBoundsTest, MouseRequestsAtAnyFunctionAndPosition) {
  InstallMouse();
  for (int function = -2; function <= 40; ++function) {
    Integer words[5] = {I(function), 1, 2, 3, 4};
    MouseCall(words[0], words[1], words[2], words[3], words[4]);
  }
  // With 8 driver units to a text cell, 632 to 639 lie in column 80 and 640 is the first value
  // past the screen.
  const std::vector<int> driverPositions = {-32768, -8, -1, 0, 7, 8, 631, 632, 639, 640, 32767};
  for (const int count : {0, 1, 10, 11, 100}) {
    MenuCount = I(count);
    DrawMenuBar();
    MouseInit();
    for (const int x : driverPositions) {
      for (const int y : driverPositions) {
        for (const int buttons : {0, 1, 7}) {
          Integer words[5] = {3, I(buttons), I(x), I(y), 0};
          MenuBarMouse(words[0], words[1], words[2], words[3], words[4]);
          if (PulldownOpen) {
            // Fresh words, so nothing that MenuBarMouse may have written into its own reaches the
            // pulldown's handler.
            Integer more[5] = {3, I(buttons), I(x), I(y), 0};
            PulldownMouse(more[0], more[1], more[2], more[3], more[4]);
          }
          Integer popup[5] = {3, I(buttons), I(x), I(y), 0};
          PopupMouse(popup[0], popup[1], popup[2], popup[3], popup[4]);
          TakeChoice();
        }
      }
    }
  }
}
#endif

}  // namespace
}  // namespace pulldown::testing
