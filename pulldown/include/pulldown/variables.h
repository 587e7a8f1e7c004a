#pragma once

// The library's variables and records. The program stores its menu here before DrawMenuBar;
// the library reports choices back through them.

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

// The contents of one title's pull-down box.
struct SubMenu {
  Integer Count;  // 0: the title has no box and is chosen at once
  Integer Width;  // the inside of the box, hot letter included
  OneBasedArray<Character, kMaxEntries> HotKeys;
  OneBasedArray<TextString, kMaxEntries> Items;
};

// The entries of one pop-up list; how many are shown is PopupMenu's argument.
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

inline Integer MenuCount;
inline Integer CurMenu;
inline Integer SubChoice;
inline Integer PopChoice;

inline Integer TitleColor;
inline Integer SelectBack;
inline Integer HotColor;
inline Integer TextFore;
inline Integer BarFore;
inline Integer MenuBack;
#if PULLDOWN_EDITION == PULLDOWN_FULL
inline Integer DeskBack;
inline Integer FrameColor;
inline Integer BannerFore;
inline Integer BannerBack;
inline Integer TitleBack;
#endif

inline Boolean PulldownOpen;
inline Boolean SelectionMade;
inline Boolean QuitRequested;
#if PULLDOWN_EDITION == PULLDOWN_FULL
inline Boolean PulldownShadow;
inline Boolean PopupShadow;
#endif

inline OneBasedArray<Character, kMaxTitles> TitleHotKeys;
inline OneBasedArray<TextString, kMaxTitles> TitleTexts;
inline OneBasedArray<Integer, kMaxTitles> TitleColumns;
inline OneBasedArray<SubMenu*, kMaxTitles> SubMenus;
inline OneBasedArray<PopupList*, kMaxTitles> PopupLists;
inline Character LastKey;
inline Character BannerAlign;
inline CountedString<80> ProgramTitle;
#if PULLDOWN_HAS_MOUSE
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
