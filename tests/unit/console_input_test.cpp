#include <gtest/gtest.h>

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
  pulldown::testing::HeadlessSession session;
  HeadlessBackend& script = session.Script();
};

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

TEST_F(ConsoleInputTest, WithoutAMouseItsStatesArePassedOver) {
  script.MouseAt(3, 4, 1).MouseAt(5, 6, 0).Key('x');
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 'x');
  script.MouseAt(3, 4, 1);
  EXPECT_THROW(KeyWaiting(), ScriptExhausted);
}

TEST_F(ConsoleInputTest, AMouseStateAheadIsNotAKey) {
  script.SetMouseInstalled(true);
  script.MouseAt(3, 4, 1).Key('x');
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(script.PollMouse(), MouseAtCell(3, 4, 1));
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), 'x');
  EXPECT_THROW(KeyWaiting(), ScriptExhausted);
}

TEST_F(ConsoleInputTest, AKeyLoopThatNeverPollsTheMouseGetsTheKeyBehindAMouseState) {
  script.SetMouseInstalled(true);
  script.MouseAt(3, 4, 1).MouseAt(3, 4, 0).Key('x');
  int tests = 0;
  while (!KeyWaiting()) ASSERT_LT(++tests, 10);
  EXPECT_EQ(ReadKeyCode(), 'x');
}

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
    EXPECT_EQ(row.substr(0, c.echoed.size() + 1), c.echoed + " ") << c.name;
    EXPECT_EQ(fresh.Screen().CursorRow(), 2) << c.name << ": Enter ends the line";
  }
}

TEST_F(ConsoleInputTest, ReadLineTakesAtMostTheMaximumOfALongLine) {
  script.Text(std::string(85, 'm')).Key(keys::kEnter);
  EXPECT_EQ(ReadLine(80), std::string(80, 'm'));
}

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

TEST(AltLetters, HaveTheirScanCodes) {
  EXPECT_EQ(keys::AltLetterScanCode('q'), 16);
  EXPECT_EQ(keys::AltLetterScanCode('A'), 30);
  EXPECT_EQ(keys::AltLetterScanCode('m'), 50);
  EXPECT_EQ(keys::AltLetterScanCode('1'), 0);
}

}  // namespace
