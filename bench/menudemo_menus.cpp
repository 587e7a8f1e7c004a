#include "menudemo_menus.h"

#include <string_view>

#include "pulldown/operations.h"

namespace pulldown::bench {
namespace {

struct Entry {
  Character hotKey;
  std::string_view text;
};

void StoreBox(int title, std::initializer_list<Entry> entries, Integer width) {
  SubMenu* menu = Obtain<SubMenu>();
  SubMenus[title] = menu;
  menu->Count = static_cast<Integer>(entries.size());
  menu->Width = width;
  int entry = 1;
  for (const Entry& e : entries) {
    menu->HotKeys[entry] = e.hotKey;
    menu->Items[entry] = e.text;
    ++entry;
  }
}

}  // namespace

void StoreMenudemoMenus() {
  SelectBack = 12;
  HotColor = 15;
  TextFore = 1;
  BarFore = 7;
  MenuBack = 3;
  TitleColor = 4;
  TitleBack = 7;
  DeskBack = 1;
  FrameColor = 0;
  BannerFore = 0;
  BannerBack = 7;
  MenuCount = 4;
  const Character hotKeys[] = {'E', 'D', 'G', 'P'};
  const std::string_view texts[] = {"dit", "isk", "raph", "ortfolio"};
  const Integer columns[] = {10, 25, 42, 58};
  for (int title = 1; title <= 4; ++title) {
    TitleHotKeys[title] = hotKeys[title - 1];
    TitleTexts[title] = texts[title - 1];
    TitleColumns[title] = columns[title - 1];
  }
  ProgramTitle = "Pulldown Menu Demo";
  BannerAlign = 'c';
  PulldownShadow = true;
  PopupShadow = true;

  StoreBox(1, {{'1', " Item 1"}, {'2', " Item 2"}, {'3', " Item 3"}}, 8);
  StoreBox(2, {{'D', "irectory"}, {'B', " Item 2"}, {'Q', "uit"}}, 9);
  StoreBox(3, {{'P', "lot a single file"}, {'G', "raph multiple files"}, {'C', "ompare two files"}},
           20);
  StoreBox(4, {{'E', "dit Portfolio"}, {'P', "ortfolio Report"}}, 16);
}

void ReleaseMenudemoMenus() {
  for (int title = 1; title <= kMaxTitles; ++title) Release(SubMenus[title]);
}

}  // namespace pulldown::bench
