#pragma once

// The steps the keyboard and mouse handlers share: drawing one title or entry by its number,
// and the pointer hidden around drawing where the edition has a mouse.

#include "pulldown/variables.h"

namespace pulldown::detail {

// Titles and entries the handlers may address; a program that breaks the limits still gets no
// access outside the arrays.
int TitleCount();                     // MenuCount within 0..10
int LastTitle();                      // MenuCount within 1..10, for wrapping
int EntryCount(const SubMenu& menu);  // Count within 0..20
SubMenu& CurrentSubMenu();

void DrawTitleNormally(int title);
void HighlightTitleNumber(int title);
// Entry Row - 3 of the current title's box; rows outside its entries draw nothing.
void DrawEntryAt(int row);
void HighlightEntryAt(int row);

// Hide and show the pointer when a driver is present; nothing in the basic edition.
void HidePointer();
void ShowPointer();

}  // namespace pulldown::detail
