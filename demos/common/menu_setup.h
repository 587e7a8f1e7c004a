#pragma once

// What the three programs store alike: the same four titles, and boxes filled from a list.

#include <initializer_list>
#include <string_view>
#include <utility>

#include "pulldown/operations.h"

namespace demos {

// Edit, Disk, Graph and Portfolio at columns 10, 25, 42 and 58, under a centred title.
inline void StoreTitles(std::string_view programTitle) {
  using namespace pulldown;
  MenuCount = 4;
  TitleHotKeys[1] = 'E';
  TitleHotKeys[2] = 'D';
  TitleHotKeys[3] = 'G';
  TitleHotKeys[4] = 'P';
  TitleTexts[1] = "dit";
  TitleTexts[2] = "isk";
  TitleTexts[3] = "raph";
  TitleTexts[4] = "ortfolio";
  TitleColumns[1] = 10;
  TitleColumns[2] = 25;
  TitleColumns[3] = 42;
  TitleColumns[4] = 58;
  ProgramTitle = programTitle;
  BannerAlign = 'c';
}

struct Entry {
  char hotKey;
  const char* text;
};

// Obtains the title's box record and fills it: count, width, the hot letters, then the texts.
// The record stays allocated for the whole run.
inline void FillSubMenu(int title, pulldown::Integer width, std::initializer_list<Entry> entries) {
  using namespace pulldown;
  SubMenus[title] = Obtain<SubMenu>();
  SubMenu& menu = *SubMenus[title];
  menu.Count = static_cast<Integer>(entries.size());
  menu.Width = width;
  int k = 1;
  for (const Entry& entry : entries) menu.HotKeys[k++] = static_cast<Character>(entry.hotKey);
  k = 1;
  for (const Entry& entry : entries) menu.Items[k++] = entry.text;
}

}  // namespace demos
