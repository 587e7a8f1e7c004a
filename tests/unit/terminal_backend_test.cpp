// The terminal backend's rules, run on the real backend with scripted input and a scripted clock.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "pulldown/console/idle_rule.h"
#include "pulldown/console/screen.h"
#include "pulldown/console/terminal.h"
#include "scripted_terminal.h"

namespace {

using namespace pulldown::console;
using namespace std::chrono_literals;
using Clock = TerminalIo::Clock;

struct TerminalBackendTest : ::testing::Test, ScriptedBackend {
  TerminalBackendTest() { backend.Present(screen); }

  // A loop that tests for a key (and, with `mouse`, polls the mouse), spending `gap` of its own
  // before each test (the quick pass of an idle loop unless told), until `span` has passed: how
  // late it noticed.
  Clock::duration LoopFor(Clock::duration span, Clock::duration gap = 100ns, bool mouse = false) {
    const Clock::time_point end = terminal.now + span;
    while (terminal.now < end) {
      terminal.now += gap;
      backend.PollKey();
      if (!mouse) continue;
      terminal.now += gap;
      backend.PollMouse();
    }
    return terminal.now - end;
  }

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

TEST_F(TerminalBackendTest, HeldButtonAnswersEveryPollWithoutSleeping) {
  backend.SetIdleSleep(IdleSleep::UntilInput);
  terminal.reads = {"\x1b[<0;5;5M"};
  for (int i = 0; i < 100; ++i) ASSERT_EQ(backend.PollMouse().buttons, 1) << "poll " << i + 1;
  EXPECT_TRUE(terminal.waits.empty());

  terminal.reads = {"\x1b[<0;5;5m"};
  terminal.now += 1ms;
  EXPECT_EQ(backend.PollMouse().buttons, 0);
  for (int i = 0; i < IdleRule::kQuietTests; ++i) {
    terminal.now += 100ns;
    backend.PollMouse();
  }
  EXPECT_EQ(terminal.waits, std::vector<Clock::duration>{TerminalIo::kForever})
      << "released, the idle loop sleeps again";
}

// The bounded rule: a timed loop that only tests for keys keeps its time, each sleep being at
// most an eighth of the time idle so far and never more than a second.
TEST_F(TerminalBackendTest, BoundedSleepsKeepATimedLoopOnTime) {
  const Clock::time_point start = terminal.now;
  Clock::duration late{};
  ASSERT_NO_THROW(late = LoopFor(3s)) << "the loop froze";
  EXPECT_LE(late, 375ms);
  ASSERT_FALSE(terminal.waits.empty()) << "an idle loop never slept";
  for (std::size_t i = 0; i < terminal.waits.size(); ++i) {
    const Clock::duration idle = terminal.waitStarts[i] - start;
    EXPECT_LE(terminal.waits[i], idle / 8) << "after " << idle / 1us << " us";
  }

  // At rest for long, a loop wakes once a second.
  LoopFor(20s);
  for (std::size_t i = 0; i < terminal.waits.size(); ++i) {
    if (terminal.waitStarts[i] - start < 8s) continue;
    EXPECT_EQ(terminal.waits[i], 1s) << "after " << (terminal.waitStarts[i] - start) / 1ms << " ms";
  }
}

TEST_F(TerminalBackendTest, ProgramChoosesHowAnIdleLoopSleeps) {
  const struct {
    IdleSleep choice;
    std::vector<Clock::duration> waits;  // those of ten idle tests
  } cases[] = {
      {IdleSleep::UntilInput, std::vector<Clock::duration>(4, TerminalIo::kForever)},
      {IdleSleep::Never, {}},
  };
  for (const auto& c : cases) {
    terminal.waits.clear();
    backend.SetIdleSleep(c.choice);
    terminal.now += 1s;
    for (int i = 0; i < 10; ++i) {
      terminal.now += 100ns;
      backend.PollKey();
    }
    EXPECT_EQ(terminal.waits, c.waits) << static_cast<int>(c.choice);
  }
}

// However each test is reached: a loop that works between its tests, even briefly, is never made
// to sleep, whatever time passes.
TEST_F(TerminalBackendTest, WorkingLoopNeverSleeps) {
  for (const IdleSleep choice : {IdleSleep::Bounded, IdleSleep::UntilInput}) {
    backend.SetIdleSleep(choice);
    LoopFor(100ms, IdleRule::kQuietGap, true);
    EXPECT_TRUE(terminal.waits.empty()) << static_cast<int>(choice);
  }
}

// A clock drawn every 100 ms between key tests (and mouse polls, as in the menu loop): each
// change to the screen counts as something done, so no tick is late by more than an eighth of
// the 100 ms.
TEST_F(TerminalBackendTest, ClockLoopTicksOnTime) {
  for (const bool mouse : {false, true}) {
    int ticks = 0;
    Clock::duration latest{};
    const Clock::time_point start = terminal.now;
    for (Clock::time_point next = start + 100ms; next <= start + 3s; next += 100ms) {
      ASSERT_NO_THROW(latest = std::max(latest, LoopFor(next - terminal.now, 100ns, mouse)));
      ++ticks;
      screen.MoveCursor(1, 1);
      screen.WriteChar(static_cast<std::uint8_t>('0' + ticks % 10));
    }
    EXPECT_EQ(ticks, 30);

    EXPECT_LE(latest, 12500us) << (mouse ? "with mouse polls" : "key tests only");
  }
}

TEST_F(TerminalBackendTest, ProgramDescriptorEndsASleepAtOnce) {
  constexpr int kSocket = 42;
  for (const IdleSleep choice : {IdleSleep::Bounded, IdleSleep::UntilInput}) {
    backend.SetIdleSleep(choice);
    const Clock::time_point readable = terminal.now + 2s;
    terminal.ready = {{kSocket, readable}};
    WakeOnInput(kSocket);
    while (terminal.now < readable) {
      terminal.now += 100ns;
      backend.PollKey();
    }
    StopWakingOnInput(kSocket);
    EXPECT_LE(terminal.now - readable, 100ns) << static_cast<int>(choice);
    terminal.ready.clear();
  }
}

TEST_F(TerminalBackendTest, LoneEscIsDeliveredWhenItsWaitEnds) {
  terminal.reads = {"\x1b"};
  const auto start = terminal.now;
  const KeyEvent key = backend.WaitKey();
  EXPECT_EQ(key.code, 27);
  EXPECT_EQ(terminal.now - start, DecodedInput::kEscapeWait);
  EXPECT_EQ(terminal.waits, std::vector<Clock::duration>{DecodedInput::kEscapeWait});
}

TEST_F(TerminalBackendTest, LoneEscEndsAnIdlePollLoopOnTime) {
  backend.SetIdleSleep(IdleSleep::UntilInput);
  terminal.reads = {"\x1b"};
  const auto start = terminal.now;
  std::optional<KeyEvent> key;
  for (int i = 0; i < 10 && !key; ++i) {
    terminal.now += 100ns;
    key = backend.PollKey();
  }
  ASSERT_TRUE(key.has_value());
  EXPECT_EQ(key->code, 27);
  EXPECT_LE(terminal.now - start - DecodedInput::kEscapeWait, 1us);
  EXPECT_EQ(terminal.waits, std::vector<Clock::duration>{DecodedInput::kEscapeWait});
}

}  // namespace
