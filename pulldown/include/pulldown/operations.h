#pragma once

// The library's operations, by edition. Each block says what the operation does, in which
// editions it exists, what it keeps and what it does with arguments outside its limits.
//
// Common to all: operations return nothing and report through the variables of variables.h.
// Every drawing operation sets the console colours it needs and leaves them changed, and on a
// monochrome display (text modes 7 and 2) draws in white, light grey and black instead of the
// colours given. Coordinates are 1-based (columns 1 to 80, rows 1 to 25). Those marked
// "library" are called by the library itself; programs that draw their own variations and tests
// may call them. No operation reports an error: the only failure is a failed storage request,
// which ends the program with exit code 203.

#include <new>
#include <string_view>

#include "pulldown/console/storage.h"
#include "pulldown/variables.h"

namespace pulldown {

// --- Start-up ------------------------------------------------------------------------------

// InitialiseLibrary: reserves the save stack (10 screens; basic edition 1) and empties it.
// All editions. RunProgram calls it; a second call releases the first stack and starts afresh.
// Ends the program with exit code 203 when storage fails.
void InitialiseLibrary();

// RunProgram: a program's main (`int main() { return pulldown::RunProgram(Run); }`). Starts
// the terminal, calls InitialiseLibrary, runs the body and gives the terminal back however the
// body ends; returns the body's exit code. All editions. When standard input or output is not
// a terminal it says so on standard error and returns 1 without running the body.
int RunProgram(int (*body)());

// --- Display kind, save stack and cursor ---------------------------------------------------

// IsColorDisplay: false in text modes 7 and 2 (monochrome), true otherwise. All editions;
// library.
bool IsColorDisplay();

// SaveScreen: copies the whole screen (all 4000 bytes of cells, whatever the console window)
// onto the save stack. Full and standard editions: a stack of 10; an eleventh save overwrites
// the top slot. Basic edition: one slot, overwritten by every save.
void SaveScreen();

// RestoreScreen: copies the top saved screen back and pops it. With nothing saved it changes
// nothing. The basic edition's single slot is not popped: restoring twice shows it twice.
void RestoreScreen();

// CursorOff, CursorOn: hide the text cursor; show it as an underline (the lines of text mode 7
// or of a colour mode). All editions.
void CursorOff();
void CursorOn();

#if PULLDOWN_HAS_WINDOWS
// --- Framed windows (full and standard editions) -------------------------------------------

// OpenWindow: saves the screen (SaveScreen), draws a single-line frame around the inside
// (X1, Y1)-(X2, Y2) in FrameFore on WinBack, clears the inside, writes Title (first 80
// characters, in TitleFore, padded by a blank each side) into the top frame line at Align 'L',
// 'R' or 'C' (either case; any other letter, a title of one character or one too long for the
// frame shows none),
// then makes the inside the console window in WinFore on WinBack. Full edition: Shadow 1 also
// draws a shadow (blanks on black) right of and under the frame; any other value draws none.
// Keeps nothing but the saved screen. Only the part of the frame and inside that lies on the
// screen is drawn, and the window is set to the part of the inside that lies on it; an inside
// entirely off the screen leaves the console window as it was.
#if PULLDOWN_EDITION == PULLDOWN_FULL
void OpenWindow(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title,
                std::uint8_t Shadow);
#else
void OpenWindow(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title);
#endif

// CloseWindow: gives the whole screen back as the console window, restores the screen the last
// OpenWindow saved (RestoreScreen) and leaves BarFore on MenuBack. Windows nest up to the save
// stack's 10; closing with no window open restores nothing.
void CloseWindow();
#endif

// --- Menu bar ------------------------------------------------------------------------------

// DrawMenuBar: clears the screen and paints the start screen from the variables marked P in
// variables.h: full edition the banner on row 1, the bar on row 2 and the desk below; standard
// and basic editions the framed bar on rows 1 to 3 with ProgramTitle in its top line. Title 1
// is highlighted. Then CurMenu is 1 and PulldownOpen, SelectionMade and QuitRequested are
// false. Basic edition: the colour variables are first replaced by its built-in colours; on a
// monochrome display every edition replaces them and hides the cursor. Reads SubMenus only
// later, in the handlers. A MenuCount above 10 draws 10 titles; titles are drawn from their
// first 80 characters.
void DrawMenuBar();

// HighlightTitle, DrawTitle: one title on row 2 at Column, highlighted (SelectBack) or normal
// with its hot letter in HotColor. All editions; library.
void HighlightTitle(std::string_view Text, Integer Column);
void DrawTitle(Character HotKey, std::string_view Text, Integer Column);

// --- Pull-down boxes (library) -------------------------------------------------------------

// OpenPulldown: draws the current title's box (SubMenus[CurMenu]) under the bar with its first
// entry highlighted and PulldownRow 4; full edition with a shadow when PulldownShadow. Entries
// are hot letter plus text, filled with blanks to Width; a Count above 20 shows 20.
// DrawPulldownItems: the entries alone. ClosePulldown: blanks the box (and shadow) in the desk
// colours. All editions; the pointer is hidden around the drawing where there is a mouse.
void OpenPulldown();
void DrawPulldownItems();
void ClosePulldown();

// HighlightItem, DrawItem: one entry at (Column, Row), Width cells (a longer text is written in
// full, over the frame), highlighted or normal. Full edition: DrawItem takes the background.
void HighlightItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text);
#if PULLDOWN_EDITION == PULLDOWN_FULL
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text,
              Integer Back);
#else
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text);
#endif

// --- Keyboard navigation -------------------------------------------------------------------

// MenuKey: an ordinary key. On the bar (PulldownOpen false): a title's hot letter (a to z
// upper-cased) makes it current and opens its box, or, for a title whose SubMenu has Count 0,
// sets SelectionMade; Enter does the same for the current title. In an open box: an entry's hot
// letter or Enter chooses (SubChoice, SelectionMade, the box closed); Esc closes the box and
// goes back to the bar. When several hot letters match, the last one wins. Other keys do
// nothing. All editions. SubMenus[1..MenuCount] must all be filled.
void MenuKey(Character Key);

// MenuExtendedKey: an extended key's scan code. Left and Right (keys::kLeft, kRight) move
// between titles with wrap-around, an open box moving along; Up and Down (keys::kUp, kDown)
// move the highlight in the open box with wrap-around. Other codes do nothing. All editions.
void MenuExtendedKey(Character Code);

// --- Pop-up menu ---------------------------------------------------------------------------

// PopupMenu: a modal framed list of entries 1 to Count of List with hot letters at column X
// from row Y, Width cells each; entry 1 highlighted. Up and Down move the highlight with
// wrap-around, Enter chooses it, a hot letter chooses its entry at once, a mouse button down
// over an entry chooses it. Esc and every other key are ignored: there is no way out but a
// choice. Returns with the choice in PopChoice, the box blanked in the desk colours (the screen
// under it is not restored). Full edition: ItemFore, BoxBack and FrameFore colour it and
// PopupShadow adds a shadow. Standard edition: no colour arguments, drawn like a pull-down box,
// no shadow. Basic edition: as standard, keys only. List is read only while PopupMenu runs;
// the program may release it as soon as PopupMenu returns. A Count outside 1 to 10 is taken as
// 1 or 10. A null List is refused: nothing is drawn, no key is read, and PopChoice is 0, no
// entry.
#if PULLDOWN_EDITION == PULLDOWN_FULL
void PopupMenu(Integer X, Integer Y, Integer Width, Integer Count, Integer ItemFore,
               Integer BoxBack, Integer FrameFore, const PopupList* List);
// HighlightPopupItem, DrawPopupItem: one pop-up entry, highlighted or normal. Full edition;
// library.
void HighlightPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                        std::string_view Text);
void DrawPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text, Integer ItemFore, Integer BoxBack);
#else
void PopupMenu(Integer X, Integer Y, Integer Width, Integer Count, const PopupList* List);
#endif

// ErasePopup, PopupKey, PopupExtendedKey: the open pop-up's parts; blank its area, act on an
// ordinary key, act on a scan code. All editions; library. Once PopupMenu has returned, PopupKey
// and PopupExtendedKey do nothing, and ErasePopup blanks the last pop-up's area again.
void ErasePopup();
void PopupKey(Character C);
void PopupExtendedKey(Character C);

#if PULLDOWN_HAS_MOUSE
// --- Mouse driver access (full and standard editions) --------------------------------------

// MousePresent: a mouse driver is installed (the terminal can report the mouse).
bool MousePresent();

// ShowMouse, HideMouse: show and hide the pointer through the driver, which counts: after two
// hides it takes two shows to show it again. Both overwrite MouseRegs. Without a driver they do
// nothing.
void ShowMouse();
void HideMouse();

// MouseCall: one driver request through five words, usually MouseRegs[1..5]: function in M1
// (0 reset, 1 show, 2 hide, 3 buttons in M2 and position in M3, M4, 8 units to a cell from 0);
// the driver writes its answer back into them (M5 keeps its value). Other functions pass
// through without effect; a negative function, or no driver, changes nothing.
void MouseCall(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);

// MouseInit: resets the driver, shows the pointer and measures the titles for the bar's hit
// test (TitleWidths); call once after DrawMenuBar. Without a driver it clears MouseRegs only.
void MouseInit();

// MenuBarMouse: a polled mouse state (the five words after function 3) with a button down,
// which the caller checks: over a title on row 2 it makes the title current and opens its box,
// or chooses a title with Count 0; over another title while a box is open it closes that box
// first. Anywhere else it does nothing.
// PulldownMouse: a polled state while a box is open: a button down over an entry chooses it
// (SubChoice, SelectionMade, the box closed); a button down elsewhere goes to MenuBarMouse; no
// button does nothing. PopupMouse: a button down over an entry of the open pop-up chooses it
// (library); nothing once PopupMenu has returned. The words are taken by reference and are
// overwritten by the pointer requests made while drawing.
void MenuBarMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void PulldownMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void PopupMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
#endif

#if PULLDOWN_EDITION == PULLDOWN_FULL
// --- Directory viewer (full edition) -------------------------------------------------------

// ShowDirectory: a modal dialogue. Asks for a file mask in a framed window (an empty answer is
// "*.*"), then lists the matching names and subdirectories, three to a row, waiting for Enter
// after each full page; at the end Enter closes it and codes 71 to 73 (Home, Up, PageUp, and
// the letters G, H, I that share their codes) show the list again from the top. Gives back the
// screen it covered and leaves LastKey Enter. A mask that matches nothing or names no directory
// shows an empty list. Of more than 100 matches it lists the first 100 in name order, and holds
// no more than those whatever the directory's size.
void ShowDirectory();
#endif

// --- Dynamic storage -----------------------------------------------------------------------

// Obtain<Record>: a new value-initialised record (a SubMenu or PopupList) from dynamic
// storage; ends the program with exit code 203 when storage fails. The program owns it.
template <typename Record>
Record* Obtain() {
  return new (console::Obtain(sizeof(Record))) Record{};
}
// Release: gives a record back and sets the reference to null; a null reference does nothing.
template <typename Record>
void Release(Record*& record) {
  if (record == nullptr) return;
  record->~Record();
  console::Release(record, sizeof(Record));
  record = nullptr;
}

}  // namespace pulldown
