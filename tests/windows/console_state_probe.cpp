// Runs a program on the console as a child, ending it one way, and reads back afterwards what
// it may have changed: which screen buffer is active (the probe's own text is still shown), the
// input mode, the colour table, the cursor and the code pages.
//   console_state_probe normal|interrupt|allocation|exception RESULT-FILE
// The result file gets one line for each, "same" or "changed", and the child's exit code; the
// probe ends with 0 when all is as before.
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "pulldown/console/console.h"
#include "pulldown/console/windows_console.h"

namespace {

namespace console = pulldown::console;

constexpr wchar_t kMarker[] = L"console state probe";

struct ConsoleState {
  bool markerShown = false;
  DWORD inputMode = 0;
  std::vector<COLORREF> table;
  CONSOLE_CURSOR_INFO cursor{};
  UINT inputCodePage = 0, outputCodePage = 0;
};

ConsoleState Read(COORD marker) {
  ConsoleState state;
  // CONOUT$ is whichever screen buffer is active.
  const HANDLE active =
      CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  wchar_t shown[std::size(kMarker)] = {};
  DWORD read = 0;
  ReadConsoleOutputCharacterW(active, shown, std::size(kMarker) - 1, marker, &read);
  state.markerShown = std::wcscmp(shown, kMarker) == 0;
  GetConsoleMode(GetStdHandle(STD_INPUT_HANDLE), &state.inputMode);
  CONSOLE_SCREEN_BUFFER_INFOEX info{};
  info.cbSize = sizeof info;
  if (GetConsoleScreenBufferInfoEx(active, &info) != 0)
    state.table.assign(std::begin(info.ColorTable), std::end(info.ColorTable));
  GetConsoleCursorInfo(active, &state.cursor);
  state.inputCodePage = GetConsoleCP();
  state.outputCodePage = GetConsoleOutputCP();
  CloseHandle(active);
  return state;
}

int Child(const std::string& how) {
  return console::RunOnWindowsConsole([&] {
    console::WriteText("the program's own screen");
    console::KeyWaiting();                  // shows the screen
    console::CurrentBackend().PollMouse();  // mouse input on, Quick Edit off
    console::KeyWaiting();
    if (how == "interrupt") {  // Ctrl-C from the keyboard ends the program
      console::ReadKeyCode();
      return 99;
    }
    if (how == "allocation") {
      for (;;) ::operator delete(::operator new (std::size_t{1} << 62));
    }
    if (how == "exception") throw std::runtime_error("thrown through the program");
    return 0;
  });
}

DWORD RunChild(const std::string& how) {
  wchar_t self[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring command =
      L"\"" + std::wstring(self) + L"\" --child " + std::wstring(how.begin(), how.end());
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (CreateProcessW(self, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                     &process) == 0)
    return 0xFFFFFFFF;
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return code;
}

// The child's Ctrl-C reaches every process on the console: this one goes on.
BOOL WINAPI KeepGoing(DWORD) {
  return TRUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--child") == 0) return Child(argv[2]);
  if (argc != 3) {
    std::fprintf(stderr, "usage: console_state_probe normal|interrupt|allocation|exception FILE\n");
    return 2;
  }
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  CONSOLE_SCREEN_BUFFER_INFO info{};
  GetConsoleScreenBufferInfo(output, &info);
  const COORD marker = info.dwCursorPosition;
  DWORD written = 0;
  WriteConsoleW(output, kMarker, std::size(kMarker) - 1, &written, nullptr);
  WriteConsoleW(output, L"\r\n", 2, &written, nullptr);
  SetConsoleMode(GetStdHandle(STD_INPUT_HANDLE),
                 ENABLE_PROCESSED_INPUT | ENABLE_LINE_INPUT | ENABLE_ECHO_INPUT |
                     ENABLE_INSERT_MODE | ENABLE_QUICK_EDIT_MODE | ENABLE_EXTENDED_FLAGS);
  SetConsoleCtrlHandler(KeepGoing, TRUE);
  const ConsoleState before = Read(marker);
  const DWORD exitCode = RunChild(argv[1]);
  const ConsoleState after = Read(marker);

  std::FILE* result = std::fopen(argv[2], "wb");
  if (result == nullptr) return 2;
  const auto line = [&](const char* what, bool same) {
    std::fprintf(result, "%s: %s\n", what, same ? "same" : "changed");
    return same;
  };
  if (!before.markerShown) std::fprintf(result, "probe text not read before the program\n");
  bool same = line("probe text shown", before.markerShown && after.markerShown);
  same &= line("input mode", before.inputMode == after.inputMode);
  same &= line("colour table", before.table == after.table);
  same &= line("cursor", before.cursor.bVisible == after.cursor.bVisible &&
                             before.cursor.dwSize == after.cursor.dwSize);
  same &= line("code pages", before.inputCodePage == after.inputCodePage &&
                                 before.outputCodePage == after.outputCodePage);
  std::fprintf(result, "exit code: %lu\n", static_cast<unsigned long>(exitCode));
  std::fclose(result);
  return same ? 0 : 1;
}
