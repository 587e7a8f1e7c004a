#pragma once

// The pop-up lists the three programs show. Each builder obtains one list, stores it in its
// slot of PopupLists and fills its first entries, hot letter then text, in entry order; the
// caller releases the list after the pop-up has returned.

#include <string>
#include <string_view>

#include "pulldown/operations.h"

namespace demos {

inline constexpr std::string_view kReturnToPulldownMenu = " Return To Pulldown Menu";

inline pulldown::PopupList& NewPopupList(int slot) {
  pulldown::PopupLists[slot] = pulldown::Obtain<pulldown::PopupList>();
  return *pulldown::PopupLists[slot];
}

// Entries 1 to count: the hot letters firstHotKey, firstHotKey + 1, ... and the texts
// " Menu Item 1", " Menu Item 2", ...
inline void FillMenuItems(pulldown::PopupList& list, int count, char firstHotKey) {
  for (int k = 1; k <= count; ++k) {
    list.HotKeys[k] = static_cast<pulldown::Character>(firstHotKey + k - 1);
    list.Items[k] = " Menu Item " + std::to_string(k);
  }
}

inline void BuildPopup1() {
  FillMenuItems(NewPopupList(1), 5, '1');
}

// menuskel writes its third entry with "to" in lower case.
inline void BuildPopup2(std::string_view returnText = kReturnToPulldownMenu) {
  pulldown::PopupList& list = NewPopupList(2);
  FillMenuItems(list, 2, '1');
  list.HotKeys[3] = '3';
  list.Items[3] = returnText;
}

inline void BuildPopup3() {
  FillMenuItems(NewPopupList(3), 7, '1');
}

inline void BuildPopup4() {
  FillMenuItems(NewPopupList(4), 5, '1');
}

inline void BuildPopup5() {
  FillMenuItems(NewPopupList(5), 5, 'A');
}

// The builder of list 1 to 5 (list 2 with its usual third entry).
inline void BuildPopup(int list) {
  switch (list) {
    case 1:
      BuildPopup1();
      break;
    case 2:
      BuildPopup2();
      break;
    case 3:
      BuildPopup3();
      break;
    case 4:
      BuildPopup4();
      break;
    case 5:
      BuildPopup5();
      break;
  }
}

}  // namespace demos
