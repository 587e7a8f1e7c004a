#pragma once

// The console operations the library and the programs use. They act on one console: the
// screen and whichever backend has been attached with UseBackend. Coordinates are 1-based and,
// except for SetWindow, relative to the console window. Writing changes only the screen in
// memory; the backend shows it whenever the program looks for input (KeyWaiting, ReadKeyCode,
// a mouse poll) and at the program's end.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "pulldown/console/backend.h"
#include "pulldown/console/screen.h"

namespace pulldown::console {

// UseBackend: attaches the backend that presents the screen and delivers input, and starts the
// whole console afresh: blank screen, whole-screen window, light grey on black, cursor at the
// top-left, no key waiting, the mouse pointer hidden, storage requests that never fail, no
// directory search. Keeps a reference to the backend until DetachBackend or the next
// UseBackend: the backend must outlive its use.
void UseBackend(Backend& backend);
// DetachBackend: forgets the backend if it is the one attached (another one stays). Console
// calls that need a backend then stop the program with "console: no backend attached".
void DetachBackend(Backend& backend);
// RunWithBackend: runs a program's body with the backend attached, then calls giveBack and
// detaches it, whichever way the body ends (before an exception goes on: where nothing catches
// it, nothing unwinds to here). Returns the body's exit code.
int RunWithBackend(Backend& backend, const std::function<void()>& giveBack,
                   const std::function<int()>& body);
// CurrentBackend: the attached backend; stops the program as above when there is none.
Backend& CurrentBackend();
// TheScreen: the screen in memory, for tests and the library's direct output.
Screen& TheScreen();

// SetForeground: text colour 0 to 15; 16 or more sets the colour's low 4 bits and blinks.
// SetBackground: background colour; only its low 3 bits count (0 to 7).
void SetForeground(std::uint8_t colour);
void SetBackground(std::uint8_t colour);
// SetWindow: the console window in screen coordinates, left-top to right-bottom inclusive, and
// the cursor at its top-left. A rectangle not within 1..80 by 1..25, or with left > right or
// top > bottom, is ignored: the window stays as it was.
void SetWindow(int left, int top, int right, int bottom);
// ClearWindow: blanks the window in the current colours and puts the cursor at its top-left.
void ClearWindow();
// ClearToLineEnd: blanks from the cursor to the window's right edge; the cursor stays.
void ClearToLineEnd();
// MoveCursor: to (column, row) of the window; a position outside the window is ignored.
void MoveCursor(int column, int row);
// WriteChar: writes one character at the cursor in the current colours and advances, wrapping
// at the window's right edge and scrolling the window up at its bottom. 7 rings the bell,
// 8 moves back one cell (not past the window's left), 10 moves down a line, 13 to the line's
// start.
void WriteChar(std::uint8_t c);
// WriteText: WriteChar for every byte. WriteNumber: the number in decimal, as WriteText.
void WriteText(std::string_view text);
void WriteNumber(std::int16_t number);
// NewLine: the cursor to the start of the next line, scrolling the window at its bottom.
void NewLine();
// WriteGlyphs: writes every byte as its glyph, control codes included; wraps and scrolls as
// WriteChar.
void WriteGlyphs(std::string_view text);

// KeyWaiting: true when a key can be read without waiting. It never waits while the program
// works, and never holds up a loop that polls. A test that finds nothing may sleep only while
// the program does nothing else: when it spent well under a microsecond outside the console
// since its last test (KeyWaiting or a mouse poll). Unless the program chose otherwise with
// SetIdleSleep, such a sleep lasts no more than an eighth of the time the program has been doing
// nothing, and never more than a second; a test after work, input and a change to the screen
// count as something done. Input, a resize, a resume, the end of the lone-Esc wait and a
// descriptor the program named (WakeOnInput, on a terminal) end a sleep at once; while a mouse
// button is held no test sleeps. So a loop that draws a clock between tests, or goes on after
// 3 s unless a key comes, is late by at most an eighth of the time it was idle (3 s: 375 ms);
// a program that must be on time to the millisecond switches sleeping off.
bool KeyWaiting();
// SetIdleSleep: how a test that finds nothing may sleep from now on. IdleSleep::Bounded, the
// default, as told at KeyWaiting; IdleSleep::UntilInput until input (or a resize, a resume, a
// named descriptor) comes, for a loop with no timed work: an idle program then wakes up for
// nothing; IdleSleep::Never not at all: the loop spins and costs a whole core. Every backend
// honours the choice. ReadKeyCode and ReadLine wait for a key whatever the choice.
void SetIdleSleep(IdleSleep choice);
// ReadKeyCode: waits for a key and gives its code, without echo; an extended key gives 0, and
// the next call its scan code (see keys.h).
std::uint8_t ReadKeyCode();
// ReadLine: reads a line with echo until Enter: Backspace erases the last character, Esc the
// whole line, extended keys and other control codes are ignored, at most 127 characters are
// taken. Returns the first maxLength of them (none for a negative maxLength).
std::string ReadLine(int maxLength);

// TextMode: the display's text mode: 3 for colour, 7 for a monochrome display, 2 for a colour
// display shown without colours (the backend's own documentation tells when).
int TextMode();
// SetCursorShape: the cursor's start and end scan lines; a start line with bit 5 set hides it.
void SetCursorShape(std::uint8_t startLine, std::uint8_t endLine);
// What has the focus starts at this cell (window-relative), until the next SetFocus or
// ClearFocus; the terminal's cursor rests there while the cursor is off.
void SetFocus(int column, int row);
void ClearFocus();
// The focus and where the last words written begin (see Screen), in screen coordinates
// (column 0: none), to be handed back when what covered them goes away: together they say
// where the terminal's cursor rests.
struct FocusCell {
  int column = 0, row = 0;
  int wordsColumn = 0, wordsRow = 0;
};
FocusCell CurrentFocus();
void RestoreFocus(FocusCell focus);
// DirectOutput: whether writes may go straight to the cell buffer; the screen is the same.
void DirectOutput(bool on);
// CellBuffer: the 4000-byte cell buffer (character, then attribute, row by row). It lives as
// long as the console; what is copied in is shown at the next look for input.
std::uint8_t* CellBuffer();

// EndProgram: shows the screen, gives the terminal back and ends the program with the exit
// code; a non-empty message goes to standard error. Does not return.
[[noreturn]] void EndProgram(int exitCode, std::string_view message = {});

}  // namespace pulldown::console
