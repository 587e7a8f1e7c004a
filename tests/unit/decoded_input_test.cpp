/*
 * Feeds raw terminal bytes to a DecodedInput and checks the keys, mouse reports, query answers and
 * signals that come out. Each call is handed its time as an argument, so pauses are computed from
 * a start point and no test sleeps. Bytes go in through Feed, Expire settles what has been held
 * too long, and TakeKeys empties the queue for comparison. Because taking removes the keys, a
 * later check in the same test sees only what arrived since.
 */
#include "pulldown/console/decoded_input.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "pulldown/console/keys.h"

namespace {

using namespace pulldown::console;
using std::chrono::milliseconds;
using Clock = DecodedInput::Clock;

// Loops until the queue has no key left, so a second call returns an empty list unless something
// was fed or expired in between.
std::vector<KeyEvent> TakeKeys(DecodedInput& input) {
  std::vector<KeyEvent> keys;
  while (auto key = input.Queue().TakeFirstKey()) keys.push_back(*key);
  return keys;
}

const KeyEvent kEsc{false, keys::kEsc};
const KeyEvent kUpKey{true, keys::kUp};

TEST(DecodedInput, ALoneEscArrivesOnceAfterTheWaitAndNotBefore) {
  DecodedInput input({});
  const Clock::time_point start = Clock::now();
  input.Feed("\x1b", start);
  EXPECT_FALSE(input.Expire(start + milliseconds(10)));
  // Ten milliseconds have passed and 15 remain, so the wait for a lone Esc is 25 ms counted from
  // the Feed.
  EXPECT_EQ(input.WaitLimitMs(start + milliseconds(10)), 15);
  EXPECT_TRUE(TakeKeys(input).empty());
  // Exactly at the limit the wait counts as over, and the true result says that a key was
  // delivered.
  EXPECT_TRUE(input.Expire(start + DecodedInput::kEscapeWait));
  EXPECT_EQ(TakeKeys(input), std::vector<KeyEvent>{kEsc});
  EXPECT_FALSE(input.Expire(start + milliseconds(100)));
  EXPECT_EQ(input.WaitLimitMs(start + milliseconds(100)), -1) << "nothing held: no time limit";
  EXPECT_TRUE(TakeKeys(input).empty());
}

TEST(DecodedInput, ASequenceCutOffByASlowLinkIsCompletedWithinTheWait) {
  DecodedInput input({{"\x1bOA", TerminalKey::Up}});
  const Clock::time_point start = Clock::now();
  input.Feed("\x1bO", start);
  EXPECT_FALSE(input.Expire(start + milliseconds(20)));
  input.Feed("A", start + milliseconds(20));
  // At 60 ms the Esc wait is long past, but the A fed at 20 ms completed the sequence, so nothing
  // is held that could expire into a stray Esc.
  EXPECT_FALSE(input.Expire(start + milliseconds(60)));
  EXPECT_EQ(TakeKeys(input), std::vector<KeyEvent>{kUpKey});
}

// A slow link pauses inside what the terminal sends: the rest of an answer or a control string
// must not arrive as keys, while Esc with one character is still Alt with it after the Esc wait.
TEST(DecodedInput, APauseInsideWhatNoKeySendsIsWaitedForAndAltKeysStayKeys) {
  struct Case {
    const char* what;
    std::string first, rest;
    std::vector<KeyEvent> keys;  // after the rest; each case's rest ends with an x
  };
  const KeyEvent x{false, 'x'};
  const Case cases[] = {
      {"OSC 52 answer", "\x1b]52;c;" + std::string(20000, 'Q'), std::string(300, 'Q') + "\ax", {x}},
      {"DCS answer", "\x1bP>|foot(1.1", "3.1)\x1b\\x", {x}},
      {"a C1 string",
       "\x9d"
       "0;ti",
       "tle\x9cx",
       {x}},
      {"long CSI", "\x1b[" + std::string(300, '1'), "1;2cx", {x}},
      {"device attributes", "\x1b[?6", "2;22cx", {x}},
      {"a key's sequence", "\x1b[1;", "5Ax", {{true, 141}, x}},
  };
  for (const Case& c : cases) {
    // Each pause exceeds the 25 ms Esc wait, so a decoder that used the short wait here would
    // break the sequence up into keys.
    for (const int pause : {30, 100, 500}) {
      DecodedInput input({});
      const Clock::time_point start = Clock::now();
      input.Feed(c.first, start);
      // Asked at the moment of the Feed, the limit is the whole wait, which shows that the longer
      // one was chosen from the first part alone.
      EXPECT_EQ(input.WaitLimitMs(start), DecodedInput::kControlStringWait.count()) << c.what;
      EXPECT_FALSE(input.Expire(start + milliseconds(pause)));
      input.Feed(c.rest, start + milliseconds(pause));
      EXPECT_EQ(TakeKeys(input), c.keys) << c.what << " paused " << pause << " ms";
    }
  }
  // Never ended: dropped once the longer wait has passed, and what comes next is a key again.
  DecodedInput input({});
  const Clock::time_point start = Clock::now();
  input.Feed("\x1b]0;tit", start);
  EXPECT_FALSE(input.Expire(start + DecodedInput::kControlStringWait - milliseconds(1)));
  // Expire tells whether an event came out, not whether bytes were discarded, so giving up on the
  // string also returns false.
  EXPECT_FALSE(input.Expire(start + DecodedInput::kControlStringWait)) << "nothing to deliver";
  input.Feed("x", start + DecodedInput::kControlStringWait);
  EXPECT_EQ(TakeKeys(input), std::vector<KeyEvent>{x});
  // Esc and one character, alone: Alt with it after the Esc wait.
  for (const auto& [bytes, key] : {std::pair<std::string, KeyEvent>{"\x1b]", {true, 27}},
                                   {"\x1b[", {true, 26}},
                                   {"\x1bP", {true, 25}},
                                   {"\x1b\x1b]", {true, 27}}}) {
    DecodedInput alt({});
    alt.Feed(bytes, start);
    EXPECT_EQ(alt.WaitLimitMs(start), DecodedInput::kEscapeWait.count());
    EXPECT_TRUE(alt.Expire(start + DecodedInput::kEscapeWait));
    // Only the last key is compared: with two Escs in front, what the first one yields is left
    // open.
    EXPECT_EQ(TakeKeys(alt).back(), key);
  }
}

TEST(DecodedInput, AUtf8CharacterSplitByAPauseOfAnyLengthArrivesWhole) {
  for (const int pause : {30, 100, 500}) {
    DecodedInput input({});
    const Clock::time_point start = Clock::now();
    input.Feed("ab\xc3", start);
    // The byte C3 can only begin a character, so no key is waiting to be told apart from it and
    // the caller may block without a limit. With A9 it forms the accented e, which is 130 in code
    // page 437.
    EXPECT_EQ(input.WaitLimitMs(start), -1) << "a lead byte needs no time limit";
    EXPECT_FALSE(input.Expire(start + milliseconds(pause)));
    input.Feed("\xa9z", start + milliseconds(pause));
    EXPECT_EQ(TakeKeys(input),
              (std::vector<KeyEvent>{{false, 'a'}, {false, 'b'}, {false, 130}, {false, 'z'}}))
        << pause << " ms";
  }
}

TEST(DecodedInput, WhileDroppingNoKeyOrMouseStateArrivesAndWhatWaitedIsGone) {
  DecodedInput input({});
  const Clock::time_point now = Clock::now();
  // This key is still in the queue when dropping begins, and must be discarded along with what is
  // fed during it.
  input.Feed("d", now);
  input.SetDropping(true);
  input.Feed("q\x1b[<0;10;2M\x1b[<0;10;2m", now);
  EXPECT_TRUE(input.Queue().Empty());
  input.SetDropping(false);
  input.Feed("x", now);
  EXPECT_EQ(TakeKeys(input), (std::vector<KeyEvent>{{false, 'x'}}));
}

TEST(DecodedInput, MouseReportsBeyondTheScreenClampToItsEdge) {
  DecodedInput input({});
  input.Feed("\x1b[<0;200;90M", Clock::now());
  // Column 200 and row 90 become 80 and 25, while the report's button number 0 becomes button
  // value 1.
  EXPECT_EQ(input.Queue().TakeMouse(), MouseAtCell(80, 25, 1));
}

}  // namespace

// The device attributes answer closes the round of queries: flags or a cursor position after it
// leave their fields at false and 0, while those before it are kept. The same two answers in the
// opposite order therefore give different results.
TEST(DecodedInput, KeyboardFlagsAndTheCursorCountOnlyBeforeTheDeviceAttributesAndNoneIsAKey) {
  struct Case {
    const char* answers;
    bool keyboardFlags, deviceAttributes;
    int cursorRow = 0, cursorColumn = 0;
  };
  const Case cases[] = {
      {"\x1b[?0u\x1b[?62;22c", true, true},
      {"\x1b[?1;2c", false, true},
      {"\x1b[?1;2c\x1b[?0u", false, true},
      {"", false, false},
      {"\x1b[?1;4R\x1b[?0u\x1b[?62;22c", true, true, 1, 4},
      {"\x1b[?1;2R", false, false, 1, 2},
      {"\x1b[?1;2c\x1b[?1;4R", false, true},
      {"\x1b[2;4R\x1b[?0u\x1b[?62;22c", true, true, 2, 4},  // the plain form, as foot answers
      {"\x1b[?1;2c\x1b[2;4R", false, true},
  };
  for (const Case& c : cases) {
    DecodedInput input({});
    input.Feed(c.answers, Clock::now());
    EXPECT_EQ(input.Answers().keyboardFlags, c.keyboardFlags) << c.answers;
    EXPECT_EQ(input.Answers().deviceAttributes, c.deviceAttributes) << c.answers;
    EXPECT_EQ(input.Answers().cursorColumn, c.cursorColumn) << c.answers;
    EXPECT_EQ(input.Answers().cursorRow, c.cursorRow) << c.answers;
    EXPECT_TRUE(input.Queue().Empty()) << c.answers;
  }
}

TEST(DecodedInput, ASignalKeyInASequenceIsHandedOverAsItsSignalEvenWhileDropping) {
  DecodedInput input({});
  // The table is keyed by control code: 99 with modifier 5 is Ctrl+C, code 3, and 122 with
  // modifier 5 is Ctrl+Z, code 26.
  input.SetSignalKeys({{3, SIGINT}, {26, SIGTSTP}});
  const Clock::time_point now = Clock::now();
  input.Feed("a\x1b[99;5ub\x1b[122;5u", now);
  EXPECT_EQ(TakeKeys(input), (std::vector<KeyEvent>{{false, 'a'}, {false, 'b'}}));
  EXPECT_EQ(input.TakeSignal(), SIGINT);
  EXPECT_EQ(input.TakeSignal(), SIGTSTP);
  // Signals come out in the order they were fed, each once, and then the result is empty.
  EXPECT_EQ(input.TakeSignal(), std::nullopt);
  input.SetDropping(true);
  input.Feed("\x1b[99;5u", now);
  EXPECT_EQ(input.TakeSignal(), SIGINT);
}
