#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "console_input.h"
#include "console_rows.h"
#include "pulldown/console/backend.h"
#include "pulldown/console/idle_rule.h"

namespace pulldown::console {

// The backend in a Windows console: the screen written into the program's own screen buffer,
// the changed rows only; keys and the mouse read as input records. Between input tests it
// writes only when the queue is empty, and sleeps only as the idle rule allows and no mouse
// button is held.
class WindowsBackend final : public Backend {
 public:
  using Clock = std::chrono::steady_clock;

  // On the console's input and the program's screen buffer (console_session::Take).
  WindowsBackend(void* input, void* buffer, ConsoleColours colours, int textMode);

  // Shows the last frame; the console itself is given back by the session.
  void Stop();

  void Present(const Screen& screen) override { presented_ = &screen; }
  std::optional<KeyEvent> PollKey() override;
  KeyEvent WaitKey() override;
  bool HasMouse() const override { return true; }
  MouseState PollMouse() override;
  int TextMode() const override { return textMode_; }
  void Bell() override { bellPending_ = true; }
  void SetIdleSleep(IdleSleep choice) override { idle_.Choose(choice); }
  [[noreturn]] void EndProgram(int exitCode, std::string_view message) override;

 private:
  // Reads every record the console holds, without waiting; true when any made input or a
  // resize. A working program looks at most once every kLookInterval.
  bool ReadAvailable(Clock::time_point now);
  void ReadRecords();
  // Follows the window's size: the screen or, while the window is too small, the notice.
  void ApplySize();
  void Clear();
  // Writes what changed since the last frame; true when anything was written.
  bool Flush();
  // A key test or mouse poll: reads what has come, else writes the screen and sleeps as the
  // idle rule allows.
  void Test();
  // A test that found nothing: looks at the screen and sleeps as the idle rule allows; when the
  // program goes on.
  Clock::time_point Idle(Clock::time_point start);
  bool PlaceCursor(const Screen& screen);
  // Waits up to `milliseconds` (-1: without end) for a record.
  void WaitForInput(int milliseconds);

  void* input_;
  void* buffer_;
  ConsoleRows shown_;
  ConsoleInput records_;
  int textMode_;
  int columns_ = kColumns, rows_ = kRows;  // the window's size
  bool noticeShown_ = false;
  const Screen* presented_ = nullptr;
  bool bellPending_ = false;
  bool mouseTaken_ = false;
  bool stopped_ = false;
  struct CursorShown {
    int column = 0, row = 0;
    bool visible = false;
    friend bool operator==(const CursorShown&, const CursorShown&) = default;
  };
  std::optional<CursorShown> cursor_;
  Clock::time_point lastLook_{}, lastFrameLook_{};
  IdleRule idle_;
};

}  // namespace pulldown::console
