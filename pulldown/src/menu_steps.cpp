/*
 * Holds the steps that key and mouse handling have in common: counts forced into the arrays'
 * limits, the current title's box, and drawing by title number or screen row. The counts are
 * clamped afresh on each call, so a later change by the program is followed. CurMenu selects both
 * an entry's box and the column it is drawn at.
 */
#include "menu_steps.h"

#include <algorithm>

#include "drawing.h"
#include "edition_names.h"
#include "pulldown/operations.h"

namespace pulldown::detail {

int TitleCount() {
  return std::clamp<int>(MenuCount, 0, kMaxTitles);
}
int LastTitle() {
  // The lower limit of 1 gives wrapping a valid title even when MenuCount is 0.
  return std::clamp<int>(MenuCount, 1, kMaxTitles);
}
int EntryCount(const SubMenu& menu) {
  return std::clamp<int>(menu.Count, 0, kMaxEntries);
}
SubMenu& CurrentSubMenu() {
  // Nothing is checked here: CurMenu has to be a valid title number and its SubMenus pointer has
  // to be set.
  return *SubMenus[CurMenu];
}

void DrawTitleNormally(int title) {
  DrawTitle(TitleHotKeys[title], TitleTexts[title], TitleColumns[title]);
}

void HighlightTitleNumber(int title) {
  HighlightTitle(FullTitle(title), TitleColumns[title]);
}

namespace {
bool IsEntryRow(const SubMenu& menu, int row) {
  // Row 4 is entry 1; with five entries, rows 4 to 8 pass.
  return row - 3 >= 1 && row - 3 <= EntryCount(menu);
}
}  // namespace

void DrawEntryAt(int row) {
  const SubMenu& menu = CurrentSubMenu();
  if (!IsEntryRow(menu, row)) return;
  const int entry = row - 3;
  // Outside a template both branches have to compile, so each edition needs a declaration of the
  // DrawItem form it lacks; the discarded branch then leaves nothing to link.
  if constexpr (kFull) {
    DrawItem(TitleColumns[CurMenu], static_cast<Integer>(row), menu.Width, menu.HotKeys[entry],
             menu.Items[entry], MenuBack);
  } else {
    DrawItem(TitleColumns[CurMenu], static_cast<Integer>(row), menu.Width, menu.HotKeys[entry],
             menu.Items[entry]);
  }
}

void HighlightEntryAt(int row) {
  const SubMenu& menu = CurrentSubMenu();
  if (!IsEntryRow(menu, row)) return;
  const int entry = row - 3;
  HighlightItem(TitleColumns[CurMenu], static_cast<Integer>(row), menu.Width, menu.HotKeys[entry],
                menu.Items[entry]);
}

void HidePointer() {
  if constexpr (kHasMouse) {
    if (MousePresent()) HideMouse();
  }
}

void ShowPointer() {
  if constexpr (kHasMouse) {
    if (MousePresent()) ShowMouse();
  }
}

}  // namespace pulldown::detail
