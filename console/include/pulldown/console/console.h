#pragma once

// The console operations the library and the programs use. They act on one console: the
// screen and whichever backend has been attached with UseBackend.

#include <cstdint>
#include <string>
#include <string_view>

#include "pulldown/console/backend.h"
#include "pulldown/console/screen.h"

namespace pulldown::console {

// Attaches the backend that presents the screen and delivers input, and resets the console:
// blank screen, whole-screen window, light grey on black, cursor at the top-left.
void UseBackend(Backend& backend);
// Forgets the backend if it is the one attached; console calls then stop with a clear message.
void DetachBackend(Backend& backend);
Backend& CurrentBackend();
Screen& TheScreen();

void SetForeground(std::uint8_t colour);
void SetBackground(std::uint8_t colour);
void SetWindow(int left, int top, int right, int bottom);
void ClearWindow();
void ClearToLineEnd();
void MoveCursor(int column, int row);
void WriteChar(std::uint8_t c);
void WriteText(std::string_view text);
void WriteNumber(std::int16_t number);
void NewLine();
// Writes every byte as its glyph, control codes included.
void WriteGlyphs(std::string_view text);

bool KeyWaiting();
std::uint8_t ReadKeyCode();
std::string ReadLine(int maxLength);

int TextMode();
void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);
void DirectOutput(bool on);
// The 4000-byte cell buffer; what is copied in is shown at the next look for input.
std::uint8_t* CellBuffer();

// Ends the program with an exit code, giving the terminal back first.
[[noreturn]] void EndProgram(int exitCode, std::string_view message = {});

}  // namespace pulldown::console
