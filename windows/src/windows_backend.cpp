#include "windows_backend.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "console_session.h"
#include "program_name.h"
#include "pulldown/console/size_notice.h"

namespace pulldown::console {
namespace {

// How often a program that works between its input tests looks at the console for input.
constexpr auto kLookInterval = std::chrono::microseconds(100);
constexpr DWORD kRecordsAtOnce = 128;

records::Input Plain(const KEY_EVENT_RECORD& key) {
  return records::Key{key.bKeyDown != 0,
                      key.wRepeatCount,
                      key.wVirtualKeyCode,
                      key.wVirtualScanCode,
                      static_cast<char16_t>(key.uChar.UnicodeChar),
                      key.dwControlKeyState};
}

records::Input Plain(const MOUSE_EVENT_RECORD& mouse) {
  return records::Mouse{mouse.dwMousePosition.X, mouse.dwMousePosition.Y, mouse.dwButtonState,
                        mouse.dwControlKeyState, mouse.dwEventFlags};
}

// The console cursor's height in percent of a cell: an underline, as the PC's.
constexpr DWORD kCursorSize = 25;

}  // namespace

WindowsBackend::WindowsBackend(void* input, void* buffer, ConsoleColours colours, int textMode)
    : input_(input), buffer_(buffer), shown_(colours), textMode_(textMode) {
  ApplySize();
}

void WindowsBackend::Stop() {
  if (stopped_) return;
  Flush();
  stopped_ = true;
}

void WindowsBackend::ApplySize() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(buffer_, &info) != 0) {
    columns_ = info.srWindow.Right - info.srWindow.Left + 1;
    rows_ = info.srWindow.Bottom - info.srWindow.Top + 1;
  }
  // Keys and clicks meant for a screen the user cannot see are not acted on.
  records_.SetDropping(!ShowsTheScreen(columns_, rows_));
  Clear();
}

void WindowsBackend::Clear() {
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(buffer_, &info) == 0) return;
  const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
  DWORD written = 0;
  FillConsoleOutputCharacterW(buffer_, L' ', cells, COORD{0, 0}, &written);
  FillConsoleOutputAttribute(buffer_, 0x07, cells, COORD{0, 0}, &written);
  shown_.Invalidate();
  noticeShown_ = false;
}

bool WindowsBackend::Flush() {
  if (presented_ == nullptr || stopped_) return false;
  bool wrote = bellPending_;
  if (bellPending_) {
    bellPending_ = false;
    DWORD written = 0;
    WriteConsoleW(buffer_, L"\a", 1, &written, nullptr);
  }
  if (!ShowsTheScreen(columns_, rows_)) {
    if (noticeShown_) return wrote;
    Clear();
    noticeShown_ = true;
    for (const NoticeLine& line : NoticeLines(columns_, rows_)) {
      DWORD written = 0;
      WriteConsoleOutputCharacterW(
          buffer_, reinterpret_cast<const wchar_t*>(line.text.data()),
          static_cast<DWORD>(line.text.size()),
          COORD{static_cast<SHORT>(line.column), static_cast<SHORT>(line.row)}, &written);
    }
    cursor_.reset();
    CONSOLE_CURSOR_INFO hidden{kCursorSize, FALSE};
    SetConsoleCursorInfo(buffer_, &hidden);
    return true;
  }
  const Screen& screen = *presented_;
  std::array<CHAR_INFO, kColumns> cells{};
  for (const int row : shown_.Changed(screen, std::min(rows_, kRows))) {
    const ConsoleRow& shown = shown_.Row(row);
    for (std::size_t i = 0; i < cells.size(); ++i) {
      cells[i].Char.UnicodeChar = static_cast<WCHAR>(shown[i].character);
      cells[i].Attributes = shown[i].attributes;
    }
    SMALL_RECT place{0, static_cast<SHORT>(row - 1), kColumns - 1, static_cast<SHORT>(row - 1)};
    WriteConsoleOutputW(buffer_, cells.data(), COORD{kColumns, 1}, COORD{0, 0}, &place);
    wrote = true;
  }
  return PlaceCursor(screen) || wrote;
}

bool WindowsBackend::PlaceCursor(const Screen& screen) {
  // The cursor rests on the focus: screen readers follow the console's cursor.
  const auto [column, row] = screen.RestingCell();
  const bool shown = row <= std::min(rows_, kRows);
  const CursorShown wanted{column, row, screen.CursorVisible() && shown};
  if (cursor_ == wanted) return false;
  if (shown && (!cursor_ || cursor_->column != column || cursor_->row != row))
    SetConsoleCursorPosition(buffer_,
                             COORD{static_cast<SHORT>(column - 1), static_cast<SHORT>(row - 1)});
  if (!cursor_ || cursor_->visible != wanted.visible) {
    CONSOLE_CURSOR_INFO info{kCursorSize, wanted.visible ? TRUE : FALSE};
    SetConsoleCursorInfo(buffer_, &info);
  }
  cursor_ = wanted;
  return true;
}

void WindowsBackend::ReadRecords() {
  std::array<INPUT_RECORD, kRecordsAtOnce> records{};
  for (;;) {
    DWORD waiting = 0, read = 0;
    if (GetNumberOfConsoleInputEvents(input_, &waiting) == 0 || waiting == 0) return;
    if (ReadConsoleInputW(input_, records.data(), kRecordsAtOnce, &read) == 0 || read == 0) return;
    for (DWORD i = 0; i < read; ++i) {
      const INPUT_RECORD& record = records[i];
      if (record.EventType == KEY_EVENT) {
        records_.Feed(Plain(record.Event.KeyEvent));
      } else if (record.EventType == MOUSE_EVENT) {
        if (mouseTaken_) records_.Feed(Plain(record.Event.MouseEvent));
      } else if (record.EventType == WINDOW_BUFFER_SIZE_EVENT) {
        const COORD size = record.Event.WindowBufferSizeEvent.dwSize;
        records_.Feed(records::Resize{size.X, size.Y});
      }
    }
    if (read < kRecordsAtOnce) return;
  }
}

bool WindowsBackend::ReadAvailable(Clock::time_point now) {
  if (now - lastLook_ < kLookInterval) return false;
  lastLook_ = now;
  const bool hadInput = !records_.Queue().Empty();
  ReadRecords();
  bool any = !records_.Queue().Empty() && !hadInput;
  if (records_.TakeResize()) {
    ApplySize();
    any = true;
  }
  if (any) idle_.Activity(now);
  // A resize repaints at once, even while the program is busy.
  if (any && records_.Queue().Empty()) Flush();
  return any;
}

void WindowsBackend::WaitForInput(int milliseconds) {
  const DWORD wait = milliseconds < 0 ? INFINITE : static_cast<DWORD>(milliseconds);
  if (WaitForSingleObject(input_, wait) == WAIT_FAILED)
    EndProgram(1, ProgramName() + ": cannot wait for input from the console");
  lastLook_ = {};
}

void WindowsBackend::Test() {
  const Clock::time_point start = Clock::now();
  Clock::time_point end = start;
  if (records_.Queue().Empty() && !ReadAvailable(start)) end = Idle(start);
  idle_.TestEnded(end);
}

WindowsBackend::Clock::time_point WindowsBackend::Idle(Clock::time_point start) {
  // A held mouse button acts on every poll: no poll sleeps while one is held.
  const bool held = records_.Queue().ArrivedButtons() != 0;
  const Clock::duration sleep = held ? Clock::duration::zero() : idle_.Sleep(start);
  // A working program's screen is looked at as its input is, at most every kLookInterval.
  if (sleep == Clock::duration::zero() && start - lastFrameLook_ < kLookInterval) return start;
  lastFrameLook_ = start;
  // A frame written is something done: no sleep before the program goes on.
  if (Flush()) {
    idle_.Activity(start);
    return start;
  }
  // The console's waits are in whole milliseconds: a shorter sleep is not taken.
  const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(sleep).count();
  if (sleep != IdleRule::kUntilInput && milliseconds == 0) return start;
  WaitForInput(sleep == IdleRule::kUntilInput ? -1 : static_cast<int>(milliseconds));
  const Clock::time_point end = Clock::now();
  ReadAvailable(end);
  return end;
}

std::optional<KeyEvent> WindowsBackend::PollKey() {
  Test();
  return records_.Queue().TakeKey();
}

KeyEvent WindowsBackend::WaitKey() {
  for (;;) {
    if (auto key = records_.Queue().TakeFirstKey()) return *key;
    lastLook_ = {};
    if (ReadAvailable(Clock::now())) continue;
    Flush();
    WaitForInput(-1);
  }
}

MouseState WindowsBackend::PollMouse() {
  // Mouse records are asked for only once the program polls the mouse: a keyboard-only program
  // leaves the console's own selection alone.
  if (!mouseTaken_) {
    mouseTaken_ = true;
    console_session::TakeMouse();
  }
  Test();
  return records_.Queue().TakeMouse();
}

void WindowsBackend::EndProgram(int exitCode, std::string_view message) {
  Stop();
  console_session::GiveBack();
  if (!message.empty()) {
    std::fwrite(message.data(), 1, message.size(), stderr);
    std::fputc('\n', stderr);
  }
  std::exit(exitCode);
}

}  // namespace pulldown::console
