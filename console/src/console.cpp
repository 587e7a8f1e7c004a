/*
 * Passes the console calls on to one Screen and one attached backend, both kept in State().
 * Writing, moving and colouring change only the screen's memory; here a key test, a key read with
 * no code left over, or the end of the program hands that screen to the backend. Calls that need
 * the backend abort when none is attached, while those that touch only the screen work without
 * one.
 */
#include "pulldown/console/console.h"

#include <cstdio>
#include <cstdlib>

#include "console_state.h"

namespace pulldown::console {

namespace {
using detail::State;

Backend& Attached() {
  Backend* backend = State().backend;
  if (backend == nullptr) {
    std::fputs("console: no backend attached\n", stderr);
    std::abort();
  }
  return *backend;
}

}  // namespace

// The backend is not owned and must live until it is detached. The pointer is set second because
// the fresh record, which also drops unread key codes, holds null.
void UseBackend(Backend& backend) {
  State() = detail::ConsoleState{};
  State().backend = &backend;
}

void DetachBackend(Backend& backend) {
  // A backend that has already been replaced leaves its successor attached.
  if (State().backend == &backend) State().backend = nullptr;
}

// Whether body returns or throws, giveBack runs while the backend is still attached, so it can
// still make console calls.
int RunWithBackend(Backend& backend, const std::function<void()>& giveBack,
                   const std::function<int()>& body) {
  UseBackend(backend);
  const auto end = [&] {
    giveBack();
    DetachBackend(backend);
  };
  int exitCode = 0;
  try {
    exitCode = body();
  } catch (...) {
    end();
    throw;
  }
  end();
  return exitCode;
}

Backend& CurrentBackend() {
  return Attached();
}
Screen& TheScreen() {
  return State().screen;
}

void SetForeground(std::uint8_t colour) {
  State().screen.SetForeground(colour);
}
void SetBackground(std::uint8_t colour) {
  State().screen.SetBackground(colour);
}
void SetWindow(int left, int top, int right, int bottom) {
  State().screen.SetWindow(left, top, right, bottom);
}
void ClearWindow() {
  State().screen.ClearWindow();
}
void ClearToLineEnd() {
  State().screen.ClearToLineEnd();
}
void MoveCursor(int column, int row) {
  State().screen.MoveCursor(column, row);
}

void WriteChar(std::uint8_t c) {
  // The screen does no I/O and only counts bells, so a changed count shows that this code must
  // ring.
  const int bellsBefore = State().screen.Bells();
  State().screen.WriteChar(c);
  if (State().screen.Bells() != bellsBefore) Attached().Bell();
}

void WriteText(std::string_view text) {
  for (char c : text) WriteChar(static_cast<std::uint8_t>(c));
}

void WriteGlyphs(std::string_view text) {
  for (char c : text) State().screen.PutGlyph(static_cast<std::uint8_t>(c));
}

void WriteNumber(std::int16_t number) {
  WriteText(std::to_string(number));
}

void NewLine() {
  State().screen.NewLine();
}

bool KeyWaiting() {
  // The unread second code of an extended key counts as waiting. Polling now would let Set
  // overwrite it.
  if (!State().pendingCodes.Empty()) return true;
  Backend& backend = Attached();
  backend.Present(State().screen);
  if (auto key = backend.PollKey()) {
    State().pendingCodes.Set(*key);
    return true;
  }
  return false;
}

void SetIdleSleep(IdleSleep choice) {
  Attached().SetIdleSleep(choice);
}

std::uint8_t ReadKeyCode() {
  if (State().pendingCodes.Empty()) {
    Backend& backend = Attached();
    backend.Present(State().screen);
    // For the up key this stores 0 and 72: this call returns 0, and the next returns 72 without
    // presenting or waiting.
    State().pendingCodes.Set(backend.WaitKey());
  }
  return State().pendingCodes.Take();
}

int TextMode() {
  return Attached().TextMode();
}

void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine) {
  State().screen.SetCursorShape(startLine, endLine);
}

void SetFocus(int column, int row) {
  State().screen.SetFocus(column, row);
}

void ClearFocus() {
  State().screen.ClearFocus();
}

FocusCell CurrentFocus() {
  const Screen& screen = State().screen;
  return {screen.FocusColumn(), screen.FocusRow(), screen.WordsColumn(), screen.WordsRow()};
}

void RestoreFocus(FocusCell focus) {
  Screen& screen = State().screen;
  screen.ClearFocus();
  const bool onScreen =
      focus.column >= 1 && focus.column <= kColumns && focus.row >= 1 && focus.row <= kRows;
  // Column 0 means no focus and leaves it cleared. SetFocus takes window-relative positions, so
  // screen column 30 in a window starting at 21 becomes 10.
  if (onScreen)
    screen.SetFocus(focus.column - screen.Window().left + 1, focus.row - screen.Window().top + 1);
  screen.SetWords(focus.wordsColumn, focus.wordsRow);
}

void DirectOutput(bool on) {
  State().screen.SetDirectOutput(on);
}

std::uint8_t* CellBuffer() {
  return State().screen.Cells();
}

void EndProgram(int exitCode, std::string_view message) {
  Backend& backend = Attached();
  backend.Present(State().screen);
  backend.EndProgram(exitCode, message);
  std::abort();  // a backend's EndProgram does not return
}

}  // namespace pulldown::console
