#pragma once

#include <array>
#include <string>
#include <string_view>

#include "pulldown/console/backend.h"
#include "pulldown/console/decoded_input.h"
#include "pulldown/console/frame_writer.h"
#include "pulldown/console/idle_rule.h"

namespace pulldown::console {

// The backend on the page's terminal (xterm.js): frames by the frame writer and input by the
// decoder, with the browser terminal's capabilities. Every wait gives the browser its turn: an
// idle key test sleeps as IdleRule says, and a program that never sleeps still hands the browser
// a turn every kTurnInterval, so that its input arrives and its screen is drawn.
class WebBackend final : public Backend {
 public:
  using Clock = IdleRule::Clock;
  static constexpr Clock::duration kTurnInterval = std::chrono::milliseconds(10);

  WebBackend();

  // Shows the last frame.
  void Stop() { Flush(); }

  void Present(const Screen& screen) override { presented_ = &screen; }
  std::optional<KeyEvent> PollKey() override;
  KeyEvent WaitKey() override;
  bool HasMouse() const override { return true; }
  MouseState PollMouse() override;
  int TextMode() const override { return 3; }
  void Bell() override { bellPending_ = true; }
  void SetIdleSleep(IdleSleep choice) override { idle_.Choose(choice); }
  [[noreturn]] void EndProgram(int exitCode, std::string_view message) override;

 private:
  // Takes what the terminal has sent; true when anything came. A key event in the browser comes
  // whole, so a lone Esc is the Esc key at once.
  bool ReadAvailable();
  // An input test that began at `start` found nothing: sleeps as the idle rule says, or gives
  // the browser a short turn when it is due.
  void Idle(Clock::time_point start);
  void Flush();

  FrameWriter writer_;
  DecodedInput input_;
  std::array<char, 4096> buffer_{};
  const Screen* presented_ = nullptr;
  bool bellPending_ = false;
  bool mouseOn_ = false;
  std::string modes_;  // modes to set, written with the next frame, so every write is a frame
  IdleRule idle_;
  Clock::time_point lastTurn_{};
};

}  // namespace pulldown::console
