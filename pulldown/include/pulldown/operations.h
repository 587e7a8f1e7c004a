#pragma once

// The library's operations, by edition. Those marked "library" are called by the library
// itself; a program uses the others.

#include <new>
#include <string_view>

#include "pulldown/console/storage.h"
#include "pulldown/variables.h"

namespace pulldown {

// Start-up: reserves the save stack; ends the program with exit code 203 when it cannot.
void InitialiseLibrary();
// A program's main: runs the body on the terminal after the library's initialisation and
// returns its exit code (`int main() { return pulldown::RunProgram(Run); }`).
int RunProgram(int (*body)());

// Display kind, save stack and cursor.
bool IsColorDisplay();  // library
void SaveScreen();
void RestoreScreen();
void CursorOff();
void CursorOn();

#if PULLDOWN_HAS_WINDOWS
// Framed windows: the inside (X1, Y1)-(X2, Y2) becomes the console window.
#if PULLDOWN_EDITION == PULLDOWN_FULL
void OpenWindow(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title,
                std::uint8_t Shadow);
#else
void OpenWindow(Integer X1, Integer Y1, Integer X2, Integer Y2, Integer WinFore, Integer WinBack,
                Integer FrameFore, Integer TitleFore, Character Align, std::string_view Title);
#endif
void CloseWindow();
#endif

// Menu bar.
void DrawMenuBar();
void HighlightTitle(std::string_view Text, Integer Column);               // library
void DrawTitle(Character HotKey, std::string_view Text, Integer Column);  // library

// Pull-down boxes (library).
void OpenPulldown();
void DrawPulldownItems();
void ClosePulldown();
void HighlightItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text);
#if PULLDOWN_EDITION == PULLDOWN_FULL
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text,
              Integer Back);
#else
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text);
#endif

// Keyboard navigation.
void MenuKey(Character Key);
void MenuExtendedKey(Character Code);

// Pop-up menu.
#if PULLDOWN_EDITION == PULLDOWN_FULL
void PopupMenu(Integer X, Integer Y, Integer Width, Integer Count, Integer ItemFore,
               Integer BoxBack, Integer FrameFore, const PopupList* List);
void HighlightPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                        std::string_view Text);  // library
void DrawPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text, Integer ItemFore, Integer BoxBack);  // library
#else
void PopupMenu(Integer X, Integer Y, Integer Width, Integer Count, const PopupList* List);
#endif
void ErasePopup();                   // library
void PopupKey(Character C);          // library
void PopupExtendedKey(Character C);  // library

#if PULLDOWN_HAS_MOUSE
// Mouse driver access.
bool MousePresent();
void ShowMouse();
void HideMouse();
void MouseCall(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void MouseInit();

// Mouse selection.
void MenuBarMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void PulldownMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void PopupMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);  // library
#endif

#if PULLDOWN_EDITION == PULLDOWN_FULL
// Directory viewer.
void ShowDirectory();
#endif

// Dynamic storage for the program's records, released with the same size.
template <typename Record>
Record* Obtain() {
  return new (console::Obtain(sizeof(Record))) Record{};
}
template <typename Record>
void Release(Record*& record) {
  if (record == nullptr) return;
  record->~Record();
  console::Release(record, sizeof(Record));
  record = nullptr;
}

}  // namespace pulldown
