// The console's input records taken into the input queue: the mouse as the driver's state, the
// wheel as Up and Down, a key that repeats, a resize, and nothing while the screen is not shown.
#include <gtest/gtest.h>

#include <variant>
#include <vector>

#include "console_input.h"
#include "pulldown/console/keys.h"

namespace {

using pulldown::console::ConsoleInput;
using pulldown::console::InputQueue;
using pulldown::console::KeyEvent;
using pulldown::console::MouseAtCell;
using pulldown::console::MouseState;
namespace records = pulldown::console::records;
namespace keys = pulldown::console::keys;

// An empty answer from TakeKey does not mean an empty queue: a mouse state may be what waits, so
// Empty decides between taking that and stopping. The queue is left drained, so the next call
// gives only what has come since.
std::vector<InputQueue::Event> Taken(ConsoleInput& input) {
  std::vector<InputQueue::Event> events;
  for (;;) {
    if (auto key = input.Queue().TakeKey()) {
      events.emplace_back(*key);
    } else if (!input.Queue().Empty()) {
      events.emplace_back(input.Queue().TakeMouse());
    } else {
      return events;
    }
  }
}

// A wheel record holds its turn as a signed number in the upper 16 bits of the buttons field, 120
// for one notch. The lower 16 bits stay free for the buttons, which is why a case below can OR
// kLeftButton in.
constexpr std::uint32_t kWheelUp = 120u << 16;
constexpr std::uint32_t kWheelDown = 0xFF88u << 16;  // -120

struct MouseCase {
  const char* name;
  std::vector<records::Mouse> records;  // {column, row, buttons, control keys, flags}, 0-based
  // What all the records together must give, in order; empty where they must add nothing.
  std::vector<InputQueue::Event> events;
};

// Cells go from 0-based to 1-based, so {9, 4} is expected as column 10, row 5. Buttons add up as
// left 1, right 2 and middle 4, so right with middle gives 6. A cell beyond the 80 x 25 screen is
// held to its edge: {119, 39} becomes 80, 25.
TEST(WindowsConsoleInputTest, MouseRecordsBecomeDriverStatesAndWheelKeys) {
  const KeyEvent up{true, keys::kUp}, down{true, keys::kDown};
  const MouseCase cases[] = {
      {"press, drag, release",
       {{9, 4, records::kLeftButton, 0, 0},
        {11, 4, records::kLeftButton, 0, records::kMouseMoved},
        {11, 4, 0, 0, 0}},
       {MouseAtCell(10, 5, 1), MouseAtCell(12, 5, 1), MouseAtCell(12, 5, 0)}},
      {"right and middle buttons",
       {{0, 0, records::kRightButton, 0, 0},
        {0, 0, records::kRightButton | records::kMiddleButton, 0, 0}},
       {MouseAtCell(1, 1, 2), MouseAtCell(1, 1, 6)}},
      {"a double click is a press",
       {{79, 24, records::kLeftButton, 0, records::kDoubleClick}},
       {MouseAtCell(80, 25, 1)}},
      {"beyond the screen in a larger buffer",
       {{119, 39, 0, 0, records::kMouseMoved}},
       {MouseAtCell(80, 25, 0)}},
      {"the wheel turned away and back",
       {{5, 5, kWheelUp, 0, records::kWheeled}, {5, 5, kWheelDown, 0, records::kWheeled}},
       {up, down}},
      {"the wheel with a button held keeps the button's state out",
       {{5, 5, kWheelUp | records::kLeftButton, 0, records::kWheeled}},
       {up}},
      {"the wheel turned sideways", {{5, 5, kWheelUp, 0, records::kHorizontalWheeled}}, {}},
  };
  for (const MouseCase& c : cases) {
    // Each record taken before the next arrives: motion would replace a state still waiting.
    ConsoleInput input;
    std::vector<InputQueue::Event> events;
    for (const records::Mouse& record : c.records) {
      input.Feed(record);
      for (auto& event : Taken(input)) events.push_back(event);
    }
    EXPECT_EQ(events, c.events) << c.name;
  }
}

// The first record has a repeat count of 3, so a single Feed must queue three Downs. With the two
// releases adding nothing, four events are left, the a last.
TEST(WindowsConsoleInputTest, AKeyComesOnceForEachRepeatAndNeverForItsRelease) {
  ConsoleInput input;
  const std::uint32_t extended = records::kEnhancedKey;
  input.Feed(records::Key{true, 3, 0x28, 0x50, 0, extended});
  input.Feed(records::Key{false, 1, 0x28, 0x50, 0, extended});
  input.Feed(records::Key{true, 1, 0x41, 0x1E, u'a', 0});
  input.Feed(records::Key{false, 1, 0x41, 0x1E, u'a', 0});
  const KeyEvent down{true, keys::kDown};
  EXPECT_EQ(Taken(input), (std::vector<InputQueue::Event>{down, down, down, KeyEvent{false, 'a'}}));
}

// Only the latest size counts: 70 x 20 replaces the 100 x 30 that nobody took. Taking it clears
// it, and a resize never shows up among the queue's events.
TEST(WindowsConsoleInputTest, AResizeIsKeptUntilTaken) {
  ConsoleInput input;
  EXPECT_FALSE(input.TakeResize());
  input.Feed(records::Resize{100, 30});
  input.Feed(records::Resize{70, 20});
  const auto resize = input.TakeResize();
  ASSERT_TRUE(resize);
  EXPECT_EQ(resize->columns, 70);
  EXPECT_EQ(resize->rows, 20);
  EXPECT_FALSE(input.TakeResize());
  EXPECT_TRUE(input.Queue().Empty());
}

TEST(WindowsConsoleInputTest, WhileDroppingNothingArrivesAndWhatWaitedIsGone) {
  ConsoleInput input;
  input.Feed(records::Key{true, 1, 0x41, 0x1E, u'a', 0});
  // The a is still waiting here, so the empty queue checked below shows two things: what waited is
  // thrown away, and records fed while dropping are refused.
  input.SetDropping(true);
  input.Feed(records::Key{true, 1, 0x42, 0x30, u'b', 0});
  input.Feed(records::Mouse{1, 1, records::kLeftButton, 0, 0});
  EXPECT_TRUE(input.Queue().Empty());
  // Turning dropping off brings nothing back: of the three keys only the c, fed afterwards, is
  // found.
  input.SetDropping(false);
  input.Feed(records::Key{true, 1, 0x43, 0x2E, u'c', 0});
  EXPECT_EQ(Taken(input), (std::vector<InputQueue::Event>{KeyEvent{false, 'c'}}));
}

}  // namespace
