// The same arrivals of keys and mouse states, taken by the same calls, give the same answers
// on every backend.
#include "pulldown/console/input_queue.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "pulldown/console/headless_backend.h"
#include "scripted_terminal.h"

namespace {

using namespace pulldown::console;
using Event = InputQueue::Event;
using Arrival = std::vector<Event>;

// A type of its own, so that a poll that finds nothing cannot be confused with some key code.
struct NoKey {};
using Answer = std::variant<NoKey, KeyEvent, MouseState>;
enum class Call { PollKey, WaitKey, PollMouse };
struct Step {
  Call call;
  Answer answer;
};

KeyEvent Key(char c) {
  return {false, static_cast<std::uint8_t>(c)};
}
MouseState At(int column, int row, std::uint16_t buttons) {
  return MouseAtCell(column, row, buttons);
}
Step PollKey(Answer answer) {
  return {Call::PollKey, answer};
}
// Takes a character and not an Answer, because a wait ends with a key and has no empty result.
Step WaitKey(char c) {
  return {Call::WaitKey, Key(c)};
}
Step PollMouse(MouseState state) {
  return {Call::PollMouse, state};
}

// Answers are compared as this text, so a mismatch shows both sides in readable form. Two answers
// of different kinds can never give the same string.
std::string Describe(const Answer& answer) {
  if (std::holds_alternative<NoKey>(answer)) return "no key";
  if (const auto* key = std::get_if<KeyEvent>(&answer))
    return std::string(key->extended ? "extended " : "key ") + std::to_string(key->code);
  const auto& mouse = std::get<MouseState>(answer);
  return "mouse " + std::to_string(mouse.x) + "," + std::to_string(mouse.y) + " buttons " +
         std::to_string(mouse.buttons);
}

// All arrivals are handed over before the first step. The steps then run in order on one backend,
// each seeing what the earlier ones left.
struct Case {
  const char* name;
  std::vector<Arrival> arrivals;  // each as from one read of the terminal
  std::vector<Step> steps;
};

// In the motion case, the states at 1, 5 and 9 share buttons and one arrival, so only the last is
// kept. The release differs in buttons and stays separate, and the third poll repeats it because
// nothing newer is queued. A poll before any state can be taken answers cell 1,1 with no buttons.
const Case kCases[] = {
    {"a key test passes over a mouse state ahead once, then takes the key behind it",
     {{At(3, 4, 1), Key('x')}},
     {PollKey(NoKey{}), PollKey(Key('x')), PollMouse(At(3, 4, 1))}},
    {"a mouse poll between the key tests takes the state",
     {{At(3, 4, 1), Key('x')}},
     {PollKey(NoKey{}), PollMouse(At(3, 4, 1)), PollKey(Key('x'))}},
    {"a key test loop ends when the key arrives after the mouse state",
     {{At(3, 4, 1)}, {Key('x')}},
     {PollKey(NoKey{}), PollKey(NoKey{}), PollKey(Key('x'))}},
    {"motion with the same buttons replaces the one before it",
     {{At(1, 1, 1), At(5, 5, 1), At(9, 9, 1), At(9, 9, 0)}},
     {PollMouse(At(9, 9, 1)), PollMouse(At(9, 9, 0)), PollMouse(At(9, 9, 0))}},
    {"presses and releases are all kept",
     {{At(2, 2, 1), At(2, 2, 0), At(2, 2, 2), At(2, 2, 0)}},
     {PollMouse(At(2, 2, 1)), PollMouse(At(2, 2, 0)), PollMouse(At(2, 2, 2)),
      PollMouse(At(2, 2, 0))}},
    {"states that arrive apart are not merged",
     {{At(1, 1, 1)}, {At(5, 5, 1)}},
     {PollMouse(At(1, 1, 1)), PollMouse(At(5, 5, 1))}},
    {"a mouse poll leaves a key ahead for the key test",
     {{Key('a'), At(7, 7, 1)}},
     {PollMouse(At(1, 1, 0)), PollKey(Key('a')), PollMouse(At(7, 7, 1))}},
    {"waiting for a key passes over every mouse state before it",
     {{At(1, 1, 1), At(4, 4, 0), Key('q')}},
     {WaitKey('q'), PollMouse(At(4, 4, 0))}},
    {"a key between two motions keeps them apart",
     {{At(1, 1, 1), Key('k'), At(6, 6, 1)}},
     {PollMouse(At(1, 1, 1)), PollKey(Key('k')), PollMouse(At(6, 6, 1))}},
};

// One backend under the table: it is given the arrivals and answers the calls.
class Driver {
 public:
  // Virtual because drivers are destroyed through a pointer to this base.
  virtual ~Driver() = default;
  virtual Answer Take(Call call) = 0;
};

class HeadlessDriver final : public Driver {
 public:
  explicit HeadlessDriver(const std::vector<Arrival>& arrivals) {
    backend_.SetMouseInstalled(true);
    // Events of one arrival are passed in a single call, since states that arrive together may
    // merge and states that arrive apart may not.
    for (const Arrival& arrival : arrivals) backend_.Together(arrival);
  }
  Answer Take(Call call) override {
    switch (call) {
      case Call::PollKey:
        if (auto key = backend_.PollKey()) return *key;
        return NoKey{};
      case Call::WaitKey:
        return backend_.WaitKey();
      case Call::PollMouse:
        return backend_.PollMouse();
    }
    return NoKey{};
  }

 private:
  HeadlessBackend backend_;
};

// The real terminal backend: each arrival is what one read brings, as the bytes an xterm sends,
// and each call comes long enough after the one before for the backend to look for input.
class TerminalDriver final : public Driver {
 public:
  explicit TerminalDriver(const std::vector<Arrival>& arrivals) {
    // Carried across arrivals, because a report tells of a change and can only be worked out from
    // the buttons held before it.
    std::uint16_t buttons = 0;
    for (const Arrival& arrival : arrivals) {
      std::string bytes;
      for (const Event& event : arrival) {
        if (const auto* key = std::get_if<KeyEvent>(&event)) {
          // Sends the code as one byte and ignores the extended flag, so the table's keys have to
          // be plain ASCII characters.
          bytes += static_cast<char>(key->code);
          continue;
        }
        const auto& state = std::get<MouseState>(event);
        bytes += Report(state, buttons);
        buttons = state.buttons;
      }
      scripted_.terminal.reads.push_back(bytes);
    }
  }
  Answer Take(Call call) override {
    scripted_.terminal.now += std::chrono::milliseconds(1);
    TerminalBackend& backend = scripted_.backend;
    switch (call) {
      case Call::PollKey:
        if (auto key = backend.PollKey()) return *key;
        return NoKey{};
      case Call::WaitKey:
        return backend.WaitKey();
      case Call::PollMouse:
        return backend.PollMouse();
    }
    return NoKey{};
  }

 private:
  // The SGR report of a change from `before` to `state`: one button pressed or released, or
  // motion.
  static std::string Report(const MouseState& state, std::uint16_t before) {
    // The state keeps the buttons as bits 1, 2 and 4, while SGR numbers them 0, 2 and 1. Expects a
    // single bit: anything other than 1 or 4 becomes 2.
    const auto code = [](std::uint16_t bit) { return bit == 1 ? 0 : bit == 4 ? 1 : 2; };
    // Going from buttons 1 to 0 leaves pressed at 0 and released at 1. One report names one
    // button, so consecutive states in the table may differ by only one.
    const std::uint16_t pressed = state.buttons & ~before, released = before & ~state.buttons;
    int button = 0;
    char final = 'M';
    if (pressed != 0) {
      button = code(pressed);
    } else if (released != 0) {
      button = code(released);
      final = 'm';
    } else {
      // 32 marks motion. With the left button held it gives 32 + 0, and with none held 32 + 3 =
      // 35.
      button = 32 + (state.buttons == 0 ? 3 : code(state.buttons));
    }
    // Positions are 8 units to a cell counted from 0, and reports count cells from 1: an x of 16
    // is column 16 / 8 + 1 = 3.
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(state.x / 8 + 1) + ";" +
           std::to_string(state.y / 8 + 1) + final;
  }

  ScriptedBackend scripted_;
};

// make builds a new driver for each case, so events left in one queue cannot reach the next.
void RunTable(const std::function<std::unique_ptr<Driver>(const std::vector<Arrival>&)>& make) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    const auto driver = make(c.arrivals);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_EQ(Describe(driver->Take(c.steps[i].call)), Describe(c.steps[i].answer))
          << "call " << i + 1;
    }
  }
}

TEST(InputQueueTable, Headless) {
  RunTable([](const std::vector<Arrival>& arrivals) {
    return std::make_unique<HeadlessDriver>(arrivals);
  });
}

// Runs the same table through real byte decoding, so a difference from the headless run points at
// the terminal path.
TEST(InputQueueTable, Terminal) {
  RunTable([](const std::vector<Arrival>& arrivals) {
    return std::make_unique<TerminalDriver>(arrivals);
  });
}

}  // namespace
