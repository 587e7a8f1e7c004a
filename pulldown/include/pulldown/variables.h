#pragma once

// The library's variables and records, one instance each. The program stores its menu here
// before DrawMenuBar (the variables marked P); the library reports choices back through the
// others. Nothing here is checked: the limits (10 titles, 20 entries, 10 pop-up entries) are the
// program's to keep. Debug and sanitizer builds abort on an index outside an array's range.

#include <cstdint>

#include "pulldown/counted_string.h"
#include "pulldown/edition.h"
#include "pulldown/one_based_array.h"

namespace pulldown {

using Integer = std::int16_t;
using Boolean = bool;
using Character = unsigned char;
using TextString = CountedString<255>;

inline constexpr int kMaxTitles = 10;
inline constexpr int kMaxEntries = 20;
inline constexpr int kMaxPopupEntries = 10;
inline constexpr int kScreenImageBytes = 4000;
inline constexpr int kSaveSlots = kBasic ? 1 : 10;

// The contents of one title's pull-down box. The program obtains it (Obtain<SubMenu>), fills it,
// stores it in SubMenus and keeps it as long as the menu is in use: the handlers read
// SubMenus[CurMenu] whenever they run. The library never writes or releases it. A Count above 20
// shows 20 entries; texts are drawn from their first 80 characters.
struct SubMenu {
  Integer Count;  // 0: the title has no box and is chosen at once
  Integer Width;  // the inside of the box, hot letter included
  OneBasedArray<Character, kMaxEntries> HotKeys;
  OneBasedArray<TextString, kMaxEntries> Items;
};

// The entries of one pop-up list; how many are shown is PopupMenu's argument. PopupMenu reads it
// only while it runs; the program obtains it before and may release it as soon as it returns.
struct PopupList {
  OneBasedArray<Character, kMaxPopupEntries> HotKeys;
  OneBasedArray<TextString, kMaxPopupEntries> Items;
};

// One saved screen: 25 rows of 80 cells, character then attribute.
using ScreenImage = std::uint8_t[kScreenImageBytes];

// Where the text video buffer lives: segment B800 for colour and mode 2, B000 for mode 7.
struct VideoBufferReference {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  std::uint8_t* cells = nullptr;
};

inline Integer MenuCount;  // P: titles on the bar, 1 to 10
inline Integer CurMenu;    // the current title; after a choice, the chosen one
inline Integer SubChoice;  // the chosen entry of CurMenu's box (unchanged for a Count 0 title)
inline Integer PopChoice;  // the chosen entry of the last pop-up

// P: the menu's colours (0 to 15): title text, highlighted title background, hot letters (also
// the highlighted entry's background), texts, bar (standard and basic: its frame), menu
// background. The basic edition's DrawMenuBar replaces them with its built-in colours, every
// edition's with white, light grey and black on a monochrome display.

inline Integer TitleColor;
inline Integer SelectBack;
inline Integer HotColor;
inline Integer TextFore;
inline Integer BarFore;
inline Integer MenuBack;
#if PULLDOWN_EDITION == PULLDOWN_FULL
// P, full edition: desk background, box frames, banner shade text and background, background
// behind a centred title.
inline Integer DeskBack;
inline Integer FrameColor;
inline Integer BannerFore;
inline Integer BannerBack;
inline Integer TitleBack;
#endif

inline Boolean PulldownOpen;   // a box is open; the program sets it false when it takes a choice
inline Boolean SelectionMade;  // a choice is ready; the program sets it false when it takes it
inline Boolean QuitRequested;  // the program sets it to leave its loop; DrawMenuBar clears it
#if PULLDOWN_EDITION == PULLDOWN_FULL
inline Boolean PulldownShadow;  // P, full edition: shadows under pull-down boxes
inline Boolean PopupShadow;     // P, full edition: shadows under pop-ups
#endif

// P: each title's hot letter, the rest of its text, and the column of its hot letter on row 2
// (also the first column inside its box: at least 2, and the box must end by column 80, 78
// with a shadow). Hot letters are compared with keys upper-cased (a to z only).
inline OneBasedArray<Character, kMaxTitles> TitleHotKeys;
inline OneBasedArray<TextString, kMaxTitles> TitleTexts;
inline OneBasedArray<Integer, kMaxTitles> TitleColumns;
// P: a filled SubMenu for every title 1 to MenuCount, also for a title with Count 0. The
// program owns the records; the library only reads them.
inline OneBasedArray<SubMenu*, kMaxTitles> SubMenus;
inline OneBasedArray<PopupList*, kMaxTitles> PopupLists;  // the program's slots; never used here
inline Character LastKey;  // the last key read by the program's loop or by a library dialogue
// P: 'L', 'R' or 'C' (either case), where ProgramTitle goes; any other value shows no title.
inline Character BannerAlign;
// P: shown when it has 2 characters or more and fits (76 at the left or right, 77 centred).
inline CountedString<80> ProgramTitle;
#if PULLDOWN_HAS_MOUSE
// The five words of every mouse-driver request: function, buttons, x, y, and a fifth word.
inline OneBasedArray<Integer, 5> MouseRegs;
#endif

// The library's working state. Programs do not touch these; tests read them.
inline Integer PopupRow;
inline Integer PopupTop;
inline Integer PopupSelected;
inline Boolean PopupDone;
inline Integer PulldownRow;
#if PULLDOWN_HAS_MOUSE
inline OneBasedArray<Integer, kMaxTitles> TitleWidths;
#endif

// The screen save stack (one slot in the basic edition).
inline VideoBufferReference ScreenPtr;
inline std::uint8_t* SaveStack = nullptr;  // kSaveSlots screen images, obtained at start-up
#if PULLDOWN_EDITION != PULLDOWN_BASIC
inline Integer SaveLevel;
#endif

}  // namespace pulldown
