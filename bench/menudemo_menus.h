#pragma once

// menudemo's menu bar and boxes, stored into the library's variables as the program stores
// them, so the library's operations can be timed on the configuration users see.

namespace pulldown::bench {

void StoreMenudemoMenus();
void ReleaseMenudemoMenus();

}  // namespace pulldown::bench
