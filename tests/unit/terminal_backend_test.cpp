// The terminal backend's rules, run on the real backend with scripted input and a scripted clock.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "idle_rule.h"
#include "pulldown/console/screen.h"
#include "scripted_terminal.h"

namespace {

using namespace pulldown::console;
using namespace std::chrono_literals;

// Each test gets a fresh backend, terminal and screen. The screen is presented in the constructor
// body, when both bases and the member already exist.
struct TerminalBackendTest : ::testing::Test, ScriptedBackend {
  TerminalBackendTest() { backend.Present(screen); }
  Screen screen;
};

TEST_F(TerminalBackendTest, BurstIsDrawnAsOneFrameOnceItsKeysAreTaken) {
  terminal.reads = {"abc"};
  for (char expected : {'a', 'b', 'c'}) {
    const std::optional<KeyEvent> key = backend.PollKey();
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->code, expected);
    EXPECT_TRUE(terminal.writes.empty()) << "drawn while keys were waiting";
    screen.PutGlyph(key->code);
  }
  // The poll that finds no key left draws the frame, so all three glyphs arrive in a single write.
  EXPECT_FALSE(backend.PollKey().has_value());
  ASSERT_EQ(terminal.writes.size(), 1u);
  EXPECT_NE(terminal.writes[0].find("abc"), std::string::npos);
}

TEST_F(TerminalBackendTest, HeldButtonAnswersEveryPollWithoutWaiting) {
  // A mouse report ending in M is a press and one ending in m a release, here of the left button
  // at column 5, row 5.
  terminal.reads = {"\x1b[<0;5;5M"};
  for (int i = 0; i < 4 * IdleRule::kIdleTests; ++i)
    ASSERT_EQ(backend.PollMouse().buttons, 1) << "poll " << i + 1;
  EXPECT_TRUE(terminal.waits.empty());

  terminal.reads = {"\x1b[<0;5;5m"};
  terminal.now += 1ms;
  EXPECT_EQ(backend.PollMouse().buttons, 0);
  // Ends at the first wait, so the count below is 1 if the backend waits at all.
  for (int i = 0; i <= IdleRule::kIdleTests && terminal.waits.empty(); ++i) backend.PollMouse();
  EXPECT_EQ(terminal.waits.size(), 1u) << "released, the idle loop waits again";
}

TEST_F(TerminalBackendTest, QuickTestsWaitOnlyAfterTheirRun) {
  // The first test begins the run; each of the next kIdleTests follows it within kWorkGap.
  for (int i = 0; i < IdleRule::kIdleTests; ++i) backend.PollKey();
  EXPECT_TRUE(terminal.waits.empty());
  backend.PollKey();
  // A limit of -1 waits without end, as no Esc is pending; the scripted terminal returns from it
  // as if by a signal.
  EXPECT_EQ(terminal.waits, std::vector<int>{-1});
}

TEST_F(TerminalBackendTest, WorkingLoopNeverWaits) {
  for (int i = 0; i < 1000; ++i) {
    // A gap longer than kWorkGap in each round starts the run afresh, so it never grows long
    // enough for a wait.
    terminal.now += 2 * IdleRule::kWorkGap;
    backend.PollKey();
    backend.PollMouse();
  }
  EXPECT_TRUE(terminal.waits.empty());
}

TEST_F(TerminalBackendTest, LoneEscIsDeliveredWhenItsWaitEnds) {
  terminal.reads = {"\x1b"};
  const auto start = terminal.now;
  const KeyEvent key = backend.WaitKey();
  EXPECT_EQ(key.code, 27);
  // Esc may begin a longer sequence, so it is held until kEscapeWait has passed with no further
  // byte.
  EXPECT_EQ(terminal.now - start, DecodedInput::kEscapeWait);
  EXPECT_EQ(terminal.waits, std::vector<int>{int(DecodedInput::kEscapeWait.count())});
}

TEST_F(TerminalBackendTest, LoneEscEndsAnIdlePollLoopOnTime) {
  terminal.reads = {"\x1b"};
  const auto start = terminal.now;
  std::optional<KeyEvent> key;
  // The polls first use up their run, then the wait is limited to the Esc's time instead of being
  // endless; the loop bound stops the test if no key comes.
  for (int i = 0; i < 2 * IdleRule::kIdleTests && !key; ++i) key = backend.PollKey();
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->code, 27);
  EXPECT_EQ(terminal.now - start, DecodedInput::kEscapeWait);
  EXPECT_EQ(terminal.waits, std::vector<int>{int(DecodedInput::kEscapeWait.count())});
}

}  // namespace
