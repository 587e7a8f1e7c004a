#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "pulldown/console/backend.h"
#include "pulldown/console/input_queue.h"
#include "pulldown/console/screen.h"

namespace pulldown::console {

// Thrown when the program looks for input the script no longer has.
struct ScriptExhausted : std::runtime_error {
  ScriptExhausted() : std::runtime_error("the input script is exhausted") {}
};

// Thrown instead of ending the process, so a test can see how the program ended.
struct ProgramEnded : std::runtime_error {
  ProgramEnded(int code, std::string text)
      : std::runtime_error("program ended with exit code " + std::to_string(code)),
        exitCode(code),
        message(std::move(text)) {}
  int exitCode;
  std::string message;
};

// An in-memory console for tests: input comes from a script of keys and mouse states.
//
// Each step of the script arrives when the program looks for input and nothing that arrived
// before is left, as from one read of a terminal; Together makes several events one step. What
// has arrived is taken by the rules of InputQueue, as on a terminal. With no mouse installed,
// mouse states are passed over. A program that looks for a key when nothing is left gets
// ScriptExhausted.
class HeadlessBackend : public Backend {
 public:
  HeadlessBackend& Key(std::uint8_t code);
  HeadlessBackend& Extended(std::uint8_t scanCode);
  HeadlessBackend& Text(std::string_view text);
  HeadlessBackend& Mouse(MouseState state);
  HeadlessBackend& MouseAt(int column, int row, std::uint16_t buttons);
  HeadlessBackend& Together(std::vector<InputQueue::Event> events);

  void SetTextMode(int mode) { textMode_ = mode; }
  void SetMouseInstalled(bool installed) { mouseInstalled_ = installed; }
  bool ScriptEmpty() const { return script_.empty() && queue_.Empty(); }
  // Steps not yet arrived, and one for what has arrived and is not yet taken.
  std::size_t StepsLeft() const { return script_.size() + (queue_.Empty() ? 0 : 1); }
  int Presents() const { return presents_; }
  // The bells the program rang: the one count of them to read in a test.
  int Bells() const { return bells_; }
  MouseState CurrentMouse() const { return queue_.CurrentMouse(); }

  void Present(const Screen& screen) override;
  std::optional<KeyEvent> PollKey() override;
  KeyEvent WaitKey() override;
  bool HasMouse() const override { return mouseInstalled_; }
  MouseState PollMouse() override;
  int TextMode() const override { return textMode_; }
  void Bell() override { ++bells_; }
  [[noreturn]] void EndProgram(int exitCode, std::string_view message) override;

 private:
  // The next step arrives; false when the script has none left.
  bool Arrive();

  std::deque<std::vector<InputQueue::Event>> script_;
  InputQueue queue_;
  int textMode_ = 3;
  bool mouseInstalled_ = false;
  int presents_ = 0;
  int bells_ = 0;
};

}  // namespace pulldown::console
