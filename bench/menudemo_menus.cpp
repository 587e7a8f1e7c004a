/*
 * Fills the library's menu variables through menudemo's own setup and releases the submenu of each
 * title from 1 up.
 */
#include "menudemo_menus.h"

#include "menudemo/menudemo.h"
#include "pulldown/operations.h"

namespace pulldown::bench {

void StoreMenudemoMenus() {
  menudemo::SetupMenus();
  menudemo::SetupSubMenus();
}

void ReleaseMenudemoMenus() {
  for (int title = 1; title <= kMaxTitles; ++title) Release(SubMenus[title]);
}

}  // namespace pulldown::bench
