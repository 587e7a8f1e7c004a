#pragma once

#include <poll.h>
#include <termios.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "pulldown/console/backend.h"
#include "pulldown/console/decoded_input.h"
#include "pulldown/console/frame_writer.h"
#include "pulldown/console/idle_rule.h"
#include "terminal_io.h"
#include "terminal_startup.h"
#include "terminfo.h"

namespace pulldown::console {

// The backend on a real terminal: terminfo through the tinfo library, line settings and input of
// our own, frames written by the frame writer. Between input tests it writes only when the queue
// is empty, and sleeps only as IdleRule allows and no mouse button is held.
class TerminalBackend final : public Backend {
 public:
  using Clock = TerminalIo::Clock;

  // A backend on the real terminal, taken by Start.
  TerminalBackend() : io_(SystemTerminalIo()) {}
  // A backend on `io` as if Start had found a terminal with `writer` and `input`, without mouse
  // reports of its own: for driving the backend's rules with a script.
  TerminalBackend(TerminalIo& io, FrameWriter writer, DecodedInput input);

  // Takes the terminal; on failure the reason, and nothing is changed.
  bool Start(std::string& error);
  // Shows the last frame and gives the terminal back.
  void Stop();

  void Present(const Screen& screen) override { presented_ = &screen; }
  std::optional<KeyEvent> PollKey() override;
  KeyEvent WaitKey() override;
  bool HasMouse() const override { return mouse_ != MouseReports::None; }
  MouseState PollMouse() override;
  int TextMode() const override { return textMode_; }
  void Bell() override { bellPending_ = true; }
  void SetIdleSleep(IdleSleep choice) override { idle_.Choose(choice); }
  [[noreturn]] void EndProgram(int exitCode, std::string_view message) override;

 private:
  // ReadCapabilities and EnterModes, with the ending signals held off until the restore is
  // armed.
  bool Prepare(std::string& error);
  // What the terminal's entry says: its profile for the frame writer, keys, mouse, sequences.
  bool ReadCapabilities(std::string& error);
  // The program's line settings, with the restore armed for every way out; false, with the
  // reason, when the terminal refuses them.
  bool EnterModes(std::string& error);
  // The alternate screen and keypad mode.
  void TakeScreen();
  // Asks whether the terminal has the keyboard protocol and, where the entry has rep, whether
  // it really repeats, waiting a little for the answers.
  void AskTerminal();
  // Takes up what the terminal has answered, however late: a terminal that starts the program
  // as its own command can answer only once its window is up.
  void TakeUpAnswers();
  // Pushes the disambiguation once the terminal has said it has the protocol.
  void TakeUpKeyboardProtocol();

  // Reads everything the terminal has sent, without waiting; true when anything came.
  bool ReadAvailable(Clock::time_point now);
  // After a stop, takes the terminal again once the program is in the foreground (checked at
  // once after a continue, else every kForegroundCheck); true when it did.
  bool FollowJobControl(bool continued, Clock::time_point now);
  // Ends the program as a hang-up does.
  [[noreturn]] void TerminalGone();
  // The input test PollKey and PollMouse share: takes up what came, else shows the screen and
  // sleeps as the idle rule allows.
  void Test();
  // An input test begun at `start` that found nothing: shows the screen and sleeps as the idle
  // rule allows, unless a mouse button is held; when the test ended.
  Clock::time_point Idle(Clock::time_point start);
  // One read of all the terminal has sent; false when it sent nothing.
  bool ReadBytes(Clock::time_point now);
  void ApplySize();
  // Writes what changed since the last frame; true when it wrote anything.
  bool Flush();
  // Waits up to `limit` (TerminalIo::kForever: without end) for input, a resize or a resume,
  // and with `programs` for a descriptor the program named; a decoder holding a cut-off
  // sequence shortens the wait. True when a descriptor of the program's ended it.
  bool WaitForInput(Clock::duration limit, bool programs = false);
  [[noreturn]] void CannotWait(int cause);
  bool ButtonHeld() const { return input_->Queue().ArrivedButtons() != 0; }

  TerminalIo& io_;
  // The fields a key and a frame use come first, close together; the seldom used and the large
  // ones after them.
  const Screen* presented_ = nullptr;
  bool bellPending_ = false;
  MouseReports mouse_ = MouseReports::None;
  bool mouseEnabled_ = false;
  int textMode_ = 3;
  IdleRule idle_;
  // What a wait polls: the wake pipe, the terminal, the descriptors the program named.
  std::vector<pollfd> descriptors_;
  Clock::time_point lastForegroundCheck_{};
  std::optional<Clock::time_point> stoppedAt_;  // when a stop in effect was first seen
  Clock::time_point lastLook_{};                // when the terminal was last looked at for input
  Clock::time_point lastFrameLook_{};           // and the screen for a frame
  bool looked_ = false;                         // this test looked at the terminal or the screen
  // What a quick test takes, from a sample of them.
  static constexpr int kCostSample = 64;
  int sinceCostSample_ = 0;
  std::array<Clock::duration, 4> costs_{};
  std::size_t nextCost_ = 0;
  Clock::duration testCost_{};
  bool inputReady_ = false;  // the last wait ended with input to read
  bool stopped_ = false;
  bool gone_ = false;  // the terminal takes no more output
  bool asked_ = false, keyboardPushed_ = false;
  bool answersTaken_ = false;  // all the answers that count have come and been acted on
  bool repeating_ = false;
  std::string frame_;  // the last frame's bytes, kept so that the next takes no memory

  TerminalSequences sequences_;
  // What giving the terminal back sets, and what taking it again after a stop does.
  struct termios saved_ {
  }, program_{};
  std::string repeatProbe_;  // empty where the entry has no rep
  int probeColumns_ = 0;     // the terminal's columns when it was asked

  std::optional<DecodedInput> input_;
  std::optional<FrameWriter> writer_;
  std::optional<Terminfo> terminfo_;
  std::array<char, 16384> buffer_{};
};

}  // namespace pulldown::console
