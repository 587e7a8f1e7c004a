#include "console_session.h"

#include <windows.h>

#include <array>
#include <atomic>
#include <exception>

#include "pulldown/console/pc_palette.h"

namespace pulldown::console::console_session {
namespace {

struct Saved {
  HANDLE input = INVALID_HANDLE_VALUE;
  HANDLE user = INVALID_HANDLE_VALUE;  // the screen buffer that was active
  HANDLE program = INVALID_HANDLE_VALUE;
  DWORD inputMode = 0, programMode = 0;
  bool tableChanged = false;
  std::array<COLORREF, 16> table{};
};

Saved saved;
std::atomic<bool> held{false};
std::terminate_handler previousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

// Ctrl-C and Ctrl-Break end the program as the system's own handler does (wine's ends it with
// status 0); for the window closed, a log-off or a shut-down the system's handler ends it.
BOOL WINAPI OnControl(DWORD event) {
  GiveBack();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) ExitProcess(STATUS_CONTROL_C_EXIT);
  return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  GiveBack();
  return EXCEPTION_CONTINUE_SEARCH;
}

void OnTerminate() {
  GiveBack();
  if (previousTerminate != nullptr) previousTerminate();
  std::abort();
}

// SetConsoleScreenBufferInfoEx takes the window's right and bottom as one past the last cell,
// unlike GetConsoleScreenBufferInfoEx: without this the window shrinks by a cell each time.
bool SetInfo(HANDLE buffer, CONSOLE_SCREEN_BUFFER_INFOEX info) {
  ++info.srWindow.Right;
  ++info.srWindow.Bottom;
  return SetConsoleScreenBufferInfoEx(buffer, &info) != 0;
}

void SetColourTable(HANDLE buffer, const std::array<COLORREF, 16>& table) {
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (GetConsoleScreenBufferInfoEx(buffer, &info) == 0) return;
  std::copy(table.begin(), table.end(), info.ColorTable);
  SetInfo(buffer, info);
}

// The PC's 16 colours in the console's order, which is the PC's.
std::array<COLORREF, 16> PcTable() {
  std::array<COLORREF, 16> table{};
  for (std::size_t i = 0; i < table.size(); ++i)
    table[i] = RGB(kPcPalette[i].red, kPcPalette[i].green, kPcPalette[i].blue);
  return table;
}

// A buffer the size of the user's window, so that it has no scroll bars.
HANDLE MakeBuffer(HANDLE user) {
  const HANDLE buffer =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (buffer == INVALID_HANDLE_VALUE) return buffer;
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (GetConsoleScreenBufferInfo(user, &info) != 0) {
    const SHORT columns = static_cast<SHORT>(info.srWindow.Right - info.srWindow.Left + 1);
    const SHORT rows = static_cast<SHORT>(info.srWindow.Bottom - info.srWindow.Top + 1);
    SetConsoleScreenBufferSize(buffer, COORD{columns, rows});
  }
  return buffer;
}

void Arm() {
  held = true;
  SetConsoleCtrlHandler(OnControl, TRUE);
  previousFilter = SetUnhandledExceptionFilter(OnCrash);
  previousTerminate = std::set_terminate(OnTerminate);
}

}  // namespace

bool Take(bool pcColours, Handles& handles, std::string& error) {
  saved = Saved{};
  saved.input = GetStdHandle(STD_INPUT_HANDLE);
  if (GetConsoleMode(saved.input, &saved.inputMode) == 0) {
    error = "cannot read the console's input mode";
    return false;
  }
  // The buffer shown now, by a handle of its own: under wine the standard output's handle
  // follows whichever buffer is active.
  saved.user = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                           FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (saved.user == INVALID_HANDLE_VALUE) {
    error = "cannot open the console's screen buffer";
    return false;
  }
  saved.program = MakeBuffer(saved.user);
  if (saved.program == INVALID_HANDLE_VALUE) {
    error = "cannot make a screen buffer";
    return false;
  }
  // Keys as they are pressed, Ctrl-C as the signal it is; Quick Edit stays until the mouse is
  // wanted.
  saved.programMode = ENABLE_PROCESSED_INPUT | ENABLE_WINDOW_INPUT | ENABLE_EXTENDED_FLAGS |
                      (saved.inputMode & (ENABLE_QUICK_EDIT_MODE | ENABLE_INSERT_MODE));
  Arm();
  if (SetConsoleMode(saved.input, saved.programMode) == 0 ||
      SetConsoleActiveScreenBuffer(saved.program) == 0) {
    GiveBack();
    Close();
    error = "cannot take the console";
    return false;
  }
  if (pcColours) {
    CONSOLE_SCREEN_BUFFER_INFOEX info{};
    info.cbSize = sizeof info;
    if (GetConsoleScreenBufferInfoEx(saved.user, &info) != 0) {
      std::copy(std::begin(info.ColorTable), std::end(info.ColorTable), saved.table.begin());
      saved.tableChanged = true;
      SetColourTable(saved.program, PcTable());
    }
  }
  handles = {saved.input, saved.program};
  return true;
}

void TakeMouse() {
  saved.programMode = (saved.programMode | ENABLE_MOUSE_INPUT) & ~DWORD{ENABLE_QUICK_EDIT_MODE};
  if (held) SetConsoleMode(saved.input, saved.programMode);
}

void GiveBack() {
  if (!held.exchange(false)) return;
  SetConsoleActiveScreenBuffer(saved.user);
  // Where the console keeps one colour table for all its buffers, the program's was the user's.
  if (saved.tableChanged) SetColourTable(saved.user, saved.table);
  SetConsoleMode(saved.input, saved.inputMode);
}

void Close() {
  SetConsoleCtrlHandler(OnControl, FALSE);
  SetUnhandledExceptionFilter(previousFilter);
  std::set_terminate(previousTerminate);
  for (HANDLE* handle : {&saved.program, &saved.user}) {
    if (*handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
    *handle = INVALID_HANDLE_VALUE;
  }
}

}  // namespace pulldown::console::console_session
