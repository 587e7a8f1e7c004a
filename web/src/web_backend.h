#pragma once

#include <array>
#include <string_view>

#include "browser_idle.h"
#include "pulldown/console/backend.h"
#include "pulldown/console/decoded_input.h"
#include "pulldown/console/frame_writer.h"

namespace pulldown::console {

// The backend on the page's terminal (xterm.js): frames by the frame writer and input by the
// decoder, with the browser terminal's capabilities. Every wait gives the browser its turn.
class WebBackend final : public Backend {
 public:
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
  [[noreturn]] void EndProgram(int exitCode, std::string_view message) override;

 private:
  // Takes what the terminal has sent; true when anything came. A key event in the browser comes
  // whole, so a lone Esc is the Esc key at once.
  bool ReadAvailable();
  // An input test found nothing: gives the browser its turn as BrowserIdle says.
  void Idle(BrowserIdle::Clock::time_point start);
  void Flush();

  FrameWriter writer_;
  DecodedInput input_;
  std::array<char, 4096> buffer_{};
  const Screen* presented_ = nullptr;
  bool bellPending_ = false;
  bool mouseOn_ = false;
  BrowserIdle idle_;
};

}  // namespace pulldown::console
