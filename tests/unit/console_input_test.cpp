/*
 * Drives the console's key and line reading from scripted input, with no real terminal. Tests
 * queue keys and mouse states on a headless session's script, call the console's free functions,
 * then compare the results, the screen's cells and the cursor. A script that runs dry throws
 * ScriptExhausted instead of blocking, which the tests use both to prove that nothing is left and
 * to stop a line read halfway. Input must therefore be queued before the call that reads it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "pulldown/console/colours.h"
#include "pulldown/console/console.h"
#include "pulldown/console/keys.h"
#include "pulldown_testing/headless_session.h"
#include "pulldown_testing/screen_text.h"

namespace {

using namespace pulldown::console;
using namespace pulldown::console::colours;

class ConsoleInputTest : public ::testing::Test {
 protected:
  // Must be declared before the script reference, which is initialised from it.
  pulldown::testing::HeadlessSession session;
  HeadlessBackend& script = session.Script();
};

// An extended key takes two reads, 0 and then its scan code, so a caller that stops after the 0
// finds the scan code as its next key.
TEST_F(ConsoleInputTest, ExtendedKeysArriveAsZeroThenTheScanCode) {
  script.Key('a').Extended(keys::kUp).Key(keys::kEnter);
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 'a');
  ASSERT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_TRUE(KeyWaiting());  // the second half is already waiting
  EXPECT_EQ(ReadKeyCode(), keys::kUp);
  EXPECT_EQ(ReadKeyCode(), keys::kEnter);
  EXPECT_THROW(ReadKeyCode(), ScriptExhausted);
}

// With no mouse installed a mouse state neither hides the key behind it nor counts as input: once
// only a state is left, the script is exhausted.
TEST_F(ConsoleInputTest, WithoutAMouseItsStatesArePassedOver) {
  script.MouseAt(3, 4, 1).MouseAt(5, 6, 0).Key('x');
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 'x');
  script.MouseAt(3, 4, 1);
  EXPECT_THROW(KeyWaiting(), ScriptExhausted);
}

// The failed key test leaves the mouse state in place, so PollMouse still gets it; the key behind
// it shows up only after that.
TEST_F(ConsoleInputTest, AMouseStateAheadIsNotAKey) {
  script.SetMouseInstalled(true);
  script.MouseAt(3, 4, 1).Key('x');
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(script.PollMouse(), MouseAtCell(3, 4, 1));
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 'x');
  EXPECT_THROW(KeyWaiting(), ScriptExhausted);
}

// Guards against an endless loop: a program that only tests keys would never take the mouse state
// at the head, so repeated tests must get past it by themselves. The tenth failed test ends the
// loop with a failure; how many are really needed is left open.
TEST_F(ConsoleInputTest, AKeyLoopThatNeverPollsTheMouseGetsTheKeyBehindAMouseState) {
  script.SetMouseInstalled(true);
  script.MouseAt(3, 4, 1).MouseAt(3, 4, 0).Key('x');
  int tests = 0;
  while (!KeyWaiting()) ASSERT_LT(++tests, 10);
  EXPECT_EQ(ReadKeyCode(), 'x');
}

// Waiting for input is when a program's output must become visible. The test for a key presents
// once, and the read that follows must not present again.
TEST_F(ConsoleInputTest, LookingForInputPresentsTheScreen) {
  script.Key('a');
  const int before = script.Presents();
  KeyWaiting();
  ReadKeyCode();  // already delivered: nothing more to present
  EXPECT_EQ(script.Presents(), before + 1);
}

struct LineCase {
  const char* name;
  std::vector<KeyEvent> keys;
  // Limits the returned line, not the echo: with 5, "abcdefgh" returns "abcde" while all eight
  // letters are shown.
  int maxLength;
  std::string result;
  std::string echoed;  // row 1 from column 1 afterwards
};

KeyEvent K(std::uint8_t code) {
  return {false, code};
}
std::vector<KeyEvent> Typed(std::string_view text) {
  std::vector<KeyEvent> keys;
  for (char c : text) keys.push_back(K(static_cast<std::uint8_t>(c)));
  return keys;
}
// Takes the left list by value, so it can be extended and returned without changing the caller's.
std::vector<KeyEvent> operator+(std::vector<KeyEvent> a, const std::vector<KeyEvent>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(ConsoleInputTest, ReadLineEditsEchoesAndKeepsTheFirstCharacters) {
  const LineCase cases[] = {
      {"plain", Typed("*.txt\r"), 80, "*.txt", "*.txt"},
      {"empty", Typed("\r"), 80, "", ""},
      {"backspace", Typed("abc\bd\r"), 80, "abd", "abd"},
      {"backspace on empty", Typed("\b\ba\r"), 80, "a", "a"},
      {"esc", Typed("abc\x1bxy\r"), 80, "xy", "xy"},
      {"extended ignored", Typed("a") + std::vector{KeyEvent{true, keys::kLeft}} + Typed("b\r"), 80,
       "ab", "ab"},
      {"other control codes ignored", Typed("a\tb\x01\r"), 80, "ab", "ab"},
      {"longer than the maximum", Typed("abcdefgh\r"), 5, "abcde", "abcdefgh"},
  };
  for (const auto& c : cases) {
    // A new session for each case gives it a blank screen, the cursor at the top left and an empty
    // script, so no case sees another's echo.
    pulldown::testing::HeadlessSession fresh;
    for (const auto& key : c.keys) {
      if (key.extended) {
        fresh.Script().Extended(key.code);
      } else {
        fresh.Script().Key(key.code);
      }
    }
    EXPECT_EQ(ReadLine(c.maxLength), c.result) << c.name;
    const std::string row = pulldown::testing::RowBytes(fresh.Screen(), 1);
    // Compares one cell more than the expected echo, so a character left behind by a backspace or
    // Esc is caught. For the empty line this checks that column 1 is blank.
    EXPECT_EQ(row.substr(0, c.echoed.size() + 1), c.echoed + " ") << c.name;
    EXPECT_EQ(fresh.Screen().CursorRow(), 2) << c.name << ": Enter ends the line";
  }
}

TEST_F(ConsoleInputTest, ReadLineTakesAtMostTheMaximumOfALongLine) {
  script.Text(std::string(85, 'm')).Key(keys::kEnter);
  EXPECT_EQ(ReadLine(80), std::string(80, 'm'));
}

// Cursor positions are relative to the window: (3, 2) in a window starting at column 25, row 10 is
// column 27, row 11. Cyan (3) behind black (0) makes the attribute 0x30.
TEST_F(ConsoleInputTest, ReadLineEchoesInTheCurrentAttributeAtTheCursor) {
  SetWindow(25, 10, 60, 12);
  SetForeground(kBlack);
  SetBackground(kCyan);
  MoveCursor(3, 2);
  script.Text("ab").Key(keys::kEnter);
  ReadLine(80);
  EXPECT_EQ(pulldown::testing::RowBytes(session.Screen(), 11, 27, 28), "ab");
  EXPECT_EQ(session.Screen().Attribute(27, 11), 0x30);
}

// The mask prompt's window: inside columns 25 to 60, rows 10 to 12, the line starting at
// column 27 of row 11; so 34 characters fit on the first row and 36 on the last.
struct EchoCase {
  const char* name;
  std::vector<KeyEvent> keys;
  std::string shown;  // what the echo area shows, from its first cell on
  int cursorColumn, cursorRow;
};

std::vector<KeyEvent> Repeated(std::uint8_t code, int times) {
  return std::vector<KeyEvent>(static_cast<std::size_t>(times), K(code));
}
// The alphabet repeats every 26 letters, which matches neither the 34 nor the 36 cells of the
// rows, so text put on the wrong row shows up as a difference.
std::string Letters(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// Typing beyond the area's 34 + 36 = 70 cells is kept but not shown. Of 75 letters, six backspaces
// leave 69, so only then does the last cell become blank. Of 130 letters 127 are kept, and 58
// backspaces again leave 69; a different limit would end elsewhere.
TEST(ReadLineEcho, ShowsExactlyTheLineAcrossTheWrapAndNothingElse) {
  const EchoCase cases[] = {
      {"wraps onto the next row", Typed(Letters(40)), Letters(40), 31, 12},
      {"fills the first row", Typed(Letters(34)), Letters(34), 25, 12},
      {"backspace back over the wrap", Typed(Letters(36)) + Repeated(keys::kBackspace, 3),
       Letters(33), 60, 11},
      {"backspace onto the wrap", Typed(Letters(35)) + Repeated(keys::kBackspace, 1), Letters(34),
       25, 12},
      {"esc after a wrap",
       Typed(Letters(50)) + Typed("\x1b"
                                  "ab"),
       "ab", 29, 11},
      {"esc after a full area", Typed(Letters(75)) + Typed("\x1b"), "", 27, 11},
      {"the area full: the rest is kept unseen", Typed(Letters(75)), Letters(70), 60, 12},
      {"back from beyond the area", Typed(Letters(75)) + Repeated(keys::kBackspace, 6), Letters(69),
       60, 12},
      {"at most 127 characters", Typed(Letters(130)) + Repeated(keys::kBackspace, 58), Letters(69),
       60, 12},
  };
  for (const EchoCase& c : cases) {
    SCOPED_TRACE(c.name);
    pulldown::testing::HeadlessSession session;
    Screen& screen = session.Screen();
    // Fills the screen with dots in an attribute the echo doesn't use, so a write outside the
    // window can't pass unnoticed.
    for (int row = 1; row <= kRows; ++row)
      for (int column = 1; column <= kColumns; ++column) {
        screen.Cells()[Screen::Offset(column, row)] = '.';
        screen.Cells()[Screen::Offset(column, row) + 1] = 0x1E;
      }
    SetWindow(25, 10, 60, 12);
    SetForeground(kBlack);
    SetBackground(kCyan);
    ClearWindow();
    MoveCursor(3, 2);
    std::array<std::uint8_t, kCellBytes> expected;
    // Taken after the window is cleared and before anything is typed, so the expected screen
    // differs from it only in the echoed characters; attributes must stay as they are.
    std::copy(screen.Cells(), screen.Cells() + kCellBytes, expected.begin());
    for (std::size_t i = 0; i < c.shown.size(); ++i) {
      // Counts cells from the window's left column on row 11, where the line starts two cells in.
      // Letter 34 has offset 36, which gives column 25 of row 12.
      const int offset = 2 + static_cast<int>(i);
      expected[static_cast<std::size_t>(Screen::Offset(25 + offset % 36, 11 + offset / 36))] =
          static_cast<std::uint8_t>(c.shown[i]);
    }
    for (const KeyEvent& key : c.keys) session.Script().Key(key.code);
    // No case queues Enter, so the read runs out of script with the line still open.
    EXPECT_THROW(ReadLine(80), ScriptExhausted);  // the line is not ended: the screen as typed
    EXPECT_EQ(pulldown::testing::DescribeDifference(pulldown::testing::ToGolden(expected.data()),
                                                    pulldown::testing::ToGolden(screen)),
              "");
    EXPECT_EQ(screen.CursorColumn(), c.cursorColumn);
    EXPECT_EQ(screen.CursorRow(), c.cursorRow);
  }
}

// The result must come from the whole line, not from the 70 cells shown: the backspace takes the
// unseen 75th letter and leaves 74.
TEST(ReadLineEcho, ALineLongerThanTheAreaIsReadWhole) {
  pulldown::testing::HeadlessSession session;
  SetWindow(25, 10, 60, 12);
  MoveCursor(3, 2);
  session.Script().Text(Letters(75) + "\b").Key(keys::kEnter);
  EXPECT_EQ(ReadLine(80), Letters(74));
}

// Scan codes follow the keyboard's rows, not the alphabet. Either case of a letter is accepted,
// and a character that isn't a letter gives 0.
TEST(AltLetters, HaveTheirScanCodes) {
  EXPECT_EQ(keys::AltLetterScanCode('q'), 16);
  EXPECT_EQ(keys::AltLetterScanCode('A'), 30);
  EXPECT_EQ(keys::AltLetterScanCode('m'), 50);
  EXPECT_EQ(keys::AltLetterScanCode('1'), 0);
}

}  // namespace
