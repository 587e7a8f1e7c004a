#pragma once

// The menu of the edition's own program (menudemo, menudemo2 or menuskel): four titles, Edit,
// Disk, Graph and Portfolio at columns 10, 25, 42 and 58, with their boxes.

#include <initializer_list>
#include <string>

#include "library_fixture.h"
#include "pulldown/console/mouse_driver.h"

namespace pulldown::testing {

class MenuTest : public LibraryTest {
 protected:
  MenuTest() {
    for (int i = 1; i <= 4; ++i) SubMenus[i] = Obtain<SubMenu>();
    StoreProgramMenu();
  }
  ~MenuTest() override {
    for (int i = 1; i <= kMaxTitles; ++i) Release(SubMenus[i]);
  }

  // Stores the program's whole configuration again, as before its DrawMenuBar.
  void StoreProgramMenu() {
    StoreProgramColours();
    MenuCount = 4;
    const char* texts[] = {"dit", "isk", "raph", "ortfolio"};
    const char hotKeys[] = {'E', 'D', 'G', 'P'};
    const Integer columns[] = {10, 25, 42, 58};
    for (int i = 1; i <= 4; ++i) {
      TitleHotKeys[i] = static_cast<Character>(hotKeys[i - 1]);
      TitleTexts[i] = texts[i - 1];
      TitleColumns[i] = columns[i - 1];
      *SubMenus[i] = SubMenu{};
    }
    Fill(1, 8, {{'1', " Item 1"}, {'2', " Item 2"}, {'3', " Item 3"}});
    if constexpr (kFull) {
      Fill(2, 9, {{'D', "irectory"}, {'B', " Item 2"}, {'Q', "uit"}});
    } else {
      Fill(2, 8, {{'A', " Item 1"}, {'B', " Item 2"}, {'Q', "uit"}});
    }
    Fill(3, 20,
         {{'P', "lot a single file"}, {'G', "raph multiple files"}, {'C', "ompare two files"}});
    Fill(4, 16, {{'E', "dit Portfolio"}, {'P', "ortfolio Report"}});
    ProgramTitle = kFull || kStandard ? "Pulldown Menu Demo" : "Program Title";
    BannerAlign = 'c';
#if PULLDOWN_EDITION == PULLDOWN_FULL
    PulldownShadow = true;
    PopupShadow = true;
#endif
  }

  struct Entry {
    char hotKey;
    const char* text;
  };
  static void Fill(int title, Integer width, std::initializer_list<Entry> entries) {
    SubMenu& menu = *SubMenus[title];
    menu.Count = static_cast<Integer>(entries.size());
    menu.Width = width;
    int i = 1;
    for (const Entry& entry : entries) {
      menu.HotKeys[i] = static_cast<Character>(entry.hotKey);
      menu.Items[i] = entry.text;
      ++i;
    }
  }

  // The colours the edition's program stores; the basic edition's program stores none.
  static void StoreProgramColours() {
    if constexpr (kFull) {
      SelectBack = kLightRed;
      HotColor = kWhite;
      TextFore = kBlue;
      BarFore = kLightGrey;
      MenuBack = kCyan;
      TitleColor = kRed;
#if PULLDOWN_EDITION == PULLDOWN_FULL
      TitleBack = kLightGrey;
      DeskBack = kBlue;
      FrameColor = kBlack;
      BannerFore = kBlack;
      BannerBack = kLightGrey;
#endif
    } else if constexpr (kStandard) {
      SelectBack = kLightMagenta;
      HotColor = kLightCyan;
      TextFore = kYellow;
      BarFore = kLightGrey;
      MenuBack = kBlue;
      TitleColor = kYellow;
    }
  }

  // A driver as the programs find it after MouseInit: reset, pointer shown, widths known.
  void InstallMouse() {
#if PULLDOWN_HAS_MOUSE
    Script().SetMouseInstalled(true);
    MouseInit();
#endif
  }

  // What the program does when it takes a choice.
  static void TakeChoice() {
    PulldownOpen = false;
    SelectionMade = false;
  }

  // Attributes of the cells the menu draws, in this edition's colours after DrawMenuBar.
  static std::uint8_t HighlightedTitle() {
    return Attr(TextFore, SelectBack & 7);
  }
  static std::uint8_t HotLetter() {
    return Attr(HotColor, MenuBack & 7);
  }
  static std::uint8_t PlainText() {
    return Attr(TextFore, MenuBack & 7);
  }
  static std::uint8_t HighlightedEntry() {
    return Attr(0, HotColor & 7);
  }
  static std::uint8_t BoxFrame() {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    return Attr(FrameColor, MenuBack & 7);
#else
    return Attr(BarFore, MenuBack & 7);
#endif
  }
  static std::uint8_t Desk() {
#if PULLDOWN_EDITION == PULLDOWN_FULL
    return Attr(FrameColor, DeskBack & 7);
#else
    return Attr(kLightGrey, kBlack);
#endif
  }

  // The glyph the top-left of title t's box has while it is shown.
  static constexpr std::uint8_t kBoxTopLeft = kFull ? 218 : 194;
  bool BoxShown(int title) {
    const int c = TitleColumns[title];
    if (c < 2) return false;
    return GlyphAt(c - 1, 3) == kBoxTopLeft && GlyphAt(c - 1, 4) == 179;
  }
  bool TitleHighlighted(int title) {
    return AttributeAt(TitleColumns[title], 2) == HighlightedTitle();
  }
};

}  // namespace pulldown::testing
