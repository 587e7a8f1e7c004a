#pragma once

// The names one edition's interface has and another's lacks, declared in every edition, so that
// the library's function bodies can tell editions apart with `if constexpr`. What an edition
// lacks is declared here and defined nowhere: it may be named only in a branch that edition
// discards, and any other use fails to link.

#include <string_view>

#include "pulldown/operations.h"

namespace pulldown {

#if PULLDOWN_EDITION != PULLDOWN_FULL
extern Integer DeskBack;
extern Integer FrameColor;
extern Integer BannerFore;
extern Integer BannerBack;
extern Integer TitleBack;
extern Boolean PulldownShadow;
extern Boolean PopupShadow;
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text,
              Integer Back);
void HighlightPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                        std::string_view Text);
void DrawPopupItem(Integer Column, Integer Row, Integer Width, Character HotKey,
                   std::string_view Text, Integer ItemFore, Integer BoxBack);
#else
void DrawItem(Integer Column, Integer Row, Integer Width, Character HotKey, std::string_view Text);
#endif

#if !PULLDOWN_HAS_MOUSE
extern OneBasedArray<Integer, 5> MouseRegs;
extern OneBasedArray<Integer, kMaxTitles> TitleWidths;
bool MousePresent();
void ShowMouse();
void HideMouse();
void MouseCall(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void MenuBarMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void PulldownMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
void PopupMouse(Integer& M1, Integer& M2, Integer& M3, Integer& M4, Integer& M5);
#endif

#if PULLDOWN_EDITION == PULLDOWN_BASIC
extern Integer SaveLevel;
#endif

// The library's own steps that exist in some editions only, declared for all.
namespace detail {
void DrawBanner();       // full
void HandMouseToMenu();  // the mouse editions
void PollPopupMouse();   // the mouse editions
void RunPopup(Integer X, Integer Y, Integer Width, Integer Count, Integer ItemFore, Integer BoxBack,
              Integer FrameFore, const PopupList* List);  // all, behind each edition's PopupMenu
}  // namespace detail

}  // namespace pulldown
